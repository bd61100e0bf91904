// RAVLIN in option combinations that meet in one conversion, each case in
// both storage forms, its outputs compared whole with goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "ravlin_sol.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;
using ravlin_e2e::run_sti;

const char* const storages[] = {"ha", "4b"};

// The creation time that outputs and the terminal carry.
std::string without_time(const std::string& text)
{
    static const std::regex created("created at [^ ]+ on [^ ]+ by");
    return std::regex_replace(text, created, "created at <TIME> by");
}

std::string output_text(const std::filesystem::path& file) { return without_time(testsupport::read_file(file)); }

// The terminal text from the report of the first output on: the reading of
// the solution file before it echoes each storage form's own records.
std::string from_output(const std::string& out)
{
    const std::size_t at = out.find(" (Writing ");
    return at == std::string::npos ? out : out.substr(at);
}

// The headers of a results file after the six every file begins with, one
// line each.
std::string listing(const std::filesystem::path& file)
{
    const auto headers = ravlin_sol::read_headers(file);
    std::string text;
    for (std::size_t k = 6; k < headers.size(); ++k) text += ravlin_sol::describe(headers[k]) + "\n";
    return text;
}

// The files of a run in dir that are not the run's own inputs and log.
std::vector<std::string> outputs_in(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const std::string& name : ravlin_e2e::files_in(dir))
        if (name != "a.sti" && name != "in.sl4" && name != "run.log" && name != "h.map") names.push_back(name);
    return names;
}

// Every header-array file of the run, in the order given, listed whole.
std::string listings(const std::filesystem::path& dir, const std::vector<std::string>& files)
{
    std::string text;
    for (const std::string& file : files) text += "== " + file + "\n" + listing(dir / file);
    return text;
}

const std::vector<std::string> levels_files{"x.sol", "x.so2", "x.so3", "x.so4"};

// ---- models ----------------------------------------------------------------

// A variable of seven arguments between two smaller ones, and one subtotal:
// -alltsbt gives two columns, the default one.
sf::model seven_arguments()
{
    sf::model m;
    m.sets = {ravlin_models::known("A", {"a1", "a2"}), ravlin_models::known("B", {"b1"})};
    m.variables = {{"before", {1}, "Before the seven", 'n', 'p', 'p', 'n'},
                   {"seven", {1, 2, 2, 2, 2, 2, 1}, "Seven arguments", 'n', 'p', 'p', 'n'},
                   {"after", {1}, "After the seven", 'n', 'p', 'p', 'n'}};
    ravlin_models::close_all(m, {{1}, {}, {}});
    m.cina = "bn";
    m.subtotals = {{"The only shock", {}, {}}};
    sf::fill_results(m, 43);
    return m;
}

// The levels model (levels results of p and u, none of x) with two
// subtotals, one for each shocked component of x.
sf::model levels_with_subtotals()
{
    sf::model m = sf::named_model("levels");
    m.cina = "bn";
    m.subtotals = {{"Shock to x food", {{}, {1}, {}}, {}}, {"Shock to x manuf", {{}, {2}, {}}, {}}};
    sf::fill_results(m, 4343);
    return m;
}

// The same with individual columns beside the totals.
sf::model levels_subtotals_individual()
{
    sf::model m = levels_with_subtotals();
    m.cina = "by";
    m.inex = {{}, {1, 2}, {}};
    m.innd = m.cmnd;
    sf::fill_results(m, 4344);
    return m;
}

}  // namespace

