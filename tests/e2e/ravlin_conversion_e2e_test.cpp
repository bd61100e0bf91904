// RAVLIN converting fixture solution files to header-array results: the .sol
// read back through the header-array reader and compared header by header
// with what the model asks for, in both storage forms; the summary rows; the
// terminal text of whole runs; names past 9999; failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "ravlin_sol.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;
using ravlin_sol::column;

const std::vector<std::string> head_headers = {"XXWT", "XXCR", "XXCD", "XXCP", "XXTD", "XXTT"};

sf::options form(const std::string& storage)
{
    sf::options o;
    o.form = storage;
    if (storage == "4b") {
        o.items_per_record = 3;  // arrays spread over several records
        o.xxwt = false;
    }
    return o;
}

struct conversion_case {
    const char* name;
    std::function<sf::model()> model;
    std::vector<std::string> words;  // after the solution file's name
    bool alltsbt = false;
    std::int32_t subt = 0;
    bool ha_only = false;  // VPQT is written in the "ha" form only
};

const conversion_case cases[] = {
    {"tiny", [] { return sf::named_model("tiny"); }, {}},
    {"sets35", [] { return sf::named_model("sets35"); }, {}},
    {"sim_cumulative", [] { return sf::named_model("sim"); }, {}},
    {"sim_alltsbt", [] { return sf::named_model("sim"); }, {"-alltsbt"}, true},
    {"sim_subtotal_2", [] { return sf::named_model("sim"); }, {"-subt=2"}, false, 2},
    {"sim_pc", [] { return sf::named_model("sim"); }, {"-pc"}},
    {"homo", [] {
         sf::model m = sf::named_model("sim");
         m.variables[1].vpqt = 'u';
         return m;
     }, {"-homo"}, false, 0, true},
    {"individual", ravlin_models::individual, {}},
    {"individual_alltsbt", ravlin_models::individual, {"-alltsbt"}, true},
    {"subtotals_only", ravlin_models::subtotals_only, {"-alltsbt"}, true},
    {"shapes", ravlin_models::shapes, {}},
    {"names", ravlin_models::names, {}},
    {"levels_ignored", [] { return sf::named_model("levels"); }, {}},
    {"without_components", ravlin_models::without_components, {"-alltsbt"}, true},
};

struct converted {
    testsupport::run_result run;
    std::vector<ravlin_sol::header> headers;
};

converted convert(const conversion_case& c, const std::string& storage)
{
    testsupport::temp_dir dir;
    sf::write_solution(c.model(), form(storage), dir / "in.sl4");
    std::vector<std::string> words{"in.sl4"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    converted out;
    out.run = ravlin_e2e::run(dir.path(), words);
    out.headers = ravlin_sol::read_headers(dir / "in.sol");
    return out;
}

// The size text of the summary: the sizes up to the last one above 1.
std::string size_text(const std::vector<std::int64_t>& dims)
{
    std::size_t last = 0;
    for (std::size_t k = 0; k < dims.size(); ++k)
        if (dims[k] != 1) last = k + 1;
    if (last == 0) return "1";
    std::string text;
    for (std::size_t k = 0; k < last; ++k) text += (k ? "x" : "") + std::to_string(dims[k]);
    return text;
}

std::string summary_row(const std::string& variable, const ravlin_sol::expected_variable& e)
{
    std::string name = variable.substr(0, 15);
    name.resize(15, ' ');
    std::string size = size_text(e.h.dims);
    size.resize(20, ' ');
    std::string count = std::to_string(e.undefined);
    count.insert(0, 6 - count.size(), ' ');
    return "\n   " + name + " ! " + e.h.name + "  ! " + size + " ! " + count + "\n";
}

TEST(RavlinConversion, ResultsReadBackMatchTheModel)
{
    for (const conversion_case& c : cases) {
        const sf::model m = c.model();
        const auto has_word = [&](const char* w) { return std::find(c.words.begin(), c.words.end(), w) != c.words.end(); };
        const auto expected = ravlin_sol::expected_variables(m, ravlin_sol::chosen_columns(m, c.alltsbt, c.subt),
                                                             has_word("-pc"), has_word("-homo"));
        std::vector<std::vector<ravlin_sol::header>> by_form;
        for (const std::string storage : {"ha", "4b"}) {
            if (c.ha_only && storage == "4b") continue;
            SCOPED_TRACE(std::string(c.name) + " " + storage);
            const converted r = convert(c, storage);
            ASSERT_EQ(r.run.exit_code, 0) << r.run.out;
            ASSERT_EQ(r.headers.size(), head_headers.size() + expected.size()) << r.run.out;
            for (std::size_t k = 0; k < head_headers.size(); ++k) EXPECT_EQ(r.headers[k].name, head_headers[k]);
            EXPECT_EQ(r.headers[0].strings, std::vector<std::string>{"ha"});
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const auto& got = r.headers[head_headers.size() + k];
                EXPECT_EQ(got, expected[k].h) << "got      " << ravlin_sol::describe(got) << "\nexpected "
                                              << ravlin_sol::describe(expected[k].h);
                const std::string variable =
                    m.variables[static_cast<std::size_t>(std::stoi(expected[k].h.name) - 1)].name;
                EXPECT_TRUE(has(r.run.out, summary_row(variable, expected[k]))) << summary_row(variable, expected[k]);
            }
            by_form.emplace_back(r.headers.begin() + static_cast<long>(head_headers.size()), r.headers.end());
        }
        if (by_form.size() == 2) {
            EXPECT_EQ(by_form[0], by_form[1]) << c.name;
        }
    }
}

