/*
 * Walks the component list and the shock list side by side, one variable at a time. fillsh checks
 * that the variable's entries lie within the tables, shock_of finds the value for each listed
 * component, and the positions in shock_tables then move past the variable. They are shared by all
 * lookups, so a variable's values can be found only after those of every earlier variable have
 * been passed.
 */
#include "solution/lists/fillsh.h"

#include <algorithm>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "hartext/text_fields.h"
#include "solution/lists/table_checks.h"

namespace {

constexpr std::string_view name = "FILLSH";
constexpr std::string_view not_shocked = "E-N5 not in right part of SHOCKLIST";

using table_checks::position_in;
using table_checks::room;

// The tables as read positions move through them, one variable at a time.
struct shock_tables {
    std::span<const std::int32_t> list;
    std::span<const std::int32_t> shockl;
    std::span<const float> shock;
    std::int64_t list_room;
    std::int64_t shockl_room;
    std::int64_t shock_room;
    // Entries used up by earlier variables. The three move separately, because a variable can be
    // full on one list and partial on the other, while shock has a value for every shocked
    // component.
    std::int64_t at_list = 0;
    std::int64_t at_shockl = 0;
    std::int64_t at_shock = 0;
};

void refuse_unshocked(platform::ftext& errmes)
{
    text_fields::stop_with(name, not_shocked, termination::et_message, errmes);
}

// The shock value of component c of a variable of size n with s shocked
// components; false when the run was stopped.
bool shock_of(shock_tables& t, std::int32_t c, std::int32_t n, std::int32_t s, float& value, platform::ftext& errmes)
{
    // Stays 0 when c is not shocked, which is what the test below relies on.
    std::int64_t k = 0;  // c's place among the variable's shocks
    if (s == n) {
        // With all components shocked there are no shockl entries to search, and the component
        // number is itself the place. The range test refuses a list entry outside 1..n.
        if (c >= 1 && c <= n) k = c;
    } else {
        const auto first = t.shockl.begin() + t.at_shockl;
        // A linear search, so the variable's entries in shockl need not be in increasing order; of
        // duplicates the first counts.
        const auto found = std::find(first, first + s, c);
        if (found != first + s) k = (found - first) + 1;
    }
    if (k == 0) {
        refuse_unshocked(errmes);
        return false;
    }
    if (!position_in(t.at_shock + k, t.shock_room, name, "SHOCK", errmes)) return false;
    value = t.shock[static_cast<std::size_t>(t.at_shock + k - 1)];
    return true;
}

}  // namespace

void fillsh(std::int32_t nvar, std::span<const std::int32_t> len, const component_lists::list_view& listed,
            std::int32_t mmlist, const component_lists::list_view& shocked, std::int32_t mmaxsh, std::int32_t totsho,
            std::span<const float> shock, std::int32_t& totcom, sized_table<float> compsh, platform::ftext& errmes)
{
    const auto [comp, totlis, list] = listed;
    const auto [shockc, totshl, shockl] = shocked;
    totcom = 0;
    const std::int64_t variables = std::min({room(nvar, len), room(nvar, comp), room(nvar, shockc)});
    if (nvar > 0 && !position_in(nvar, variables, name, "SHOCKC", errmes)) return;
    shock_tables t{list, shockl, shock, room(std::min(totlis, mmlist), list), room(std::min(totshl, mmaxsh), shockl),
                   room(totsho, shock)};
    const std::int64_t out_room = room(compsh.capacity(), compsh.values());
    for (std::size_t v = 0; v < static_cast<std::size_t>(nvar); ++v) {
        const std::int32_t s = shockc[v];
        const std::int32_t l = comp[v];
        const std::int32_t n = len[v];
        // Nothing is stored for an unshocked variable in shockl or shock, so those positions stay
        // where they are.
        if (s <= 0) {
            if (l > 0) return refuse_unshocked(errmes);
            continue;
        }
        if (l > 0) tstlei(l, s, "E 1 123", errmes);  // stops the run when l > s
        const bool listed_in_full = l == n;
        if (l > 0 && !listed_in_full && !position_in(t.at_list + l, t.list_room, name, "LIST", errmes)) return;
        // Needed before shock_of, whose search reads up to s entries without a check of its own.
        if (s != n && !position_in(t.at_shockl + s, t.shockl_room, name, "SHOCKL", errmes)) return;
        if (l > 0 && !position_in(std::int64_t{totcom} + l, out_room, name, "COMPSH", errmes)) return;
        for (std::int32_t j = 1; j <= l; ++j) {
            // Example: sizes 3, 4, comp 2, 1, list 1, 3, 4, shockc 3, 2, shockl 2, 4 and shock 10,
            // 11, 12, 20, 21. Variable 1 takes places 1 and 3, giving 10 and 12. For variable 2,
            // component 4 is second in shockl and three values are already passed, so the fifth,
            // 21, is taken.
            const std::int32_t c = listed_in_full ? j : list[static_cast<std::size_t>(t.at_list + j - 1)];
            float value = 0;
            if (!shock_of(t, c, n, s, value, errmes)) return;
            compsh(++totcom) = value;
        }
        if (l < n) t.at_list += l;
        // Done even when no component of the variable is listed, or the next variable would read
        // this one's shocks.
        if (s != n) t.at_shockl += s;
        t.at_shock += s;
    }
}
