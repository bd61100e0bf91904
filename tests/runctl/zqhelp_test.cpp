// Title lines of the help screens' heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ftext.h"
#include "runctl/zqhelp.h"

namespace {

struct title_case {
    const char* option;
    const char* title;
    std::int32_t lmes;
    std::string expected;  // line 2, 79 characters wide
};

std::string padded(std::string text) { return text.append(79 - text.size(), ' '); }

TEST(Zqbhm, TitleLine)
{
    const std::string long_title(60, 't');
    const title_case cases[] = {
        // "=" on both sides: the title starts at position 16.
        {"BAT", "Run in batch", 79, padded(" " + std::string(14, '=') + " BAT  Run in batch " + std::string(44, '='))},
        // Too long for a frame on both sides: from position 6, blanks to lmes.
        {"LNG", long_title.c_str(), 79, padded(" ==== LNG  " + long_title + " ")},
        // The title line is written over a shorter frame as well.
        {"BAT", "Run in batch", 20, padded(" ==== BAT  Run in batch ")},
        // No frame for lmes 2 or less.
        {"X", "Y", 2, padded("      X  Y ")},
    };
    for (const title_case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<platform::ftext> m(3, platform::ftext(79, "junk"));
        platform::ftext errmes(80);
        zqbhm(c.option, c.title, c.lmes, m, errmes);
        EXPECT_EQ(m[0].full(), padded(""));
        EXPECT_EQ(m[1].full(), c.expected);
        EXPECT_EQ(m[2].full(), padded(""));
        EXPECT_TRUE(errmes.is_blank());
    }
}

}  // namespace
