/*
 * Joins dimension sizes with "x", all entry points sharing size_text. That routine settles how
 * many dimensions to show, checks the number against the table it was given and then writes sizes
 * and separators at a running position. The entry points only prepare the table: the seven
 * separate arguments become an array, while the span forms are cut to a permitted length. zqcxsz
 * goes through zqcxsz2 and then checks the dimension count that comes back.
 */
#include "hartext/zqcxsz.h"

#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"

namespace {

constexpr std::string_view too_many = "E-Cannot handle ACDIM>7. Use ZQCXSZ3 instead?";
constexpr std::string_view out_of_range = "E-ACDIM is out of range";

// Position of the last size that is 0 or greater than 1 (0 when none).
template <class T>
std::int32_t last_shown(std::span<const T> sizes)
{
    // Counted from 1. {10, 1, 3, 1, 1, 1, 1} gives 3, so a 1 between larger sizes is still shown
    // ("10x1x3"); a 0 counts because it marks an empty array. Negative sizes are passed over like
    // 1.
    std::int32_t last = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == 0 || sizes[i] > 1) last = static_cast<std::int32_t>(i + 1);
    return last;
}

// The size text of sizes(1..acdim), found as described in the header when
// acdim is negative. name: the routine's name in stops.
template <class T>
void size_text(std::string_view name, std::int32_t& acdim, std::span<const T> sizes, platform::ftext& chr,
               std::int32_t& lchar, platform::ftext& errmes)
{
    const bool eight = sizeof(T) == 8;
    chr.blank();
    // acdim is the caller's variable, so the number found here is also what the caller gets back.
    if (acdim < 0) acdim = last_shown(sizes);
    if (acdim > static_cast<std::int32_t>(sizes.size())) {
        text_fields::stop_with(name, out_of_range, termination::et_internal, errmes);
        return;
    }
    // Reached both by a given 0 and by a search that found nothing to show. One dimension is
    // reported because "1" is one size.
    if (acdim == 0) {
        chr = "1";
        lchar = 1;
        acdim = 1;
        return;
    }
    // pos is the next free position, 1-based. For {10, 3, 2} it goes 1, 3, 4, 5, 6, 7 and lchar
    // becomes 6, the length of "10x3x2".
    std::size_t pos = 1;
    for (std::int32_t i = 1; i <= acdim; ++i) {
        if (i > 1) {
            if (pos > chr.len()) {
                text_fields::stop_with(name, "E-CHAR is not long enough (case 1)", termination::et_internal, errmes);
                return;
            }
            chr.set_sub(pos, "x");
            pos += 1;
        }
        if (pos > chr.len()) {
            text_fields::stop_with(name, "E-CHAR is not long enough (case 2)", termination::et_internal, errmes);
            return;
        }
        pos += static_cast<std::size_t>(
            text_fields::put_number(chr, pos, sizes[static_cast<std::size_t>(i - 1)], eight, errmes));
    }
    lchar = static_cast<std::int32_t>(pos - 1);
}

// Refuses more than 7 dimensions; true when refused.
bool over_seven(std::string_view name, std::int32_t acdim, platform::ftext& errmes)
{
    if (acdim <= 7) return false;
    text_fields::stop_with(name, too_many, termination::et_internal, errmes);
    return true;
}

}  // namespace

void zqcxsz2(std::int32_t& acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
             std::int32_t d5, std::int32_t d6, std::int32_t d7, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCXSZ2";
    const zq_callinfo::scope trace(name);
    if (over_seven(name, acdim, errmes)) return;
    const std::array<std::int32_t, 7> sizes{d1, d2, d3, d4, d5, d6, d7};
    size_text<std::int32_t>(name, acdim, sizes, chr, lchar, errmes);
}

void zqcxsz(std::int32_t acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
            std::int32_t d5, std::int32_t d6, std::int32_t d7, platform::ftext& chr, std::int32_t& lchar,
            platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCXSZ";
    const zq_callinfo::scope trace(name);
    if (over_seven(name, acdim, errmes)) return;
    if (acdim < 0) {
        text_fields::stop_with(name, out_of_range, termination::et_internal, errmes);
        return;
    }
    std::array<std::int32_t, 7> sizes{d1, d2, d3, d4, d5, d6, d7};
    for (std::size_t i = static_cast<std::size_t>(acdim); i < sizes.size(); ++i) sizes[i] = 1;
    // A copy, because zqcxsz2 may write to its acdim.
    std::int32_t local_acdim = acdim;
    zqcxsz2(local_acdim, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6], chr, lchar, errmes);
    // 0 turning into 1 is expected, since no dimensions are shown as "1"; with any other
    // difference the text would not have the dimensions asked for.
    if (local_acdim == acdim || (acdim == 0 && local_acdim == 1)) return;
    zq_output::zq_to_out_4("t", 0, "ACDIM=" + std::to_string(acdim), " but LocalAcdim=",
                           std::to_string(local_acdim), ". Expect these equal.");
    text_fields::stop_with(name, "E-LocalAcdim problem", termination::et_internal, errmes);
}

void zqcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, platform::ftext& chr,
               std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCXSZ2I8";
    const zq_callinfo::scope trace(name);
    // At most 15 entries are considered, fewer when the table is shorter; an acdim beyond that
    // number stops in size_text.
    size_text<std::int64_t>(name, acdim, dimarray.first(dimarray.size() < 15 ? dimarray.size() : 15), chr,
                            lchar, errmes);
}

void zqcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCXSZ3";
    const zq_callinfo::scope trace(name);
    // A negative dimsizearray counts as 0, and n is held to the span's length because first(n)
    // must not ask for more. With n 0, a negative acdim gives "1" and a positive one stops.
    std::size_t n = dimsizearray > 0 ? static_cast<std::size_t>(dimsizearray) : 0;
    if (n > sizearray.size()) n = sizearray.size();
    size_text<std::int32_t>(name, acdim, sizearray.first(n), chr, lchar, errmes);
}
