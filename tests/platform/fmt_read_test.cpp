/*
 * Checks how texts become integers, reals and character values through list-directed reads,
 * through fixed-format fields and through the records of a unit. Small tables fix values and
 * status codes, with -1 marking a variable the read left alone. The one-step conversion of plain
 * numbers is compared bit for bit with the full reader, on chosen texts and then on random ones,
 * and the list reader is held to the same full reader item by item. The unit test writes its own
 * records, rewinds and reads them in order, so its later transfers depend on where the earlier
 * ones stopped.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <random>
#include <vector>

#include "platform/fmt.h"
#include "platform/fmt_engine.h"
#include "platform/units.h"
#include "support/process.h"

namespace {

namespace fmt = platform::fmt;
namespace units = platform::units;

// Three integers read list-directed from a text; untouched ones stay -1.
struct int_list_case {
    const char* text;
    std::int32_t i, j, k;
    // Either 0 or one of the ios codes. The three values are compared in both cases, since items
    // read before a failure keep what they got.
    int status;
};

TEST(FmtRead, ListDirectedIntegers)
{
    // A null value (",,") or a count without a value ("2*") skips its variables, and a slash ends
    // the list with status 0. A repeat count may exceed what is left: "4*7" fills the one
    // remaining variable, and 1.5e2 behind it is never converted to an integer. 3000000000 fails
    // because it is above the 32-bit maximum of 2147483647.
    const std::vector<int_list_case> cases = {
        {" 12, -3 4*7 1.5e2 ", 12, -3, 7, 0},
        {"1 2/ 3", 1, 2, -1, 0},
        {"1,,3", 1, -1, 3, 0},
        {",2", -1, 2, -1, units::ios_end_of_file},
        {"2*5 9", 5, 5, 9, 0},
        {"2* 9", -1, -1, 9, 0},
        {"+5 , 6 ,7", 5, 6, 7, 0},
        {"1 2", 1, 2, -1, units::ios_end_of_file},
        {"1 x", 1, -1, -1, units::ios_bad_value},
        {"1.5", -1, -1, -1, units::ios_bad_value},
        {"3000000000", -1, -1, -1, units::ios_bad_value},
        {"-2147483648 2147483647 0", -2147483647 - 1, 2147483647, 0, 0},
        {"1\n2\n3", 1, 2, 3, 0},
        {"", -1, -1, -1, units::ios_end_of_file},
    };
    for (const auto& c : cases) {
        // Set anew for every case; a value left over from the case before would hide a variable
        // that the read skipped.
        std::int32_t i = -1, j = -1, k = -1;
        EXPECT_EQ(fmt::read_list(c.text, {&i, &j, &k}), c.status) << c.text;
        EXPECT_EQ(i, c.i) << c.text;
        EXPECT_EQ(j, c.j) << c.text;
        EXPECT_EQ(k, c.k) << c.text;
    }
}

TEST(FmtRead, ListDirectedReals)
{
    double d = 0;
    float r = 0;
    // The exponent may begin with d or with a bare sign, so 2.5-3 is 2.5e-3 and not a subtraction
    // or two items.
    ASSERT_EQ(fmt::read_list("1.5d3 2.5-3", {&d, &r}), 0);
    EXPECT_EQ(d, 1500.0);
    EXPECT_EQ(r, 2.5e-3f);
    float a = 0, b = 0, c = 0, e = 0;
    ASSERT_EQ(fmt::read_list("1.5D3 2.5-3 -4e+2 .5 7.", {&a, &b, &c, &d, &e}), 0);
    EXPECT_EQ(c, -400.0f);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(e, 7.0f);
    ASSERT_EQ(fmt::read_list("inf -Infinity nan", {&r, &d, &a}), 0);
    EXPECT_TRUE(std::isinf(r) && r > 0);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_TRUE(std::isnan(a));
    // Out of range is not an error here: 1e39 becomes infinity in a float and 1e-50 becomes zero,
    // both with status 0, while the double next to them keeps its full precision.
    ASSERT_EQ(fmt::read_list("0.1 1e39 1e-50", {&d, &r, &a}), 0);
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(std::isinf(r));
    EXPECT_EQ(a, 0.0f);
    ASSERT_EQ(fmt::read_list("1.5 xyz", {&r}), 0);   // the rest after the last item is not looked at
    EXPECT_EQ(r, 1.5f);
    EXPECT_EQ(fmt::read_list("   ", {&r}), units::ios_end_of_file);
    // An exponent letter or sign needs digits after it and a mantissa before it, so "1e", "1+" and
    // "e5" are refused rather than read as far as they make sense.
    for (const char* bad : {"1e", "1.2.3", "e5", "--1", "1+", "abc"}) EXPECT_EQ(fmt::read_list(bad, {&d}), units::ios_bad_value) << bad;
    // The text that a 32-bit target refuses in the integer table fits a 64-bit one: the limit
    // comes from the type of the target, not from the text.
    std::int64_t big = 0;
    ASSERT_EQ(fmt::read_list("3000000000", {&big}), 0);
    EXPECT_EQ(big, 3000000000);
}

// The one-step conversion of plain number texts against the full reader:
// where it takes a text, the value is the full reader's bit for bit, at both
// widths; every other text goes to the full reader.
template <class T>
void expect_plain_as_full(const std::string& text, bool& taken)
{
    // All three start at 7 so that a conversion which refuses its text can be seen to have left
    // its target untouched.
    T plain = 7, full = 7, combined = 7;
    // The answer goes out through the reference, because ASSERT_EQ below leaves the function with
    // a plain return and so needs it to be void.
    taken = fmt::read_plain_real(text, plain);
    const int full_status = fmt::read_real_full(text, -1, full);
    EXPECT_EQ(fmt::read_real(text, -1, combined), full_status) << '[' << text << ']';
    if (full_status == 0) {
        // Bits are compared instead of values: == would take -0 for 0 and would never accept two
        // NaNs. Widening a finite float to double is exact, so one 64-bit comparison serves both
        // types.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(combined)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(full)))
            << '[' << text << ']';
    }
    if (!taken) {
        EXPECT_EQ(plain, T{7}) << '[' << text << ']';
        return;
    }
    ASSERT_EQ(full_status, 0) << '[' << text << ']';
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(plain)),
              std::bit_cast<std::uint64_t>(static_cast<double>(full)))
        << '[' << text << ']';
}

bool plain_at_both_widths(const std::string& text)
{
    // Both conversions run before the results are combined; a short-circuit would skip the double
    // check for texts refused as floats.
    bool as_float = false, as_double = false;
    expect_plain_as_full<float>(text, as_float);
    expect_plain_as_full<double>(text, as_double);
    return as_float && as_double;
}

TEST(FmtRead, PlainNumberTextsReadAsTheFullReaderReadsThem)
{
    struct plain_case {
        std::string text;
        bool plain;   // taken by the one-step conversion at both widths
    };
    // Some plain texts sit on rounding borders. 16777217 is 2^24 + 1, halfway between two floats,
    // and 9007199254740993 is 2^53 + 1, halfway between two doubles.
    // 1.00000005960464477539062500000000000001 lies just above 1 + 2^-24: rounded to double first
    // it becomes that tie and then the float 1, while direct rounding gives the next float above
    // 1.
    const std::vector<plain_case> cases = {
        {"0", true}, {"-0", true}, {"+0", true}, {"-0.0", true}, {"-0e5", true}, {"1.", true}, {".5", true},
        {"-.5", true}, {"+.5e-1", true}, {"1e5", true}, {"1E5", true}, {"1e+05", true}, {"1.e5", true},
        {"  7.25  ", true}, {"\t3\t", true}, {"-99998.523", true}, {"1.0000000", true}, {"0.1", true},
        {"3.4028235e38", true}, {"1.17549435e-38", true}, {"000123.4500", true},
        {"0.1000000000000000055511151231257827021181583404541015625", true},
        {"123456789012345678901234567890123456789", true}, {"16777217", true}, {"9007199254740993", true},
        {"1.00000005960464477539062500000000000001", true}, {"2.2250738585072011e-308", true},
        // Left to the full reader: other forms, special words, out of range, malformed.
        {"1d5", false}, {"1.5D-3", false}, {"1.5+3", false}, {"2.5-3", false}, {"1 2", false}, {"- 1", false},
        {"inf", false}, {"-Infinity", false}, {"nan", false}, {"1e39", false}, {"1e-50", false},
        {"1e400", false}, {"1e-400", false}, {"1e99999", false}, {"1e1234567", false}, {"-1e-1234567", false},
        {"", false}, {"   ", false}, {".", false}, {"-", false}, {"e5", false}, {"1e", false}, {"1e+", false},
        {"0x10", false}, {"1,5", false}, {"--1", false}, {"1.2.3", false}, {"1/", false}, {"1*2", false},
        {std::string(5000, '1'), false},
    };
    for (const plain_case& c : cases) {
        bool as_float = false, as_double = false;
        expect_plain_as_full<float>(c.text, as_float);
        expect_plain_as_full<double>(c.text, as_double);
        // Values out of a float's range stay plain for doubles only.
        if (c.text != "1e39" && c.text != "1e-50" && c.text != "2.2250738585072011e-308") {
            EXPECT_EQ(as_float && as_double, c.plain) << '[' << c.text << ']';
        }
    }
}

// Random values written in the forms programs write (shortest, fixed and
// scientific at many precisions, with signs, leading zeros, upper-case
// exponents, blanks around), and random digit strings with a point and an
// exponent anywhere, near the limits of both widths.
TEST(FmtRead, PlainNumberTextsAtRandom)
{
    // The seed makes runs repeatable with one standard library. The engine's sequence is fixed by
    // the C++ standard but that of uniform_int_distribution is not, so another library may draw
    // other texts.
    std::mt19937_64 random(20261226);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int taken = 0;
    for (int n = 0; n < 120000; ++n) {
        // Large enough for the longest text asked for below: a double near 1e308 in fixed form
        // with 30 decimals takes a sign, 309 digits, a point and 30 digits, 341 characters.
        char buf[400];
        std::string text;
        if (n % 3 == 2) {
            // Halfway between two neighbouring floats: exactly, just above it,
            // or the shortest text of that double (a decimal near the halfway
            // point that rounds to it as a double), mostly between 1e-6 and 1e8.
            const auto exponent = static_cast<std::uint32_t>(pick(0, 3) == 0 ? pick(1, 254) : pick(107, 153));
            const float f = std::bit_cast<float>(exponent << 23 | (static_cast<std::uint32_t>(random()) & 0x7fffffu));
            const float g = std::nextafter(f, std::numeric_limits<float>::infinity());
            // The neighbour above the largest float is infinity, which has no halfway point to
            // test.
            if (!std::isfinite(g)) continue;
            // Exact in double: the midpoint of two neighbouring 24-bit floats needs 25 bits, and a
            // double has 53.
            const double half = (static_cast<double>(f) + static_cast<double>(g)) / 2;
            const bool shortest = pick(0, 1) != 0;
            // The smallest midpoints are 25-bit integers times 2^-150 and have at most about 113
            // significant digits, so 120 decimals write the tie in full with no rounding by
            // to_chars.
            const char* const end = shortest ? std::to_chars(buf, buf + sizeof buf, half).ptr
                                             : std::to_chars(buf, buf + sizeof buf, half, std::chars_format::scientific, 120).ptr;
            text.assign(buf, static_cast<std::size_t>(end - buf));
            // A 1 put behind the last decimal moves the text just above the tie. The float must
            // now round up, although the text still reads as the tie itself when taken as a
            // double.
            if (!shortest && pick(0, 1) != 0) text.insert(text.find('e'), "1");
        } else if (n % 3 == 0) {
            // Within this branch n is a multiple of 3, so n % 4 == 0 picks every fourth of its
            // values: a quarter are float patterns, the others raw double patterns.
            const double x = n % 4 == 0 ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random())))
                                        : std::bit_cast<double>(random());
            if (!std::isfinite(x)) continue;
            const int form = pick(0, 3);
            const auto format = form == 1 ? std::chars_format::fixed : std::chars_format::scientific;
            const char* const end = form == 0 ? std::to_chars(buf, buf + sizeof buf, x).ptr
                                        : std::to_chars(buf, buf + sizeof buf, x, format, pick(0, form == 1 ? 30 : 25)).ptr;
            // to_chars returns the end of the buffer when the text did not fit, and the contents
            // are then unspecified.
            if (end == buf + sizeof buf) continue;
            text.assign(buf, static_cast<std::size_t>(end - buf));
        } else {
            const int digits = pick(1, 45);
            for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + pick(0, 9));
            // Position 0 and position digits are both possible, so the point may lead or trail, as
            // in ".5" and "1.".
            if (pick(0, 3) != 0) text.insert(static_cast<std::size_t>(pick(0, digits)), 1, '.');
            if (pick(0, 2) != 0) text += (pick(0, 1) != 0 ? "e" : "E") + std::to_string(pick(-340, 340));
        }
        // The sign goes in before the leading blanks do. The other way round would give texts like
        // "- 1", which the one-step conversion does not take.
        if (pick(0, 5) == 0 && text[0] != '-') text.insert(0, 1, pick(0, 1) != 0 ? '+' : '-');
        if (pick(0, 5) == 0) text.insert(0, std::string(static_cast<std::size_t>(pick(1, 3)), ' '));
        if (pick(0, 5) == 0) text.append(static_cast<std::size_t>(pick(1, 3)), ' ');
        if (plain_at_both_widths(text)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    // Without this bound a conversion that refused everything would pass, since refused texts are
    // only checked for leaving their target alone.
    EXPECT_GT(taken, 30000);   // the common forms are taken in one step
}

// Records of items in the forms the list reader meets, separated by blanks,
// tabs and commas: each place holds what the full reader makes of its item,
// bit for bit, and a bad item stops the record with the bad-value status.
template <class T>
void expect_items_as_full(const std::vector<std::string>& items, const std::string& record)
{
    // The places below point into this vector, so it must keep its size until the reader is done.
    std::vector<T> got(items.size(), T{7});
    std::vector<fmt::target> places;
    for (T& place : got) places.emplace_back(&place);
    fmt::list_reader reader(places.data(), places.size());
    const int status = reader.take(record);
    std::size_t k = 0;
    // Stops at the first item the full reader refuses. The places behind it are not compared,
    // because the record ends there.
    for (; k < items.size(); ++k) {
        T want = 7;
        if (fmt::read_real_full(items[k], -1, want) != 0) break;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(got[k])),
                  std::bit_cast<std::uint64_t>(static_cast<double>(want)))
            << '[' << record << "] item " << k;
    }
    // k is now the index of the first bad item, or the number of items if all were good, and that
    // alone decides which status is due.
    EXPECT_EQ(status, k < items.size() ? units::ios_bad_value : 0) << '[' << record << ']';
}

TEST(FmtRead, ListItemsReadAsTheFullReaderReadsThem)
{
    // Malformed entries such as "1e" and "--1" can land at any of the six places, so records break
    // off at varying points with good values before them.
    const std::vector<std::string> pool = {"-99998.523", "1.0000000", "-0", "+.5", "7.", "1e5", "-1.5E-3",
                                           "3.4028236e38", "1e39", "1e-50", "1.5d3", "2.5-3", "1.5+3", "inf",
                                           "-nan", "12345678901234567890123", "0.1", "1e", "1.5e", "12abc",
                                           "1.5'x'", "--1"};
    // None holds two commas. A second one would make a null value, leave a place at 7 and shift
    // the later items by one.
    const std::vector<std::string> separators = {" ", ",", " , ", "\t", "  ,", ", "};
    std::mt19937 random(7);
    for (int n = 0; n < 3000; ++n) {
        std::vector<std::string> items;
        std::string record(static_cast<std::size_t>(random() % 3), ' ');
        for (int k = 0; k < 6; ++k) {
            items.push_back(pool[random() % pool.size()]);
            record += items.back() + separators[random() % separators.size()];
        }
        expect_items_as_full<float>(items, record);
        expect_items_as_full<double>(items, record);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(FmtRead, ListDirectedTexts)
{
    platform::ftext a(4), b(4);
    std::int32_t n = 0;
    // Inside quotes a comma is text and a doubled quote stands for one. The value "it's long" is
    // then cut to the four characters of a, while "abc" is padded to four in b.
    ASSERT_EQ(fmt::read_list("'it''s long', abc 9", {&a, &b, &n}), 0);
    EXPECT_EQ(a.full(), "it's");
    EXPECT_EQ(b.full(), "abc ");
    EXPECT_EQ(n, 9);
}

TEST(FmtRead, ListReaderTakesRecordsUntilTheListIsComplete)
{
    std::int32_t x = 0, y = 0, z = 0;
    fmt::list_reader reader({&x, &y, &z});
    // The result is 1 while z is still wanted and 0 once the list is full; the reader keeps its
    // place between the two calls.
    EXPECT_EQ(reader.take("1 2"), 1);
    EXPECT_EQ(reader.take(",3"), 0);   // the comma ends the 2, it is no null value
    EXPECT_EQ(z, 3);
    EXPECT_TRUE(reader.complete());
}

TEST(FmtRead, FormattedFields)
{
    std::int32_t i = -1, j = -1;
    // Blanks inside a numeric field are skipped, so " 1 2 " is 12 and a field of blanks alone is
    // 0.
    EXPECT_EQ(fmt::read(" 1 2 ", "(I8)", {&i}), 0);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(fmt::read("        ", "(I8)", {&i}), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(fmt::read("", "(I8)", {&i}), 0);   // a short record reads as blanks
    EXPECT_EQ(i, 0);
    // I4 covers just " -1 ", so the 2 in the fifth column stays out of the number.
    EXPECT_EQ(fmt::read(" -1 2 ", "(I4)", {&i}), 0);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(fmt::read("abc", "(I4)", {&i}), units::ios_bad_value);
    EXPECT_EQ(fmt::read("12345", "(2I2)", {&i, &j}), 0);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 34);
    EXPECT_EQ(fmt::read("1\n2", "(I3)", {&i, &j}), 0);   // reversion takes the next record
    EXPECT_EQ(j, 2);
    EXPECT_EQ(fmt::read("1", "(I3)", {&i, &j}), units::ios_end_of_file);
    double d = 0;
    // A field without a point gets one from the descriptor: the last three digits of 12345 become
    // decimals. A point in the text, as in the next read, overrides that.
    EXPECT_EQ(fmt::read("   12345", "(F8.3)", {&d}), 0);
    EXPECT_EQ(d, 12.345);
    EXPECT_EQ(fmt::read(" 1.5", "(F8.3)", {&d}), 0);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(fmt::read("1.5E2", "(E10.2)", {&d}), 0);
    EXPECT_EQ(d, 150.0);
    // The descriptor must suit the type of the target; F with an integer is a format error even
    // though the text "1" would convert.
    EXPECT_EQ(fmt::read("1", "(F5.1)", {&i}), units::ios_bad_format);
}

TEST(FmtRead, TextFieldsCutAndPad)
{
    platform::ftext t(6);
    EXPECT_EQ(fmt::read("abcdefghij", "(A)", {&t}), 0);
    EXPECT_EQ(t.full(), "abcdef");
    EXPECT_EQ(fmt::read("ab", "(A)", {&t}), 0);
    EXPECT_EQ(t.full(), "ab    ");
    EXPECT_EQ(fmt::read("abcdefgh", "(A8)", {&t}), 0);   // a wider field keeps its right end
    EXPECT_EQ(t.full(), "cdefgh");
    // Both fields go to the same variable, so the second one, "def" after the skipped c, is what
    // remains.
    EXPECT_EQ(fmt::read("abcdefgh", "(A2,1X,A3)", {&t, &t}), 0);
    EXPECT_EQ(t.full(), "def   ");
    // A std::string has no length of its own to cut or pad to, so A takes the whole record with
    // its trailing blanks.
    std::string s;
    EXPECT_EQ(fmt::read("whole line  ", "(A)", {&s}), 0);
    EXPECT_EQ(s, "whole line  ");
}

TEST(FmtRead, TransfersOnUnits)
{
    testsupport::temp_dir dir;
    units::open_spec spec;
    spec.name = (dir / "n.txt").string();
    spec.status = units::file_status::new_file;
    ASSERT_EQ(units::open(15, spec), 0);
    // Four values for three descriptors: the format starts over and the 4 goes to a second record,
    // which the matching read below has to follow.
    EXPECT_EQ(fmt::write_unit(15, "(3I5)", {1, 2, 3, 4}), 0);
    EXPECT_EQ(fmt::write_unit(15, "(A)", {"1 2"}), 0);
    EXPECT_EQ(fmt::write_unit(15, "(A)", {"3 /"}), 0);
    // The unit stands behind the last record written; without the rewind the reads would start at
    // the end.
    ASSERT_EQ(units::rewind(15), 0);
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(fmt::read_unit(15, "(3I5)", {&a, &b, &c, &d}), 0);
    EXPECT_EQ(d, 4);
    // The list spans two records. "1 2" leaves it incomplete, "3" follows from the next one, and
    // the slash ends the list before d, which is left as it was.
    EXPECT_EQ(fmt::read_list_unit(15, {&a, &b, &c, &d}), 0);
    EXPECT_EQ(a + b + c, 6);
    // The four records are used up by now, so a further read reports the end of the file.
    EXPECT_EQ(fmt::read_list_unit(15, {&a}), units::ios_end_of_file);
    EXPECT_EQ(units::close(15), 0);
    EXPECT_EQ(testsupport::read_file(dir / "n.txt"), "    1    2    3\n    4\n1 2\n3 /\n");
}

}  // namespace
