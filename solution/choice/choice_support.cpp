/*
 * Looks up typed variable names and keeps the list of chosen variables free of duplicates. Both
 * functions limit the count they are given to the size of the span, so a negative or too large
 * count cannot lead outside it.
 */
#include "solution/choice/choice_support.h"

#include <algorithm>

#include "core/termination.h"
#include "core/zq_words.h"
#include "hartext/text_fields.h"

namespace choice_support {

bool find_name(std::string_view typed, std::int32_t nvar, std::span<const platform::ftext> names, std::int32_t& pos,
               platform::ftext& errmes)
{
    const auto count = std::min(names.size(), static_cast<std::size_t>(std::max(nvar, 0)));
    if (count == 0) return false;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < count; ++i) longest = std::max(longest, names[i].len());
    const std::string_view name = platform::ftext::trim_right(typed);
    // Trailing blanks are already off, so only real characters count. On this and the earlier
    // return pos is left unchanged.
    if (name.size() > longest) return false;
    bool found = false;
    gicfd(name, static_cast<std::int32_t>(count), names, 1, static_cast<std::int32_t>(count), found, pos, errmes);
    return found;
}

void remember(std::string_view routine, std::int32_t v, const choice_order& order, platform::ftext& errmes)
{
    if (!order.remord) return;
    const std::int32_t dvord = order.vord.capacity();
    const std::span<std::int32_t> vord = order.vord.values();
    std::int32_t& nvch = order.nvch;
    const auto held = std::min(vord.size(), static_cast<std::size_t>(std::max(nvch, 0)));
    // With 4, 7, 2 held, choosing 7 again changes nothing, while 5 goes into the fourth place and
    // nvch becomes 4. nvch is a reference member, so it can change although order is const.
    if (std::find(vord.begin(), vord.begin() + static_cast<std::ptrdiff_t>(held), v) !=
        vord.begin() + static_cast<std::ptrdiff_t>(held))
        return;
    if (nvch + 1 > dvord || static_cast<std::size_t>(nvch) >= vord.size()) {
        text_fields::stop_with(routine, "E-DVORD is too small", termination::et_internal, errmes);
        return;
    }
    vord[static_cast<std::size_t>(nvch)] = v;
    ++nvch;
}

}  // namespace choice_support
