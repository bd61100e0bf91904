// The component-list printers and the solution-file results readers, run
// through the library harness: terminal text against golden files checked by
// hand, and refused input with its message and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

struct golden_case {
    const char* name;  // golden file under solution_results/
    std::vector<std::string> steps;
};

void PrintTo(const golden_case& c, std::ostream* os) { *os << c.name; }

class SolutionResultsGolden : public testing::TestWithParam<golden_case> {};

TEST_P(SolutionResultsGolden, TerminalTextMatches)
{
    testsupport::temp_dir dir;
    std::vector<std::string> argv{HARNESS_BIN, "solres"};
    argv.insert(argv.end(), GetParam().steps.begin(), GetParam().steps.end());
    const auto r = testsupport::run(argv, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    testsupport::expect_golden(std::string("solution_results/") + GetParam().name + ".txt", r.out);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SolutionResultsGolden,
    testing::Values(
        golden_case{"prcmp", {"prcmp|80|0|1,2,3,5,7,8", "prcmp|20|0|1,2,3,5,7,8,10,11,12,13,20,22,24,26,28,30,100,101,102",
                              "prcmp|4|0|100,7,8", "prcmp|6|0|1,2,3"}},
        golden_case{"zqlstc", {"zqlstc|80|80|1,2,3,5,7,8", "zqlstc|12|40|1,2,3,5,7,8,10,11,20,30,31,32,100",
                               "zqlstc|80|80|5,5", "zqlstc|80|6|123456,7,123456789,2,3"}},
        golden_case{"whichc", {"whichc|20"}}),
    [](const testing::TestParamInfo<golden_case>& info) { return std::string(info.param.name); });

struct stop_case {
    const char* name;
    std::vector<std::string> steps;
    int code;
    std::string message;  // a line of the terminal text
};

void PrintTo(const stop_case& c, std::ostream* os) { *os << c.name; }

class SolutionResultsStop : public testing::TestWithParam<stop_case> {};

TEST_P(SolutionResultsStop, StopsWithMessageAndCode)
{
    testsupport::temp_dir dir;
    std::vector<std::string> argv{HARNESS_BIN, "solres"};
    argv.insert(argv.end(), GetParam().steps.begin(), GetParam().steps.end());
    const auto r = testsupport::run(argv, dir.path());
    EXPECT_EQ(r.exit_code, GetParam().code) << r.out << r.err;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("=> "), std::string::npos) << "a step completed after the stop:\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SolutionResultsStop,
    testing::Values(stop_case{"prcmp_width_3", {"prcmp|3|0|100"}, 1, " (E-No room to write next part)\n"},
                    stop_case{"prcmp_negative_unit_text", {"prcmp|10|0|-5"}, 4, "Negative integer not allowed"}),
    [](const testing::TestParamInfo<stop_case>& info) { return std::string(info.param.name); });

}  // namespace
