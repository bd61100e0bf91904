/*
 * Exercises small helpers for fixed-width text, word finding, array lookup and sorting. The tests
 * call each helper directly and read its output arguments, which are often preset so that an
 * untouched one shows. Positions count from 1, and a search range is a start plus a number of
 * elements, not an end. Refused arguments end the run, so those calls go through
 * conv_test::end_code, which hands back the exit code, with conv_test::terminal_text around it
 * where the printed message matters.
 */
#include "core/zq_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "conv_test_util.h"

namespace {

using platform::ftext;

std::vector<ftext> names(std::size_t width, std::initializer_list<const char*> texts)
{
    std::vector<ftext> result;
    for (const char* t : texts) result.emplace_back(width, t);
    return result;
}

TEST(Chcs, SwapsLetterCase)
{
    ftext out(5, "#####");
    ftext errmes(70);
    chcs("aB1", out, errmes);
    // Three characters go in, so only three are written; the last two keep their filler instead of
    // being blanked.
    EXPECT_EQ(out.full(), "Ab1##");
}

TEST(Gicfd, FindsWholeNamesWithoutRegardToCase)
{
    struct row {
        const char* name;
        std::int32_t stpos;
        std::int32_t number;
        bool found;
        std::int32_t pos;
    };
    const auto array = names(4, {"CUMS", "Cum", "X", "", "cum"});
    // Starting at 3 with 3 elements covers positions 3 to 5, so "CUM" skips the match at 2 and
    // gives 5. An empty name matches the blank element, "cumsx" is not cut to the width of 4 to
    // fit "CUMS", and with nothing found pos keeps its -7.
    const row rows[] = {{"cum", 1, 5, true, 2}, {"CUM", 3, 3, true, 5}, {"", 1, 5, true, 4},
                        {"x", 1, 2, false, -7}, {"cums", 1, 1, true, 1}, {"cumsx", 1, 5, false, -7},
                        {"cum", 1, 0, false, -7}};
    for (const auto& r : rows) {
        bool found = !r.found;
        std::int32_t pos = -7;
        ftext errmes(70);
        gicfd(r.name, 5, array, r.stpos, r.number, found, pos, errmes);
        EXPECT_EQ(found, r.found) << r.name;
        EXPECT_EQ(pos, r.pos) << r.name;
    }
    bool found = true;
    std::int64_t pos8 = -7;
    ftext errmes(70);
    // Unlike gicfd, this one reports an empty name as not found even though element 4 is blank,
    // and sets the position to 0.
    gicfdi8("", 5, array, 1, 5, found, pos8, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(pos8, 0);
    gicfdi8("x", 5, array, 1, 5, found, pos8, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos8, 3);
}

TEST(Gicfd, BadRangesStop)
{
    const auto array = names(4, {"A", "B"});
    bool found = false;
    std::int32_t pos = 0;
    std::int64_t pos8 = 0;
    ftext errmes(70);
    EXPECT_EQ(conv_test::end_code([&] { gicfd("A", 2, array, 0, 1, found, pos, errmes); }), 1);
    EXPECT_EQ(conv_test::end_code([&] { gicfd("A", 2, array, 2, 2, found, pos, errmes); }), 1);
    // The declared size may not exceed the array handed over.
    EXPECT_EQ(conv_test::end_code([&] { gicfd("A", 9, array, 1, 3, found, pos, errmes); }), 1);
    EXPECT_EQ(conv_test::end_code([&] { gicfdi8("A", 2, array, 0, 1, found, pos8, errmes); }), 4);
    EXPECT_EQ(conv_test::end_code([&] { gicfdi8("A", 2, array, 2, 2, found, pos8, errmes); }), 4);
    const std::string longname(201, 'n');
    // The elements are wider than the 201-character name, so the stop comes from the limit on the
    // name itself.
    const auto wide = names(210, {"A"});
    const std::string out =
        conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { gicfd(longname, 1, wide, 1, 1, found, pos, errmes); }), 4); });
    EXPECT_NE(out.find("Must increase parameter MMLEN"), std::string::npos) << out;
}

