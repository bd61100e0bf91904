/*
 * Checks character by character what zqoardie, and zqoare with its 4-byte addresses, put in a text
 * file and on the terminal. Most tests fill a write_call and pass it to write(), which opens the
 * unit, runs the writer, closes the unit and returns both texts. Names come from the label_model
 * in the fixture, which a test may change before the call. Calls that should stop go through
 * call_writer() directly, because write() expects a normal return; the test then has to open the
 * unit itself.
 */
#include <array>
#include <cmath>
#include <cstdint>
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

constexpr std::int32_t text_unit = 71;

// Sets: 1 REG (names known: WHEAT, AGRI, MINE, MANU), 2 COM (names known: a
// 20-character name among them), 3 IND (names unknown).
struct label_model {
    std::vector<char> stelst{'k', 'k', 'u'};
    // Places in stel, counted from 1: set 1 owns 1 to 4, set 2 owns 5 to 8, and set 3 has no names
    // to point to.
    std::vector<std::int64_t> elad{1, 5, 0};
    std::vector<std::int32_t> elad4{1, 5, 0};
    std::vector<ftext> stel{ftext(20, "WHEAT"), ftext(20, "AGRI"), ftext(20, "MINE"), ftext(20, "MANU"),
                            ftext(20, "FOOD"), ftext(20, "A_NAME_OF_TWENTY_CHS"), ftext(20, "SERV"),
                            ftext(20, "TRAD")};
};

// One call of the writer: what it puts on the unit and on the terminal.
struct write_call {
    std::vector<float> singles;
    std::vector<double> doubles;
    std::vector<std::int32_t> ints;
    // Selects which of the three vectors the writer is told to use: 's', 'd' or 'i'. Another
    // letter switches all three off, which writer_stops relies on.
    char kind = 's';
    // start counts from 1 and the last position read is start + (number - 1) * jump, so 2, 3 and 2
    // read positions 2, 4 and 6.
    std::int64_t start = 1, number = 0, jump = 1;
    // addlab cuts a line from five values to four even without sets. begmat brings the column
    // heading even when all values fit on one line.
    bool addlab = false, usesei = false, begmat = false;
    const char* chrow = "1";
    const char* chcol = "2";
    // A set number of 0 leaves out that label: setnor the one behind the values, setnoc the
    // heading above them.
    std::int32_t setnor = 0, elnor = 1, setnoc = 0;
    const char* act = "f";
};

class array_values : public hartext_tests::fresh_state {
protected:
    testsupport::temp_dir dir;
    std::string path = (dir / "values.txt").string();
    label_model m;

    void open_for(units::file_action action) { hartext_tests::open_text_unit(text_unit, path, action); }

    void call_writer(const write_call& c, ftext& errmes)
    {
        const oare_arrays arrays{c.kind == 's', static_cast<std::int64_t>(c.singles.size()), c.singles,
                                 c.kind == 'd', static_cast<std::int64_t>(c.doubles.size()), c.doubles,
                                 c.kind == 'i', static_cast<std::int64_t>(c.ints.size()), c.ints};
        // The 3 sets and 8 names are fixed here and have to follow any change in the size of
        // label_model.
        zqoardie(c.act, text_unit, arrays, c.start, c.number, c.jump,
                 {c.addlab, c.usesei, c.begmat, c.chrow, c.chcol, c.setnor, c.elnor, c.setnoc},
                 {3, m.stelst, m.elad, 8, m.stel}, errmes);
    }

    // The file text and the terminal text of one call.
    std::pair<std::string, std::string> write(const write_call& c)
    {
        // Opened anew for each call, so the text returned holds the output of this call alone.
        open_for(units::file_action::write);
        ftext errmes(80);
        const auto r = hartext_tests::run([&] { call_writer(c, errmes); });
        EXPECT_EQ(r.code, -1) << r.out;
        units::close(text_unit);
        return {testsupport::read_file(path), r.out};
    }

    std::string file_of(const write_call& c) { return write(c).first; }

    void TearDown() override
    {
        units::close(text_unit);
        hartext_tests::fresh_state::TearDown();
    }
};

