/*
 * Text and array helpers that follow one convention: positions passed in and out are 1-based and
 * inclusive, and are turned into 0-based indexes only at the access. The name searches share one
 * range check and one matching loop that ignores letter case. The word scanners are layers over
 * zqgnw3, which callers step through a line by passing a start position. The sorts share one
 * template that carries the original positions along with the values.
 */
#include "core/zq_words.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_seams.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"

namespace {

// Longest used name that find_name accepts; it is also the size of the text that takes the case
// swap, so element_matches can index that text up to l0.
constexpr std::size_t max_name_length = 200;
constexpr std::size_t marker_length = 512;
// Serves in zqomq both as the limit on the used length and as the count of characters copied after
// the opening quote, so the copy reaches the end of any accepted text.
constexpr std::size_t max_unquote_length = 1024;

// Does element match the name of used length l0 (the name or its case swap
// at each position, the rest of the element blank, character l0 not blank)?
bool element_matches(std::string_view element, std::string_view name, std::string_view swapped, std::size_t l0)
{
    // The size test must come first, since it guards the index l0 - 1. For name "Ab" the swap is
    // "aB", so "AB" and "ab  " match, while "Abc" fails on the non-blank rest.
    if (element.size() < l0 || element[l0 - 1] == ' ') return false;
    for (std::size_t k = 0; k < l0; ++k) {
        if (element[k] != name[k] && element[k] != swapped[k]) return false;
    }
    return platform::ftext::trim_right(element.substr(l0)).empty();
}

// The first element of array[first-1 .. last-1] that holds name; 0 when none.
// A blank name finds the first blank element when blank_found, else nothing.
std::int64_t find_name(std::string_view name, std::span<const platform::ftext> array, std::int64_t first,
                       std::int64_t last, bool blank_found, platform::ftext& errmes)
{
    std::size_t l0 = platform::ftext::trim_right(name).size();
    if (l0 == 0 && blank_found) {
        for (std::int64_t i = first; i <= last; ++i) {
            if (array[static_cast<std::size_t>(i - 1)].is_blank()) return i;
        }
        return 0;
    }
    // A blank name with blank_found off goes on as one blank character. element_matches refuses an
    // element that is blank at position l0, so such a name is never found.
    if (l0 == 0) l0 = 1;
    if (l0 > max_name_length) {
        zq_output::zq_to_out_1("t", 0,
                               m_str::str("\\\\n Must increase parameter MMLEN declared locally in subroutine 'GICFD'."));
        incpar(static_cast<std::int32_t>(l0), static_cast<std::int32_t>(max_name_length), "MMLEN", errmes);
        return 0;
    }
    // An empty name has no character to copy, so the resize supplies the blank that makes the
    // length l0 again.
    std::string used(name.substr(0, std::min(l0, name.size())));
    used.resize(l0, ' ');
    platform::ftext swapped(max_name_length);
    chcs(used, swapped, errmes);
    for (std::int64_t i = first; i <= last; ++i) {
        if (element_matches(array[static_cast<std::size_t>(i - 1)].full(), used, swapped.full(), l0)) return i;
    }
    return 0;
}

// The range check shared by both searches: stops with the texts of the caller.
bool range_ok(std::int64_t arrdim, std::size_t size, std::int64_t stpos, std::int64_t number,
              std::string_view low_text, std::string_view high_text, std::int32_t kind)
{
    if (stpos < 1) {
        termination::error_stop("GICFD ", low_text, kind);
        return false;
    }
    // Position of the last element searched: STPOS 3 with NUMBER 4 gives 6. Both the stated
    // dimension and the real size of the span must reach it, because the search indexes the span
    // without further checks.
    const std::int64_t last = stpos + number - 1;
    if (arrdim < last || static_cast<std::int64_t>(size) < last) {
        termination::error_stop("GICFD ", high_text, kind);
        return false;
    }
    return true;
}

// The range check and the search of both array searches: the position, or 0
// when the name is not found. The 8-byte search stops with texts of its own
// as an internal error and never finds a blank name.
std::int64_t checked_search(std::string_view name, std::int64_t arrdim, std::span<const platform::ftext> array,
                            std::int64_t stpos, std::int64_t number, bool eight_byte, platform::ftext& errmes)
{
    const bool ok = eight_byte ? range_ok(arrdim, array.size(), stpos, number, "E-Unexpected STPOS",
                                          "E-Unexpected STPOS/ARRDIM", termination::et_internal)
                               : range_ok(arrdim, array.size(), stpos, number, "STPOS < 1",
                                          "ARRDIM < STPOS+NUMBER-1", termination::et_message);
    // The count is tested after the range check, so a start position below 1 is an error even when
    // there is nothing to search.
    if (!ok || number <= 0) return 0;
    return find_name(name, array, stpos, stpos + number - 1, !eight_byte, errmes);
}

void report_missing_quote(std::string_view line, std::size_t i)
{
    std::string marker(marker_length, ' ');
    // A position beyond the marker text gets no '?', which keeps the index in range; the message
    // with the position number is written all the same.
    if (i + 1 <= marker_length) marker[i] = '?';
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("\\\\n" + std::string(platform::ftext::trim_right(line)) + "\\\\n" +
                                      std::string(platform::ftext::trim_right(marker))));
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("\\\\n %% No matching quote for quote in position " + std::to_string(i) + "."));
}

