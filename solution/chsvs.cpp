/*
 * Selects all components of each variable whose argument sets are exactly the ones asked for, in
 * the same order. It walks the variables with a running offset into the shared vcstn list, hands
 * each match to chai1v and records it with choice_support::remember. Table lengths are checked up
 * front or just before use. When nothing matches, a message names the form that was sought, or
 * says that there are no macro variables when no arguments were asked for.
 */
#include "solution/chsvs.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "solution/chai1v.h"
#include "solution/choice_support.h"
#include "solution/table_checks.h"

namespace {

// Shared by shape_text and chsvs, so stops in either are reported under the same routine.
constexpr std::string_view name = "CHSVS";

// The argument text " '(REG,COM)'" of the sets asked for, whole whatever its
// length.
std::string shape_text(std::int32_t mmnst, std::span<const platform::ftext> stnam, std::int32_t narg,
                       std::span<const std::int32_t> arg, platform::ftext& errmes)
{
    // The closing bracket is added with the last set, so narg must be at least 1; the caller deals
    // with 0 beforehand.
    std::string text = " '(";
    for (std::int32_t i = 1; i <= narg; ++i) {
        const std::int32_t s = arg[static_cast<std::size_t>(i - 1)];
        if (!table_checks::position_ok(s, table_checks::room(mmnst, stnam), name, "E-Bad SETNO", errmes)) return {};
        const std::string_view set = stnam[static_cast<std::size_t>(s - 1)].trimmed();
        // A blank set name is shown as one blank, which keeps the commas in step with the
        // arguments.
        text += set.empty() ? " " : std::string(set);
        text += i < narg ? "," : ")'";
    }
    return text;
}

}  // namespace

void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, std::span<const platform::ftext> var,
           std::span<const std::int32_t> vectle, std::span<const std::int32_t> colbf, std::int32_t mmnst,
           std::span<const platform::ftext> stnam, std::span<const std::int32_t> oldcom,
           std::span<std::int32_t> newcom, std::int32_t llinew, std::int32_t dbset, std::int32_t skbset,
           std::span<const char> bset, std::int32_t dsset, std::int32_t sksset, std::span<char> sset,
           std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
           std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> arg, std::int32_t& nfound, bool remord,
           std::int32_t dvord, std::span<std::int32_t> vord, std::int32_t& nvch, bool chkbig, std::string_view newval,
           platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    using table_checks::position_in;
    using table_checks::room;
    // Cleared before the checks, so an early return reports no match.
    nfound = 0;
    if (narg > 0 && !position_in(narg, std::min<std::int64_t>(mmarg, room(mmarg, arg)), name, "ARG", errmes)) return;
    // The loop indexes var, oldcom and vcnind together, so the shortest of them sets the limit for
    // nvar.
    const std::int64_t variables = std::min({room(nvar, var), room(nvar, oldcom), room(nvar, vcnind)});
    if (nvar > 0 && !position_in(nvar, variables, name, "VCNIND", errmes)) return;
    const std::array<std::int32_t, 1> no_components{0};
    std::int64_t first = 0;  // the arguments of variable v follow vcstn(first)
    // The offset moves in the loop header so that a continue advances it too, and before v does,
    // so that it adds the count of the variable just left. With counts 1, 2, 1 the offsets are 0,
    // 1, 3.
    for (std::size_t v = 0; v < static_cast<std::size_t>(std::max(nvar, 0)); first += vcnind[v], ++v) {
        // Variables without components in the old list are passed over, as are those with another
        // number of arguments.
        if (oldcom[v] <= 0 || vcnind[v] != narg) continue;
        // Must precede the comparison, which reads narg entries of vcstn from first without a
        // check.
        if (narg > 0 && !position_in(first + narg, room(dvcstn, vcstn), name, "VCSTN", errmes)) return;
        // Order matters: (REG,COM) does not match (COM,REG). With narg 0 the empty ranges are
        // equal, so each variable without arguments that gets this far matches.
        if (!std::equal(arg.begin(), arg.begin() + narg, vcstn.begin() + first)) continue;
        ++nfound;
        std::int32_t vnum = 0, nadd = 0, notnew = 0;
        bool doneok = false;
        // The variable is passed by name with the letter "a", so no component numbers are needed
        // and the list is a one-entry dummy.
        chai1v(nvar, vectle, var, colbf, olddes, newdes, dbset, skbset, bset, dsset, sksset, sset, var[v].full(), "a",
               newval, "t", vnum, 1, 0, 0, no_components, chkbig, "y", oldcom, newcom, llinew, nadd, notnew, doneok,
               errmes);
        if (!doneok)
            return text_fields::stop_with(name, "E-var by set arg choice not done correctly", termination::et_message,
                                          errmes);
        // v counts from 0 but the order list holds 1-based variable numbers, hence v + 1. Reached
        // only after a completed pick.
        choice_support::remember(name, static_cast<std::int32_t>(v + 1), remord, dvord, vord, nvch, errmes);
    }
    if (nfound > 0) return;
    if (narg == 0) {
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n There are no macro variables available for selection."));
        return;
    }
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n There are no variables of the form"));
    zq_output::zq_to_out_1("t", 0,
                           m_str::str(shape_text(mmnst, stnam, narg, arg, errmes) + "\\\\n available for selection."));
}
