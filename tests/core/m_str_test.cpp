/*
 * Checks the string value type m_str::str: its built and unbuilt states, copies, comparison,
 * hashing, conversion to and from fixed-length texts and numbers, and reference counts. Results
 * are compared through view(), which shows trailing blanks as they are. Calls that must end the
 * run go through expect_stop, which requires exit code 4 and the exact STOP text on standard
 * error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/m_str.h"
#include "stop_capture.h"

namespace {

using m_str::str;
using core_tests::expect_stop;

TEST(StrValue, UnbuiltBuiltAndCopies)
{
    // A declared string is unbuilt yet already counts one reference; a string built from "" has
    // the same length but counts as built.
    str declared;
    EXPECT_FALSE(declared.built());
    EXPECT_EQ(declared.length(), 0);
    EXPECT_EQ(declared.ref_count(), 1);

    str empty("");
    EXPECT_TRUE(empty.built());
    EXPECT_EQ(m_str::str_trim(empty).view(), "");
    EXPECT_EQ(m_str::joaat_hash_str(empty), 0);
    EXPECT_EQ(m_str::s2c(empty).len(), 0u);
    EXPECT_TRUE(empty == str(""));

    str a("abc ");
    str b = m_str::str_from_str(a);
    // Destroying the source must leave the copy untouched, so b owns its own text.
    m_str::str_destroy(a);
    EXPECT_FALSE(a.built());
    EXPECT_EQ(b.view(), "abc ");

    std::vector<str> three(3);
    m_str::str_to_str_vec(three, str("xy"));
    // Changing one element shows that the fill gave each its own copy.
    m_str::char_to_str(three[1], "changed");
    EXPECT_EQ(three[0].view(), "xy");
    EXPECT_EQ(three[1].view(), "changed");
    EXPECT_EQ(three[2].view(), "xy");
    // The lengths add up: 2 + 7 + 2.
    EXPECT_EQ(m_str::ilen_str_vec(three), 11);
    str joined;
    m_str::str_vec_to_str(joined, three);
    EXPECT_EQ(joined.view(), "xychangedxy");
}

TEST(StrValue, FixedLengthTexts)
{
    platform::ftext four(4);
    // A fixed-length target keeps its length: longer text is cut, shorter text is padded with
    // blanks, and old content is fully overwritten.
    m_str::str_to_char(four, str("abcdef"));
    EXPECT_EQ(four.full(), "abcd");
    m_str::str_to_char(four, str("ab"));
    EXPECT_EQ(four.full(), "ab  ");
    platform::ftext ten(10, "xxxxxxxxxx");
    m_str::str_to_char(ten, str(""));
    EXPECT_EQ(ten.full(), "          ");

    // The one-letter "c" is padded to two, and that blank survives the joining.
    std::vector<platform::ftext> chars{platform::ftext(2, "ab"), platform::ftext(2, "c")};
    str s;
    m_str::char_vec_to_str(s, chars);
    EXPECT_EQ(s.view(), "abc ");
    std::vector<platform::ftext> cells(3, platform::ftext(2, "zz"));
    // Each element receives one character followed by blanks, so "pq" fills two cells and the
    // third becomes blank.
    m_str::str_to_char_vec(cells, str("pq"));
    EXPECT_EQ(cells[0].full(), "p ");
    EXPECT_EQ(cells[1].full(), "q ");
    EXPECT_EQ(cells[2].full(), "  ");
    EXPECT_EQ(m_str::s2c(str("hi ")).full(), "hi ");
}

TEST(StrValue, EqualityHashAndOrdering)
{
    struct eq_case { const char* a; const char* b; bool equal; };
    // Only ASCII letters are folded. "[" and "{" lie 32 codes apart just like a letter pair, yet
    // must stay different, and so must the bytes above 127. A trailing blank counts.
    const eq_case cases[] = {
        {"Header", "HEADER", true},  {"Header", "Header ", false}, {"B", "b", true},
        {"abc", "abd", false},       {"\xC4", "\xE4", false},      {"", "", true},
        {"[", "{", false},           {"a1_Z", "A1_z", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(c.a) == str(c.b), c.equal) << c.a << "|" << c.b;
        EXPECT_EQ(m_str::equals_str_char(str(c.a), c.b), c.equal) << c.a;
        EXPECT_EQ(m_str::nequals_char_str(c.a, str(c.b)), !c.equal) << c.a;
        // Equal strings must hash alike, so the hash has to fold case in the same way as the
        // equality.
        if (c.equal) {
            EXPECT_EQ(m_str::joaat_hash_str(str(c.a)), m_str::joaat_hash_str(str(c.b)));
        }
    }
    // One-at-a-time over the folded codes.
    EXPECT_EQ(m_str::joaat_hash_str(str("a")), 0xCA2E9442);
    EXPECT_EQ(m_str::joaat_hash_str(str("A")), 0xCA2E9442);
    // Bytes above 127 must not turn the result negative.
    EXPECT_GT(m_str::joaat_hash_str(str("\xFF\xFF\xFF\xFF\xFF\xFF")), 0);

    // Ordering, unlike equality, does not fold case: B is 66 and a is 97, whereas folded they
    // would sort the other way round.
    EXPECT_TRUE(str("B") < str("a"));
    EXPECT_TRUE(str("ab") < str("abc"));
    EXPECT_FALSE(str("abc") < str("abc"));
    EXPECT_TRUE(str("abc") <= str("abc"));
    // Characters compare as unsigned; as a signed char this byte would sort below a.
    EXPECT_TRUE(str("\xFF") > str("a"));
    EXPECT_TRUE(str("abc") >= str("abc"));
    EXPECT_FALSE(str("abc") > str("abc"));
}

TEST(StrValue, CaseTrimAndAdjust)
{
    EXPECT_EQ(m_str::lower(str("AbC-\xC4")).view(), "abc-\xC4");
    EXPECT_EQ(m_str::upper(str("AbC-\xE4")).view(), "ABC-\xE4");
    EXPECT_EQ(m_str::str_trim(str("  a  ")).view(), "  a");
    // Trimming stops at the tab, as only blanks are removed, and only at the end.
    EXPECT_EQ(m_str::str_trim(str("a\t ")).view(), "a\t");
    EXPECT_EQ(m_str::ilen_trim(str("ab  ")), 2);
    EXPECT_EQ(m_str::ilen(str("ab  ")), 4);
    // The leading blanks move to the end, so the length stays at 5.
    EXPECT_EQ(m_str::adj_l(str("  ab ")).view(), "ab   ");
    EXPECT_EQ(m_str::adj_l(str("   ")).view(), "   ");
}

TEST(StrValue, Concatenation)
{
    EXPECT_EQ((str("ab") + str("") + "cd").view(), "abcd");
    EXPECT_EQ(("x" + str("y")).view(), "xy");
    str gone("a");
    // A destroyed string is unbuilt, and concatenating it stops the run with a text that tells
    // which operand was at fault.
    gone.destroy();
    expect_stop([&] { (void)(gone + str("b")); }, "first entry on string concatination not initialized");
    expect_stop([&] { (void)(str("b") + gone); }, "second entry on string concatination not initialized");
}

TEST(StrValue, DecimalTextOfInteger)
{
    struct int_case { std::int32_t value; const char* format; const char* text; };
    const int_case cases[] = {
        {0, nullptr, "0"},          {-1, nullptr, "-1"},      {-45, nullptr, "-45"},
        {1234567, nullptr, "1234567"}, {INT32_MIN, nullptr, "-2147483648"},
        {12, "I4.4", "0012"},       {7, "I4.4", "0007"},      {-12, "I6", "   -12"},
        {5, "I.3", "005"},          {5, "i4.4x", "0005"},     {-5, "I3.2", "-05"},
        {42, "I0", "42"},
    };
    for (const auto& c : cases) {
        const str s = c.format ? m_str::str_from_int(c.value, c.format) : m_str::str_from_int(c.value);
        EXPECT_EQ(s.view(), c.text) << c.value << " " << (c.format ? c.format : "");
    }
    struct stop_case { std::int32_t value; const char* format; const char* stop; };
    // The sign needs room too, so -12 does not fit in I2. I3.5 asks for more digits than its
    // width. Two characters after the digits are refused, though the single one in i4.4x above is
    // accepted.
    const stop_case stops[] = {
        {123, "I2", "too short for int"}, {-12, "I2", "too short for int"},
        {12345, "I4.4", "too short for int"}, {1, "X4", "format needs integer str_from_int"},
        {1, "I3.5", "BAD format"}, {1, "I", "Bad format"}, {1, "I4.4xy", "Bad format"},
        {1, "", "format needs integer str_from_int"},
    };
    for (const auto& c : stops) expect_stop([&] { (void)m_str::str_from_int(c.value, c.format); }, c.stop);
    expect_stop([] { (void)m_str::str_from_int(1, std::nullopt, "I4"); }, "NYI");
}

TEST(StrValue, FormattedNumbers)
{
    struct real_case { double value; const char* format; const char* text; };
    // Without a format, middling values show seven significant digits. 9999999.6 would round up to
    // eight digits before the point, so it moves to the exponent form, and a three-digit exponent
    // no longer fits and gives asterisks. With a format the padding is dropped: F12.3 leaves just
    // 0.016.
    const real_case cases[] = {
        {1.5, nullptr, "1.500000"},        {12345.6, nullptr, "12345.60"},
        {1.0e-5, nullptr, "1.0000000E-05"}, {2.5e10, nullptr, "2.5000000E+10"},
        {-0.25, nullptr, "-0.2500000"},    {0.0, nullptr, "0.000000"},
        {9999999.6, nullptr, "9.9999996E+06"}, {0.016, "F12.3", "0.016"},
        {-3.14159, "F13.3", "-3.142"},     {1.0e100, nullptr, "***************"},
    };
    for (const auto& c : cases) {
        const str s = c.format ? m_str::str_from_re8(c.value, c.format) : m_str::str_from_re8(c.value);
        EXPECT_EQ(s.view(), c.text) << c.value;
    }
    EXPECT_EQ(m_str::str_from_re(0.1f).view(), "0.1000000");
    // When two formats are given, the second decides the result here.
    EXPECT_EQ(m_str::str_from_re(3.0f, "F5.1", "F6.2").view(), "3.00");
    EXPECT_EQ(m_str::str_from_int8(-9000000000LL).view(), "-9000000000");
    // The blanks of the width are dropped here, whereas str_from_int keeps them for I6.
    EXPECT_EQ(m_str::str_from_int8(42, "I5.3").view(), "042");
    expect_stop([] { (void)m_str::str_from_re8(1.0, "X4"); }, "Error in a formatted write with format (X4)");
    expect_stop([] { (void)m_str::str_from_re8(1.0, "F25.3"); }, "Error in a formatted write with format (F25.3)");
    EXPECT_EQ(m_str::str_from_re(1.0e-5f).view(), "9.9999997E-06");  // the float's own digits
    EXPECT_EQ(m_str::str_from_bool(true).view(), "True");
    EXPECT_EQ(m_str::str_from_bool(false).view(), "False");
}

TEST(StrValue, ReferenceCounting)
{
    str* owned = new str("x");
    str* other = nullptr;
    // Retaining makes other share the same object, so the count is seen through owned.
    m_str::str_retain(other, owned);
    EXPECT_EQ(owned->ref_count(), 2);
    m_str::str_release(other);
    EXPECT_EQ(owned->ref_count(), 1);
    m_str::str_release(owned);
    EXPECT_EQ(owned, nullptr);
    // The pointer is null after the last release, and releasing it again must do nothing.
    m_str::str_release(owned);
}

}  // namespace
