// The argument-list parser and the component arguments run through the
// library harness over its small model: each case's terminal text, standard
// error and exit code, compared whole with golden files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

using args = std::vector<std::string>;

// One run of the harness: its arguments, a Stored-input file "run.sti" when
// sti is not empty, and what is typed on standard input.
struct harness_case {
    args argv;
    std::string sti = {};
    std::string typed = {};
};

// Runs the cases in one directory and joins what each shows.
std::string run_cases(const std::vector<harness_case>& cases)
{
    testsupport::temp_dir dir;
    std::string all;
    for (const auto& c : cases) {
        if (!c.sti.empty()) testsupport::write_file(dir / "run.sti", c.sti);
        args argv{HARNESS_BIN};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        const auto r = testsupport::run(argv, dir.path(), c.typed);
        all += "$ harness";
        for (const auto& a : c.argv) all += " [" + a + "]";
        all += "\n" + r.out;
        if (!r.err.empty()) all += "--- stderr\n" + r.err;
        all += "--- exit " + std::to_string(r.exit_code) + "\n";
    }
    return all;
}

TEST(TextBuildersE2E, ArgumentListsWithEveryReason)
{
    const std::string long_name(250, 'A');
    const std::vector<harness_case> cases = {
        {{"clas", "e", "7", "w", "(REG,\"food\")"}},
        {{"clas", "ec", "7", "w", "(REG,\"food\":COM)"}},
        {{"clas", "ec", "7", "w", "(REG,\"food\",COM)"}},
        {{"clas", "e", "7", "w", "(REG,XYZ)"}},
        {{"clas", "e", "7", "w", "(REG,\"ABCDEFGHIJKL\")"}},
        {{"clas", "e", "7", "w", "(REG,\"ABCDEFGHIJKLM\")"}},
        {{"clas", "e", "7", "w", "(REG"}},
        {{"clas", "e", "7", "s", "(REG", "c", ",COM)"}},
        {{"clas", "e", "7", "w", "()"}},
        {{"clas", "e", "7", "w", "REG"}},
        {{"clas", "e", "7", "w", "(REG COM)"}},
        {{"clas", "e", "7", "w", "(REG,\"fo od\")"}},
        {{"clas", "e", "7", "w", "(REG,\"\")"}},
        {{"clas", "e", "7", "w", "(1REG)"}},
        {{"clas", "-", "7", "w", "(\"food\")"}},
        {{"clas", "-", "7", "w", "("}},
        {{"clas", "e", "7", "w", "("}},
        {{"clas", "e", "2", "w", "(REG,COM,IND)"}},
        {{"clas", "ec", "7", "w", "(REG,\"food\""}},
        {{"clas", "ec", "7", "w", "(REG,\"food\":\"x\")"}},
        {{"clas", "e", "7", "w", "\t(REG,\tXYZ)"}},
        {{"clas", "e", "7", "w", std::string(600, ' ') + "(REG,XYZ)"}},
        {{"clas", "e", "7", "w", "(" + long_name + ")"}},
        {{"clas", "e", "7", "x", "(REG)"}},
    };
    testsupport::expect_golden("text_builders/clas_cases.txt", run_cases(cases));
}

TEST(TextBuildersE2E, ComponentArgumentsInRecoveryMode)
{
    const std::vector<harness_case> cases = {
        {{"clcmpa", "rec", "X", "(REG,\"FOOD\")"}},
        {{"clcmpa", "rec", "x", "(reg,\"food\")"}},
        {{"clcmpa", "rec", "X", "(REG,SUBCOM)"}},
        {{"clcmpa", "rec", "Y", "-"}},
        {{"clcmpa", "rec", "Z", "(SUBIND)"}},
        {{"clcmpa", "rec", "W", "(TINY)"}},
        {{"clcmpa", "rec", "Q", "(REG)"}},
        {{"clcmpa", "rec", "X", "(REG)"}},
        {{"clcmpa", "rec", "X", "(REG,\"STEEL\")"}},
        {{"clcmpa", "rec", "X", "(COM,REG)"}},
        {{"clcmpa", "rec", "Z", "(\"FOOD\")"}},
        {{"clcmpa", "rec", "W", "(BADSUB)"}},
        {{"clcmpa", "rec", "6", "X", "(REG,COM)"}},
        {{"clcmpa", "rec", "5", "X", "(REG,COM)"}},
    };
    testsupport::expect_golden("text_builders/clcmpa_cases.txt", run_cases(cases));
}

TEST(TextBuildersE2E, ComponentArgumentsInBatchMode)
{
    const std::vector<harness_case> cases = {
        {{"clcmpa", "batch", "X", "(REG,\"FOOD\")"}},
        {{"clcmpa", "batch", "X", "(REG)"}},
        {{"clcmpa", "batch", "X", "(COM,REG)"}},
    };
    testsupport::expect_golden("text_builders/clcmpa_batch.txt", run_cases(cases));
}

// A 4x3 array read from the terminal in row order: one prompt per row, the
// answers replayed from a Stored-input file or typed.
TEST(TextBuildersE2E, ValuesFromTheTerminalWithPrompts)
{
    const std::vector<harness_case> cases = {
        {{"read_values", "batch", "row", "4", "3", "run.sti"}, "1 2 3\n4,5,6\n! a comment\n7 2*8\n9 10 11\n"},
        {{"read_values", "batch", "row", "4", "3", "run.sti"}, "1 2 3\n4 5 6 7\n"},
        {{"read_values", "rec", "col", "4", "3"}, "", "1 2 3 4\n5 6 7 8 9\n5 6 7 8\n9\n10 11 12\n"},
    };
    testsupport::expect_golden("text_builders/terminal_values.txt", run_cases(cases));
}

}  // namespace