// Whole terminal text of runs, in both forms.
TEST(RavlinConversion, TerminalTextMatchesGoldens)
{
    for (const char* name :
         {"sim_cumulative", "sim_alltsbt", "sim_subtotal_2", "sim_pc", "individual", "names", "without_components"}) {
        const auto& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const conversion_case& k) { return std::string(k.name) == name; });
        for (const std::string storage : {"ha", "4b"}) {
            SCOPED_TRACE(std::string(name) + " " + storage);
            const converted r = convert(c, storage);
            EXPECT_EQ(r.run.exit_code, 0);
            testsupport::expect_golden("ravlin/runs/" + std::string(name) + "_" + storage + ".txt", r.run.out);
        }
    }
}

// The subsets model: seven individual columns, each the result of one shock,
// and a variable of seven arguments. From the command line all its columns
// are chosen: the variables before the one of seven arguments are written
// with them, and that one stops the run. The cumulative totals alone, chosen
// in the dialogue, convert whole.
TEST(RavlinConversion, SubsetsModelWithItsIndividualColumns)
{
    const sf::model m = sf::named_model("subsets");
    const auto all_columns = ravlin_sol::expected_variables(m, ravlin_sol::chosen_columns(m, false, 0));
    const auto totals = ravlin_sol::expected_variables(m, {{'t', 0}});
    ASSERT_EQ(all_columns.size(), 3U);
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(m, form(storage), dir / "in.sl4");
        const auto r = ravlin_e2e::run(dir.path(), {"in.sl4"});
        EXPECT_EQ(r.exit_code, 1) << r.out;
        testsupport::expect_golden("ravlin/runs/subsets_" + storage + ".txt", r.out);
        auto headers = ravlin_sol::read_headers(dir / "in.sol");
        ASSERT_EQ(headers.size(), head_headers.size() + 2);
        for (std::size_t k = 0; k < 2; ++k)
            EXPECT_EQ(headers[head_headers.size() + k], all_columns[k].h)
                << "got      " << ravlin_sol::describe(headers[head_headers.size() + k]) << "\nexpected "
                << ravlin_sol::describe(all_columns[k].h);

        testsupport::temp_dir dialogue;
        sf::write_solution(m, form(storage), dialogue / "in.sl4");
        testsupport::write_file(dialogue / "answers.sti", "\nin\nc\nn\nin.map\n\n");
        const auto d = ravlin_e2e::run(dialogue.path(), {"-sti", "answers.sti"});
        EXPECT_EQ(d.exit_code, 0) << d.out;
        headers = ravlin_sol::read_headers(dialogue / "in.sol");
        ASSERT_EQ(headers.size(), head_headers.size() + totals.size());
        for (std::size_t k = 0; k < totals.size(); ++k) {
            EXPECT_EQ(headers[head_headers.size() + k], totals[k].h)
                << "got      " << ravlin_sol::describe(headers[head_headers.size() + k]) << "\nexpected "
                << ravlin_sol::describe(totals[k].h);
            const std::string row = summary_row(m.variables[k].name, totals[k]);
            EXPECT_TRUE(has(d.out, row)) << row;
        }
    }
}

