// The README's section on ravlin names every word of ravlin's command line,
// read from the program's own tables (its words, the help words and the
// library's words that every program takes), as the usage text shows each.
#include <gtest/gtest.h>

#include <string>

#include "ravlin/ravlin_program.h"
#include "runctl/zqcmdline.h"
#include "support/process.h"

namespace {

// The README from its heading "## Using ravlin" to the next heading of that level.
std::string ravlin_section()
{
    const std::string readme = testsupport::read_file(README_PATH);
    const std::string heading = "\n## Using ravlin\n";
    const std::size_t from = readme.find(heading);
    if (from == std::string::npos) return "";
    const std::size_t to = readme.find("\n## ", from + heading.size());
    return readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(RavlinUsage, ReadmeNamesEveryWordOfTheCommandLine)
{
    const std::string section = ravlin_section();
    ASSERT_FALSE(section.empty()) << "no section \"## Using ravlin\" in " << README_PATH;
    const auto expect_named = [&](const std::string& shown) {
        EXPECT_NE(section.find("`" + shown + "`"), std::string::npos) << shown;
    };
    for (const auto& w : ravlin_program::command_words()) expect_named(ravlin_program::shown_word(w.word, w.value));
    for (const auto w : ravlin_program::help_words()) expect_named(std::string(w));
    for (const auto& w : zqcmdline::library_words())
        if (w.every_program) expect_named(ravlin_program::shown_word(w.word, w.value));
}

}  // namespace
