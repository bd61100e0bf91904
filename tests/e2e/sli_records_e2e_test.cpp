// The records of the Solution Information file, through the library harness:
// the model description that enwcli writes from a solution file's tables
// (goldens checked by hand against the record layout, the same for both
// storage forms), and the texts that zqdt4b stores on binary files and
// copies back, byte for byte, with every refusal of a bad call or of a
// corrupt stored text by its message and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using testsupport::read_file;
using testsupport::run_result;
using testsupport::temp_dir;
using testsupport::write_file;

run_result harness(const temp_dir& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{HARNESS_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::run(argv, dir.path());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- models ----

sf::set_desc known_set(const std::string& name, std::vector<std::string> elements, const std::string& label)
{
    const auto n = static_cast<std::int32_t>(elements.size());
    return {name, n, label, 'k', 'n', std::move(elements)};
}

sf::set_desc unknown_set(const std::string& name, std::int32_t size, const std::string& label)
{
    return {name, size, label, 'u', 'n', {}};
}

sf::variable_desc variable(const std::string& name, std::vector<std::int32_t> args, const std::string& label,
                           char status = 'n', char change_type = 'p')
{
    return {name, std::move(args), label, status, change_type, 'p', 'n'};
}

// The closure of the model: the exogenous components of each variable, the
// others endogenous; nothing shocked, no individual columns.
void close(sf::model& m, const sf::members& exogenous)
{
    const std::vector<std::int32_t> vectle = sf::vectles(m);
    const std::size_t n = vectle.size();
    m.orex = exogenous;
    m.orex.resize(n);
    m.ornd.assign(n, {});
    for (std::size_t v = 0; v < n; ++v)
        for (std::int32_t c = 1; c <= vectle[v]; ++c)
            if (std::find(m.orex[v].begin(), m.orex[v].end(), c) == m.orex[v].end()) m.ornd[v].push_back(c);
    m.cmnd = m.ornd;
    m.shck = m.inex = m.innd = sf::members(n);
    sf::fill_results(m, 5);
}

// One set COM of three known elements and one variable over it whose
// second component is exogenous.
sf::model example()
{
    sf::model m;
    m.sets = {known_set("COM", {"agric", "manuf", "services"}, "Commodities")};
    m.variables = {variable("x", {1}, "Output by commodity", 'm')};
    close(m, {{2}});
    return m;
}

sf::model empty_model()
{
    sf::model m;
    close(m, {});
    return m;
}

// Sets without element lines: names not known, size 0, a negative size.
sf::model set_kinds()
{
    sf::model m;
    m.sets = {unknown_set("REG", 4, "Regions, names not known"), known_set("NONE", {}, "A known set of size 0"),
              unknown_set("NEG", -3, "A negative size"), known_set("TWO", {"first", "second"}, "Two")};
    m.variables = {variable("z", {}, "A scalar")};
    close(m, {{}});
    return m;
}

// The three closure letters: all exogenous, none, some.
sf::model letters()
{
    sf::model m;
    m.sets = {known_set("COM", {"c1", "c2", "c3"}, "Commodities")};
    m.variables = {variable("all", {1}, "All exogenous", 'x'), variable("none", {1}, "All endogenous"),
                   variable("some", {1}, "Some exogenous", 'm', 'c'), variable("s", {}, "A scalar, exogenous", 'x')};
    close(m, {{1, 2, 3}, {}, {1, 3}, {1}});
    return m;
}

// Exogenous components 1, 2, 3, 7, 9 and 10 of 12.
sf::model runs()
{
    sf::model m;
    std::vector<std::string> names;
    for (int k = 1; k <= 12; ++k) names.push_back("e" + std::to_string(k));
    m.sets = {known_set("TWELVE", names, "Twelve elements")};
    m.variables = {variable("v", {1}, "Runs of exogenous components", 'm')};
    close(m, {{1, 2, 3, 7, 9, 10}});
    return m;
}

// 81 scalar variables, their status letters n, x and B in turn, the change
// types p and c.
sf::model many()
{
    sf::model m;
    sf::members exogenous;
    const std::string status = "nxB";
    for (int k = 1; k <= 81; ++k) {
        const char s = status[static_cast<std::size_t>(k % 3)];
        m.variables.push_back(variable("v" + std::to_string(k), {}, "Variable " + std::to_string(k), s,
                                       k % 2 == 0 ? 'c' : 'p'));
        exogenous.push_back(s == 'n' ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{1});
    }
    close(m, exogenous);
    return m;
}

// Labels that hold the message writer's markers, a backslash and NUL bytes.
sf::model odd_labels()
{
    sf::model m;
    m.sets = {known_set("COM", {"a\\\\nb", std::string("n") + '\0' + "l"}, "Set \\\\n with a marker \\\\b")};
    m.variables = {variable("p", {1}, std::string("A NUL") + '\0' + " here, \\\\t a tab marker"),
                   variable("q", {1}, "! begins like a comment \\ one backslash")};
    close(m, {{}, {1}});
    return m;
}

// ---- enwcli: goldens, the same for both storage forms ----

struct enwcli_case {
    std::string name;
    std::function<sf::model()> model;
    std::vector<std::string> options;
    std::vector<std::string> omit;  // headers left out of the solution file
};

void PrintTo(const enwcli_case& c, std::ostream* os) { *os << c.name; }

const std::vector<enwcli_case>& enwcli_cases()
{
    static const std::vector<enwcli_case> cases{
        {"example", example, {"wrstat=n", "wrss=n"}, {}},
        {"example_all_blocks", example, {"wrss=y"}, {}},
        {"no_sets_no_variables", empty_model, {"wrstat=y", "wrss=y"}, {}},
        {"set_kinds", set_kinds, {"wrss=n"}, {}},
        {"letters", letters, {"wrss=n"}, {}},
        {"letters_svi", letters, {"action=svi", "wrss=n"}, {}},
        {"runs", runs, {"wrss=n"}, {}},
        {"no_closure_status", letters, {"wrss=n"}, {"VCST"}},
        {"many", many, {"wrss=n"}, {}},
        {"subsets", [] { return sf::named_model("subsets"); }, {}, {}},
        {"subsets_wrss_n", [] { return sf::named_model("subsets"); }, {"wrss=n", "wrstat=n"}, {}},
        {"odd_labels", odd_labels, {"wrss=n"}, {}},
    };
    return cases;
}

class enwcli_golden : public ::testing::TestWithParam<enwcli_case> {};

TEST_P(enwcli_golden, records_of_both_forms_match_the_golden)
{
    const enwcli_case& c = GetParam();
    for (const std::string form : {"ha", "4b"}) {
        SCOPED_TRACE(form);
        temp_dir dir;
        sf::options o;
        o.form = form;
        o.omit = c.omit;
        sf::write_solution(c.model(), o, dir / "model.sl4");
        std::vector<std::string> args{"enwcli", "model.sl4", "records.txt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result r = harness(dir, args);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "=> errmes=[]")) << r.out;
        testsupport::expect_golden("sli_records/enwcli_" + c.name + ".txt", read_file(dir / "records.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, enwcli_golden, ::testing::ValuesIn(enwcli_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(enwcli, a_nul_byte_is_announced_on_the_terminal_not_in_the_file)
{
    temp_dir dir;
    sf::write_solution(odd_labels(), {}, dir / "model.sl4");
    const run_result r = harness(dir, {"enwcli", "model.sl4", "records.txt", "wrss=n"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, " Found control character NULL in the following line. Replaced them with \xA4\n")) << r.out;
    const std::string records = read_file(dir / "records.txt");
    EXPECT_FALSE(has(records, "Found control character")) << records;
    // The set line and the variable line hold 0xA4; the element name, a
    // record of its own, keeps its byte.
    EXPECT_TRUE(has(records, "    1 p                        2     1 NA NUL\xA4 here, \\\\t a tab marker\n")) << records;
    EXPECT_TRUE(has(records, std::string("\nn\0l         \n", 14))) << records;
}

TEST(enwcli, min_reads_the_element_names_from_the_direct_access_file)
{
    temp_dir dir;
    sf::write_solution(set_kinds(), {}, dir / "model.sl4");
    // Records by element position: TWO's elements are the first two names.
    write_file(dir / "elements.dat", "FIRST       SECOND      ");
    const run_result r =
        harness(dir, {"enwcli", "model.sl4", "records.txt", "action=min", "eltun=elements.dat", "wrss=n"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    testsupport::expect_golden("sli_records/enwcli_min.txt", read_file(dir / "records.txt"));
}

TEST(enwcli, min_stops_on_an_element_record_past_the_end_of_its_file)
{
    temp_dir dir;
    sf::write_solution(set_kinds(), {}, dir / "model.sl4");
    write_file(dir / "elements.dat", "FIRST       ");
    const run_result r =
        harness(dir, {"enwcli", "model.sl4", "records.txt", "action=min", "eltun=elements.dat", "wrss=n"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "a read statement from unit number") || has(r.out, "error during read from unit number"))
        << r.out;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:KRGTRC)")) << r.out;
}

struct bad_call {
    std::string name;
    std::vector<std::string> options;
    std::string message;
};

void PrintTo(const bad_call& c, std::ostream* os) { *os << c.name; }

class enwcli_bad_call : public ::testing::TestWithParam<bad_call> {};

// A capacity smaller than what the counts need is a bad call, stopped before
// the table is read past its end.
TEST_P(enwcli_bad_call, stops_as_an_internal_error)
{
    const bad_call& c = GetParam();
    temp_dir dir;
    sf::write_solution(example(), {}, dir / "model.sl4");
    std::vector<std::string> args{"enwcli", "model.sl4", "records.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result r = harness(dir, args);
    EXPECT_EQ(r.exit_code, 4) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:ENWCLI)\n (" + c.message + ")")) << r.out;
    EXPECT_FALSE(has(r.out, "=> errmes")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(cases, enwcli_bad_call,
                         ::testing::Values(bad_call{"action", {"action=clx"}, "E-Unexpected ACTION"},
                                           bad_call{"mmnst", {"mmnst=0"}, "E-Table position out of range"},
                                           bad_call{"mmel", {"mmel=2"}, "E-Table position out of range"},
                                           bad_call{"mmtvec", {"mmtvec=0"}, "E-Table position out of range"},
                                           bad_call{"dvcstn", {"dvcstn=0"}, "E-Table position out of range"},
                                           bad_call{"mmaxli", {"mmaxli=0"}, "E-Table position out of range"}),
                         [](const auto& info) { return info.param.name; });

TEST(enwcli, a_full_device_is_a_write_error)
{
    temp_dir dir;
    sf::write_solution(example(), {}, dir / "model.sl4");
    const run_result r = harness(dir, {"enwcli", "model.sl4", "/dev/full"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "** ERROR during write to unit number")) << r.out;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:ENWCLI)\n (E-WRITE ERROR)")) << r.out;
}

}  // namespace
