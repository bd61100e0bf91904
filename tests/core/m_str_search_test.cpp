/*
 * Checks searching, slicing, repeating, unquoting and replacing on m_str strings, mostly through
 * tables of inputs and expected results. Positions count from 1 and -1 means that nothing was
 * found. The index functions and the replacements are run from both ends of the text, since
 * overlapping matches and a given start position lead to different results in each direction.
 */
#include <gtest/gtest.h>

#include "core/m_str.h"

namespace {

using m_str::str;

TEST(StrSearch, ForwardAndBackward)
{
    struct search_case { const char* text; const char* pat; int start; bool ic; int left; int right; };
    // start 0 means the default start of each direction.
    const search_case cases[] = {
        {"abcabc", "bc", 0, false, 2, 5},  {"abcabc", "bc", 3, false, 5, 2}, {"abcabc", "bc", 4, false, 5, 2},
        {"abcabc", "bc", 6, false, -1, 5}, {"ABC", "b", 0, true, -1, -1},    {"ABC", "b", 0, false, -1, -1},
        {"abcabc", "", 3, false, 3, 3},    {"abc", "", 4, false, 4, 4},      {"abc", "", 5, false, -1, 4},
        {"aaaa", "aa", 2, false, 2, 2},    {"xyz", "xyzz", 0, false, -1, -1}, {"abababc", "abc", 0, false, 5, 5},
        {"cbacab", "cab", 0, false, 4, 4}, {"a.b.c", ".", 0, false, 2, 4},
    };
    // A forward search takes the first match that begins at or after start, a backward one the
    // last that begins at or before it: "bc" in "abcabc" from 3 gives 5 and 2. An empty pattern
    // matches at start itself, up to one past the end; from 5 in "abc" the forward search fails
    // and the backward one falls back to 4.
    for (const auto& c : cases) {
        const str text(c.text);
        const int left = c.start ? m_str::lindex_char(text, c.pat, c.start, c.ic) : m_str::lindex_char(text, c.pat);
        const int right = c.start ? m_str::rindex_char(text, c.pat, c.start, c.ic) : m_str::rindex_char(text, c.pat);
        EXPECT_EQ(left, c.left) << c.text << " / " << c.pat << " from " << c.start;
        EXPECT_EQ(right, c.right) << c.text << " / " << c.pat << " from " << c.start;
    }
    m_str::bmh_table table;
    // The forward table holds the distance from a character's last occurrence, the final position
    // left out, to the pattern's end: in "abcab" a is at 4, so 1, and b at 2, so 3. A character
    // not in the pattern gets the full length 5.
    m_str::init_bmh_table_forward(table, str("abcab"));
    EXPECT_EQ(table['a'], 1);
    EXPECT_EQ(table['b'], 3);
    EXPECT_EQ(table['c'], 2);
    EXPECT_EQ(table['z'], 5);
    // The backward table measures from the first position to the next occurrence: a recurs at 4,
    // so 3.
    m_str::init_bmh_table_backward(table, str("abcab"));
    EXPECT_EQ(table['a'], 3);
    EXPECT_EQ(table['b'], 1);
    EXPECT_EQ(table['c'], 2);
    // A table fits one pattern only, so it is rebuilt before searching for "bc".
    m_str::init_bmh_table_forward(table, str("bc"));
    // This lower-level call yields 0 here, not the -1 of the index functions.
    EXPECT_EQ(m_str::bmh_search_forward(str("abc"), str("bc"), table, 3, false), 0);
}

TEST(StrSearch, SliceRepeatUnquote)
{
    struct slice_case { int from; int to; int stride; const char* result; };
    // Both ends are included and a negative stride walks down: 5 to 1 by -2 takes e, c, a. An end
    // past the text is cut to its length, and a stride of 0 gives an empty result.
    const slice_case cases[] = {
        {2, 5, 1, "bcde"}, {1, 6, 2, "ace"}, {1, 5, 2, "ace"}, {6, 1, -1, "fedcba"}, {4, 3, 1, ""},
        {5, 1, -2, "eca"}, {3, 3, 1, "c"},   {2, 99, 1, "bcdef"}, {2, 4, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(m_str::slice(str("abcdef"), c.from, c.to, c.stride).view(), c.result);
    EXPECT_EQ(m_str::slice(str("abcdef"), 4).view(), "def");

    EXPECT_EQ(m_str::repeat_str_int(str(">>"), 3).view(), ">>>>>>");
    EXPECT_EQ((2 * str("ab")).view(), "abab");
    EXPECT_EQ(m_str::repeat_str_int(str(">>"), 0).view(), "");
    EXPECT_EQ(m_str::repeat_int_str(-1, str(">>")).view(), "");
    EXPECT_EQ(m_str::repeat_str_int(str(""), 5).view(), "");

    struct unquote_case { const char* in; bool built; const char* out; };
    // Only one matching outer pair is removed, so ''x'' keeps its inner quotes. Mismatched quotes
    // leave the result unbuilt, while a lone quote gives a built empty string.
    const unquote_case quotes[] = {
        {"\"abc\"", true, "abc"}, {"abc", true, "abc"}, {"\"abc'", false, ""}, {"'a\"b'", true, "a\"b"},
        {"\"", true, ""},         {"", true, ""},       {"''x''", true, "'x'"},
    };
    for (const auto& c : quotes) {
        // The earlier content shows that a failed unquote clears the target too.
        str out("previous");
        m_str::unquote_string(str(c.in), out);
        EXPECT_EQ(out.built(), c.built) << c.in;
        EXPECT_EQ(out.view(), c.out) << c.in;
    }
}

TEST(StrSearch, Replacement)
{
    struct replace_case { const char* text; const char* pat; const char* subs; int max_rep; bool reverse; int start;
                          const char* result; };
    // The hyphens stand at 2, 4 and 6, so from 3 a forward run changes 4 and 6 and a reverse run
    // only 2. Matches do not overlap: "aaa" in reverse uses up the last two letters and gives
    // "ab". An empty pattern or a limit of 0 changes nothing.
    const replace_case cases[] = {
        {"a-b-c-d", "-", "+", 1, false, 0, "a+b-c-d"},   {"a-b-c-d", "-", "+", 2, false, 0, "a+b+c-d"},
        {"a-b-c-d", "-", "", 9, false, 0, "abcd"},       {"a-b-c-d", "-", "+", 1, true, 0, "a-b-c+d"},
        {"a-b-c-d", "-", "=>", 2, true, 0, "a-b=>c=>d"}, {"a-b-c-d", "-", "+", 9, false, 3, "a-b+c+d"},
        {"a-b-c-d", "-", "+", 9, true, 3, "a+b-c-d"},    {"aaaa", "aa", "b", 9, false, 0, "bb"},
        {"aaa", "aa", "b", 9, true, 0, "ab"},            {"abc", "x", "y", 9, false, 0, "abc"},
        {"abc", "", "y", 9, false, 0, "abc"},            {"abc", "b", "BBB", 0, false, 0, "abc"},
    };
    for (const auto& c : cases) {
        const str result = c.start ? m_str::replace_char_char(str(c.text), c.pat, c.subs, c.max_rep, c.reverse, c.start)
                                   : m_str::replace_char_char(str(c.text), c.pat, c.subs, c.max_rep, c.reverse);
        EXPECT_EQ(result.view(), c.result) << c.text << " " << c.pat << " " << c.max_rep << " " << c.reverse;
    }
    EXPECT_EQ(m_str::replace_str_str(str("x.y"), str("."), str("::")).view(), "x::y");
    EXPECT_EQ(m_str::replace_char_str(str("x.y"), ".", str("-")).view(), "x-y");
    EXPECT_EQ(m_str::replace_str_char(str("x.y"), str("."), "").view(), "xy");
}

}  // namespace
