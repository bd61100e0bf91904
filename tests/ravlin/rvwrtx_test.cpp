// The block writer of spreadsheet output and shock statements: headings,
// labels, rows split over lines by the line limit, separators, several
// variables, shock statements, the number texts, and its stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "platform/io_faults.h"
#include "platform/units.h"
#include "ravlin/rvwrtx.h"
#include "support/process.h"

namespace {

using platform::ftext;
namespace units = platform::units;

constexpr std::int32_t text_unit = 74;

// Sets 1 COM (agric, manuf, services), 2 REG (north, south), 3 SRC of two
// elements without names, 4 A"B of one element named with a comma.
struct model {
    std::vector<char> stelst{'k', 'k', 'u', 'k'};
    std::vector<std::int32_t> ssz{3, 2, 2, 1};
    std::vector<std::int32_t> elad{1, 4, 0, 6};
    std::vector<ftext> stel{ftext(12, "agric"), ftext(12, "manuf"), ftext(12, "services"), ftext(12, "north"),
                            ftext(12, "south"), ftext(12, "a,\"b\"")};
    std::vector<ftext> var{ftext(15, "p"), ftext(15, "q"), ftext(15, "longer_name_15")};

    // The tables as the block writer reads them: 4 sets, 6 element names.
    choice_support::set_tables sets() const
    {
        choice_support::set_tables t;
        t.stnam = {{}, 4, "MMNST"};
        t.ssz = ssz;
        t.stelst = stelst;
        t.elad = elad;
        t.stel = {stel, 6, "MMEL"};
        return t;
    }
    sized_table<const ftext> names() const { return {var, 3, "MMTVEC"}; }
};

struct block_case {
    const char* name;
    std::vector<std::int32_t> comp;
    std::int32_t rows, cols;  // of arr
    std::int32_t ncol;
    std::int32_t mcprow;
    char datsep;
    bool sscno;
    std::vector<std::int32_t> vcnoln;
    std::vector<std::int32_t> sets;  // the argument sets
    bool sss, shk;
};

void PrintTo(const block_case& c, std::ostream* os) { *os << c.name; }

// Values v(r, c) = r + c/8, with row 2 of column 1 zero (a shock skipped).
std::vector<float> values(std::int32_t rows, std::int32_t cols)
{
    std::vector<float> arr(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (std::int32_t c = 1; c <= cols; ++c)
        for (std::int32_t r = 1; r <= rows; ++r)
            arr[static_cast<std::size_t>((c - 1) * rows + r - 1)] = (r == 2 && c == 1) ? 0.0F : -1.5F * r + c / 8.0F;
    return arr;
}

const block_case block_cases[] = {
    {"one_set_3x2_limit_200", {1, 2, 3}, 3, 2, 2, 200, ',', false, {1}, {1}, false, false},
    {"limit_80_five_columns", {1, 2, 3}, 3, 5, 5, 80, ',', false, {1}, {1}, false, false},
    {"limit_64_one_per_line", {1, 2}, 3, 2, 2, 64, ',', false, {1}, {1}, false, false},
    {"limit_65_two_per_line", {1, 2}, 3, 2, 2, 65, ',', false, {1}, {1}, false, false},
    {"blank_separator", {1, 3}, 3, 2, 2, 200, ' ', false, {1}, {1}, false, false},
    {"two_arguments_known_and_numbers", {1, 4, 6}, 6, 1, 1, 200, ',', false, {1}, {1, 3}, false, false},
    {"by_component_number", {2, 3}, 3, 1, 1, 200, ',', true, {1}, {1}, false, false},
    {"sss_no_heading", {1, 2, 3}, 3, 1, 1, 200, ',', false, {1}, {1, 2}, true, false},
    {"several_variables", {1, 2}, 2, 3, 3, 200, ',', false, {1, 2, 3}, {2}, false, false},
    {"scalar", {1}, 1, 2, 2, 200, ',', false, {1}, {}, false, false},
    {"label_with_comma_and_quotes", {1}, 1, 1, 1, 200, ',', false, {1}, {4}, false, false},
    // Quoted labels stand alone in their fields on every line of a row, with
    // the tab too, and as the labels of several variables.
    {"quoted_label_tab_over_lines", {1}, 1, 3, 3, 65, '\t', false, {1}, {4}, false, false},
    {"several_variables_quoted_label", {1}, 1, 2, 2, 200, ',', false, {1, 2}, {4}, false, false},
    {"shk_one_column", {1, 2, 3}, 3, 1, 1, 65, ',', false, {1}, {1}, false, true},
    {"shk_scalar", {1}, 1, 1, 1, 65, ',', false, {1}, {}, false, true},
};

class block_writer : public hartext_tests::fresh_state, public testing::WithParamInterface<block_case> {
protected:
    testsupport::temp_dir dir;
    std::string path = (dir / "block.csv").string();
    model m;

    void TearDown() override
    {
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }

    void write(const block_case& c)
    {
        hartext_tests::open_text_unit(text_unit, path, units::file_action::write);
        put(c, nullptr);
    }

    // The block of c on the open unit, with what kept holds.
    void put(const block_case& c, wrtx_kept* kept)
    {
        const std::vector<float> arr = values(c.rows, c.cols);
        ftext errmes(70);
        const auto nvcln = static_cast<std::int32_t>(c.vcnoln.size());
        const auto ncomp = static_cast<std::int32_t>(c.comp.size());
        rvwrtx(text_unit, m.var[static_cast<std::size_t>(c.vcnoln[0] - 1)].full(),
               {.maxlen = 15, .mcprow = c.mcprow, .datsep = c.datsep, .sscno = c.sscno, .sss = c.sss, .shk = c.shk,
                .kept = kept},
               {.comp = c.comp, .ncomp = ncomp, .arr = arr, .rdim = c.rows, .cdim = c.cols, .rowst = 1, .colst = 1,
                .nrow = static_cast<std::int32_t>(nvcln > 1 ? c.comp.size() : c.comp.size()), .ncol = c.ncol},
               {{c.vcnoln, 3, "MMVCLN"}, nvcln, static_cast<std::int32_t>(c.sets.size()), c.sets}, m.sets(),
               m.names(), errmes);
        EXPECT_TRUE(errmes.is_blank()) << errmes.full();
    }
};

TEST_P(block_writer, whole_block)
{
    const block_case& c = GetParam();
    write(c);
    units::close(text_unit);
    testsupport::expect_golden(std::string("ravlin_text/rvwrtx/") + c.name + ".txt", testsupport::read_file(path));
}

// What the writer keeps from block to block (element texts, heading lines)
// gives every block as a writer that starts afresh gives it, through
// changes of separator, sets and size, each block twice.
TEST_F(block_writer, kept_from_block_to_block_gives_each_block_as_afresh)
{
    const auto all = [&](wrtx_kept* kept) {
        hartext_tests::open_text_unit(text_unit, path, units::file_action::write);
        for (int round = 0; round < 2; ++round)
            for (const block_case& c : block_cases) put(c, kept);
        units::close(text_unit);
        return testsupport::read_file(path);
    };
    const std::string afresh = all(nullptr);
    wrtx_kept kept;
    EXPECT_EQ(all(&kept), afresh);
    EXPECT_EQ(all(&kept), afresh);
}

INSTANTIATE_TEST_SUITE_P(cases, block_writer, testing::ValuesIn(block_cases),
                         [](const testing::TestParamInfo<block_case>& info) { return std::string(info.param.name); });

struct stop_case {
    const char* name;
    std::int32_t nrow, ncol, rowst, colst, rdim, cdim, nvcln;
    bool shk;
    const char* message;
    int code;
    const char* terminal;  // a line the terminal shows before the stop, or ""
};

void PrintTo(const stop_case& c, std::ostream* os) { *os << c.name; }

const stop_case stop_cases[] = {
    {"shk_two_columns", 2, 2, 1, 1, 2, 2, 1, true, "E-SHK option with more than 1 column", 1,
     " SHK can not be used with 2 solution columns."},
    {"negative_columns", 2, -1, 1, 1, 2, 2, 1, false, "E-NROW or NCOL < 0", 1, ""},
    {"first_row_zero", 2, 1, 0, 1, 2, 2, 1, false, "E-ROWST or COLST < 1", 1, ""},
    {"no_room", 2, 2, 1, 2, 2, 2, 1, false, "E-not room in ARR( , ) for NROW x NCOL submatrix", 1, ""},
    {"several_variables_rows_differ", 1, 2, 1, 1, 2, 2, 2, false, "E-NVCLN,NROW,NCOMP problem", 4, ""},
};

class block_writer_stops : public hartext_tests::fresh_state, public testing::WithParamInterface<stop_case> {
protected:
    testsupport::temp_dir dir;
    model m;
    void TearDown() override
    {
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }
};

TEST_P(block_writer_stops, stops_with_its_message)
{
    const stop_case& c = GetParam();
    hartext_tests::open_text_unit(text_unit, (dir / "block.csv").string(), units::file_action::write);
    const std::vector<float> arr = values(c.rdim, c.cdim);
    const std::vector<std::int32_t> comp{1, 2};
    const std::vector<std::int32_t> vcnoln{1, 2};
    const std::vector<std::int32_t> sets{2};
    const auto r = hartext_tests::run([&] {
        ftext errmes(70);
        rvwrtx(text_unit, "p", {.maxlen = 15, .mcprow = 200, .datsep = ',', .sscno = false, .sss = false, .shk = c.shk},
               {.comp = comp, .ncomp = 2, .arr = arr, .rdim = c.rdim, .cdim = c.cdim, .rowst = c.rowst,
                .colst = c.colst, .nrow = c.nrow, .ncol = c.ncol},
               {{vcnoln, 2, "MMVCLN"}, c.nvcln, 1, sets}, m.sets(), m.names(), errmes);
    });
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.out.find(std::string("(") + c.message + ")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE:RVWRTX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.terminal), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(cases, block_writer_stops, testing::ValuesIn(stop_cases),
                         [](const testing::TestParamInfo<stop_case>& info) { return std::string(info.param.name); });

// A stop inside a long block, after several blocks of lines went to the
// unit and with more gathered: the file holds exactly the rows before the
// stop, which the same writer gives for the components before it alone.
// Rows are about 30 bytes: the late stops come after several 32 KiB blocks.
struct mid_block_case {
    const char* name;
    std::int32_t stop_at;  // the 1-based row that stops the run
    const char* why;       // row: out of ARR; number: beyond the set; element: outside STEL; fault: its write fails
    const char* message;
    int code;
};

void PrintTo(const mid_block_case& c, std::ostream* os) { *os << c.name; }

const mid_block_case mid_block_cases[] = {
    {"row_beyond_arr_late", 5000, "row", "E-not room in ARR( , ) for NROW x NCOL submatrix", 1},
    {"row_beyond_arr_second", 2, "row", "E-not room in ARR( , ) for NROW x NCOL submatrix", 1},
    {"component_beyond_set", 4100, "number", "E-CMPNO too big", 4},
    {"element_outside_names", 3900, "element", "E-Element position outside STEL", 4},
    {"write_fault_late", 4500, "fault", "E-WRITE ERROR", 1},
    {"write_fault_first", 1, "fault", "E-WRITE ERROR", 1},
};

class block_writer_mid_block : public hartext_tests::fresh_state,
                               public testing::WithParamInterface<mid_block_case> {
protected:
    static constexpr std::int32_t rows = 6000;
    testsupport::temp_dir dir;
    model m;

    void SetUp() override
    {
        hartext_tests::fresh_state::SetUp();
        // Set 5: three elements from name 5, the third past the six names.
        m.stelst.push_back('k');
        m.ssz.push_back(3);
        m.elad.push_back(5);
    }
    void TearDown() override
    {
        platform::io_faults::disarm();
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }

    // Writes the first ncomp of comp to file as one block of one variable
    // over set (0: labelled by component number).
    void write(const std::string& file, const std::vector<std::int32_t>& comp, std::int32_t ncomp, std::int32_t set,
               wrtx_kept* kept = nullptr)
    {
        hartext_tests::open_text_unit(text_unit, (dir / file).string(), units::file_action::write);
        const std::vector<float> arr = values(rows, 1);
        const std::vector<std::int32_t> vcnoln{1};
        const std::vector<std::int32_t> sets{set == 0 ? 1 : set};
        choice_support::set_tables t;
        t.stnam = {{}, 5, "MMNST"};
        t.ssz = m.ssz;
        t.stelst = m.stelst;
        t.elad = m.elad;
        t.stel = {m.stel, 6, "MMEL"};
        ftext errmes(70);
        rvwrtx(text_unit, "p",
               {.maxlen = 15, .mcprow = 200, .datsep = ',', .sscno = set == 0, .sss = true, .shk = false, .kept = kept},
               {.comp = comp, .ncomp = ncomp, .arr = arr, .rdim = rows, .cdim = 1, .rowst = 1, .colst = 1,
                .nrow = rows, .ncol = 1},
               {{vcnoln, 1, "MMVCLN"}, 1, 1, sets}, t, m.names(), errmes);
    }
};

TEST_P(block_writer_mid_block, leaves_the_rows_before_the_stop)
{
    const mid_block_case& c = GetParam();
    const std::string why = c.why;
    // Numbers cycle over the set's good elements; the stopping row takes a
    // number that stops it.
    const std::int32_t set = why == "number" ? 1 : why == "element" ? 5 : 0;
    const std::int32_t good = set == 1 ? 3 : set == 5 ? 2 : rows;
    std::vector<std::int32_t> comp;
    for (std::int32_t i = 0; i < rows; ++i) comp.push_back(i % good + 1);
    const auto stop_row = static_cast<std::size_t>(c.stop_at - 1);
    if (why == "row") comp[stop_row] = rows + 1;
    if (why == "number") comp[stop_row] = 4;
    if (why == "element") comp[stop_row] = 3;

    // The texts kept from the rows before do not pass over the stop.
    wrtx_kept kept;
    write("before.csv", comp, c.stop_at - 1, set, &kept);
    units::close(text_unit);
    if (why == "fault") {
        platform::io_faults::fault f;
        f.file = "whole.csv";
        f.nth = c.stop_at;
        platform::io_faults::arm(f);
    }
    const auto r = hartext_tests::run([&] { write("whole.csv", comp, rows, set, &kept); });
    platform::io_faults::disarm();
    units::close(text_unit);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.out.find(std::string("(") + c.message + ")"), std::string::npos) << r.out;
    const std::string before = testsupport::read_file((dir / "before.csv").string());
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), c.stop_at - 1);
    EXPECT_EQ(testsupport::read_file((dir / "whole.csv").string()), before);
}

