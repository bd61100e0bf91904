// The names RAVLIN gives the solution file and the default output file from
// its command-line words (the words as the library's parser leaves them),
// and the offsets of a variable into the lists and value blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ravlin/ravlin_program.h"
#include "ravlin/rvcntr.h"
#include "runctl/zqcmdline.h"

namespace {

struct naming_case {
    const char* name;
    std::vector<std::string> words;
    const char* solution;
    const char* output;
};

const naming_case naming_cases[] = {
    {"stem", {"sim"}, "sim.sl4", "sim.sol"},
    {"suffix", {"sim.sl4"}, "sim.sl4", "sim.sol"},
    {"upper_suffix", {"sim.SL4"}, "sim.SL4.sl4", "sim.SL4.sol"},
    {"suffix_in_directory", {"runs.sl4.d/sim"}, "runs.sl4.d/sim.sl4", "runs.sl4.d/sim.sol"},
    {"spreadsheet", {"sim.sl4", "-sss"}, "sim.sl4", "sim.csv"},
    {"map", {"sim.sl4", "-map=agg.map", "-sss"}, "sim.sl4", "sim-agg.csv"},
    {"map_in_directory", {"sim.sl4", "-map=maps/agg.map", "-sss"}, "sim.sl4", "sim-agg.csv"},
    {"map_without_dot", {"sim", "-MAP=Agg"}, "sim.sl4", "sim-Agg.sol"},
    {"map_two_dots", {"sim", "-map=a.b.map"}, "sim.sl4", "sim-a.b.sol"},
    {"second_name", {"sim.sl4", "out.txt", "-sss"}, "sim.sl4", "out.txt"},
};

// Runs the analysis of the program's words as the library hands them over.
ravlin_program::program analysed(const std::vector<std::string>& words)
{
    namespace v = zqbas1_variables;
    zqcmdline::reset();
    v::pgnumotherwordscommandline = static_cast<std::int32_t>(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        v::pgotherwordscommandline[k] = words[k];
        v::lenpgotherwordscmdline[k] = static_cast<std::int32_t>(words[k].size());
    }
    ravlin_program::program p;
    p.slnsuf = ".sl4";
    ravlin_program::analyse_command_line(p);
    return p;
}

TEST(RavlinCommandLineNames, SolutionAndOutputNames)
{
    for (const naming_case& c : naming_cases) {
        SCOPED_TRACE(c.name);
        const ravlin_program::program p = analysed(c.words);
        EXPECT_EQ(p.slnnam.trimmed(), c.solution);
        EXPECT_EQ(p.outnam.trimmed(), c.output);
        EXPECT_TRUE(p.cml.alluserinput);
    }
}

// Three variables of 4, 1 and 3 components: the offsets after each are the
// totals of the counts of the variables before it, partial lists only for
// the list offsets.
TEST(RavlinOffsets, TotalsOverEarlierVariables)
{
    const std::vector<std::int32_t> vectle{4, 1, 3};
    const std::vector<std::int32_t> orexco{2, 1, 0};
    const std::vector<std::int32_t> indkpc{4, 0, 2};
    const std::vector<std::int32_t> cndkpc{1, 1, 3};
    struct offsets_case {
        std::int32_t nvar;
        const char* itbans;
        std::vector<std::int32_t> expected;  // norgex q2usd q2lstu cumptr ncenkp absvar
    };
    const offsets_case cases[] = {
        {0, "b", {0, 0, 0, 0, 0, 0}},  {1, "b", {2, 4, 0, 1, 1, 4}}, {2, "b", {2, 4, 0, 2, 1, 5}},
        {3, "b", {2, 6, 2, 5, 1, 8}},  {3, "i", {2, 6, 2, 0, 0, 0}}, {3, "t", {2, 0, 0, 5, 1, 8}},
    };
    platform::ftext errmes(70);
    for (const offsets_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nvar) + c.itbans);
        std::vector<std::int32_t> got(6, -1);
        rvcntr(got[0], got[1], got[2], got[3], got[4], got[5], vectle, c.nvar, orexco, c.itbans, indkpc, cndkpc, 3,
               errmes);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