TEST(RavlinConversion, SecondNameIsTheOutputAsTyped)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
    const auto r = ravlin_e2e::run(dir.path(), {"sim", "out.har"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "From command line, Header Array output file is:   out.har\n")) << r.out;
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"out.har", "sim.sl4"}));
}

TEST(RavlinConversion, TelvornConvertsTheResults)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
    ASSERT_EQ(ravlin_e2e::run(dir.path(), {"sim", "-alltsbt"}).exit_code, 0);
    const auto t =
        testsupport::run({TELVORN_BIN, "sim.sol", "sim.csv", "/DH"}, dir.path(), "", testsupport::temp_in(dir.path()));
    EXPECT_EQ(t.exit_code, 0) << t.out << t.err;
    const std::string csv = testsupport::read_file(dir / "sim.csv");
    EXPECT_TRUE(has(csv, "0001")) << csv;
    EXPECT_TRUE(has(csv, "SOLUTIONS") || has(csv, "Cumulative")) << csv;
}

// A spreadsheet output that needs a mapping file and has none stops before
// any output.
TEST(RavlinConversion, MissingSpreadsheetMappingFileStopsBeforeOutput)
{
    struct refused_case {
        std::vector<std::string> words;
        const char* message;
    };
    const refused_case refused[] = {
        {{"sim", "-sss"}, "E - no spreadsheet mapping file"},
    };
    for (const refused_case& c : refused) {
        SCOPED_TRACE(c.message);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
        testsupport::write_file(dir / "agg.map", "0001 p\n");
        const auto r = ravlin_e2e::run(dir.path(), c.words);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, c.message)) << r.out;
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"agg.map", "sim.sl4"}));
    }
}

// Variable 10000 is written as "****"; a second variable past 9999 stops
// the run, which keeps what was written.
TEST(RavlinConversion, DefaultNamesPast9999)
{
    testsupport::temp_dir dir;
    sf::write_solution(ravlin_models::many(10001), form("ha"), dir / "many.sl4");
    const auto r = ravlin_e2e::run(dir.path(), {"many"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "\n   v9999           ! 9999  ! 1                    !      0\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\n   v10000          ! ****  ! 1                    !      0\n"));
    EXPECT_TRUE(has(r.out, " %% Variable v10001 is number 10001: without a header mapping file only one variable "
                           "past 9999 can be written (as \"****\")."));
    EXPECT_TRUE(has(r.out, "E-Variables past number 9999 need a header mapping file"));
    const auto headers = ravlin_sol::read_headers(dir / "many.sol");
    ASSERT_EQ(headers.size(), head_headers.size() + 10000);
    EXPECT_EQ(headers.back().name, "****");
}

// Seven arguments with several columns cannot be written.
TEST(RavlinConversion, SevenArgumentsWithSeveralColumnsStop)
{
    testsupport::temp_dir dir;
    sf::model m = ravlin_models::shapes();
    m.cina = "bn";
    m.subtotals = {{"Sub one", {}, {}}};
    sf::fill_results(m, 4);
    sf::write_solution(m, form("ha"), dir / "s.sl4");
    const auto r = ravlin_e2e::run(dir.path(), {"s", "-alltsbt"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, " %% Sorry. Variable seven has 7 arguments.\n   With the program options you have chosen, "
                           "this   program can only process variables with up to 6 arguments."))
        << r.out;
    EXPECT_TRUE(has(r.out, "E-No more than 6 arguments allowed here"));
}

// A write failure (the child's file-size limit) deletes the .sol: one
// found while the headers are written, and one found only when the file's
// last data are flushed at its close.
TEST(RavlinConversion, WriteFailureDeletesTheOutput)
{
    struct limit_case {
        const char* name;
        sf::model model;
    };
    for (const limit_case& c : {limit_case{"while_writing", ravlin_models::many(2000)},
                                limit_case{"at_close", sf::named_model("sim")}}) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        sf::write_solution(c.model, form("ha"), dir / "in.sl4");
        const std::string command = "ulimit -f 2; exec " + std::string(RAVLIN_BIN) + " in";
        const auto r = testsupport::run({"/bin/sh", "-c", command}, dir.path(), "", {{"OMP_NUM_THREADS", "3"}});
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, "(E-WRITE ERROR)")) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir / "in.sol")) << r.out;
    }
}