// Sorts positions left..right (0-based, inclusive) of list, moving the order
// entries with the values.
template <typename T>
void interchange_sort(std::span<T> list, std::span<std::int32_t> order, std::ptrdiff_t left, std::ptrdiff_t right)
{
    for (std::ptrdiff_t i = left; i < right; ++i) {
        for (std::ptrdiff_t j = i + 1; j <= right; ++j) {
            // Equal values are not swapped with each other, yet they can still change order: 2, 2,
            // 1 ends with the order entries 3, 2, 1.
            if (list[i] > list[j]) {
                std::swap(list[i], list[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
}

template <typename T>
void quick_sort_1(std::span<T> list, std::span<std::int32_t> order, std::ptrdiff_t left, std::ptrdiff_t right)
{
    // Ranges of up to six entries go to the simple sort: left 0 and right 5 does, right 6 is
    // partitioned.
    if (right < left + 6) {
        interchange_sort(list, order, left, right);
        return;
    }
    // Held as a copy, because the swaps below may move the entry it came from.
    const T reference = list[(left + right) / 2];
    std::ptrdiff_t i = left - 1;
    std::ptrdiff_t j = right + 1;
    for (;;) {
        // Neither scan needs a bounds test: the middle entry stops both on the first pass, and the
        // entries just swapped stop them on later passes. Entries equal to the reference stop the
        // scans too.
        do ++i; while (list[i] < reference);
        do --j; while (list[j] > reference);
        if (i < j) {
            std::swap(list[i], list[j]);
            std::swap(order[i], order[j]);
        } else {
            // Both scans met on an entry equal to the reference. The left part keeps it, so the
            // right part must start one further on.
            if (i == j) ++i;
            break;
        }
    }
    if (left < j) quick_sort_1(list, order, left, j);
    if (i < right) quick_sort_1(list, order, i, right);
}

// Sorts the first numbertosort values in place and fills order with the 1-based positions they
// came from; what order held before is overwritten. Values 30, 10, 20 become 10, 20, 30 with order
// 2, 3, 1. With rankdown both are reversed to 30, 20, 10 and 1, 3, 2. Entries past numbertosort
// stay as they are, and a count below 1 changes nothing.
template <typename T>
void sort_with_order(std::int32_t numbertosort, bool rankdown, std::span<T> list, std::span<std::int32_t> order)
{
    if (numbertosort < 1) return;
    const auto n = static_cast<std::size_t>(numbertosort);
    if (list.size() < n || order.size() < n) {
        termination::error_stop("ZQQSORT", "E-List shorter than NUMBERTOSORT", termination::et_internal);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::int32_t>(k + 1);
    quick_sort_1(list, order, 0, static_cast<std::ptrdiff_t>(n) - 1);
    if (rankdown) {
        std::reverse(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
        std::reverse(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

}  // namespace

// Swaps the case of a letter from a to z or A to Z; any other character is passed through.
void chcs1(char orig, char& final_char, platform::ftext&)
{
    if (orig >= 'a' && orig <= 'z') {
        final_char = static_cast<char>(orig - 'a' + 'A');
    } else if (orig >= 'A' && orig <= 'Z') {
        final_char = static_cast<char>(orig - 'A' + 'a');
    } else {
        final_char = orig;
    }
}

// Only the length common to both texts is written. The rest of final_text keeps what it held and
// is not blanked.
void chcs(std::string_view orig, platform::ftext& final_text, platform::ftext& errmes)
{
    const std::size_t n = std::min(orig.size(), final_text.len());
    for (std::size_t i = 0; i < n; ++i) chcs1(orig[i], final_text[i], errmes);
}

void gicfd(std::string_view name, std::int32_t arrdim, std::span<const platform::ftext> array, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("GICFD ", 3);
    const std::int64_t at = checked_search(name, arrdim, array, stpos, number, false, errmes);
    found = at > 0;
    // When the name is not found, pos keeps the caller's value, so found must be tested first;
    // gicfdi8 sets pos to 0 instead.
    if (found) pos = static_cast<std::int32_t>(at);
}

void gicfdi8(std::string_view name, std::int64_t arrdim, std::span<const platform::ftext> array, std::int64_t stpos,
             std::int64_t number, bool& found, std::int64_t& pos, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("GICFD ", 3);
    pos = checked_search(name, arrdim, array, stpos, number, true, errmes);
    found = pos > 0;
}

// Finds the next word, special character or quoted text at or after startp. With ',' special, the
// line "  ab,c" gives 3 to 4 from startp 1, then 5 to 5 from startp 5, then 6 to 6 from startp 6.
// When found comes back false, tstart and tend are unchanged. A startp below 1 counts as 1.
void zqgnw3(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp, bool& found,
            std::int32_t& tstart, std::int32_t& tend, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQGNW3", 4);
    found = false;
    const std::size_t first = startp < 1 ? 0 : static_cast<std::size_t>(startp - 1);
    // Nothing but blanks from startp on: no word (a forward search stops at the first word).
    if (first >= line.size() || line.find_first_not_of(' ', first) == std::string_view::npos) return;
    const char tab = static_cast<char>(termination_seams::tab_code(errmes));
    const auto special = [&](char c) { return isspch && std::find(spch.begin(), spch.end(), c) != spch.end(); };
    std::size_t i = first;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the quote and the blank, so a special character is a token of its own even
        // if it is one of those.
        if (special(c)) {
            tstart = tend = static_cast<std::int32_t>(i + 1);
            found = true;
            return;
        }
        // The positions returned include both quotes. Only a quote that begins a token counts; one
        // inside a word is an ordinary character of it.
        if (c == '"' && quotsp) {
            const std::size_t j = line.find('"', i + 1);
            if (j == std::string_view::npos) {
                report_missing_quote(line, i + 1);
                return;
            }
            tstart = static_cast<std::int32_t>(i + 1);
            tend = static_cast<std::int32_t>(j + 1);
            found = true;
            return;
        }
        if (c != ' ' && c != tab) break;
    }
    // Reached with i at the end when only blanks and tabs were left, since the early test above
    // looks for blanks alone.
    if (i >= line.size()) return;
    tstart = static_cast<std::int32_t>(i + 1);
    found = true;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != tab && !special(line[j])) ++j;
    // j is the 0-based index just past the word, which equals the 1-based position of its last
    // character.
    tend = static_cast<std::int32_t>(j);
}

void zqgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQGNW2");
    // Quotes are switched off here, so '"' is part of a word like any other character unless spch
    // lists it.
    zqgnw3(line, startp, isspch, spch, false, found, tstart, tend, errmes);
}

void zqgnwl(std::string_view line, std::int32_t startp, bool& found, std::int32_t& tstart, std::int32_t& tend,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQGNWL");
    zqgnw2(line, startp, false, " ", found, tstart, tend, errmes);
}

// Removes an enclosing pair of quotes in place: "ab" in quotes becomes ab. The text is left alone
// when it does not begin with a quote, when nothing stands between the quotes, when the closing
// quote is missing, or when anything but blanks follows the second quote.
void zqomq(platform::ftext& text, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQOMQ ");
    const std::size_t used = text.len_trim();
    if (used > max_unquote_length) {
        errmes = "E-NEWSTR not long enough";
        termination::error_stop("ZQOMQ ", errmes.full(), termination::et_internal);
        return;
    }
    if (text.first() != '"' || used <= 2) return;
    const std::string rest(text.full().substr(1, max_unquote_length));
    const std::size_t k = rest.find('"');
    if (k == std::string::npos || k == 0) return;
    if (!platform::ftext::trim_right(std::string_view(rest).substr(k + 1)).empty()) return;
    text = rest.substr(0, k);
}

void zqadqn(std::string_view inputstring, platform::ftext& outputstring, platform::ftext&)
{
    const zq_callinfo::scope trace("ZQADQN");
    const std::size_t used = platform::ftext::trim_right(inputstring).size();
    // A blank or empty input counts as one blank, so the result is a quoted blank and not an empty
    // pair of quotes.
    const std::size_t n = used < 1 ? 1 : used;
    std::string head(inputstring.substr(0, n));
    head.resize(n, ' ');
    const std::string result = head.front() == '"' && head.back() == '"' ? head : "\"" + head + "\"";
    outputstring = result;
    // The output is already assigned when the length is checked, so it has changed even when the
    // error is raised.
    if (outputstring.len() < result.size()) {
        termination::error_stop("ZQADQN", "E-OutputString too short", termination::et_internal);
    }
}

void iarfd(std::int32_t value, std::int32_t dim, std::span<const std::int32_t> iarray, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, platform::ftext& errmes)
{
    // Computed in 64 bits so that a large start and count cannot overflow. A start below 1 is not
    // refused: STPOS 0 with NUMBER 3 gives 2, and elements 1 to 2 are searched.
    const std::int64_t last = std::int64_t{stpos} + number - 1;
    if (dim < last || static_cast<std::int64_t>(iarray.size()) < last) {
        errmes = "E-END too large";
        termination::error_stop("IARFD ", errmes.full(), termination::et_internal);
        return;
    }
    found = false;
    pos = 0;
    for (std::int64_t i = std::max<std::int64_t>(stpos, 1); i <= last; ++i) {
        if (iarray[static_cast<std::size_t>(i - 1)] == value) {
            found = true;
            pos = static_cast<std::int32_t>(i);
            return;
        }
    }
}

void zqrcst(platform::ftext& chstring, std::string_view inchar, std::string_view outchar, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQRCST");
    if (inchar.size() != 1 || outchar.size() != 1) {
        errmes = "E-Expect InChar and OutChar to be single characters";
        termination::error_stop("ZQRCST", errmes.full(), termination::et_message);
        return;
    }
    // Trailing blanks are outside the range, so replacing ' ' by '_' turns "a b  " into "a_b  ".
    // An all-blank text still has its first character handled, and the outer minimum covers a text
    // of length zero.
    const std::size_t n = std::min<std::size_t>(std::max<std::size_t>(chstring.len_trim(), 1), chstring.len());
    for (std::size_t i = 0; i < n; ++i) {
        if (chstring[i] == inchar[0]) chstring[i] = outchar[0];
    }
}

void zqqsort(std::int32_t numbertosort, bool rankdown, std::span<float> list, std::span<std::int32_t> order)
{
    sort_with_order(numbertosort, rankdown, list, order);
}

void zqqsorti8(std::int32_t numbertosort, bool rankdown, std::span<std::int64_t> list, std::span<std::int32_t> order)
{
    sort_with_order(numbertosort, rankdown, list, order);
}
