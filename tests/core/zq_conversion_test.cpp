/*
 * Checks the conversions between text and numbers in zq_conversion. The reading routines fall into
 * two groups: zqchti and zqchti8 accept free-form input and report a failure in errmes and on the
 * terminal, while zqctip, zqctip2, zqcti8p and the zqchtr pair answer through a flag. The writing
 * routines fill a fixed-width text from the left, return the used length, and stop with code 4
 * when the number is negative where that is not allowed or the text is too short. Most tests run a
 * table of rows with outputs preset to values that show whether they were written.
 */
#include "core/zq_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "conv_test_util.h"

namespace {

using platform::ftext;

TEST(ZqChti, ReadsFreeFormIntegers)
{
    struct row {
        const char* text;
        std::int32_t value;
    };
    // The rules are those of a Fortran list-directed read: a blank, comma or slash ends the value,
    // so "12,5" gives 12, and "3*8" means three times the value 8, of which the first is taken.
    const row rows[] = {{"42", 42}, {"  7", 7}, {"12,5", 12}, {"9/", 9}, {"4 2", 4}, {"+15", 15},
                        {"2147483647", 2147483647}, {"3*8", 8}, {"007", 7}};
    for (const auto& r : rows) {
        // The preset differs from each expected value, so a missing write shows up.
        std::int32_t value = -99;
        ftext errmes(70);
        zqchti(r.text, value, errmes);
        EXPECT_EQ(value, r.value) << r.text;
        EXPECT_TRUE(errmes.is_blank()) << r.text;
    }
}

TEST(ZqChti, RefusesNegativeAndNonIntegerTexts)
{
    struct row {
        const char* text;
        std::int32_t after;
    };
    // A negative value stays in the output; a text without an integer leaves it.
    const row rows[] = {{"-5", -5}, {"abc", -99}, {"12a", -99}, {"   ", -99}, {"", -99},
                        {",", -99}, {"1.5", -99}, {"2147483648", -99}};
    for (const auto& r : rows) {
        std::int32_t value = -99;
        ftext errmes(70);
        const std::string out = conv_test::terminal_text([&] { zqchti(r.text, value, errmes); });
        EXPECT_EQ(errmes.trimmed(), "E-Character is not a digit") << r.text;
        EXPECT_EQ(value, r.after) << r.text;
        EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: ZQCHTI)"), std::string::npos) << out;
        EXPECT_NE(out.find("(E-Character is not a digit)"), std::string::npos) << out;
    }
}

TEST(ZqChti8, ReadsEightByteValues)
{
    std::int64_t value = 0;
    ftext errmes(70);
    // Blanks on both sides are accepted, and the value is the largest that 64 bits can hold.
    zqchti8(" 9223372036854775807 ", value, errmes);
    EXPECT_EQ(value, INT64_MAX);
    EXPECT_TRUE(errmes.is_blank());
    const std::string out = conv_test::terminal_text([&] { zqchti8("x", value, errmes); });
    EXPECT_EQ(errmes.trimmed(), "E-Character is not a digit");
    EXPECT_NE(out.find("ZQCHTI8"), std::string::npos);
}

TEST(ZqChtr, ReadTwiceTellsEmptyFromOne)
{
    struct row {
        const char* text;
        bool isok;
        double value;
    };
    // A refused text leaves 2.0 in the output, the same number that the good text "2" gives, so
    // callers must look at isok and not at the value. "1.5+2" is an exponent without its letter,
    // 1.5 times 100, and "1.5 xyz" ends at the blank.
    const row rows[] = {{"1", true, 1.0},       {"2", true, 2.0},      {"", false, 2.0},
                        {"   ", false, 2.0},    {",", false, 2.0},     {"abc", false, 2.0},
                        {"1.5 xyz", true, 1.5}, {"-2.5e1", true, -25}, {"1.5d2", true, 150},
                        {"1.5+2", true, 150},   {".5", true, 0.5}};
    for (const auto& r : rows) {
        bool isok = !r.isok;
        float value = 0;
        double dvalue = 0;
        // Failures are told through isok alone; whatever errmes held before has to survive.
        ftext errmes(70, "unchanged");
        zqchtr(r.text, isok, value, errmes);
        EXPECT_EQ(isok, r.isok) << r.text;
        EXPECT_FLOAT_EQ(value, static_cast<float>(r.value)) << r.text;
        EXPECT_EQ(errmes.trimmed(), "unchanged");
        zqchtdbl(r.text, isok, dvalue, errmes);
        EXPECT_EQ(isok, r.isok) << r.text;
        EXPECT_DOUBLE_EQ(dvalue, r.value) << r.text;
    }
}