// Each value equals its position, so the expected text shows which places were read. Small whole
// numbers are also exact in a float.
std::vector<float> counting(int n)
{
    std::vector<float> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
    return v;
}

struct field_case {
    float value;
    std::string field;
};

// A field is 15 characters wide. Of the finite values here, zero and sizes from 0.1 to below 10^8
// get 8 significant digits and four blanks; the others get 9 digits and an exponent. A minus takes
// the place of a leading blank.
TEST_F(array_values, four_byte_fields)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<field_case> cases = {
        {1.0f, "  1.0000000    "},
        {0.1f, " 0.10000000    "},
        {-0.12345678f, "-0.12345678    "},
        {12345678.0f, "  12345678.    "},
        {99999992.0f, "  99999992.    "},   // the largest 4-byte real below 10^8
        {1.0e8f, " 1.00000000E+08"},
        {0.0f, "  0.0000000    "},
        {-0.0f, " -0.0000000    "},
        {1.0e10f, " 1.00000000E+10"},
        {0.01f, " 9.99999978E-03"},
        {std::numeric_limits<float>::denorm_min(), " 1.40129846E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "            NaN"},
        {inf, "       Infinity"},
        {-inf, "      -Infinity"},
        {-1.0e-10f, "-1.00000001E-10"},
    };
    for (const auto& c : cases) {
        write_call w;
        w.singles = {c.value};
        w.number = 1;
        // A file line has one more leading blank; trailing blanks are dropped.
        EXPECT_EQ(file_of(w), " " + std::string(ftext::trim_right(c.field)) + "\n") << c.field;
    }
}

TEST_F(array_values, eight_byte_and_integer_lines)
{
    write_call w;
    w.kind = 'd';
    w.doubles = {1.0, 0.5, -1.0e100, 1.0 / 3.0, 1.0e11};
    w.number = 5;
    EXPECT_EQ(file_of(w),
              "    1.0000000000        0.50000000000       -1.00000000000E+100   0.33333333333        "
              "1.00000000000E+011\n");
    w = write_call();
    w.kind = 'i';
    // The smallest 32-bit integer is built by subtraction because 2147483648 does not fit in an
    // int. Numbers take their own width here, with two blanks before each, and the sixth goes to a
    // new line.
    w.ints = {1, -2, 30, 2147483647, -2147483647 - 1, 7};
    w.number = 6;
    EXPECT_EQ(file_of(w), "   1  -2  30  2147483647  -2147483648\n   7\n");
}

TEST_F(array_values, line_counts_labels_and_offsets)
{
    write_call w;
    w.singles = counting(12);
    w.number = 12;
    const std::string v = "  1.0000000       2.0000000       3.0000000       4.0000000       5.0000000";
    EXPECT_EQ(file_of(w), " " + v + "\n   6.0000000       7.0000000       8.0000000       9.0000000       10.000000\n"
                          "   11.000000       12.000000\n");
    w.addlab = true;   // 4 per line, but no sets: no labels
    EXPECT_EQ(file_of(w), "   1.0000000       2.0000000       3.0000000       4.0000000\n"
                          "   5.0000000       6.0000000       7.0000000       8.0000000\n"
                          "   9.0000000       10.000000       11.000000       12.000000\n");
    // Every second value from position 2.
    w = write_call();
    w.singles = counting(6);
    w.start = 2;
    w.jump = 2;
    w.number = 3;
    EXPECT_EQ(file_of(w), "   2.0000000       4.0000000       6.0000000\n");
    // A negative step reads backwards.
    w.start = 6;
    w.jump = -1;
    w.number = 6;
    EXPECT_EQ(file_of(w), "   6.0000000       5.0000000       4.0000000       3.0000000       2.0000000\n"
                          "   1.0000000\n");
    // No values means no line at all, not even an empty one.
    w.number = 0;
    EXPECT_EQ(file_of(w), "");
}

