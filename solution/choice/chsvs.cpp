/*
 * Finds the variables whose argument sets equal a given list, set by set and in order, and has
 * chai1v choose all their available components. The argument sets of all variables lie end to end
 * in one table, so the search walks the variables with a running offset. Each match is counted,
 * chosen and then recorded in the order of choice. When nothing matches, a message shows the form
 * that was asked for, built by shape_text.
 */
#include "solution/choice/chsvs.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/choice_support.h"
#include "solution/lists/table_checks.h"

namespace {

constexpr std::string_view name = "CHSVS";

// The argument text " '(REG,COM)'" of the sets asked for, whole whatever its
// length.
std::string shape_text(std::int32_t mmnst, std::span<const platform::ftext> stnam, std::int32_t narg,
                       std::span<const std::int32_t> arg, platform::ftext& errmes)
{
    // The closing bracket comes with the last argument, so narg must be at least 1; chsvs deals
    // with 0 before it calls. Sets named REG and COM give " '(REG,COM)'", and a blank set name
    // shows as one blank. A set number outside the table yields an empty text.
    std::string text = " '(";
    for (std::int32_t i = 1; i <= narg; ++i) {
        const std::int32_t s = arg[static_cast<std::size_t>(i - 1)];
        if (!table_checks::position_ok(s, table_checks::room(mmnst, stnam), name, "E-Bad SETNO", errmes)) return {};
        const std::string_view set = stnam[static_cast<std::size_t>(s - 1)].trimmed();
        text += set.empty() ? " " : std::string(set);
        text += i < narg ? "," : ")'";
    }
    return text;
}

}  // namespace

void chsvs(const choice_support::pick_tables& t, const choice_support::pick_marks& marks, std::int32_t llinew,
           const choice_support::set_tables& sets, sized_table<const std::int32_t> arg_table, std::int32_t narg,
           std::int32_t& nfound, choice_support::choice_order& order, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    const std::int32_t nvar = t.nvar;
    const std::span<const platform::ftext> var = t.vnam;
    const std::span<const std::int32_t> oldcom = marks.bgcomp;
    const std::span<const std::int32_t> vcnind = sets.vcnind.values();
    const std::int32_t dvcstn = sets.vcstn.capacity();
    const std::span<const std::int32_t> vcstn = sets.vcstn.values();
    const std::int32_t mmarg = arg_table.capacity();
    const std::span<const std::int32_t> arg = arg_table.values();
    using table_checks::position_in;
    using table_checks::room;
    // Set before the checks, so a return on bad dimensions reports no variables found.
    nfound = 0;
    if (narg > 0 && !position_in(narg, std::min<std::int64_t>(mmarg, room(mmarg, arg)), name, "ARG", errmes)) return;
    // The loop reads three tables by the same index, so nvar has to fit the shortest of them.
    const std::int64_t variables = std::min({room(nvar, var), room(nvar, oldcom), room(nvar, vcnind)});
    if (nvar > 0 && !position_in(nvar, variables, name, "VCNIND", errmes)) return;
    const std::array<std::int32_t, 1> no_components{0};
    std::int64_t first = 0;  // the arguments of variable v follow vcstn(first)
    // The offset moves on in the loop header so that a variable skipped by continue still passes
    // over its arguments. With argument counts 2, 0 and 1 the offsets are 0, 2 and 2; the addition
    // must come before ++v.
    for (std::size_t v = 0; v < static_cast<std::size_t>(std::max(nvar, 0)); first += vcnind[v], ++v) {
        // A variable without available components is passed over and not counted, even if its
        // arguments match.
        if (oldcom[v] <= 0 || vcnind[v] != narg) continue;
        if (narg > 0 && !position_in(first + narg, room(dvcstn, vcstn), name, "VCSTN", errmes)) return;
        // With narg 0 both ranges are empty and compare equal, so the variables without arguments
        // match.
        if (!std::equal(arg.begin(), arg.begin() + narg, vcstn.begin() + first)) continue;
        ++nfound;
        const choice_support::pick_marks all{"a", marks.newval, "t", marks.chkbig, "y", oldcom, marks.sscomp};
        pick_result r;
        chai1v(t, var[v].full(), all, {{no_components, 1, "MMCOMP"}, 0, 0}, llinew, r, errmes);
        if (!r.doneok)
            return text_fields::stop_with(name, "E-var by set arg choice not done correctly", termination::et_message,
                                          errmes);
        // Recorded only after chai1v reports success, and by the variable's number counted from 1,
        // while v counts from 0.
        choice_support::remember(name, static_cast<std::int32_t>(v + 1), order, errmes);
    }
    if (nfound > 0) return;
    // Without arguments there is no form to show, so this case has its own message.
    if (narg == 0) {
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n There are no macro variables available for selection."));
        return;
    }
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n There are no variables of the form"));
    zq_output::zq_to_out_1("t", 0,
                           m_str::str(shape_text(sets.stnam.capacity(), sets.stnam.values(), narg, arg, errmes) +
                                      "\\\\n available for selection."));
}