TEST(ZqCtip, ClassifiesNonNegativeIntegers)
{
    struct row {
        const char* text;
        bool isint;
        std::int32_t value;
    };
    // Leading zeros do not count towards the size: "02147483647" has eleven characters and still
    // fits, while "99999999999" has eleven real digits and does not. Unlike zqchti, a blank
    // between digits refuses the text. A refusal sets the value to -1 and leaves errmes blank.
    const row rows[] = {{"42", true, 42},
                        {"2147483647", true, 2147483647},
                        {"02147483647", true, 2147483647},
                        {"2147483648", false, -1},
                        {"99999999999", false, -1},
                        {"-5", false, -1},
                        {"4 2", false, -1},
                        {"", false, -1},
                        {"   ", false, -1},
                        {"007", true, 7},
                        {"000000000000005", true, 5}};
    for (const auto& r : rows) {
        bool isint = !r.isint;
        std::int32_t value = 12345;
        ftext errmes(70);
        zqctip(r.text, isint, value, errmes);
        EXPECT_EQ(isint, r.isint) << r.text;
        EXPECT_EQ(value, r.value) << r.text;
        EXPECT_TRUE(errmes.is_blank()) << r.text;
    }
}

TEST(ZqCtip2, GivesTheReason)
{
    // Both flags start true, so the first call has to clear them itself.
    bool alldigits = true, toolarge = true;
    ftext mess(60);
    ftext errmes(70);
    std::int32_t value = 0;
    zqctip2("12a", alldigits, toolarge, mess, value, errmes);
    EXPECT_FALSE(alldigits);
    EXPECT_FALSE(toolarge);
    EXPECT_EQ(mess.trimmed(), "found a which is not a digit");
    EXPECT_EQ(value, -1);
    zqctip2("99999999999", alldigits, toolarge, mess, value, errmes);
    EXPECT_TRUE(alldigits);
    EXPECT_TRUE(toolarge);
    EXPECT_EQ(mess.trimmed(), "largest integer allowed is 2147483647");
    // 27 characters of wording and blanks plus the 10 digits of the limit.
    EXPECT_EQ(mess.len_trim(), 37u);
    EXPECT_EQ(value, -1);
}

