// Joining the process arguments, and the recognition of option codes.
#include "runctl/zqcmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/zqbasopt.h"

namespace {

using platform::ftext;

std::string joined(const std::vector<std::string>& arguments)
{
    zqcmdline::set_process_arguments(arguments);
    ftext cmdlin(1024);
    ftext errmes(80);
    zqcml(cmdlin, errmes);
    zqcmdline::set_process_arguments({});
    EXPECT_TRUE(errmes.is_blank());
    return std::string(cmdlin.full());
}

TEST(JoinedCommandLine, BlanksQuotesAndTraceWords)
{
    struct join_case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const join_case cases[] = {
        {{}, ""},
        // Two blanks in front; trailing blanks of an argument dropped.
        {{"-sti", "run.sti  "}, "  -sti run.sti"},
        // An argument with a blank, an empty one and an all-blank one go in
        // double quotes; "--trace" words never reach the parser.
        {{"my file.sl4", "", "   ", "--trace=2", "--traceX", "a"}, "  \"my file.sl4\" \" \" \" \" a"},
    };
    for (const join_case& c : cases) {
        EXPECT_EQ(joined(c.arguments), c.line + std::string(1024 - c.line.size(), ' '));
    }
}

TEST(JoinedCommandLine, CutAt1024Characters)
{
    // One blank, then 10 characters per argument: 102 of them reach 1021
    // characters, and the 103rd keeps its first three.
    const std::vector<std::string> arguments(150, "abcdefghi");
    const std::string line = joined(arguments);
    ASSERT_EQ(line.size(), 1024u);
    EXPECT_EQ(line.substr(1011), " abcdefghi ab");
    // An argument longer than 512 characters is cut to 512.
    const std::string long_line = joined({std::string(600, 'x')});
    EXPECT_EQ(ftext::trim_right(long_line), "  " + std::string(512, 'x'));
}

TEST(OptionCodes, ExactLowerCaseCodesOnly)
{
    struct code_case {
        const char* curopt;
        bool isbop;
    };
    const code_case cases[] = {{"bat", true},  {"bat   ", true}, {"BAT", false}, {"esh", true},
                               {"rpt", true},  {"ba", false},    {" bat", false}, {"des", false},
                               {"", false}};
    for (const code_case& c : cases) {
        bool isbop = !c.isbop;
        ftext errmes(80);
        zqbop(c.curopt, isbop, errmes);
        EXPECT_EQ(isbop, c.isbop) << '[' << c.curopt << ']';
    }
}

}  // namespace
