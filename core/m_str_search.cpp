// Searching a `str` with the Horspool variant of the Boyer-Moore search, in
// both directions, and the slicing, repetition, unquoting and replacement
// built on it.
#include "core/m_str.h"

#include <algorithm>
#include <string>
#include <vector>

namespace m_str {

namespace {

// char may be signed, so a byte above 127 could become negative and then a huge index; going
// through unsigned char keeps it within 0 to 255.
inline std::size_t code(char c) { return static_cast<unsigned char>(c); }

// 1-based character of a text.
inline char at(std::string_view text, std::int32_t pos) { return text[static_cast<std::size_t>(pos - 1)]; }

// Division rounded down, where C++ rounds toward zero. slice needs this for an end before the
// start: from 5 to 4 with stride 2, -1 / 2 must give -1 and a count of 0, while plain division
// would give 0 and let one character through. b must not be 0.
std::int32_t floor_div(std::int32_t a, std::int32_t b)
{
    const std::int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The match positions replace_str_str acts on, in the order found.
std::vector<std::int32_t> matches_to_replace(const str& self, const str& pat, std::int32_t max_rep, bool reverse,
                                             std::int32_t start)
{
    std::vector<std::int32_t> found;
    // An empty pattern matches without moving on, so the loop below would collect the same
    // position until max_rep was reached.
    if (pat.length() == 0) return found;
    bmh_table table;
    if (reverse) init_bmh_table_backward(table, pat);
    else init_bmh_table_forward(table, pat);
    while (static_cast<std::int32_t>(found.size()) < max_rep) {
        const std::int32_t p = reverse ? bmh_search_backward(self, pat, table, start, false)
                                       : bmh_search_forward(self, pat, table, start, false);
        if (p <= 0) break;
        found.push_back(p);
        // Stepping by the whole pattern keeps matches from overlapping, which replace_str_str
        // relies on. In "aaa" the pattern "aa" is found at 1 going forward but at 2 going
        // backward.
        start = reverse ? p - pat.length() : p + pat.length();
    }
    return found;
}

}  // namespace

// The shift for a byte is the distance from its rightmost place before the pattern's last
// character to the end, or m if it has none; a later i overwrites an earlier one, so the smallest
// shift wins. The last character is left out because its shift of 0 would stall the search.
// "abcab" gives a 1, c 2, b 3 and other bytes 5.
void init_bmh_table_forward(bmh_table& table, const str& pat)
{
    const std::string_view p = pat.view();
    const auto m = static_cast<std::int32_t>(p.size());
    table.fill(m);
    for (std::int32_t i = 1; i <= m - 1; ++i) table[code(at(p, i))] = m - i;
}

// Measures from the pattern's first character to the leftmost later place of the byte; j counts
// down so that the smallest shift wins, and stops at 2 to avoid a shift of 0. "abcab" gives b 1, c
// 2, a 3.
void init_bmh_table_backward(bmh_table& table, const str& pat)
{
    const std::string_view p = pat.view();
    const auto m = static_cast<std::int32_t>(p.size());
    table.fill(m);
    for (std::int32_t j = m; j >= 2; --j) table[code(at(p, j))] = j - 1;
}

// k is the text position under the pattern's last character. The table must come from
// init_bmh_table_forward for the same pattern. With "abd" in "abcabd", k = 3 holds c, which shifts
// by 3 to k = 6, and the match starts at 4.
std::int32_t bmh_search_forward(const str& str1, const str& pat, const bmh_table& table, std::int32_t istart, bool)
{
    const std::string_view text = str1.view();
    const std::string_view p = pat.view();
    const auto n = static_cast<std::int32_t>(text.size());
    const auto m = static_cast<std::int32_t>(p.size());
    // An istart below 1 acts as 1; the 64-bit sum keeps a large istart from overflowing.
    const std::int64_t first_end = std::max<std::int64_t>(std::int64_t{istart} + m - 1, m);
    // Too little room gives 0, while running off the end later gives -1, so callers must take both
    // as not found.
    if (n < first_end) return 0;
    auto k = static_cast<std::int32_t>(first_end);
    // Has to come before the loop, where k could be 0 and at(text, k) would read before the text.
    if (m == 0) return k + 1;
    while (true) {
        std::int32_t i = 0;
        while (i < m && at(text, k - i) == at(p, m - i)) ++i;
        if (i == m) return k - m + 1;
        k += table[code(at(text, k))];
        if (k > n) return -1;
    }
}

// k is the text position under the pattern's first character, so istart is the last place where a
// match may start. The table must come from init_bmh_table_backward. With "ab" in "abcabc" from 6,
// k begins at 5, where c's neighbour b shifts it by 1 to the match at 4.
std::int32_t bmh_search_backward(const str& str1, const str& pat, const bmh_table& table, std::int32_t istart, bool)
{
    const std::string_view text = str1.view();
    const std::string_view p = pat.view();
    const auto n = static_cast<std::int32_t>(text.size());
    const auto m = static_cast<std::int32_t>(p.size());
    std::int32_t k = std::min(n - m + 1, istart);
    if (k <= 0) return -1;
    if (m == 0) return k;
    while (true) {
        std::int32_t i = 0;
        while (i < m && at(text, k + i) == at(p, 1 + i)) ++i;
        if (i == m) return k;
        k -= table[code(at(text, k))];
        if (k <= 0) return -1;
    }
}

std::int32_t lindex_str(const str& self, const str& pat, std::int32_t start_pos, bool ic)
{
    // For a start_pos of 1 or more this turns the search's 0 for too little room into -1.
    if (self.length() < std::int64_t{start_pos} + pat.length() - 1) return -1;
    bmh_table table;
    init_bmh_table_forward(table, pat);
    return bmh_search_forward(self, pat, table, start_pos, ic);
}

std::int32_t lindex_char(const str& self, std::string_view pat, std::int32_t start_pos, bool ic)
{
    return lindex_str(self, str(pat), start_pos, ic);
}

std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos, bool ic)
{
    const std::int32_t start = start_pos.value_or(self.length());
    if (start < pat.length()) return -1;
    bmh_table table;
    init_bmh_table_backward(table, pat);
    return bmh_search_backward(self, pat, table, start, ic);
}

std::int32_t rindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos, bool ic)
{
    return rindex_str(self, str(pat), start_pos, ic);
}

