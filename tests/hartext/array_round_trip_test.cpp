// Arrays written by the values writer read back by the values reader (and
// the 8-byte and integer lines by the number-list readers): the values the
// text holds, and the same text when they are written again.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "hartext/r7rvtx.h"
#include "hartext/zqoare.h"
#include "platform/units.h"
#include "runctl/zqnumlist.h"
#include "support/process.h"
#include "text_test_util.h"

namespace {

using platform::ftext;
namespace units = platform::units;

constexpr std::int32_t text_unit = 72;

struct shape_case {
    const char* name;
    std::array<std::int32_t, 7> size;
    // Number of leading sizes in use; those after it must be 1, or the reader stops, as with the
    // 2x2 array in bad_calls_stop_before_reading.
    std::int32_t rddim;
    const char* order;
    bool labels;
};

// GoogleTest finds this by argument lookup and shows the name in failure messages instead of the
// bytes of the struct.
void PrintTo(const shape_case& c, std::ostream* os) { *os << c.name; }

// Sets 1 ROW (names known) and 2 COL (names unknown), large enough for every shape.
struct tables {
    std::vector<char> stelst{'k', 'u'};
    // Place in stel of each set's first name, counted from 1; the set without names has 0.
    std::vector<std::int64_t> elad{1, 0};
    std::vector<ftext> stel;
    tables()
    {
        // Four names suffice because the largest labelled shape has 4 rows; with more rows, the
        // name count passed in write() must grow too.
        for (int i = 1; i <= 4; ++i) stel.emplace_back(12, "R" + std::to_string(i));
    }
};

class array_round_trip : public hartext_tests::fresh_state, public testing::WithParamInterface<shape_case> {
protected:
    testsupport::temp_dir dir;
    std::string path = (dir / "array.txt").string();
    tables t;

    void open(units::file_action action) { hartext_tests::open_text_unit(text_unit, path, action); }
    // Runs after a failed check too, so the unit does not stay open for the next test.
    void TearDown() override
    {
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }

