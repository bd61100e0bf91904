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

namespace {

std::vector<std::string> solres(const std::vector<std::string>& steps)
{
    std::vector<std::string> argv{HARNESS_BIN, "solres"};
    argv.insert(argv.end(), steps.begin(), steps.end());
    return argv;
}

// The experiment as the terminal shows it (model identity, description, U)
// with the lists and columns read, for a model with subtotals, one with
// individual columns and one with levels, in both forms.
TEST(SolutionResultsE2E, ExperimentAndColumnsMatchGoldens)
{
    struct run_case {
        const char* model;
        const char* words;
    };
    for (const run_case c : {run_case{"sim", "tot"}, run_case{"subsets", "ind|tot"}, run_case{"levels", "tot|lev"}}) {
        for (const std::string form : {"ha", "4b"}) {
            SCOPED_TRACE(std::string(c.model) + " " + form);
            testsupport::temp_dir dir;
            const auto r = testsupport::run(
                solres({std::string("write|") + c.model + "|" + form + "|m.sl4", std::string("read|m.sl4|") + c.words}),
                dir.path());
            EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
            testsupport::expect_golden(std::string("solution_results/read_") + c.model + "_" + form + ".txt", r.out);
        }
    }
}

TEST(SolutionResultsE2E, ModelIdentityOnTheTerminalAndOnAUnit)
{
    testsupport::temp_dir dir;
    const auto r = testsupport::run(solres({"tmodel|0", "tmodel|70|model.txt"}), dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    testsupport::expect_golden("solution_results/tmodel_terminal.txt", r.out);
    testsupport::expect_golden("solution_results/tmodel_unit.txt", testsupport::read_file(dir / "model.txt"));
}

// Cut short or with a byte changed anywhere, a solution file is either read
// or refused with an error report and exit code 1 or 4: never a crash, a
// hang or a run that reports success after a failure.
TEST(SolutionResultsE2E, TruncatedAndFlippedFilesNeverCrash)
{
    for (const std::string form : {"ha", "4b"}) {
        testsupport::temp_dir dir;
        ASSERT_EQ(testsupport::run(solres({"write|subsets|" + form + "|good.sl4"}), dir.path()).exit_code, 0);
        const std::string good = testsupport::read_file(dir / "good.sl4");
        std::vector<std::string> variants;
        for (std::size_t cut = 0; cut < good.size(); cut += 61) variants.push_back(good.substr(0, cut));
        for (std::size_t at = 0; at < good.size(); at += 53) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
            variants.push_back(flipped);
        }
        for (std::size_t k = 0; k < variants.size(); ++k) {
            SCOPED_TRACE(form + " variant " + std::to_string(k));
            testsupport::write_file(dir / "bad.sl4", variants[k]);
            const auto r = testsupport::run(solres({"read|bad.sl4|ind|tot"}), dir.path());
            EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 4) << r.exit_code << r.out << r.err;
            if (r.exit_code != 0) {
                EXPECT_TRUE(r.out.find("ERROR RETURN FROM ROUTINE") != std::string::npos ||
                            r.err.find("STOP") != std::string::npos)
                    << r.out << r.err;
            }
        }
    }
}

}  // namespace