TEST(ZqGnw, NextWord)
{
    struct row {
        const char* line;
        std::int32_t startp;
        bool isspch;
        const char* spch;
        bool quotsp;
        bool found;
        std::int32_t tstart;
        std::int32_t tend;
    };
    // Tabs separate words as blanks do. With isspch set, a character of spch ends a word and is a
    // word itself, so "a=b" from 2 gives 2 to 2. With quotsp set, a quote that starts a word runs
    // to its partner: x "a b" y gives 3 to 7, against 3 to 4 without it. A quote inside a word is
    // an ordinary character. When no word is left, tstart and tend stay as they were.
    const row rows[] = {
        {" ab  cd", 1, false, " ", false, true, 2, 3},
        {" ab  cd", 4, false, " ", false, true, 6, 7},
        {" ab  cd", 8, false, " ", false, false, -1, -1},
        {" ab  cd   ", 8, false, " ", false, false, -1, -1},
        {"a=b", 1, true, "=,", false, true, 1, 1},
        {"a=b", 2, true, "=,", false, true, 2, 2},
        {"a=b", 3, true, "=,", false, true, 3, 3},
        {"ab,cd", 1, true, "=,", false, true, 1, 2},
        {"\tx\ty", 1, false, " ", false, true, 2, 2},
        {"x \"a b\" y", 2, true, "", true, true, 3, 7},
        {"x \"a b\" y", 2, false, " ", false, true, 3, 4},
        {"ab\"c d", 1, false, " ", true, true, 1, 4},
    };
    for (const auto& r : rows) {
        bool found = !r.found;
        std::int32_t tstart = -1, tend = -1;
        ftext errmes(70);
        zqgnw3(r.line, r.startp, r.isspch, r.spch, r.quotsp, found, tstart, tend, errmes);
        EXPECT_EQ(found, r.found) << r.line << " from " << r.startp;
        EXPECT_EQ(tstart, r.tstart) << r.line << " from " << r.startp;
        EXPECT_EQ(tend, r.tend) << r.line << " from " << r.startp;
    }
    bool found = false;
    std::int32_t tstart = 0, tend = 0;
    ftext errmes(70);
    zqgnwl(" ab  cd", 4, found, tstart, tend, errmes);
    EXPECT_EQ(tstart, 6);
    zqgnw2("a=b", 2, true, "=", found, tstart, tend, errmes);
    EXPECT_EQ(tend, 2);
}

TEST(ZqGnw3, MissingQuoteIsReported)
{
    bool found = true;
    std::int32_t tstart = 0, tend = 0;
    ftext errmes(70);
    const std::string out =
        conv_test::terminal_text([&] { zqgnw3("say \"hi", 4, false, " ", true, found, tstart, tend, errmes); });
    // An unmatched quote is explained on the terminal but leaves errmes blank and does not end the
    // run; the caller sees only that no word was found.
    EXPECT_FALSE(found);
    EXPECT_TRUE(errmes.is_blank());
    EXPECT_NE(out.find("say \"hi"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(5, ' ') + "?"), std::string::npos) << out;
    EXPECT_NE(out.find("%% No matching quote for quote in position 5."), std::string::npos) << out;
}