    // The array as the text-array driver writes it: one call per row (row
    // order) or column (column order), a blank line after each matrix.
    std::string write(const shape_case& c, const std::vector<float>& values)
    {
        open(units::file_action::write);
        const auto& n = c.size;
        const bool by_row = std::string(c.order) == "row";
        // Counts the matrices made of the first two sizes: 2x2x2 gives 8 / 4 = 2. The max keeps a
        // zero size from causing a division by zero.
        const std::int64_t matrices = static_cast<std::int64_t>(values.size()) / std::max(n[0] * n[1], 1);
        ftext errmes(80);
        for (std::int64_t mat = 0; mat < matrices; ++mat) {
            const std::int64_t base = mat * n[0] * n[1];
            const std::int32_t lines = by_row ? n[0] : n[1];
            for (std::int32_t i = 1; i <= lines; ++i) {
                // Values lie column by column and positions count from 1. In 2x3, row 2 starts at
                // 2 and takes 3 values in steps of 2, so 2, 4, 6; column 2 starts at (2 - 1) * 2 +
                // 1 = 3 and takes 3 and 4.
                const std::int64_t start = base + (by_row ? i : (i - 1) * n[0] + 1);
                const std::int64_t number = by_row ? n[1] : n[0];
                const std::int64_t jump = by_row ? n[0] : 1;
                // Just the first of the three array slots is switched on. The label roles swap
                // with the order: for columns, the line label comes from set 2 and the heading
                // from set 1. Without labels both set numbers are 0.
                zqoardie("f", text_unit,
                         {true, static_cast<std::int64_t>(values.size()), values, false, 0, {}, false, 0, {}}, start,
                         number, jump,
                         {c.labels, true, true, by_row ? "1" : "2", by_row ? "2" : "1", c.labels ? (by_row ? 1 : 2) : 0,
                          i, c.labels ? (by_row ? 2 : 1) : 0},
                         {2, t.stelst, t.elad, 4, t.stel}, errmes);
            }
            units::write_line(text_unit, "");
        }
        // Has to come before the file is read, so that no output is still pending.
        units::close(text_unit);
        return testsupport::read_file(path);
    }
};

TEST_P(array_round_trip, values_and_text_come_back)
{
    const shape_case& c = GetParam();
    std::int64_t count = 1;
    for (const auto s : c.size) count *= s;
    std::vector<float> values;
    // Sevenths have no exact binary or short decimal form, so enough digits must be written to
    // give back the same float. The first value is 1/7 - 0.5, about -0.357.
    for (std::int64_t k = 0; k < count; ++k) values.push_back(static_cast<float>(k + 1) / 7.0f - 0.5f);
    // Negative zero equals zero in a comparison, so a lost sign would show just in the signbit
    // check and in the second text.
    if (count > 2) values[2] = -0.0f;
    const std::string text = write(c, values);

    // Two spare places before and after the array must stay as they were.
    std::vector<float> work(static_cast<std::size_t>(count) + 4, 99.0f);
    open(units::file_action::read);
    bool doneok = false;
    ftext errmes(80);
    const auto r = hartext_tests::run([&] {
        // Position 3 counts from 1, so the array begins at work[2], behind the two spare places.
        r7rvtx(text_unit, c.order, c.size, c.rddim, work, static_cast<std::int32_t>(work.size()), 3, doneok, errmes);
    });
    EXPECT_EQ(r.code, -1) << r.out;
    EXPECT_TRUE(doneok) << r.out;
    EXPECT_EQ(std::vector<float>(work.begin() + 2, work.end() - 2), values);
    EXPECT_EQ(work[1], 99.0f);
    EXPECT_EQ(work.back(), 99.0f);
    if (count > 2) {
        EXPECT_TRUE(std::signbit(work[4]));
    }
    EXPECT_EQ(write(c, std::vector<float>(work.begin() + 2, work.end() - 2)), text);
}

// The shapes cover both orders, one and two matrices, and lines beyond the writer's five values: a
// row of 3x7 goes out as 5 + 2, as does the vector of 7. The names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    shapes, array_round_trip,
    testing::Values(shape_case{"rows_2x3", {2, 3, 1, 1, 1, 1, 1}, 2, "row", false},
                    shape_case{"columns_2x3", {2, 3, 1, 1, 1, 1, 1}, 2, "col", false},
                    shape_case{"labelled_rows_2x3", {2, 3, 1, 1, 1, 1, 1}, 2, "row", true},
                    shape_case{"labelled_columns_4x3", {4, 3, 1, 1, 1, 1, 1}, 2, "col", true},
                    shape_case{"rows_2x2x2", {2, 2, 2, 1, 1, 1, 1}, 3, "row", false},
                    shape_case{"labelled_columns_2x2x2", {2, 2, 2, 1, 1, 1, 1}, 3, "col", true},
                    shape_case{"long_rows_3x7", {3, 7, 1, 1, 1, 1, 1}, 2, "row", false},
                    shape_case{"vector_of_7", {7, 1, 1, 1, 1, 1, 1}, 1, "col", false}),
    [](const testing::TestParamInfo<shape_case>& info) { return std::string(info.param.name); });

// Takes over the directory, unit and tables for tests without a parameter; they run through
// TEST_F, so GetParam() must not be called in them.
class values_reader : public array_round_trip {};

// Reads the text with the given order and shape into positions 1.. of a work vector of 12.
struct read_result {
    bool doneok = false;
    std::vector<float> work;
    std::string out;
    int code = -1;
};

read_result read_text(const std::string& path, const std::string& text, const char* order,
                      std::array<std::int32_t, 7> size, std::int32_t rddim)
{
    testsupport::write_file(path, text);
    // A caller may still have the unit open, and it has to be free before it is opened on the new
    // text.
    units::close(text_unit);
    EXPECT_EQ(units::open(text_unit, {.name = path, .status = units::file_status::old, .action = units::file_action::read}), 0);
    read_result res;
    res.work.assign(12, 0.0f);
    ftext errmes(80);
    const auto r = hartext_tests::run([&] { r7rvtx(text_unit, order, size, rddim, res.work, 12, 1, res.doneok, errmes); });
    res.out = r.out;
    res.code = r.code;
    units::close(text_unit);
    return res;
}

