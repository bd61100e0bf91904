// The text array transfer and its parts: shapes, comment lines, statements
// and round trips through the real writer and reader.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "hartext/rwr7txs.h"
#include "hartext/txhmdf.h"
#include "hartext/txphmd.h"
#include "hartext/txsmhd.h"
#include "platform/units.h"
#include "support/process.h"
#include "text_test_util.h"

namespace {

using platform::ftext;
namespace units = platform::units;

// The one unit through which the fixture and the tests write and read their file, so it must be
// closed before it is opened for the other direction.
constexpr std::int32_t text_unit = 73;

// Sets 1 REG (NSW, VIC), 2 COM (AGRI, FOOD, MANU), 3 IND (names unknown).
struct model {
    std::vector<ftext> stnm{ftext(12, "REG"), ftext(12, "COM"), ftext(12, "IND")};
    std::vector<char> stelst{'k', 'k', 'u'};
    // Position in stel of each set's first name, counted from 1. The second element of COM is at 3
    // + 2 - 1 = 4, FOOD; the 0 belongs to the set without names.
    std::vector<std::int32_t> elad{1, 3, 0};
    std::vector<ftext> stel{ftext(12, "NSW"), ftext(12, "VIC"), ftext(12, "AGRI"), ftext(12, "FOOD"),
                            ftext(12, "MANU")};
};

class text_arrays : public hartext_tests::fresh_state {
protected:
    // Must stay above path, which is built from it: members are initialised in the order they are
    // declared.
    testsupport::temp_dir dir;
    std::string path = (dir / "array.txt").string();
    model m;

