// Help screens of the basic options through the library harness: one
// screen, an option without a screen, an unknown option, and all screens
// with their pauses, answered through to the end or stopped at the first.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace {

struct help_case {
    const char* name;
    const char* request;  // the selection after its first "?"
    std::string answers;  // standard input: the answers to the pauses
};

const help_case help_cases[] = {
    {"help_bat", "bat", ""},
    {"help_rpt", "rpt", ""},
    {"help_xyz", "xyz", ""},
    {"help_all", "?", std::string(9, '\n')},
    {"help_all_stopped", "?", "x\n"},
    // A request without a word is asked for again.
    {"help_asked_again", "   ", "bpr\n"},
};

TEST(StartupHelp, ScreensMatchGoldens)
{
    for (const help_case& c : help_cases) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        const auto r = testsupport::run({HARNESS_BIN, "zqhop", c.request}, dir.path(), c.answers, {{"ZQDIR", ""}});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        testsupport::expect_golden(std::string("startup/") + c.name + ".txt", r.out);
    }
}

}  // namespace