TEST_F(values_reader, spreadsheet_rows_and_their_errors)
{
    const std::array<std::int32_t, 7> s23{2, 3, 1, 1, 1, 1, 1};
    // A trailing comma adds no value, the blank line is passed over, and the second row may be
    // spread over two lines (4, 5 and then 6).
    auto r = read_text(path, " 1.5, 2.5, 3.5,\n\n 4, 5,\n 6,\n", "sso", s23, 2);
    EXPECT_TRUE(r.doneok) << r.out;
    // Memory is filled by columns: the first row goes to positions 1, 3, 5 and the second to 2, 4,
    // 6.
    EXPECT_EQ(std::vector<float>(r.work.begin(), r.work.begin() + 6), (std::vector<float>{1.5f, 4, 2.5f, 5, 3.5f, 6}));
    r = read_text(path, "1 2 3\n", "sso", s23, 2);
    EXPECT_FALSE(r.doneok);
    EXPECT_EQ(r.out, " \n   End of file reached unexpectedly while reading data from a text file.\n");
    // An empty field, a slash, which ends a Fortran list read early, and a letter each leave a
    // place without a value. The reader has to report this rather than keep what the work vector
    // held.
    for (const char* unset : {"1,,3\n4 5 6\n", "1 2 /\n4 5 6\n", "1 x 3\n4 5 6\n"}) {
        r = read_text(path, unset, "sso", s23, 2);
        EXPECT_FALSE(r.doneok) << unset;
        EXPECT_EQ(r.out, " \n   There was an error reading data from a text file.\n") << unset;
    }
    r = read_text(path, "7,8,9\n", "sso", {3, 1, 1, 1, 1, 1, 1}, 1);
    EXPECT_TRUE(r.doneok);
    EXPECT_EQ(std::vector<float>(r.work.begin(), r.work.begin() + 3), (std::vector<float>{7, 8, 9}));
}