    void open(units::file_action action) { hartext_tests::open_text_unit(text_unit, path, action); }
    // Closes the unit before reading, so that all lines have reached the file. The unit has to be
    // opened again before any further transfer.
    std::string written()
    {
        units::close(text_unit);
        return testsupport::read_file(path);
    }
    // Closes the unit whatever state the test left it in, so a test that ends early does not leave
    // it open for the next one. This happens before the base class does its own clearing up.
    void TearDown() override
    {
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }
};

// rqdim, rqsz and rqmap describe the shape shown: its number of dimensions, their sizes, and for
// each the dimension of orsz it came from, counted from 1.
struct shape_case {
    std::array<std::int32_t, 15> orsz;
    bool fixdim;
    std::int32_t rqdim;
    std::vector<std::int32_t> rqsz;
    std::vector<std::int32_t> rqmap;
};

std::array<std::int32_t, 15> sizes(std::initializer_list<std::int32_t> first)
{
    std::array<std::int32_t, 15> a{};
    a.fill(1);
    std::copy(first.begin(), first.end(), a.begin());
    return a;
}

TEST_F(text_arrays, shapes_shown)
{
    // Sizes of 1 are dropped unless fixdim is set, so 4x1x3 becomes 4x3 from dimensions 1 and 3. A
    // size of 0 is kept. If all sizes are 1, one dimension of size 1 is shown with map 0, as none
    // of the original dimensions stands behind it.
    const std::vector<shape_case> cases = {
        {sizes({4, 1, 3}), false, 2, {4, 3}, {1, 3}},
        {sizes({4, 1, 3}), true, 3, {4, 1, 3}, {1, 2, 3}},
        {sizes({}), false, 1, {1}, {0}},
        {sizes({1, 0, 1, 5}), false, 2, {0, 5}, {2, 4}},
    };
    for (const auto& c : cases) {
        std::array<std::int32_t, 15> rqsz{}, rqmap{};
        std::int32_t rqdim = 0;
        bool isrd = false, iswr = false, isterm = false, perfm = false, doneok = false;
        ftext dftopt(3, "row");
        ftext errmes(80);
        const auto r = hartext_tests::run([&] {
            // Unit 0 is the terminal here: isterm must come back true and the prompt for input
            // must appear in the captured text.
            txphmd({"r", 0, "r", true, c.fixdim, " ", false, false, c.orsz, false, false, " ", " "}, dftopt,
                   {isrd, iswr, isterm, rqsz, rqdim, rqmap, perfm, doneok}, errmes);
        });
        EXPECT_EQ(rqdim, c.rqdim);
        // Entries past rqdim are not compared; the shape shown ends there.
        EXPECT_EQ(std::vector<std::int32_t>(rqsz.begin(), rqsz.begin() + rqdim), c.rqsz);
        EXPECT_EQ(std::vector<std::int32_t>(rqmap.begin(), rqmap.begin() + rqdim), c.rqmap);
        EXPECT_TRUE(isrd && isterm && doneok);
        EXPECT_NE(r.out.find(" Expecting input of an array of size "), std::string::npos);
    }
}

TEST_F(text_arrays, a_strings_statement_reads_back)
{
    open(units::file_action::write);
    std::array<std::int32_t, 15> rqsz{}, rqmap{};
    // length goes into the statement as "length 12". On the way back lengthstrings starts at 0, so
    // its 12 can come only from the file.
    std::int32_t rqdim = 0, length = 12;
    bool isrd = false, iswr = false, isterm = false, perfm = false, doneok = false;
    ftext dftopt(3, "row");
    ftext errmes(80);
    txphmd2({"w", text_unit, "c", true, false, " ", false, false, sizes({4}), false, false, " ", " "}, dftopt,
            {isrd, iswr, isterm, rqsz, rqdim, rqmap, perfm, doneok}, length, errmes);
    EXPECT_EQ(written(), " 4  strings length 12 ;\n");
    open(units::file_action::read);
    std::array<std::int32_t, 15> dimsz{};
    std::int32_t numdim = 0, lengthstrings = 0;
    ftext dattp(1), header(4), lname(70), csname(12);
    bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
    std::vector<std::int32_t> arg(15);
    std::vector<ftext> arge(15, ftext(12));
    // Reads the statement just written, without being told its type or size: the "c", the one
    // dimension of 4 and the string length are all taken from the text.
    txhmdf(text_unit, false,
           {dimsz, numdim, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd, lname, cffnd, csname},
           {false, {m.stnm, 1, "MDSTNM"}, 1, {}}, arg, arge, errmes);
    EXPECT_TRUE(isok);
    EXPECT_EQ(numdim, 1);
    EXPECT_EQ(dimsz[0], 4);
    EXPECT_EQ(dattp.full(), "c");
    EXPECT_EQ(lengthstrings, 12);
}

// One comment line of txsmhd for the arguments given.
std::string comment_of(const model& m, std::string_view csname, bool usesei, std::int32_t csdim,
                       std::array<std::int32_t, 16> stn, std::array<std::int32_t, 16> meln,
                       std::array<std::int32_t, 15> rqmap, std::array<std::int32_t, 15> rqsz, ftext& csexp,
                       std::int32_t& lcsexp)
{
    // Writes to unit 0, so the comment line lands in the captured output. The label and its length
    // go back through csexp and lcsexp, which the caller compares separately.
    ftext errmes(80);
    const auto r = hartext_tests::run([&] {
        txsmhd(true, 0, csdim, usesei, csname, ",", stn, meln, rqmap, rqsz, {3, m.stnm, m.stelst, m.elad, 5, m.stel},
               csexp, lcsexp, errmes);
    });
    EXPECT_EQ(r.code, -1) << r.out;
    return r.out;
}

TEST_F(text_arrays, matrix_comment_lines_at_their_limits)
{
    ftext csexp(128);
    std::int32_t lcsexp = 0;
    // stn and meln are used from index 1, which is why they have 16 entries and a 0 in front:
    // dimension 1 is set 1, REG, and dimension 2 is set 2, COM.
    const std::array<std::int32_t, 16> stn{0, 1, 2};
    const std::array<std::int32_t, 15> rqmap{1, 2};
    // A name of 21 characters gives 51 + 21 = 72, the longest that stays on one line. A blank and
    // five plus signs then fill it up to 78, not counting the blank in column 1.
    const std::array<std::int32_t, 15> rqsz{2, 3};
    // Names: "! The matrix " + name + "(%1,%2)  with %1 in REG and %2 in COM." is 51 + the name.
    const std::string at72 = comment_of(m, std::string(21, 'X'), true, 2, stn, {}, rqmap, rqsz, csexp, lcsexp);
    EXPECT_EQ(at72, " ! The matrix " + std::string(21, 'X') + "(%1,%2)  with %1 in REG and %2 in COM. +++++\n");
    EXPECT_EQ(csexp.trimmed(), std::string(21, 'X') + "(REG,COM)");
    // The label puts set names where the comment has %1 and %2: 21 characters and "(REG,COM)" make
    // 30.
    EXPECT_EQ(lcsexp, 30);
    // One character more makes 73 and moves the "with" part to a second line. That line is 34
    // characters with its blank, and 44 plus signs bring it to 78.
    const std::string at73 = comment_of(m, std::string(22, 'X'), true, 2, stn, {}, rqmap, rqsz, csexp, lcsexp);
    EXPECT_EQ(at73, " ! The matrix " + std::string(22, 'X') + "(%1,%2)\n !   with %1 in REG and %2 in COM. " +
                        std::string(44, '+') + "\n");
    // Positions: 35 + the list + the two numbers, here 51 + the digits of the last three positions.
    const std::array<std::int32_t, 15> five{1, 2, 3, 4, 5};
    // The zeros at indices 1 and 2 leave those dimensions free; 3 to 5 are fixed at the given
    // positions. The three numbers have 19 digits, so the line is 51 + 19 = 70 and two blanks and
    // six plus signs fill it to 78.
    std::array<std::int32_t, 16> meln{0, 0, 0, 1234567, 123456, 123456};
    const std::string at70 = comment_of(m, "X", false, 5, {}, meln, five, {4, 3}, csexp, lcsexp);
    EXPECT_EQ(at70, " ! The (%1, %2, 1234567, 123456, 123456) submatrix with %1=1-4, %2=1-3.  ++++++\n");
    meln[5] = 1234567;
    const std::string at71 = comment_of(m, "X", false, 5, {}, meln, five, {4, 3}, csexp, lcsexp);
    EXPECT_EQ(at71, " ! The (%1, %2, 1234567, 123456, 1234567) submatrix with %1=1-4, %2=1-3.\n");
    // dowrite false with names sets the label only; without names nothing at all.
    ftext errmes(80);
    // The third dimension is fixed at element 2 of COM, so the label shows "FOOD" in quotes in
    // place of a set name, 17 characters in all.
    std::array<std::int32_t, 16> meln2{0, 0, 0, 2};
    const std::array<std::int32_t, 16> stn3{0, 1, 2, 2};
    const auto r = hartext_tests::run([&] {
        txsmhd(false, 0, 3, true, "X", ",", stn3, meln2, rqmap, rqsz, {3, m.stnm, m.stelst, m.elad, 5, m.stel}, csexp,
               lcsexp, errmes);
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(csexp.trimmed(), "X(REG,COM,\"FOOD\")");
    EXPECT_EQ(lcsexp, 17);
}

// One layout for the round trip. order and sep choose how the values are laid out, array_mode
// chooses a slice of an array instead of a vector, and known tells whether the reader is given the
// sizes or has to find them on the file.
struct trip_case {
    const char* name;
    const char* order;
    const char* sep;
    std::array<std::int32_t, 7> n;
    bool labels;
    bool fixdim;
    bool array_mode;
    bool known;
};

// Lets the test framework show the case by name in its messages.
void PrintTo(const trip_case& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the fixture above through WithParamInterface, because text_arrays already
// brings the test base class.
class text_array_round_trip : public text_arrays, public testing::WithParamInterface<trip_case> {
protected:
    // Writes (or reads) through the transfer; the array mode takes the values
    // from a slice at (2, 1, ..) of a 7-dimensional array one bigger in its first dimension.
    bool transfer(const trip_case& c, const char* act, std::vector<float>& values, std::array<std::int32_t, 7>& n)
    {
        // The array is one bigger than the slice in its first dimension, so the slice has gaps in
        // storage. A transfer that ran straight through the array would put values in the wrong
        // places.
        std::array<std::int32_t, 7> d = c.n;
        d[0] += 1;
        std::int64_t held = 1;
        // A size of 0 counts as 1 here, so that the array still has storage in the case with no
        // values.
        for (const auto v : d) held *= std::max(v, 1);
        std::vector<float> arr(static_cast<std::size_t>(held), 0.0f);
        // Two spare entries of -9 lie on each side of the values. The data begin at index 2, which
        // is position 3 in the call below.
        std::vector<float> vect(values.size() + 4, -9.0f);
        const bool writing = act[0] == 'w';
        const auto count = static_cast<std::int64_t>(values.size());
        if (writing && !c.array_mode) std::copy(values.begin(), values.end(), vect.begin() + 2);
        if (writing && c.array_mode) {
            // Slice (2.., 1.., ...) of arr, first index fastest.
            std::int64_t k = 0;
            // i counts through the slice like an odometer: the first index goes up, and on
            // reaching its size it returns to 0 and carries into the next. For a 2x3x2 slice in a
            // 3x3x2 array, i = {0, 1, 0} is at 1 + 1 * 3 = 4.
            std::array<std::int32_t, 7> i{};
            while (k < count) {
                // The 1 is the slice's start at 2 in the first dimension, counted from 0; the
                // others start at their first position and add nothing.
                std::int64_t a = 1 + i[0], stride = d[0];
                for (std::size_t j = 1; j < 7; ++j) {
                    a += i[j] * stride;
                    stride *= d[j];
                }
                arr[static_cast<std::size_t>(a)] = values[static_cast<std::size_t>(k++)];
                std::size_t j = 0;
                while (j < 7 && ++i[j] >= c.n[j]) i[j++] = 0;
            }
        }
        open(writing ? units::file_action::write : units::file_action::read);
        ftext dftopt(3, c.order);
        ftext errmes(80);
        bool doneok = false;
        // Labels use REG for the first dimension and COM for the second. These have 2 and 3
        // elements, which is why both labelled cases are 2x3.
        const std::int32_t csdim = c.labels ? 2 : 0;
        const auto r = hartext_tests::run([&] {
            const r7txs_options how{.acttp = act, .actun = text_unit, .avch = c.array_mode ? "a" : "v",
                                    .knosz = c.known, .fixdim = c.fixdim, .csdim = csdim, .datsep = c.sep,
                                    .solnfl = false, .mcprow = 0, .neltx = false, .usesei = c.labels, .csname = "X",
                                    .report = false, .wrhdln = false, .wrhead = " ", .wrlnm = " "};
            // The vector begins at position 3, behind the two spare entries. n is passed on by
            // reference, so when reading, the caller gets the sizes that were found.
            rwr7txs(how, d, arr, {c.array_mode ? 2 : 1, 1, 1, 1, 1, 1, 1},
                    {vect, static_cast<std::int32_t>(vect.size()), "DVCTOR"}, 3, n, dftopt, {1, 2, 0, 0, 0, 0, 0}, {},
                    {3, m.stnm, m.stelst, m.elad, 5, m.stel}, doneok, errmes);
        });
        EXPECT_EQ(r.code, -1) << r.out;
        // Only a read has values to fetch. They come from the middle of vect, or in the array mode
        // from the slice, by the same walk that filled it for writing.
        if (!writing) {
            std::vector<float> back(vect.begin() + 2, vect.begin() + 2 + count);
            if (c.array_mode) {
                back.clear();
                std::array<std::int32_t, 7> i{};
                for (std::int64_t k = 0; k < count; ++k) {
                    std::int64_t a = 1 + i[0], stride = d[0];
                    for (std::size_t j = 1; j < 7; ++j) {
                        a += i[j] * stride;
                        stride *= d[j];
                    }
                    back.push_back(arr[static_cast<std::size_t>(a)]);
                    std::size_t j = 0;
                    while (j < 7 && ++i[j] >= c.n[j]) i[j++] = 0;
                }
            }
            values = back;
            // The entries next to the data on either side must still be -9, so nothing was stored
            // before position 3 or past the last value.
            EXPECT_EQ(vect[1], -9.0f);
            EXPECT_EQ(vect[vect.size() - 2], -9.0f);
        }
        return doneok;
    }
};

bool same_bits(const std::vector<float>& a, const std::vector<float>& b)
{
    // Compares the bytes because == would call two NaNs different and -0 equal to 0. Empty vectors
    // are settled first, as their data pointers may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

TEST_P(text_array_round_trip, values_and_text_come_back)
{
    const trip_case& c = GetParam();
    std::int64_t count = 1;
    // A size of 0 makes the count 0, so that case transfers no values but still writes and reads a
    // file.
    for (const auto v : c.n) count *= v;
    std::vector<float> values;
    // Multiples of a quarter, from -3 upwards, which a float holds exactly.
    for (std::int64_t k = 0; k < count; ++k) values.push_back(static_cast<float>(k) * 1.25f - 3.0f);
    // Values that need a text form of their own take the first four places whenever there is room
    // for them.
    if (count >= 4) {
        values[0] = -0.0f;
        values[1] = std::numeric_limits<float>::infinity();
        values[2] = -std::numeric_limits<float>::infinity();
        values[3] = std::numeric_limits<float>::quiet_NaN();
    }
    std::array<std::int32_t, 7> n = c.n;
    // Nothing after a failed write would mean anything, so the test ends here in that case.
    ASSERT_TRUE(transfer(c, "w", values, n));
    const std::string text = written();
    std::vector<float> back(values.size(), 0.0f);
    // When the sizes are not known the search starts from all ones, so the right sizes can only
    // have come from the file.
    std::array<std::int32_t, 7> found = c.known ? c.n : std::array<std::int32_t, 7>{1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(transfer(c, "r", back, found)) << text;
    EXPECT_TRUE(same_bits(back, values)) << text;
    if (!c.known && !c.fixdim) {
        // The sizes found are those of the shape shown.
        std::int64_t shown = 1;
        // The product is compared, not each size, because a dimension of size 1 may have been
        // dropped from the shape shown.
        for (const auto v : found) shown *= v;
        EXPECT_EQ(shown, count);
    }
    // Writing what was read must give the same file, character for character, which shows that
    // neither direction loses anything in the text.
    n = c.n;
    ASSERT_TRUE(transfer(c, "w", back, n));
    EXPECT_EQ(written(), text);
}

// The case names become part of the test names, so they must differ and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    layouts, text_array_round_trip,
    testing::Values(trip_case{"rows", "row", " ", {2, 3, 1, 1, 1, 1, 1}, false, false, false, true},
                    trip_case{"columns_labelled", "col", " ", {2, 3, 1, 1, 1, 1, 1}, true, false, false, true},
                    trip_case{"rows_labelled_found", "row", " ", {2, 3, 1, 1, 1, 1, 1}, true, false, false, false},
                    trip_case{"sheet_blank", "sso", " ", {2, 3, 1, 1, 1, 1, 1}, false, false, false, false},
                    trip_case{"sheet_comma", "sso", ",", {2, 3, 2, 1, 1, 1, 1}, false, false, false, true},
                    trip_case{"sheet_tab", "sso", "\t", {3, 2, 1, 1, 1, 1, 1}, false, false, false, false},
                    trip_case{"vector", "row", " ", {7, 1, 1, 1, 1, 1, 1}, false, false, false, true},
                    trip_case{"seven_dimensions", "col", " ", {2, 2, 2, 2, 2, 2, 2}, false, false, false, false},
                    trip_case{"size_one_dropped", "row", " ", {4, 1, 3, 1, 1, 1, 1}, false, false, false, true},
                    trip_case{"size_one_kept", "row", " ", {4, 1, 3, 1, 1, 1, 1}, false, true, false, true},
                    trip_case{"zero_size", "row", " ", {3, 0, 1, 1, 1, 1, 1}, false, false, false, true},
                    trip_case{"array_mode", "col", " ", {2, 3, 2, 1, 1, 1, 1}, false, false, true, true},
                    trip_case{"array_mode_sheet", "sso", ",", {3, 2, 1, 1, 1, 1, 1}, false, false, true, true}),
    [](const testing::TestParamInfo<trip_case>& info) { return std::string(info.param.name); });

TEST_F(text_arrays, room_and_call_failures)
{
    // vect holds exactly the 2x3 = 6 values, and arr only one, so the vector has no room from
    // position 2 on and the array has none for the slice.
    std::vector<float> vect(6, 1.0f), arr(1);
    ftext dftopt(3, "row");
    ftext errmes(80);
    // Starts as true, so the first failure has to clear it.
    bool doneok = true;
    open(units::file_action::write);
    std::array<std::int32_t, 7> n{2, 3, 1, 1, 1, 1, 1};
    const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    // n is captured by reference, so the changes to it further down reach later calls; the three
    // parameters are copied because they end before the call runs.
    const auto call = [&](std::int32_t vectst, const char* avch, std::int32_t dvect) {
        return [&, vectst, avch, dvect] {
            const r7txs_options how{.acttp = "w", .actun = text_unit, .avch = avch, .knosz = true, .fixdim = false,
                                    .csdim = 0, .datsep = " ", .solnfl = false, .mcprow = 0, .neltx = false,
                                    .usesei = false, .csname = "X", .report = false, .wrhdln = false, .wrhead = " ",
                                    .wrlnm = " "};
            rwr7txs(how, ones, arr, ones, {vect, dvect, "DVCTOR"}, vectst, n, dftopt, {}, {},
                    {3, m.stnm, m.stelst, m.elad, 5, m.stel}, doneok, errmes);
        };
    };
    // Starting at 2, the 6 values would end at 2 + 6 - 1 = 7, one past the 6 available. Lack of
    // room is a message and a false doneok, not a stop.
    auto r = hartext_tests::run(call(2, "v", 6));
    EXPECT_FALSE(doneok);
    EXPECT_NE(r.out.find("'DVCTOR' would need to\n   be increased from its present value of 6 to at least 7."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    [Is the amount of data on the file as expected?]"), std::string::npos);
    r = hartext_tests::run(call(1, "a", 6));
    EXPECT_FALSE(doneok);
    EXPECT_NE(r.out.find("at least one of its dimensions would need to be increased."), std::string::npos) << r.out;
    // Positions count from 1, so 0 is refused as a mistake in the call and not treated as lack of
    // room.
    hartext_tests::expect_stop(call(0, "v", 6), "E-Start pos error", "RWR7TXS");
    hartext_tests::expect_stop(call(1, "x", 6), "E-Unexpected AVCH", "RWR7TXS");
    n[0] = -2;
    hartext_tests::expect_stop(call(1, "v", 6), "E-Negative size", "RWR7TXS");
    // 65536 * 65536 is 2 to the 32nd, which would become 0 in 4 bytes and pass for an empty array.
    n[0] = 65536;
    n[1] = 65536;
    hartext_tests::expect_stop(call(1, "v", 6), "E-Array too large for this program", "RWR7TXS", 1);
    // Sizes whose product overflows 8 bytes on the way are refused the same way.
    n[0] = 748364722;
    n[1] = 748;
    n[2] = 17436472;
    hartext_tests::expect_stop(call(1, "v", 6), "E-Array too large for this program", "RWR7TXS", 1);
}

}  // namespace
