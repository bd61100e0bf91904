// A solution file that offers levels results (it holds LVOK) while no
// variable has levels values (every flag 'n', LEVB and LEVA empty): every
// levels option converts it in both storage forms alike, the "4b" form
// reading its empty levels arrays from the place after the linear column.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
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

// The levels model with no levels values at all.
sf::model no_levels_values()
{
    sf::model m = sf::named_model("levels");
    for (auto& v : m.variables) v.levels = 'n';
    sf::fill_results(m, 54);
    return m;
}

struct levels_case {
    const char* name;
    std::string answers;  // the whole dialogue, for a solution file "in.sl4"
    int exit_code;
    std::vector<std::string> outputs;  // the files the run writes
    std::string says;                  // a line of the terminal
};

void PrintTo(const levels_case& c, std::ostream* os) { *os << c.name; }

const std::string to_har = "\nin\n\nn\nnew.map\nx.sol\n";

const levels_case cases[] = {
    {"shl", "shl\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
    {"shl_sic", "shl\nsic\n\nin\n\n\n", 0, {"in.sic"}, " (New Text file is 'in.sic'.)\n"},
    {"shl_nel", "shl\nnel\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
    {"shl_pcl", "shl\npcl\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
    // Shock statements take one column, and SHL gives four: the run stops
    // at the first variable, in either form.
    {"shl_shk", "shl\nshk\n\nin\n\n\nss.map\n\n", 1, {"in.bot"}, " (E-SHK option with more than 1 column)\n"},
    {"shl_sep", "shl\nsep\n" + to_har, 0, {"new.map", "x.so2", "x.so3", "x.so4", "x.sol"},
     " (Writing LEVELS Changes solution to file 'x.so4'.)\n"},
    {"lvb", "lvb\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
    {"lva", "lva\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
    {"lvc", "lvc\n" + to_har, 0, {"new.map", "x.sol"}, " (New Header Array file is 'x.sol'.)\n"},
};

// An output file with its creation time and date masked (the runs of the
// two forms need not fall in the same second).
std::string masked(const std::filesystem::path& file)
{
    static const std::regex stamp("at [0-9][0-9]:[0-9][0-9]:[0-9][0-9] on [0-9][0-9]-[A-Z][A-Z][A-Z]-[0-9]{4}");
    return std::regex_replace(testsupport::read_file(file), stamp, "at <TIME>");
}

// The terminals of the two forms differ by what the "ha" form reports of its
// own reading: the lines of each header read through the index, and the file
// opened as a header file where "4b" opens it as binary.
std::string without_read_lines(const std::string& ha)
{
    static const std::regex read_line("   \\([^\n]* read\\. Header [^\n]*\\)\n");
    return std::regex_replace(ha, read_line, "");
}

std::string opened_as_header(std::string four_b)
{
    ravlin_e2e::replace_all(four_b, " (Opened, as binary, existing file 'in.sl4'.)",
                            " (Opened, as header, existing file 'in.sl4'.)");
    return four_b;
}

struct run_in_form {
    testsupport::temp_dir dir;
    testsupport::run_result r;
};

void run(run_in_form& run, const levels_case& c, const std::string& storage)
{
    sf::write_solution(no_levels_values(), ravlin_models::storage_form(storage), run.dir / "in.sl4");
    testsupport::write_file(run.dir / "ss.map", "p\nx\nu\n");
    run.r = ravlin_e2e::run_sti(run.dir.path(), c.answers);
}

class levels_without_values : public testing::TestWithParam<levels_case> {};

TEST_P(levels_without_values, both_forms_convert_alike)
{
    const levels_case& c = GetParam();
    run_in_form ha;
    run_in_form four_b;
    run(ha, c, "ha");
    run(four_b, c, "4b");
    for (const run_in_form* f : {&ha, &four_b}) {
        EXPECT_EQ(f->r.exit_code, c.exit_code) << f->r.out;
        EXPECT_TRUE(has(f->r.out, c.says)) << f->r.out;
        std::vector<std::string> files = c.outputs;
        for (const std::string own : {"a.sti", "in.sl4", "run.log", "ss.map"}) files.push_back(own);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(ravlin_e2e::files_in(f->dir.path()), files);
    }
    for (const std::string& file : c.outputs) {
        SCOPED_TRACE(file);
        EXPECT_EQ(masked(four_b.dir / file), masked(ha.dir / file));
    }
    EXPECT_EQ(opened_as_header(four_b.r.out), without_read_lines(ha.r.out));
    EXPECT_NE(ha.r.out, without_read_lines(ha.r.out));  // the "ha" form does report its reads
}

INSTANTIATE_TEST_SUITE_P(cases, levels_without_values, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<levels_case>& info) { return std::string(info.param.name); });

// What the levels columns hold without levels values: the linear results
// in the first column, every levels column undefined.
TEST(levels_without_values_results, the_levels_columns_are_undefined)
{
    run_in_form four_b;
    run(four_b, cases[0], "4b");
    ASSERT_EQ(four_b.r.exit_code, 0) << four_b.r.out;
    const sf::model m = no_levels_values();
    const auto expected = ravlin_sol::expected_variables(m, {{'t', 0}});
    const auto got = ravlin_sol::read_headers(four_b.dir / "x.sol");
    ASSERT_EQ(got.size(), expected.size() + 6);
    const std::uint32_t undefined = ravlin_sol::bits_of(sf::undefined_value);
    for (std::size_t v = 0; v < expected.size(); ++v) {
        const ravlin_sol::header& h = got[v + 6];
        SCOPED_TRACE(ravlin_sol::describe(h));
        const std::vector<std::uint32_t>& linear = expected[v].h.bits;
        ASSERT_EQ(h.bits.size(), 4 * linear.size());
        EXPECT_EQ(std::vector<std::uint32_t>(h.bits.begin(), h.bits.begin() + static_cast<std::ptrdiff_t>(linear.size())),
                  linear);
        for (std::size_t k = linear.size(); k < h.bits.size(); ++k) EXPECT_EQ(h.bits[k], undefined) << k;
    }
}

}  // namespace