namespace {

// ---- seven arguments in spreadsheet output ------------------------------------

struct seven_case {
    const char* name;
    std::vector<std::string> words;  // after the solution file's name; a mapping file is seven.map
};

void PrintTo(const seven_case& c, std::ostream* os) { *os << c.name; }

// Both writers of spreadsheet text: the text-array writer (no mapping file)
// and the block writer (a mapping file naming the three variables).
const seven_case seven_cases[] = {
    {"ss", {"-ss"}},           {"ss_map", {"-ss", "-map=seven.map"}},   {"sss_map", {"-sss", "-map=seven.map"}},
    {"sse", {"-sse"}},         {"sse_map", {"-sse", "-map=seven.map"}}, {"ses", {"-ses"}},
    {"ses_map", {"-ses", "-map=seven.map"}},
};

struct text_run {
    testsupport::run_result run;
    std::string output;
};

text_run convert_seven(const seven_case& c, const std::string& storage, bool all_columns)
{
    testsupport::temp_dir dir;
    sf::write_solution(seven_arguments(), ravlin_models::storage_form(storage), dir / "sim.sl4");
    testsupport::write_file(dir / "seven.map", "before\nseven\nafter\n");
    std::vector<std::string> words{"sim.sl4"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    if (all_columns) words.push_back("-alltsbt");
    text_run r;
    r.run = ravlin_e2e::run(dir.path(), words);
    r.run.out = without_time(r.run.out);
    const bool mapped = c.words.back().starts_with("-map=");
    const auto output = dir / (mapped ? "sim-seven.csv" : "sim.csv");
    if (std::filesystem::exists(output)) r.output = output_text(output);
    return r;
}

class seven_arguments_in_spreadsheets : public testing::TestWithParam<seven_case> {};

// Two columns: the stop comes before anything of the variable is written,
// as a message error; the output keeps the variable before it.
TEST_P(seven_arguments_in_spreadsheets, several_columns_stop_before_the_variable)
{
    const seven_case& c = GetParam();
    const std::string golden = std::string("ravlin_combinations/seven/") + c.name;
    const text_run ha = convert_seven(c, "ha", true);
    EXPECT_EQ(ha.run.exit_code, 1) << ha.run.out;
    EXPECT_TRUE(has(ha.run.out, "\n  %% Sorry. Variable seven has 7 arguments.\n   With the program options you "
                                "have chosen, this   program can only process variables with up to 6 arguments.\n"))
        << ha.run.out;
    testsupport::expect_golden(golden + ".out", ha.output);
    testsupport::expect_golden(golden + ".txt", ha.run.out);
    const text_run b4 = convert_seven(c, "4b", true);
    EXPECT_EQ(b4.run.exit_code, 1) << b4.run.out;
    EXPECT_EQ(b4.output, ha.output);
    EXPECT_EQ(from_output(b4.run.out), from_output(ha.run.out));
}

// One column: no solutions set, so nothing to refuse.
TEST_P(seven_arguments_in_spreadsheets, one_column_writes_every_variable)
{
    const seven_case& c = GetParam();
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        const text_run r = convert_seven(c, storage, false);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.out;
        testsupport::expect_golden(std::string("ravlin_combinations/seven/") + c.name + "_one_column.out", r.output);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, seven_arguments_in_spreadsheets, testing::ValuesIn(seven_cases),
                         [](const testing::TestParamInfo<seven_case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- SIR and SIC after SSS or SHK -------------------------------------------------

struct rows_case {
    const char* name;
    std::string options;  // the menu's selections, each on its line
    const char* golden;   // the output of SIR or SIC chosen alone
};

void PrintTo(const rows_case& c, std::ostream* os) { *os << c.name; }

// SSS asks for the separator (the empty answer), SHK does not. Their flags
// stay set under SIR and SIC, which write text arrays all the same.
const rows_case rows_cases[] = {
    {"sir", "sir\n", "sir"},          {"sic", "sic\n", "sic"},          {"sss_sir", "sss\n\nsir\n", "sir"},
    {"sss_sic", "sss\n\nsic\n", "sic"}, {"shk_sir", "shk\nsir\n", "sir"}, {"shk_sic", "shk\nsic\n", "sic"},
};

class rows_and_columns : public testing::TestWithParam<rows_case> {};

TEST_P(rows_and_columns, every_variable_has_its_headings)
{
    const rows_case& c = GetParam();
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), c.options + "\nin\n\nout.txt\n");
        ASSERT_EQ(r.exit_code, 0) << r.out;
        testsupport::expect_golden(std::string("ravlin_combinations/") + c.golden + ".txt", output_text(dir / "out.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, rows_and_columns, testing::ValuesIn(rows_cases),
                         [](const testing::TestParamInfo<rows_case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- the spreadsheet pass of HSS after a levels option ------------------------------

struct hss_case {
    const char* name;
    const char* option;  // the levels option
};

void PrintTo(const hss_case& c, std::ostream* os) { *os << c.name; }

const hss_case hss_cases[] = {{"lvb", "lvb"}, {"lva", "lva"}, {"lvc", "lvc"}, {"shl", "shl"}};

class hss_with_levels : public testing::TestWithParam<hss_case> {};

// The second pass converts the levels results read by the first: its SSS
// file is that of SSS alone on the same choice.
TEST_P(hss_with_levels, spreadsheet_pass_from_memory)
{
    const hss_case& c = GetParam();
    const std::string option = std::string(c.option) + "\n";
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("levels"), ravlin_models::in_form(storage), dir / "in.sl4");
        testsupport::write_file(dir / "ss.map", "p\nx\nu\n");
        const auto both = run_sti(dir.path(), "hss\n\n" + option + "\nin\n\nn\nnew.map\n\ny\nss.map\n\n");
        ASSERT_EQ(both.exit_code, 0) << both.out;
        EXPECT_TRUE(has(both.out, " [Have written HA output, now doing SSS output.]\n")) << both.out;
        EXPECT_TRUE(has(both.out, "(New Header Array file is 'in.sol'.)\n")) << both.out;
        EXPECT_TRUE(has(both.out, "(New Text file is 'in.csv'.)\n")) << both.out;
        const std::string golden = std::string("ravlin_combinations/hss/") + c.name + ".csv";
        testsupport::expect_golden(golden, output_text(dir / "in.csv"));

        testsupport::temp_dir alone;
        sf::write_solution(sf::named_model("levels"), ravlin_models::in_form(storage), alone / "in.sl4");
        testsupport::write_file(alone / "ss.map", "p\nx\nu\n");
        const auto sss = run_sti(alone.path(), "sss\n\n" + option + "\nin\n\ny\nss.map\n\n");
        ASSERT_EQ(sss.exit_code, 0) << sss.out;
        EXPECT_EQ(output_text(alone / "in.csv"), output_text(dir / "in.csv"));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, hss_with_levels, testing::ValuesIn(hss_cases),
                         [](const testing::TestParamInfo<hss_case>& info) { return std::string(info.param.name); });

// ---- variables without levels results and a header mapping file ----------------------

// SHL with SEP: a variable without levels results is all undefined in the
// three levels files after the first, and is left out of them, whether the
// header mapping file names it or the default names are used.
TEST(levels_files_with_a_mapping_file, variables_without_levels_left_out)
{
    std::string ha_terminal;
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("levels"), ravlin_models::in_form(storage), dir / "in.sl4");
        testsupport::write_file(dir / "h.map", "PRIC p                    2      2      3\n"
                                               "QUAN x                    1      2\n"
                                               "UTIL u                    1      1\n");
        const auto mapped = run_sti(dir.path(), "shl\nsep\n\nin\n\ny\nh.map\nx.sol\n");
        ASSERT_EQ(mapped.exit_code, 0) << mapped.out;
        EXPECT_EQ(outputs_in(dir.path()), (std::vector<std::string>{"x.so2", "x.so3", "x.so4", "x.sol"}));
        testsupport::expect_golden("ravlin_combinations/levels_mapped.lst", listings(dir.path(), levels_files));
        // The terminal whole for "ha"; "4b" echoes its own records before the output.
        if (storage == "ha") {
            testsupport::expect_golden("ravlin_combinations/levels_mapped.txt", mapped.out);
            ha_terminal = from_output(mapped.out);
        } else {
            EXPECT_EQ(from_output(mapped.out), ha_terminal);
        }

        testsupport::temp_dir plain;
        sf::write_solution(sf::named_model("levels"), ravlin_models::in_form(storage), plain / "in.sl4");
        const auto unmapped = run_sti(plain.path(), "shl\nsep\n\nin\n\nn\nnew.map\nx.sol\n");
        ASSERT_EQ(unmapped.exit_code, 0) << unmapped.out;
        testsupport::expect_golden("ravlin_combinations/levels_unmapped.lst", listings(plain.path(), levels_files));
    }
}

}  // namespace

namespace {

// ---- the subtotal files after the levels files ----------------------------------

struct levels_case {
    const char* name;
    std::string options;  // the menu's selections, each on its line
    std::string sli;      // the answer naming the Solution Information file (WSI)
};

void PrintTo(const levels_case& c, std::ostream* os) { *os << c.name; }

// SEP, or WSI (which writes the separate files of SEP), with SHL.
const levels_case levels_cases[] = {{"sep", "shl\nsep\n", ""}, {"wsi", "shl\nwsi\n", "in.sli\n"}};

// The answers after the menu: the solution file, the choice, a new header
// mapping file, (WSI) the Solution Information file's name and the output
// name.
std::string answers(const levels_case& c, const std::string& choice)
{
    return c.options + "\nin\n" + choice + "\nn\nnew.map\n" + c.sli + "x.sol\n";
}

class levels_then_subtotals : public testing::TestWithParam<levels_case> {};

// The four levels files, then one file per subtotal holding that subtotal's
// column, as the cumulative totals' file of SEP without levels would.
TEST_P(levels_then_subtotals, subtotal_files_follow_the_levels_files)
{
    const levels_case& c = GetParam();
    const sf::model m = levels_with_subtotals();
    const bool wsi = !c.sli.empty();
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(m, ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), answers(c, ""));
        ASSERT_EQ(r.exit_code, 0) << r.out;
        std::vector<std::string> files{"new.map", "x.so2", "x.so3", "x.so4", "x.sol", "x.su1", "x.su2"};
        if (wsi) files.insert(files.begin(), "in.sli");
        EXPECT_EQ(outputs_in(dir.path()), files);
        EXPECT_TRUE(has(r.out, "(Writing LEVELS Changes solution to file 'x.so4'.)\n")) << r.out;
        EXPECT_TRUE(has(r.out, "(Writing SUBTOTAL solution number 1 to file 'x.su1'.)\n")) << r.out;
        EXPECT_TRUE(has(r.out, "(Writing SUBTOTAL solution number 2 to file 'x.su2'.)\n")) << r.out;
        const std::vector<std::string> written{"x.sol", "x.so2", "x.so3", "x.so4", "x.su1", "x.su2"};
        testsupport::expect_golden("ravlin_combinations/levels_subtotals.lst", listings(dir.path(), written));
        if (wsi) testsupport::expect_golden("ravlin_combinations/levels_subtotals.sli", testsupport::read_file(dir / "in.sli"));
        // Each subtotal file holds the values of its subtotal, derived from the model.
        for (const std::int32_t k : {1, 2}) {
            SCOPED_TRACE(k);
            const auto got = ravlin_sol::read_headers(dir / ("x.su" + std::to_string(k)));
            const auto expected = ravlin_sol::expected_variables(m, {{'s', k}});
            ASSERT_EQ(got.size(), expected.size() + 6);
            for (std::size_t v = 0; v < expected.size(); ++v)
                EXPECT_EQ(got[v + 6].bits, expected[v].h.bits) << ravlin_sol::describe(got[v + 6]);
        }
        // The levels files are those of the choice of the cumulative totals alone.
        testsupport::temp_dir cumulative;
        sf::write_solution(m, ravlin_models::in_form(storage), cumulative / "in.sl4");
        const auto alone = run_sti(cumulative.path(), answers(c, "c"));
        ASSERT_EQ(alone.exit_code, 0) << alone.out;
        EXPECT_FALSE(std::filesystem::exists(cumulative / "x.su1"));
        EXPECT_EQ(listings(cumulative.path(), levels_files), listings(dir.path(), levels_files));
    }
}

// With individual columns on the file the totals are not the only kind of
// results, and the subtotal files cannot follow: an internal error after
// the four levels files.
TEST_P(levels_then_subtotals, individual_columns_stop_after_the_levels_files)
{
    const levels_case& c = GetParam();
    for (const std::string storage : storages) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(levels_subtotals_individual(), ravlin_models::in_form(storage), dir / "in.sl4");
        const auto r = run_sti(dir.path(), answers(c, ""));
        EXPECT_EQ(r.exit_code, 4) << r.out;
        EXPECT_TRUE(has(r.out, "\n (E-Unexpected ITBANS/MODE)\n")) << r.out;
        EXPECT_TRUE(has(r.out, "(Writing LEVELS Changes solution to file 'x.so4'.)\n")) << r.out;
        for (const std::string& file : levels_files) EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.su1"));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, levels_then_subtotals, testing::ValuesIn(levels_cases),
                         [](const testing::TestParamInfo<levels_case>& info) { return std::string(info.param.name); });

// Spreadsheet text under SEP keeps every column in one file: the cumulative
// totals, the three levels columns, then the subtotals.
TEST(levels_then_subtotals_text, every_column_in_one_file)
{
    for (const std::string kind : {"ss", "sse"}) {
        SCOPED_TRACE(kind);
        for (const std::string storage : storages) {
            SCOPED_TRACE(storage);
            testsupport::temp_dir dir;
            sf::write_solution(levels_with_subtotals(), ravlin_models::in_form(storage), dir / "in.sl4");
            const auto r = run_sti(dir.path(), kind + "\n\nshl\nsep\n\nin\n\nn\n\n");
            ASSERT_EQ(r.exit_code, 0) << r.out;
            testsupport::expect_golden("ravlin_combinations/levels_subtotals_" + kind + ".csv",
                                       output_text(dir / "in.csv"));
        }
    }
}

}  // namespace
