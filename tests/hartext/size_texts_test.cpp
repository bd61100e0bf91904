/*
 * Checks two kinds of text made from integers: sizes such as 10x3x2 and position ranges such as
 * (1-5, %1, 3). Each kind has a form for seven dimensions and forms that take a table with 4-byte
 * or 8-byte numbers, and they put the text into chr and its length into lchar. A text that exactly
 * fills chr is accepted and one character less of room is a stop. For the sizes, a count of -1
 * asks the searching forms to find the number of dimensions and return it in acdim.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/zqcpsz.h"
#include "hartext/zqcxsz.h"
#include "text_test_util.h"

namespace {

using platform::ftext;

class size_texts : public hartext_tests::fresh_state {};

// With acdim -1 the text ends at the last size that is 0 or above 1, so {3, 1, 4} keeps its inner
// 1 and gives 3x1x4. A count given as 0 or a search that finds nothing gives "1", and acdim comes
// back as 1.
struct size_case {
    std::int32_t acdim;
    std::array<std::int32_t, 7> d;
    std::size_t length;  // of chr
    std::string text;
    std::int32_t acdim_after;
};

TEST_F(size_texts, seven_scalars_with_and_without_search)
{
    const std::vector<size_case> cases = {
        {-1, {10, 3, 2, 1, 1, 1, 1}, 20, "10x3x2", 3},
        {-1, {1, 1, 1, 1, 1, 1, 1}, 20, "1", 1},
        {0, {5, 6, 1, 1, 1, 1, 1}, 20, "1", 1},
        {-1, {3, 1, 4, 1, 1, 1, 1}, 20, "3x1x4", 3},
        {-1, {0, 1, 1, 1, 1, 1, 1}, 20, "0", 1},
        {2, {5, 1, 1, 1, 1, 1, 1}, 20, "5x1", 2},
        {-1, {5, 1, 1, 1, 1, 1, 1}, 20, "5", 1},
        {-1, {-4, 1, 1, 1, 1, 1, 1}, 20, "1", 1},  // a negative size is not searched for
        {3, {10, 3, 2, 1, 1, 1, 1}, 6, "10x3x2", 3},  // exactly fills chr
    };
    for (const auto& c : cases) {
        // chr and lchar start with wrong contents, so a call that does not blank the rest of chr
        // or set lchar is noticed.
        ftext chr(c.length, "garbage here");
        ftext errmes(80);
        std::int32_t lchar = -9;
        // A working copy, because the call writes the count it used back into acdim.
        std::int32_t acdim = c.acdim;
        zqcxsz2(acdim, c.d[0], c.d[1], c.d[2], c.d[3], c.d[4], c.d[5], c.d[6], chr, lchar, errmes);
        EXPECT_EQ(chr.full(), ftext(c.length, c.text).full()) << c.text;
        EXPECT_EQ(lchar, static_cast<std::int32_t>(c.text.size())) << c.text;
        EXPECT_EQ(acdim, c.acdim_after) << c.text;
        EXPECT_TRUE(errmes.is_blank());
    }
}

TEST_F(size_texts, fixed_count_keeps_acdim_and_ignores_later_sizes)
{
    ftext chr(12);
    ftext errmes(80);
    std::int32_t lchar = 0;
    // The count is a plain value here and cannot come back changed. The 99s after the second size
    // must not reach the text.
    zqcxsz(2, 4, 3, 99, 99, 99, 99, 99, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "4x3");
    EXPECT_EQ(lchar, 3);
    zqcxsz(0, 4, 3, 99, 99, 99, 99, 99, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "1");
    EXPECT_EQ(lchar, 1);
    // A given count is taken as it stands: the two sizes of 1 are shown rather than dropped as a
    // search would do.
    zqcxsz(3, 4, 1, 1, 9, 9, 9, 9, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "4x1x1");
}

TEST_F(size_texts, table_forms)
{
    ftext chr(40);
    ftext errmes(80);
    std::int32_t lchar = 0;
    std::array<std::int64_t, 15> big{};
    big.fill(1);
    // Too large for 4 bytes, so the text is right only if the size stays in 8 bytes all the way.
    big[0] = 5000000000LL;
    // The 14th entry ends the search. The text is 10 digits, twelve times "x1" and one "x2": 10 +
    // 24 + 2 = 36 characters.
    big[13] = 2;
    std::int32_t acdim = -1;
    zqcxsz2i8(acdim, big, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "5000000000x1x1x1x1x1x1x1x1x1x1x1x1x2");
    EXPECT_EQ(acdim, 14);
    EXPECT_EQ(lchar, 36);

    const std::vector<std::int32_t> sizes{2, 1, 7, 1, 1, 1, 1, 1, 3};
    acdim = -1;
    // The second argument is the number of entries to search; with 9 the last one, 3, is reached.
    zqcxsz3(acdim, 9, sizes, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "2x1x7x1x1x1x1x1x3");
    EXPECT_EQ(acdim, 9);
    acdim = -1;
    // With no entries to search the result is the "1" of a single value, whatever the table holds.
    zqcxsz3(acdim, 0, sizes, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "1");
    EXPECT_EQ(acdim, 1);
}

TEST_F(size_texts, size_text_stops)
{
    std::int32_t lchar = 0;
    const auto call2 = [&](std::int32_t acdim, std::size_t length, std::array<std::int32_t, 7> d) {
        // Mutable because zqcxsz2 writes to acdim, which is this call's own copy.
        return [=]() mutable {
            ftext chr(length);
            ftext errmes(80);
            std::int32_t l = 0;
            zqcxsz2(acdim, d[0], d[1], d[2], d[3], d[4], d[5], d[6], chr, l, errmes);
        };
    };
    hartext_tests::expect_stop(call2(8, 20, {1, 1, 1, 1, 1, 1, 1}),
                               "E-Cannot handle ACDIM>7. Use ZQCXSZ3 instead?", "ZQCXSZ2");
    // "14" fills the two characters and the "x" has no room, which is case 1.
    hartext_tests::expect_stop(call2(2, 2, {14, 3, 1, 1, 1, 1, 1}), "E-CHAR is not long enough (case 1)", "ZQCXSZ2");
    // "14x" fits but the 3 after it does not, which is case 2. The next call reaches the same case
    // with "4x" in two characters.
    hartext_tests::expect_stop(call2(2, 3, {14, 3, 1, 1, 1, 1, 1}), "E-CHAR is not long enough (case 2)", "ZQCXSZ2");
    hartext_tests::expect_stop(call2(2, 2, {4, 3, 1, 1, 1, 1, 1}), "E-CHAR is not long enough (case 2)", "ZQCXSZ2");
    // The first number itself does not fit, and that stop comes from ZQPITC, not from ZQCXSZ2.
    hartext_tests::expect_stop(call2(1, 1, {14, 1, 1, 1, 1, 1, 1}),
                               "E-At line __LINE__: input character string not long enough", "ZQPITC");
    // -1 is refused here as well as 8: the search belongs to the forms that can return the count
    // they find.
    for (const std::int32_t acdim : {8, -1}) {
        const auto r = hartext_tests::run([&] {
            ftext chr(20);
            ftext errmes(80);
            zqcxsz(acdim, 1, 1, 1, 1, 1, 1, 1, chr, lchar, errmes);
        });
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(acdim == 8 ? "(E-Cannot handle ACDIM>7. Use ZQCXSZ3 instead?)" : "(E-ACDIM is out of range)"),
                  std::string::npos)
            << r.out;
    }
    // A count beyond the caller's table is refused rather than read.
    hartext_tests::expect_stop(
        [] {
            const std::vector<std::int32_t> sizes{2, 3};
            std::int32_t acdim = 3;
            std::int32_t l = 0;
            ftext chr(20);
            ftext errmes(80);
            zqcxsz3(acdim, 2, sizes, chr, l, errmes);
        },
        "E-ACDIM is out of range", "ZQCXSZ3");
}

// A negative start marks a free dimension, numbered in order. Otherwise the count decides: 0 gives
// 0 whatever the start, 1 gives the start alone, and more gives start to start + count - 1, so
// start 2 with count 2 is 2-3.
struct range_case {
    std::int32_t acdim;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> counts;
    std::size_t length;
    std::string text;
};

TEST_F(size_texts, position_ranges)
{
    const std::vector<range_case> cases = {
        {3, {1, -1, 3}, {5, 7, 1}, 20, "(1-5, %1, 3)"},
        {1, {4}, {1}, 20, "(4)"},
        {1, {0}, {0}, 20, "(0)"},
        {1, {7}, {0}, 20, "(0)"},
        {1, {-3}, {-8}, 20, "(%1)"},  // the count of a free dimension is not looked at
        {3, {-1, 2, -1}, {9, 2, 9}, 20, "(%1, 2-3, %2)"},
        {3, {1, -1, 3}, {5, 7, 1}, 12, "(1-5, %1, 3)"},  // exactly fills chr
    };
    for (const auto& c : cases) {
        ftext chr(c.length, "xxxxxxxxxxxxxxxxxxxx");
        ftext errmes(80);
        std::int32_t lchar = 0;
        // The number of dimensions is followed by the number of table entries, which are equal
        // here; the stop test makes them differ.
        zqcpsz2(c.acdim, c.acdim, c.starts, c.counts, chr, lchar, errmes);
        EXPECT_EQ(chr.full(), ftext(c.length, c.text).full()) << c.text;
        EXPECT_EQ(lchar, static_cast<std::int32_t>(c.text.size())) << c.text;

        std::vector<std::int64_t> s8(c.starts.begin(), c.starts.end());
        std::vector<std::int64_t> n8(c.counts.begin(), c.counts.end());
        ftext chr8(c.length);
        zqcpsz3(c.acdim, c.acdim, s8, n8, chr8, lchar, errmes);
        EXPECT_EQ(chr8.full(), chr.full()) << c.text;

        if (c.acdim <= 7) {
            // The seven-entry form needs full tables, so the dimensions a case leaves out are
            // filled with 1. They must not show in the text.
            std::array<std::int32_t, 7> s{1, 1, 1, 1, 1, 1, 1};
            std::array<std::int32_t, 7> n{1, 1, 1, 1, 1, 1, 1};
            std::copy(c.starts.begin(), c.starts.end(), s.begin());
            std::copy(c.counts.begin(), c.counts.end(), n.begin());
            ftext chr7(c.length);
            zqcpsz(c.acdim, s, n, chr7, lchar, errmes);
            EXPECT_EQ(chr7.full(), chr.full()) << c.text;
        }
    }
    std::vector<std::int64_t> s8{3000000000LL};
    std::vector<std::int64_t> n8{2};
    ftext chr(30);
    ftext errmes(80);
    std::int32_t lchar = 0;
    // The end of the range, 3000000000 + 2 - 1, must be worked out in 8 bytes as well.
    zqcpsz3(1, 1, s8, n8, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "(3000000000-3000000001)");
}

TEST_F(size_texts, position_range_stops)
{
    const auto call2 = [](std::int32_t acdim, std::vector<std::int32_t> s, std::vector<std::int32_t> n,
                          std::size_t length) {
        // Copies its arguments, and passes the size of s as the number of entries so that acdim
        // can be set too high for the table.
        return [=] {
            ftext chr(length);
            ftext errmes(80);
            std::int32_t l = 0;
            zqcpsz2(acdim, static_cast<std::int32_t>(s.size()), s, n, chr, l, errmes);
        };
    };
    // Unlike the size texts, which show "1" for a count of 0, the ranges need at least one
    // dimension.
    hartext_tests::expect_stop(call2(0, {1}, {1}, 20), "E-Expected ACDIM at least 1", "ZQCPSZ2");
    // A negative count is refused because the start is positive; with a negative start it would go
    // unread.
    hartext_tests::expect_stop(call2(1, {1}, {-1}, 20), "E-Unexpected SizeArray value", "ZQCPSZ2");
    hartext_tests::expect_stop(call2(1, {1}, {5}, 2), "E-CHAR not long enough", "ZQCPSZ2", 1);     // no "-"
    // "(1" takes two of the three characters, and the separator of comma and blank needs two more.
    hartext_tests::expect_stop(call2(2, {1, 1}, {1, 1}, 3), "E-CHAR not long enough", "ZQCPSZ2", 1);  // no ", "
    hartext_tests::expect_stop(call2(1, {1}, {5}, 4), "E-CHAR not long enough", "ZQCPSZ2", 1);     // no ")"
    hartext_tests::expect_stop(call2(2, {1}, {1}, 20), "E-ACDIM is out of range", "ZQCPSZ2");
    hartext_tests::expect_stop(
        [] {
            ftext chr(20);
            ftext errmes(80);
            std::int32_t l = 0;
            zqcpsz(8, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, chr, l, errmes);
        },
        "E-Cannot handle ACDIM>7. Use ZQCPSZ2 instead?", "ZQCPSZ");
    hartext_tests::expect_stop(
        [] {
            ftext chr(20);
            ftext errmes(80);
            std::int32_t l = 0;
            // The seven-entry form reports a negative count itself, under its own name and with
            // its own message.
            zqcpsz(1, {1, 1, 1, 1, 1, 1, 1}, {-2, 1, 1, 1, 1, 1, 1}, chr, l, errmes);
        },
        "E-Unexpected N value", "ZQCPSZ");
}

}  // namespace