TEST_F(values_reader, lists_in_row_and_column_order)
{
    const std::array<std::int32_t, 7> s23{2, 3, 1, 1, 1, 1, 1};
    // A comment line and a repeat count between the lists.
    auto r = read_text(path, "1 2\n! a comment\n3*7\n", "row", {2, 3, 1, 1, 1, 1, 1}, 2);
    EXPECT_FALSE(r.doneok);   // the first row needs three numbers on its line
    // 3*7 stands for 7, 7, 7 and fills the second row, positions 2, 4 and 6.
    r = read_text(path, "1 2 3\n! a comment\n3*7\n", "row", s23, 2);
    EXPECT_TRUE(r.doneok) << r.out;
    EXPECT_EQ(std::vector<float>(r.work.begin(), r.work.begin() + 6), (std::vector<float>{1, 7, 2, 7, 3, 7}));
    r = read_text(path, "1 2\n3 4\n5 6\n", "col", s23, 2);
    EXPECT_TRUE(r.doneok);
    EXPECT_EQ(std::vector<float>(r.work.begin(), r.work.begin() + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    r = read_text(path, "1 2 3\n", "col", s23, 2);
    EXPECT_FALSE(r.doneok);
    // Sizes 3 and 0 read nothing.
    r = read_text(path, "", "row", {3, 0, 1, 1, 1, 1, 1}, 2);
    EXPECT_TRUE(r.doneok);
    EXPECT_EQ(r.out, "");
}

TEST_F(values_reader, bad_calls_stop_before_reading)
{
    // Passes unit 0 without opening a file, since these checks have to stop the call before any
    // reading. doneok starts true to show that the call resets it before it stops.
    const auto stop = [this](const char* order, std::array<std::int32_t, 7> size, std::int32_t rddim,
                             std::int32_t dwork, std::int32_t workst, const char* message) {
        std::vector<float> work(12, 0.0f);
        bool doneok = true;
        ftext errmes(80);
        hartext_tests::expect_stop([&] { r7rvtx(0, order, size, rddim, work, dwork, workst, doneok, errmes); },
                                   message, "R7RVTX");
        EXPECT_FALSE(doneok);
    };
    stop("row", {2, 3, 1, 1, 1, 1, 1}, 2, 12, 0, "E-WORKST must be at least 1");
    // Six values from position 8 would end at 8 + 6 - 1 = 13, past the 12 places.
    stop("row", {2, 3, 1, 1, 1, 1, 1}, 2, 12, 8, "E-The array does not fit in WORK (DWORK too small)");
    // DWORK claims 20 places, enough for 15 values, but the vector passed holds 12, so its real
    // size has to count too.
    stop("row", {3, 5, 1, 1, 1, 1, 1}, 2, 20, 1, "E-The array does not fit in WORK (DWORK too small)");
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would seem to fit; the size has to be
    // worked out in a wider type.
    stop("row", {65536, 65536, 1, 1, 1, 1, 1}, 2, 12, 1, "E-The array does not fit in WORK (DWORK too small)");
    stop("xyz", {2, 3, 1, 1, 1, 1, 1}, 2, 12, 1, "E- Bad value of data format option DFTOPT on file");
    testsupport::write_file(path, "1 2\n");
    open(units::file_action::read);
    std::vector<float> work(12, 0.0f);
    bool doneok = true;
    ftext errmes(80);
    const std::array<std::int32_t, 7> s22{2, 2, 1, 1, 1, 1, 1};
    hartext_tests::expect_stop([&] { r7rvtx(text_unit, "row", s22, 1, work, 12, 1, doneok, errmes); },
                               "E-Unexpected RDSZ(2..7)", "R7RVTX");
}

TEST_F(values_reader, special_values_read_back)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> special{std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.0f};
    open(units::file_action::write);
    ftext errmes(80);
    zqoardie("f", text_unit, {true, 4, special, false, 0, {}, false, 0, {}}, 1, 4, 1,
             {false, false, false, "1", "2", 0, 1, 0}, {2, t.stelst, t.elad, 4, t.stel}, errmes);
    units::close(text_unit);
    const std::string text = testsupport::read_file(path);
    EXPECT_EQ(text, "             NaN        Infinity       -Infinity  -0.0000000\n");
    for (const char* order : {"row", "sso"}) {
        const auto r = read_text(path, text, order, {1, 4, 1, 1, 1, 1, 1}, 2);
        EXPECT_TRUE(r.doneok) << order << r.out;
        // NaN is unequal even to itself and -0 equals 0, so these two need isnan and signbit in
        // place of a plain comparison.
        EXPECT_TRUE(std::isnan(r.work[0])) << order;
        EXPECT_EQ(r.work[1], inf) << order;
        EXPECT_EQ(r.work[2], -inf) << order;
        EXPECT_TRUE(r.work[3] == 0.0f && std::signbit(r.work[3])) << order;
    }
}

TEST_F(values_reader, eight_byte_and_integer_lines_read_back)
{
    // Rounding to 11 digits moves a value by at most half a unit in the last one, 5e-11 of its
    // size at worst, which is the tolerance used below. For 0.0 the tolerance is 0, so it must
    // come back exactly.
    const std::vector<double> doubles{1.0 / 3.0, -2.5e-300, 1.0e100, 0.0, 123456.789, -1.0, 7.0};
    const std::vector<std::int32_t> ints{1, -2, 2147483647, -2147483647, 0, 5};
    open(units::file_action::write);
    ftext errmes(80);
    zqoardie("f", text_unit, {false, 0, {}, true, 7, doubles, false, 0, {}}, 1, 7, 1,
             {false, false, false, "1", "2", 0, 1, 0}, {2, t.stelst, t.elad, 4, t.stel}, errmes);
    // Written behind the doubles in the same file, so the reads below must follow the same order.
    zqoardie("f", text_unit, {false, 0, {}, false, 0, {}, true, 6, ints}, 1, 6, 1,
             {false, false, false, "1", "2", 0, 1, 0}, {2, t.stelst, t.elad, 4, t.stel}, errmes);
    units::close(text_unit);
    open(units::file_action::read);
    // 9 occurs in neither list, so a place that the readers skipped would show.
    std::vector<double> dback(7, 9.0);
    std::vector<std::int32_t> iback(6, 9);
    std::array<float, 1> unused{};
    bool doneok = false;
    zqinrda(text_unit, "zq", false, 1, unused, true, 7, dback, 1, 7, 1, doneok, errmes);
    EXPECT_TRUE(doneok);
    // 11 significant digits are written.
    for (std::size_t k = 0; k < doubles.size(); ++k)
        EXPECT_NEAR(dback[k], doubles[k], std::abs(doubles[k]) * 5e-11) << k;
    zqini3(text_unit, "zq", 6, iback, 1, 6, 1, doneok, errmes);
    EXPECT_TRUE(doneok);
    EXPECT_EQ(iback, ints);
}

}  // namespace
