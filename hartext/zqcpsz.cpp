/*
 * Builds the text of an array section one dimension at a time, with a 1-based write position
 * carried from piece to piece. Each entry point describes itself in a range_call (name, message,
 * number width) and hands its starts and counts to range_text, the two table forms by way of a
 * length check. range_text then alternates put_item and put_separator, either of which can end the
 * call with a stop; lchar is set only when the whole text is in place.
 */
#include "hartext/zqcpsz.h"

#include <array>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hartext/text_fields.h"

namespace {

constexpr std::string_view not_long_enough = "E-CHAR not long enough";

struct range_call {
    std::string_view name;          // the routine's name in stops
    std::string_view bad_count;     // its message for a negative count
    bool eight_byte;                // numbers through the 8-byte writer
};

// Checks that acdim entries exist in tables of the given lengths.
bool within_tables(const range_call& call, std::int32_t acdim, std::int32_t dimarrays, std::size_t starts,
                   std::size_t counts, platform::ftext& errmes)
{
    // The cast needs acdim not negative; range_text_of_tables calls this only for acdim of 1 or
    // more.
    const auto n = static_cast<std::size_t>(acdim);
    if (acdim <= dimarrays && n <= starts && n <= counts) return true;
    text_fields::stop_with(call.name, "E-ACDIM is out of range", termination::et_internal, errmes);
    return false;
}

// Writes the item of one dimension at pos and advances pos; false after a stop.
template <class T>
bool put_item(const range_call& call, T s, T n, std::int32_t& nfree, platform::ftext& chr, std::size_t& pos,
              platform::ftext& errmes)
{
    const auto number = [&](std::int64_t v) {
        pos += static_cast<std::size_t>(text_fields::put_number(chr, pos, v, call.eight_byte, errmes));
    };
    // A negative start decides alone: the count is not looked at, not even a negative one. The
    // number after "%" counts the free dimensions so far, so the second free one shows "%2".
    if (s < 0) {
        if (pos > chr.len()) {
            text_fields::stop_with(call.name, not_long_enough, termination::et_message, errmes);
            return false;
        }
        chr.set_sub(pos, "%");
        pos += 1;
        nfree += 1;
        pos += static_cast<std::size_t>(text_fields::put_number(chr, pos, nfree, false, errmes));
    } else if (n == 1) {
        number(s);
    } else if (n == 0) {
        // With a count of 0 the start is ignored.
        number(0);
    } else if (n > 1) {
        number(s);
        if (pos > chr.len()) {
            text_fields::stop_with(call.name, not_long_enough, termination::et_message, errmes);
            return false;
        }
        chr.set_sub(pos, "-");
        pos += 1;
        // Start 3 and count 5 give "3-7". Both are widened before the sum, so a 4-byte start near
        // its upper limit still gives the right last position.
        number(static_cast<std::int64_t>(s) + static_cast<std::int64_t>(n) - 1);
    } else {
        text_fields::stop_with(call.name, call.bad_count, termination::et_internal, errmes);
        return false;
    }
    return true;
}

// Writes the separator after dimension i of acdim; false after a stop.
bool put_separator(const range_call& call, std::int32_t i, std::int32_t acdim, platform::ftext& chr,
                   std::size_t& pos, platform::ftext& errmes)
{
    const bool last = i == acdim;
    // ")" takes one character and ", " takes two. With chr 10 long and pos 10 the closing
    // parenthesis still fits, but a separator between items does not.
    if ((last && pos > chr.len()) || (!last && pos >= chr.len())) {
        text_fields::stop_with(call.name, not_long_enough, termination::et_message, errmes);
        return false;
    }
    chr.set_sub(pos, last ? ")" : ", ");
    pos += last ? 1 : 2;
    return true;
}

template <class T>
void range_text(const range_call& call, std::int32_t acdim, std::span<const T> starts, std::span<const T> counts,
                platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    if (acdim < 1) {
        text_fields::stop_with(call.name, "E-Expected ACDIM at least 1", termination::et_internal, errmes);
        return;
    }
    chr = "(";
    // pos is the next free position, 1-based, just after "(". Starts {1, -1, 3} with counts {5, 9,
    // 1} give "(1-5, %1, 3)"; pos ends at 13 and lchar is 12.
    std::size_t pos = 2;
    std::int32_t nfree = 0;
    for (std::int32_t i = 1; i <= acdim; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (!put_item(call, starts[k], counts[k], nfree, chr, pos, errmes)) return;
        if (!put_separator(call, i, acdim, chr, pos, errmes)) return;
    }
    lchar = static_cast<std::int32_t>(pos - 1);
}

// The table forms: acdim checked against the tables first.
template <class T>
void range_text_of_tables(const range_call& call, std::int32_t acdim, std::int32_t dimarrays,
                          std::span<const T> starts, std::span<const T> counts, platform::ftext& chr,
                          std::int32_t& lchar, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(call.name);
    // An acdim below 1 passes by the table check, so that range_text stops with its own message
    // about the least value.
    if (acdim >= 1 && !within_tables(call, acdim, dimarrays, starts.size(), counts.size(), errmes)) return;
    range_text(call, acdim, starts, counts, chr, lchar, errmes);
}

}  // namespace

void zqcpsz(std::int32_t acdim, const std::array<std::int32_t, 7>& s, const std::array<std::int32_t, 7>& n,
            platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr range_call call{"ZQCPSZ", "E-Unexpected N value", false};
    const zq_callinfo::scope trace(call.name);
    // Must come before range_text, which indexes the seven entries up to acdim without a check of
    // its own.
    if (acdim > 7) {
        text_fields::stop_with(call.name, "E-Cannot handle ACDIM>7. Use ZQCPSZ2 instead?", termination::et_internal,
                               errmes);
        return;
    }
    range_text<std::int32_t>(call, acdim, s, n, chr, lchar, errmes);
}

void zqcpsz2(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes)
{
    static constexpr range_call call{"ZQCPSZ2", "E-Unexpected SizeArray value", false};
    range_text_of_tables(call, acdim, dimarrays, startposarray, sizearray, chr, lchar, errmes);
}

void zqcpsz3(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes)
{
    static constexpr range_call call{"ZQCPSZ3", "E-Unexpected SizeArray value", true};
    range_text_of_tables(call, acdim, dimarrays, startposarray, sizearray, chr, lchar, errmes);
}