str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend, std::int32_t stride)
{
    const std::string_view text = self.view();
    const auto n = static_cast<std::int32_t>(text.size());
    std::int32_t last = iend.value_or(n);
    // Also catches an empty text, where no istart can be in range.
    if (stride == 0 || istart < 1 || istart > n) return str(std::string_view());
    last = stride > 0 ? std::min(last, n) : std::max(last, 1);
    // An end on the wrong side of istart gives 0 or less and so an empty result. "abcdef" from 5
    // to 1 by -2 gives -4 / -2 + 1 = 3 characters, "eca".
    const std::int32_t count = std::max(0, floor_div(last - istart, stride) + 1);
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) out += at(text, istart + i * stride);
    return str(std::move(out));
}

str repeat_str_int(const str& s1, std::int32_t i1)
{
    std::string out;
    // Returns before the cast below, which would turn a negative count into a huge size.
    if (i1 <= 0) return str(std::move(out));
    out.reserve(s1.view().size() * static_cast<std::size_t>(i1));
    for (std::int32_t i = 0; i < i1; ++i) out += s1.view();
    return str(std::move(out));
}

str repeat_int_str(std::int32_t i1, const str& s1) { return repeat_str_int(s1, i1); }

void unquote_string(const str& str_in, str& str_out)
{
    // Runs before str_in is read, so the same object should not be passed for both.
    str_out.destroy();
    const std::string_view text = str_in.view();
    if (text.empty()) {
        str_out = str(text);
        return;
    }
    const char first = text.front();
    if (first != '"' && first != '\'') {
        // A lone quote character is its own first and last one and gives an empty text.
        str_out = str(text);
    } else if (text.back() == first) {
        str_out = str(text.size() == 1 ? std::string_view() : text.substr(1, text.size() - 2));
    }
}

str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep, bool reverse,
                    std::optional<std::int32_t> start, bool)
{
    std::vector<std::int32_t> found =
        matches_to_replace(self, pat, max_rep, reverse, start.value_or(reverse ? self.length() : 1));
    // The copy below runs from left to right and needs rising positions.
    if (reverse) std::reverse(found.begin(), found.end());
    const std::string_view text = self.view();
    std::string out;
    std::size_t done = 0;
    // Positions refer to the original text, so inserted text is not searched again. Replacing the
    // last "X" of "aXbXc" by "--" has p = 4: "aXb" and "--" are appended, done becomes 4, and the
    // rest "c" follows.
    for (std::int32_t p : found) {
        out.append(text.substr(done, static_cast<std::size_t>(p - 1) - done)).append(subs.view());
        done = static_cast<std::size_t>(p - 1 + pat.length());
    }
    out.append(text.substr(done));
    return str(std::move(out));
}

str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep,
                      bool reverse, std::optional<std::int32_t> start, bool ic)
{
    return replace_str_str(self, str(pat), str(subs), max_rep, reverse, start, ic);
}

str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic)
{
    return replace_str_str(self, str(pat), subs, max_rep, reverse, start, ic);
}

str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic)
{
    return replace_str_str(self, pat, str(subs), max_rep, reverse, start, ic);
}

}  // namespace m_str