TEST(ZqCti8p, AllDigitsOrNothing)
{
    bool ok = false;
    std::int64_t value = 5;
    ftext errmes(70);
    // Eleven digits are too many for 32 bits, and the trailing blank is allowed.
    zqcti8p("12345678901 ", ok, value, errmes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 12345678901LL);
    zqcti8p("12x", ok, value, errmes);
    EXPECT_FALSE(ok);
    // A refusal overwrites the earlier 12345678901 with 0, not with the -1 that zqctip gives.
    EXPECT_EQ(value, 0);
    // Twenty digits pass as digits but exceed INT64_MAX, which has nineteen. Capturing the
    // terminal text keeps the report out of the test output.
    conv_test::terminal_text([&] { zqcti8p("99999999999999999999", ok, value, errmes); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(errmes.trimmed(), "E-Character is not a digit");
}

TEST(ZqPitc, WritesLeftJustified)
{
    struct row {
        std::int64_t value;
        bool commas;
        std::size_t width;
        const char* text;
    };
    // Several widths fit exactly: INT64_MAX has 19 digits, and 6 commas bring it to 25 characters.
    const row rows[] = {{0, false, 5, "0    "},          {12345, false, 5, "12345"},
                        {1000, true, 8, "1,000   "},       {100, true, 3, "100"},
                        {999, true, 3, "999"},             {123456, true, 7, "123,456"},
                        {1234567, true, 9, "1,234,567"},   {INT64_MAX, true, 25, "9,223,372,036,854,775,807"},
                        {INT64_MAX, false, 19, "9223372036854775807"}};
    for (const auto& r : rows) {
        ftext text(r.width);
        ftext errmes(70);
        std::int32_t length = 0;
        // Plain 32-bit values go through zqpitc; commas or larger values need zqpi8tc, which
        // therefore also runs once without commas.
        if (r.value <= INT32_MAX && !r.commas) {
            zqpitc(static_cast<std::int32_t>(r.value), text, length, errmes);
        } else {
            zqpi8tc(r.value, r.commas, text, length, errmes);
        }
        EXPECT_EQ(text.full(), r.text);
        // The expected length is the position of the last non-blank character, so "0    " gives 1.
        EXPECT_EQ(length, static_cast<std::int32_t>(std::string(r.text).find_last_not_of(' ') + 1));
    }
}

TEST(ZqPitc, StopsOnNegativeOrShortText)
{
    ftext text(3);
    ftext errmes(70);
    std::int32_t length = 0;
    const std::string out =
        conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqpitc(12345, text, length, errmes); }), 4); });
    // The digits that fit are already stored when the stop comes.
    EXPECT_EQ(text.full(), "123");
    EXPECT_NE(out.find("E-At line __LINE__: input character string not long enough"), std::string::npos) << out;
    EXPECT_EQ(conv_test::end_code([&] { zqpitc(-1, text, length, errmes); }), 4);
    EXPECT_EQ(conv_test::end_code([&] { zqpi8tc(-1, true, text, length, errmes); }), 4);
    // The magnitude of INT32_MIN, 2147483648, has no int32_t value, so it cannot be negated like
    // other negative numbers.
    EXPECT_EQ(conv_test::end_code([&] { zqaitc(INT32_MIN, text, length, errmes); }), 4);
}

TEST(ZqAitc, WritesTheSign)
{
    ftext text(6);
    ftext errmes(70);
    std::int32_t length = 0;
    zqaitc(-7, text, length, errmes);
    EXPECT_EQ(text.full(), "-7    ");
    // The sign counts towards the length.
    EXPECT_EQ(length, 2);
    zqaitc(31, text, length, errmes);
    EXPECT_EQ(text.full(), "31    ");
    EXPECT_EQ(length, 2);
}

TEST(ZqAlldg, DigitsAndLetters)
{
    ftext errmes(70);
    bool answer = false;
    // Trailing blanks are padding and are ignored, but a leading blank or an entirely blank text
    // is refused.
    zqalldg("123   ", answer, errmes);
    EXPECT_TRUE(answer);
    zqalldg(" 123", answer, errmes);
    EXPECT_FALSE(answer);
    zqalldg("   ", answer, errmes);
    EXPECT_FALSE(answer);
    zqisdg('0', answer, errmes);
    EXPECT_TRUE(answer);
    // The underscore lies between 'Z' and 'a' in ASCII, so one range from 'A' to 'z' would wrongly
    // take it for a letter.
    zqislt('_', answer, errmes);
    EXPECT_FALSE(answer);
    zqislt('Z', answer, errmes);
    EXPECT_TRUE(answer);
}

TEST(ShownText, EscapesControlBytesOnly)
{
    const struct {
        std::string from, shown;
    } cases[] = {
        {"", ""},
        {"plain text, blanks kept  ", "plain text, blanks kept  "},
        {"ab\r\ncd", "ab\\r\\ncd"},
        {"\ttab", "\\ttab"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"caf\xc3\xa9 \\\\n", "caf\xc3\xa9 \\\\n"},  // bytes above 127 and backslashes stand as they are
    };
    for (const auto& c : cases) EXPECT_EQ(shown_text(c.from), c.shown) << c.shown;
}

}  // namespace