TEST_F(array_values, numbered_column_labels)
{
    write_call w;
    w.singles = counting(9);
    w.number = 4;
    w.addlab = true;
    // Set 3 has no names, so its elements are numbered. One line of values without begmat gets no
    // heading, as the first check shows.
    w.setnoc = 3;
    EXPECT_EQ(file_of(w), "   1.0000000       2.0000000       3.0000000       4.0000000\n");
    w.begmat = true;
    const std::string labels4 = " ! %2=      1              2               3               4";
    EXPECT_EQ(file_of(w), "\n" + labels4 + "\n   1.0000000       2.0000000       3.0000000       4.0000000\n");
    w.begmat = false;
    // Nine values need three lines, and now each gets its own heading even without begmat,
    // numbered 1 to 4, 5 to 8 and 9. The blank line comes once, before the first.
    w.number = 9;
    EXPECT_EQ(file_of(w), "\n" + labels4 + "\n   1.0000000       2.0000000       3.0000000       4.0000000\n"
                          " ! %2=      5              6               7               8\n"
                          "   5.0000000       6.0000000       7.0000000       8.0000000\n"
                          " ! %2=      9\n"
                          "   9.0000000\n");
    w.chcol = " ";
    w.number = 2;
    w.begmat = true;
    EXPECT_EQ(file_of(w), "\n !       1              2\n   1.0000000       2.0000000\n");
}

TEST_F(array_values, named_labels_on_file_and_terminal)
{
    write_call w;
    w.singles = counting(4);
    w.number = 4;
    w.addlab = true;
    w.usesei = true;
    w.begmat = true;
    w.setnor = 1;
    w.elnor = 2;
    w.setnoc = 2;
    const auto [file, terminal] = write(w);
    // Names are padded to 15 characters and a blank, but not cut: the one of 20 characters pushes
    // those after it out of line with their values.
    const std::string labels = "! %2=FOOD            A_NAME_OF_TWENTY_CHS SERV            TRAD";
    const std::string values = "  1.0000000       2.0000000       3.0000000       4.0000000     ! %1=AGRI";
    EXPECT_EQ(file, "\n " + labels + "\n " + values + "\n");
    EXPECT_EQ(terminal, "");
    // On the terminal the line before the heading holds one blank; in the file it is empty.
    w.act = "t";
    EXPECT_EQ(write(w).second, " \n " + labels + "\n " + values + "\n");
    w.act = "b";
    const auto [both_file, both_terminal] = write(w);
    EXPECT_EQ(both_file, file);
    EXPECT_EQ(both_terminal, " \n " + labels + "\n " + values + "\n");
    // Integers: names in at least 11 characters; the row label two after the last digit.
    w = write_call();
    w.kind = 'i';
    w.ints = {5, -6};
    w.number = 2;
    w.addlab = true;
    w.usesei = true;
    w.begmat = true;
    w.setnor = 3;
    w.elnor = 7;
    w.setnoc = 1;
    EXPECT_EQ(file_of(w), "\n ! %2=WHEAT       AGRI\n   5  -6  ! %1=7\n");
}

TEST_F(array_values, names_reach_the_file_verbatim)
{
    // A name holding what would be the writer's new-line marker, and a NUL.
    m.stel[0] = ftext(20, "A\\\\nB\\\\\\");
    // The length 3 is needed, since a string made from the literal alone would end at the NUL and
    // hold just N.
    m.stel[1] = ftext(20, std::string("N\0L", 3));
    write_call w;
    w.singles = counting(1);
    w.number = 1;
    w.addlab = true;
    w.usesei = true;
    w.begmat = true;
    w.setnor = 1;
    w.elnor = 2;
    w.setnoc = 1;
    const auto [file, terminal] = write(w);
    // The two backslashes and the n stay as they are and start no new line. The NUL becomes the
    // byte A4, and the notice goes to the terminal although act is "f".
    EXPECT_EQ(file, "\n ! %2=A\\\\nB\\\\\\\n   1.0000000     ! %1=N\xA4L\n");
    const std::string notice = " Found control character NULL in the following line. Replaced them with \xA4\n";
    EXPECT_EQ(terminal, notice);
    // On the terminal too, the writer's other markers do not act; its notice comes once.
    m.stel[0] = ftext(20, "A\\\\tB\\\\\\");
    w.act = "b";
    const auto [both_file, both_terminal] = write(w);
    EXPECT_EQ(both_file, "\n ! %2=A\\\\tB\\\\\\\n   1.0000000     ! %1=N\xA4L\n");
    EXPECT_EQ(both_terminal, " \n ! %2=A\\\\tB\\\\\\\n" + notice + "   1.0000000     ! %1=N\xA4L\n");
}