INSTANTIATE_TEST_SUITE_P(cases, block_writer_mid_block, testing::ValuesIn(mid_block_cases),
                         [](const testing::TestParamInfo<mid_block_case>& info) { return std::string(info.param.name); });

// Components in order (each the one after the row before) and the same
// components in reverse give the same rows: the labels of three arguments,
// the last ones changing as the first passes its last element.
TEST_F(block_writer_mid_block, components_in_order_and_reversed_give_the_same_rows)
{
    const std::vector<std::int32_t> sets{1, 2, 3};
    const auto write_order = [&](const std::string& file, bool reversed) {
        std::vector<std::int32_t> comp;
        for (std::int32_t k = 1; k <= 12; ++k) comp.push_back(reversed ? 13 - k : k);
        hartext_tests::open_text_unit(text_unit, (dir / file).string(), units::file_action::write);
        const std::vector<float> arr = values(12, 1);
        const std::vector<std::int32_t> vcnoln{1};
        ftext errmes(70);
        rvwrtx(text_unit, "p", {.maxlen = 15, .mcprow = 200, .datsep = ',', .sscno = false, .sss = true, .shk = false},
               {.comp = comp, .ncomp = 12, .arr = arr, .rdim = 12, .cdim = 1, .rowst = 1, .colst = 1, .nrow = 12,
                .ncol = 1},
               {{vcnoln, 1, "MMVCLN"}, 1, 3, sets}, m.sets(), m.names(), errmes);
        EXPECT_TRUE(errmes.is_blank()) << errmes.full();
        units::close(text_unit);
        std::vector<std::string> lines;
        std::istringstream in(testsupport::read_file((dir / file).string()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> in_order = write_order("order.csv", false);
    std::vector<std::string> reversed = write_order("reversed.csv", true);
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_EQ(in_order.size(), 12u);
    EXPECT_EQ(in_order[3], " p(agric:south:1), -5.8750000    ,");
    EXPECT_EQ(in_order[11], " p(services:south:2), -17.875000    ,");
    EXPECT_EQ(in_order, reversed);
}

TEST(block_writer_numbers, value_texts)
{
    struct number_case {
        float value;
        const char* g15;
        const char* g16;
    };
    const float below_tenth = std::nextafter(0.1F, 0.0F);
    const number_case cases[] = {
        {0.0F, "  0.0000000    ", "  0.00000000    "},
        {0.1F, " 0.10000000    ", " 0.100000001    "},
        {below_tenth, " 9.99999940E-02", " 9.999999404E-02"},
        {99999992.0F, "  99999992.    ", "  99999992.0    "},
        {1.0E8F, " 1.00000000E+08", "  100000000.    "},
        {1.0E-5F, " 9.99999975E-06", " 9.999999747E-06"},
        {-2.5F, " -2.5000000    ", " -2.50000000    "},
        {1.0E10F, " 1.00000000E+10", " 1.000000000E+10"},
    };
    for (const number_case& c : cases) {
        EXPECT_EQ(rvwrtx_text::value_15(c.value), c.g15) << c.value;
        EXPECT_EQ(rvwrtx_text::value_16(c.value), c.g16) << c.value;
    }
}

}  // namespace
