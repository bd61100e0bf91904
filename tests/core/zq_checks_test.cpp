/*
 * Checks the small comparison, case and assertion routines of zq_checks. The assertion routines
 * compare two values and, on failure, decode a code such as "E 1 110" into errmes, write a report
 * to the terminal and stop. conv_test::end_code() gives the stop code, or -1 when the call
 * returns, and conv_test::terminal_text() gives what was written. The same errmes is often passed
 * to several calls, so its earlier content matters.
 */
#include "core/zq_checks.h"

#include <gtest/gtest.h>

#include "conv_test_util.h"

namespace {

using platform::ftext;

TEST(Iccheq, CaseBlindComparison)
{
    struct row {
        const char* a;
        const char* b;
        bool iccheq;
        bool icceq2;
    };
    // The two routines differ on trailing blanks: iccheq wants equal lengths, icceq2 ignores the
    // padding. "[" and "{" are 32 apart in ASCII, just like a letter's two cases, so folding must
    // be limited to letters.
    const row rows[] = {{"Abc", "aBC", true, true},  {"abc", "abc ", false, true}, {"   ", "  ", false, true},
                        {"a-b", "A-B", true, true},  {"ab", "ac", false, false},   {"[", "{", false, false}};
    for (const auto& r : rows) {
        // Starts at the wrong answer, so a call that sets nothing fails.
        bool answer = !r.iccheq;
        ftext errmes(70);
        iccheq(r.a, r.b, answer, errmes);
        EXPECT_EQ(answer, r.iccheq) << r.a << "|" << r.b;
        icceq2(r.a, r.b, answer, errmes);
        EXPECT_EQ(answer, r.icceq2) << r.a << "|" << r.b;
    }
}

TEST(Krtrcs, ConvertsCaseOrStops)
{
    ftext text(8, "Header-1");
    ftext errmes(70);
    krtrcs(text, "UPPER", errmes);
    EXPECT_EQ(text.full(), "HEADER-1");
    krtrcs(text, "lower  ", errmes);
    EXPECT_EQ(text.full(), "header-1");
    ftext empty(0);
    // "Upper" is not a valid type, yet a text of length zero returns before that matters; the same
    // word stops with code 1 below.
    krtrcs(empty, "Upper", errmes);
    EXPECT_TRUE(errmes.is_blank());
    EXPECT_EQ(conv_test::end_code([&] { krtrcs(text, "Upper", errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), "E - Invalid TYPE of case translation");
    EXPECT_EQ(conv_test::end_code([&] { krtrcs(text, "", errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), "E - Empty TYPE");
}

TEST(Dcdev, DecodesAssertionCodes)
{
    struct row {
        const char* code;
        const char* text;
    };
    // The part after the type digit is copied with its blanks, so "E 4  303" keeps two blanks
    // before 303. Without a position the shorter "E- TYPE:" form is used.
    const row rows[] = {{"E 1 110", "E--TYPE: 1  POSITION: 110"},
                        {"E 4  303", "E--TYPE: 4  POSITION:  303"},
                        {"E 4", "E- TYPE: 4"},
                        {"E", "E"}};
    for (const auto& r : rows) {
        ftext errmes(40);
        dcdev(r.code, errmes);
        EXPECT_EQ(errmes.trimmed(), r.text);
    }
    // An empty code leaves errmes as it was.
    ftext kept(10, "kept");
    dcdev("", kept);
    EXPECT_EQ(kept.trimmed(), "kept");
}

TEST(ZqAssertions, FailuresStopAsInternalErrors)
{
    ftext errmes(70);
    // end_code() sits inside terminal_text(), so the stop is already caught when the captured text
    // is collected.
    std::string out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { tstlei(5, 3, "E 1 110", errmes); }), 4); });
    EXPECT_NE(out.find("One integer with value 5"), std::string::npos) << out;
    EXPECT_NE(out.find("should not have been greater than 3."), std::string::npos) << out;
    EXPECT_EQ(errmes.trimmed(), "E--TYPE: 1  POSITION: 110");
    // The limit itself passes: the stop needs a first value greater than the second.
    EXPECT_EQ(conv_test::end_code([&] { tstlei(3, 3, "E 1 110", errmes); }), -1);

    errmes.blank();
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { tsteqi(1, 2, "E 2 120", errmes); }), 4); });
    EXPECT_NE(out.find("Their values are 1 and 2."), std::string::npos) << out;
    EXPECT_EQ(errmes.trimmed(), "E--TYPE: 2  POSITION: 120");
    EXPECT_EQ(conv_test::end_code([&] { tsteqi(2, 2, "E 2 120", errmes); }), -1);
    // The values are equal here, so this stop with code 1 comes from the code's first letter
    // alone.
    EXPECT_EQ(conv_test::end_code([&] { tsteqi(2, 2, "X 2 120", errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), "E-invalid third argument in TSTEQI");

    errmes.blank();
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { tsteqc("ab", "ac", "E 3 130", errmes); }), 4); });
    EXPECT_NE(out.find("Their values are "), std::string::npos) << out;
    EXPECT_NE(out.find("'ab' and "), std::string::npos) << out;
    EXPECT_NE(out.find("'ac'."), std::string::npos) << out;
    EXPECT_EQ(conv_test::end_code([&] { tsteqc("ab", "ab", "E 3 130", errmes); }), -1);

    // Stops because 10 exceeds the limit 5; the name is reported without its trailing blanks.
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { incpar(10, 5, "MMX  ", errmes); }), 4); });
    EXPECT_NE(out.find("(Parameter problem with 'MMX'.)"), std::string::npos) << out;
    EXPECT_NE(out.find("E-Parameter value problem"), std::string::npos) << out;
    EXPECT_EQ(conv_test::end_code([&] { incpar(5, 10, "MMX", errmes); }), -1);
}

TEST(ZqAssertions, CodesNotBeginningWithEWarn)
{
    ftext errmes(10, " rest");
    std::string out = conv_test::terminal_text([&] { tstlei(9, 1, "X 1 110", errmes); });
    // Only the first character is replaced, so " rest" becomes "Erest" and the remainder of the
    // old text survives.
    EXPECT_EQ(errmes.full(), "Erest     ");
    EXPECT_NE(out.find("%%WARNING in subroutine 'TSTLEI'"), std::string::npos) << out;
    EXPECT_NE(out.find("'X 1 110'."), std::string::npos) << out;

    ftext blank(30);
    // Different lengths give a warning and a return, even though this code begins with E and the
    // texts differ only in trailing blanks.
    out = conv_test::terminal_text([&] { tsteqc("AB", "AB  ", "E 1 1", blank); });
    EXPECT_EQ(blank.trimmed(), "W-Warning in TSTEQC");
    EXPECT_NE(out.find("Unequal lengths 2 and 4."), std::string::npos) << out;
}

TEST(Inttot, SumsWithWrapAround)
{
    const std::int32_t values[] = {1, 2, 3, INT32_MAX};
    std::int32_t total = -1;
    ftext errmes(70);
    inttot(4, 3, values, total, errmes);
    EXPECT_EQ(total, 6);
    inttot(4, 0, values, total, errmes);
    EXPECT_EQ(total, 0);
    inttot(4, 4, values, total, errmes);
    // 1 + 2 + 3 + INT32_MAX is six past the maximum: the first step lands on INT32_MIN and five
    // more follow.
    EXPECT_EQ(total, INT32_MIN + 5);
    // A negative count fails an assertion of type 1, the kind tstlei reports above.
    EXPECT_EQ(conv_test::end_code([&] { inttot(4, -1, values, total, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E--TYPE: 1  POSITION: 110");
}

}  // namespace