TEST(ZqOmq, RemovesOnePairOfQuotes)
{
    struct row {
        const char* in;
        const char* out;
    };
    // Quotes go only when they are the first and last characters, trailing blanks aside, with
    // something between them, so two quotes alone stay.
    const row rows[] = {{"\"abc\"", "abc"}, {"\"a\"b", "\"a\"b"}, {"\"\"", "\"\""},
                        {"\"abc", "\"abc"}, {"abc", "abc"},       {"\"a b\"  ", "a b"}};
    for (const auto& r : rows) {
        ftext text(10, r.in);
        ftext errmes(70);
        zqomq(text, errmes);
        EXPECT_EQ(text.trimmed(), r.out) << r.in;
    }
    ftext huge(1100, std::string(1030, 'x'));
    ftext errmes(70);
    EXPECT_EQ(conv_test::end_code([&] { zqomq(huge, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-NEWSTR not long enough");
}

TEST(ZqAdqn, AddsQuotesUnlessPresent)
{
    ftext errmes(70);
    ftext out5(5);
    zqadqn("abc", out5, errmes);
    EXPECT_EQ(out5.full(), "\"abc\"");
    ftext out8(8);
    zqadqn("\"abc\"  ", out8, errmes);
    EXPECT_EQ(out8.full(), "\"abc\"   ");
    // A lone quote is both first and last character, so nothing is added.
    zqadqn("\"", out8, errmes);
    EXPECT_EQ(out8.trimmed(), "\"");
    ftext out4(4);
    // The quoted word needs 5 places; with 4 the closing quote is lost, and out4 holds what fitted
    // when the run ends.
    const std::string text =
        conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqadqn("abc", out4, errmes); }), 4); });
    EXPECT_EQ(out4.full(), "\"abc");
    EXPECT_NE(text.find("E-OutputString too short"), std::string::npos);
}

TEST(Iarfd, FindsTheFirstEqualElement)
{
    const std::int32_t values[] = {5, 7, 9, 7};
    bool found = false;
    std::int32_t pos = -1;
    ftext errmes(70);
    iarfd(7, 4, values, 1, 4, found, pos, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(pos, 2);
    // The search covers positions 3 and 4, and the result counts from the start of the array,
    // giving 4 rather than 2.
    iarfd(7, 4, values, 3, 2, found, pos, errmes);
    EXPECT_EQ(pos, 4);
    iarfd(8, 4, values, 1, 4, found, pos, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(conv_test::end_code([&] { iarfd(7, 4, values, 2, 4, found, pos, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-END too large");
}

TEST(ZqRcst, ReplacesCharacters)
{
    ftext text(8, "a/b/c");
    ftext errmes(70);
    zqrcst(text, "/", "\\", errmes);
    EXPECT_EQ(text.trimmed(), "a\\b\\c");
    EXPECT_EQ(conv_test::end_code([&] { zqrcst(text, "ab", "c", errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), "E-Expect InChar and OutChar to be single characters");
}

TEST(ZqQsort, SortsWithTheOrderVector)
{
    std::vector<float> list{3.0f, 1.0f, 2.0f};
    std::vector<std::int32_t> order(3);
    zqqsort(3, false, list, order);
    EXPECT_EQ(list, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    // Each entry is the old position of the value now in that place: 1.0 came from 2, 2.0 from 3
    // and 3.0 from 1.
    EXPECT_EQ(order, (std::vector<std::int32_t>{2, 3, 1}));
    list = {3.0f, 1.0f, 2.0f};
    zqqsort(3, true, list, order);
    EXPECT_EQ(list, (std::vector<float>{3.0f, 2.0f, 1.0f}));
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 3, 2}));
}

TEST(ZqQsort, LongListsThroughThePartition)
{
    // Enough values for the partition step; every order entry must point
    // at the position that held the value.
    std::vector<std::int64_t> original;
    // 7919 leaves 112 modulo 211, and 211 is prime, so the 200 values all differ; they start -100,
    // 12, -87. Without repeats, each order entry has just one right answer.
    for (int k = 0; k < 200; ++k) original.push_back((k * 7919) % 211 - 100);
    for (bool down : {false, true}) {
        auto list = original;
        std::vector<std::int32_t> order(list.size());
        zqqsorti8(static_cast<std::int32_t>(list.size()), down, list, order);
        for (std::size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k], original[static_cast<std::size_t>(order[k] - 1)]);
            if (k > 0) {
                EXPECT_TRUE(down ? list[k - 1] >= list[k] : list[k - 1] <= list[k]);
            }
        }
    }
}

}  // namespace
