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
    std::string shown_file = {};   // a file of the directory shown after the run
    std::string file_text = {};    // written to "in.txt" before the run, when not empty
};

// Runs the cases in one directory and joins what each shows.
std::string run_cases(const std::vector<harness_case>& cases)
{
    testsupport::temp_dir dir;
    std::string all;
    for (const auto& c : cases) {
        if (!c.sti.empty()) testsupport::write_file(dir / "run.sti", c.sti);
        if (!c.file_text.empty()) testsupport::write_file(dir / "in.txt", c.file_text);
        args argv{HARNESS_BIN};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        const auto r = testsupport::run(argv, dir.path(), c.typed);
        all += "$ harness";
        for (const auto& a : c.argv) all += " [" + a + "]";
        all += "\n" + r.out;
        if (!r.err.empty()) all += "--- stderr\n" + r.err;
        all += "--- exit " + std::to_string(r.exit_code) + "\n";
        if (!c.shown_file.empty()) all += "--- " + c.shown_file + "\n" + testsupport::read_file(dir / c.shown_file);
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

// Arrays written by the text array transfer: the whole files.
TEST(TextBuildersE2E, TextArraysWritten)
{
    const auto write = [](std::vector<std::string> a) {
        a.insert(a.begin(), {"write_array", "out.txt"});
        return harness_case{a, "", "", "out.txt"};
    };
    const std::vector<harness_case> cases = {
        write({"sso", ",", "0", "-", "2", "3"}),
        write({"sso", ";", "0", "-", "2", "3"}),
        write({"sso", "tab", "0", "-", "2", "3"}),
        write({"row", " ", "0", "-", "4", "3"}),
        write({"col", " ", "0", "cus", "4", "3"}),
        write({"row", " ", "0", "-", "7"}),
        write({"row", " ", "0", "f", "7"}),
        write({"col", " ", "0", "ch", "2", "3"}),
        write({"row", " ", "0", "cu", "4", "1", "3"}),
        write({"row", " ", "0", "cuf", "4", "1", "3"}),
        write({"col", " ", "0", "c", "2", "3", "4"}),
        write({"row", " ", "0", "-", "3", "0"}),
        write({"sse", ",", "0", "cu", "2", "3"}),
        write({"sse", ",", "100", "cu", "2", "7"}),
        write({"sse", ",", "60", "cu", "2", "3"}),
        write({"sse", " ", "0", "-", "2", "3", "2"}),
        write({"sse", ",", "0", "cu", "3", "2", "2"}),
        write({"sse", ",", "0", "cu", "4"}),
        // Kept dimensions of size 1, fixed to the element FOOD: the rows of a
        // row layout, the columns of a column layout, the third and the
        // third of four dimensions of a spreadsheet.
        write({"row", " ", "0", "cuf", "1", "3"}),
        write({"col", " ", "0", "cuf", "3", "1"}),
        write({"sse", ",", "0", "cuf", "3", "2", "1"}),
        write({"sse", ",", "0", "cuf", "3", "2", "1", "2"}),
        write({"abc", " ", "0", "-", "2"}),
        {{"write_array", "-", "sso", ",", "0", "-", "2"}},
        {{"write_array", "-", "row", " ", "0", "cu", "2", "3"}},
    };
    testsupport::expect_golden("text_builders/text_arrays_written.txt", run_cases(cases));
}

// Text arrays read back: files written by the transfer and by hand, with
// sizes known or found, and from the terminal.
TEST(TextBuildersE2E, TextArraysRead)
{
    const auto read = [](std::string file_text, std::vector<std::string> a) {
        a.insert(a.begin(), {"read_array", "rec", "in.txt"});
        return harness_case{a, "", "", "", std::move(file_text)};
    };
    const std::vector<harness_case> cases = {
        read(" 2,3, real spreadsheet;\n \n 1.5, 3.5, 5.5,\n 2.5, 4.5, 6.5,\n", {"row"}),
        read(" 2\t3\t real spreadsheet;\n \n 1\t3\t5\t\n 2\t4\t6\t\n", {"row"}),
        read("! comments only\n!\n", {"row"}),
        read(" 2;3; real spreadsheet;\n \n 1;3;5;\n 2;4;6;\n", {"row"}),
        read(" 2 3  real row_order;\n", {"row"}),
        read(" 65536 65536  real row_order;\n", {"row"}),
        read(";\n", {"row"}),
        read(" 2 3  real row_order;\n 1 2 3\n 4 5 6\n", {"row", "2", "3"}),
        read(" 2 3  real row_order;\n 1 2 3\n 4 5 6\n", {"row", "3", "2"}),
        read(" 2 0 3  real row_order;\n", {"row", "2", "3"}),
        read(" 2 1 1 1 1 1 1 3  real row_order;\n 1 2 3\n", {"row"}),
        read(" 2 3  real row_order;\n 1 2 3\n", {"row"}),
        read(" 2 3 ", {"row"}),
        read(" 2 3  integer row_order;\n 1 2 3\n 4 5 6\n", {"row"}),
        {{"read_array", "batch", "-", "row", "4", "3"}, "", "r\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n"},
    };
    testsupport::expect_golden("text_builders/text_arrays_read.txt", run_cases(cases));
}

// The "how much data" statements of the format, accepted and refused.
TEST(TextBuildersE2E, HowMuchDataStatements)
{
    const auto hmd = [](std::string mode, std::string type, std::string text) {
        return harness_case{{"hmd", mode, type, "in.txt"}, "", "", "", std::move(text)};
    };
    const std::vector<harness_case> cases = {
        hmd("rec", "-", "2 3\n! sizes above\nreal row_order ;\n3, 4 real;\n2 3 header \"A B\" ;\n"
                        "4 strings length 12 ;\n2\t3 col_order ;\n2 3 header \"A!!B\" longname \"Some name\" ;\n"),
        hmd("rec", "-", "REAL Row_Order 2 3;\n"),
        hmd("rec", "-", "2 3 real real;\n"),
        hmd("rec", "-", "2 strings real ;\n"),
        hmd("rec", "i", "2 3;\n"),
        hmd("batch", "i", "2 3;\n"),
        hmd("rec", "-", "1 2 3 4 5 6 7 8 9 10 11 12 13;\n"),
        hmd("rec", "-", "2 3 header \"ABCDE\" ;\n"),
        hmd("rec", "-", "2 3 real\n"),
        hmd("rec", "-", "2 3 real spreadsheet col_order;\n"),
        hmd("rec", "-", "2 3 frog;\n"),
        hmd("rec", "-", "2 3 real \x01;\n"),
        hmd("rec", "-", std::string(501, '7') + " ;\n"),
        hmd("rec", "-", "2 3 real; !" + std::string(600, 'x') + "\n"),
        hmd("rec", "-", "2 3 real" + std::string(520, ' ') + "row_order;\n"),
        {{"hmd", "rec", "-", "in.txt", "cf"}, "", "", "", "2 3 real coefficient X(REG,COM) ;\n"},
        {{"hmd", "rec", "-", "in.txt", "cf"}, "", "", "", "2 3 real coefficient X(REG,\"AGRI\":COM) ;\n"},
        {{"hmd", "rec", "-", "in.txt", "cf"}, "", "", "", "2 3 real coefficient X(REG,XYZ) ;\n"},
        {{"hmd", "rec", "-", "in.txt", "cf"}, "", "", "", "2 2 real coefficient X(REG,COM) ;\n"},
    };
    testsupport::expect_golden("text_builders/how_much_data.txt", run_cases(cases));
}

}  // namespace