TEST_F(array_values, writer_stops)
{
    ftext errmes(80);
    // Keeps a copy of the write_call, so later changes to w do not reach it, but holds the fixture
    // by pointer, so a change to m does.
    const auto stop_of = [&](write_call c) {
        return [this, c, &errmes]() mutable { call_writer(c, errmes); };
    };
    write_call w;
    w.singles = counting(12);
    w.number = 12;
    // The last position is 0 + 11 = 11, inside the vector, so the start alone breaks the bounds.
    w.start = 0;
    open_for(units::file_action::write);
    auto r = hartext_tests::run(stop_of(w));
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find(" START=0, FINISH=11\n DimSingleArray=12\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("E-Bounds problem, SingleArray case"), std::string::npos) << r.out;
    w.start = 2;
    r = hartext_tests::run(stop_of(w));
    EXPECT_NE(r.out.find(" START=2, FINISH=13\n DimSingleArray=12\n"), std::string::npos) << r.out;
    // Going backwards, the fourth value would be at 3 - 3 = 0, below the first place.
    w.start = 3;
    w.jump = -1;
    w.number = 4;
    r = hartext_tests::run(stop_of(w));
    EXPECT_NE(r.out.find(" START=3, FINISH=0\n"), std::string::npos) << r.out;
    w = write_call();
    w.kind = 'i';
    w.number = 1;
    r = hartext_tests::run(stop_of(w));
    EXPECT_NE(r.out.find("DimIntArray=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("E-Bounds problem, IntArray case"), std::string::npos) << r.out;

    w = write_call();
    w.singles = counting(4);
    w.number = 4;
    w.kind = 'x';
    hartext_tests::expect_stop(stop_of(w), "E-Problem with logicals", "ZQOARDIE");
    w.kind = 's';
    w.addlab = true;
    w.setnoc = -1;
    hartext_tests::expect_stop(stop_of(w), "E-Bad SETNO", "ZQOARDIE");
    w.setnoc = 4;
    hartext_tests::expect_stop(stop_of(w), "E-Bad SETNO", "ZQOARDIE");
    w.setnoc = 1;
    w.usesei = true;
    w.begmat = true;
    w.number = 4;
    // Four columns of set 1 would now take their names from places 6 to 9, and stel has 8.
    m.elad[0] = 6;   // the names run past STEL
    hartext_tests::expect_stop(stop_of(w), "E-Element position outside STEL", "ZQOARDIE");
    // With the unit closed the write fails, so this check has to stay behind those that need it
    // open.
    units::close(text_unit);
    w = write_call();
    w.singles = counting(1);
    w.number = 1;
    hartext_tests::expect_stop(stop_of(w), "E-WRITE ERROR", "ZQOARDIE", 1);
}

TEST_F(array_values, the_four_byte_form_reads_its_own_addresses)
{
    const std::vector<float> a = counting(8);
    open_for(units::file_action::write);
    ftext errmes(80);
    const auto r = hartext_tests::run([&] {
        // Reads places 5 to 8 and finds its names through elad4: the heading from set 2, at place
        // 5, and the row label from set 1, at place 1.
        zqoare("f", text_unit, 8, a, 5, 4, 1, {true, true, true, "1", "2", 1, 1, 2}, {3, m.stelst, m.elad4, 8, m.stel},
               errmes);
    });
    EXPECT_EQ(r.code, -1) << r.out;
    units::close(text_unit);
    EXPECT_EQ(testsupport::read_file(path),
              "\n ! %2=FOOD            A_NAME_OF_TWENTY_CHS SERV            TRAD\n"
              "   5.0000000       6.0000000       7.0000000       8.0000000     ! %1=WHEAT\n");
}

}  // namespace