// Two shocked variables of one name (a damaged file: names are written in
// VARS alone, so the description's repeated name is that damage). Each
// variable takes the shocks of the other too, in the subtotals whose lists
// hold that component of its own and in the cumulative total; what the
// subtotal flags say there does not depend on what the heap held before:
// run as it comes and with fresh heap memory holding 'y' (glibc's perturb
// byte 134 fills with 134 ^ 0xff; the sanitizer's allocator has its own
// fill byte).
TEST(RavlinConversion, ShockedVariablesOfOneNameTakeEachOthersShocks)
{
    sf::model m;
    m.sets = {ravlin_models::known("COM", {"a", "b", "c"})};
    m.variables = {{"p", {1}, "Prices", 'n', 'p', 'p', 'n'},
                   {"y", {1}, "Second variable", 'n', 'p', 'p', 'n'},
                   {"y", {1}, "Third variable", 'n', 'p', 'p', 'n'},
                   {"g", {}, "Product", 'n', 'p', 'p', 'n'}};
    ravlin_models::close_all(m, {{}, {1}, {2, 3}, {}});
    m.cina = "bn";
    // Subtotal lists may hold components that are not shocked: the second
    // variable's component 2 and the third's component 1, where only the
    // other variable's shock can go.
    m.subtotals = {{"First", {{}, {1, 2}, {3}, {}}, {}}, {"Second", {{}, {}, {1, 2}, {}}, {}}};
    sf::fill_results(m, 54);
    m.shocks = {-5.0f, 1.0f, 2.5f};
    // Beside what each variable's own results and shocks give: the shocks of
    // the other variable of the name (column 1 and 2 the subtotals, 3 the
    // cumulative total).
    struct crossed {
        std::size_t variable;  // 0-based
        std::int32_t column;
        std::int32_t component;
        float value;
    };
    const crossed crossings[] = {
        {1, 1, 2, 1.0f}, {1, 3, 2, 1.0f}, {1, 3, 3, 2.5f},  // the third's shocks at 2 and 3
        {2, 2, 1, -5.0f}, {2, 3, 1, -5.0f},                 // the second's shock at 1
    };
    std::vector<ravlin_sol::expected_variable> expected =
        ravlin_sol::expected_variables(m, ravlin_sol::chosen_columns(m, true, 0));
    ASSERT_EQ(expected.size(), 4U);
    for (const crossed& x : crossings)
        expected[x.variable].h.bits[static_cast<std::size_t>((x.column - 1) * 3 + x.component - 1)] =
            ravlin_sol::bits_of(x.value);
#if defined(__SANITIZE_ADDRESS__)
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::map<std::string, std::string> filled{
        {"ASAN_OPTIONS", std::string(given && *given ? std::string(given) + ":" : "") + "malloc_fill_byte=121"}};
#else
    const std::map<std::string, std::string> filled{
        {"GLIBC_TUNABLES", "glibc.malloc.perturb=134:glibc.malloc.tcache_count=0"}};
#endif
    for (const std::string storage : {"ha", "4b"}) {
        for (const bool fill : {false, true}) {
            SCOPED_TRACE(storage + (fill ? " filled" : ""));
            testsupport::temp_dir dir;
            sf::write_solution(m, form(storage), dir / "in.sl4");
            std::map<std::string, std::string> env{{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}};
            if (fill) env.insert(filled.begin(), filled.end());
            const auto r = testsupport::run({RAVLIN_BIN, "in.sl4", "-alltsbt"}, dir.path(), "", env);
            ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
            const auto headers = ravlin_sol::read_headers(dir / "in.sol");
            ASSERT_EQ(headers.size(), head_headers.size() + expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(headers[head_headers.size() + k], expected[k].h)
                    << "got      " << ravlin_sol::describe(headers[head_headers.size() + k]) << "\nexpected "
                    << ravlin_sol::describe(expected[k].h);
        }
    }
}

}  // namespace
