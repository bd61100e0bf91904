/*
 * Goes through all variables and asks for each whether all, some or none of its available
 * components are to be chosen. The answer "s" first runs the chgcn dialogue, then "s" and "a" both
 * go to chai1v, which marks the subset and updates finaln. A refused answer is asked for again in
 * recovery mode and stops the run in batch mode, so doneok is set only once every variable is
 * settled.
 */
#include "solution/choice/chsome.h"

#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "solution/choice/avlc.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/chgcn.h"

namespace {

using platform::ftext;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string trim(std::string_view text) { return std::string(ftext::trim_right(text)); }

void write_instructions(const std::string& olddes, const std::string& newdes, ftext& errmes)
{
    // zqfprt decides between the long instructions and the one-line reminder.
    bool fullp = true;
    zqfprt(fullp, errmes);
    write_t("\\\\n What follows is a list of all the " + olddes + " variables.");
    if (fullp) {
        write_t("\\\\n In each case type:     a, s or n     and RETURN\\\\n"
                " depending on whether you wish  ALL, SOME or NONE  of the");
        write_t(" " + olddes + " components of this variable to\\\\n  be " + newdes + ".");
        write_t(" (Alternatively, type:   w   and RETURN  to find out  which are the ");
        write_t("  " + olddes + " components of this variable.");
    } else {
        write_t("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which \\\\n     are to be " + newdes + ".");
    }
    write_t(" ");
}

}  // namespace

void chsome(const choice_support::pick_tables& t, const choice_support::list_view& orig, std::int32_t mmlist,
            std::int32_t llinew, std::span<std::int32_t> finaln, sized_table<std::int32_t> comps_table,
            std::int32_t skcomp, bool& doneok, ftext& errmes)
{
    const std::int32_t nvar = t.nvar;
    const std::span<const ftext> var = t.vnam;
    const std::span<const std::int32_t> vectle = t.ncomp;
    const std::string_view olddes = t.bsdesc;
    const std::string_view newdes = t.ssdesc;
    const std::span<const std::int32_t> orignu = orig.counts;
    const std::int32_t totino = orig.total;
    const std::span<const std::int32_t> origli = orig.list;
    write_instructions(trim(olddes), trim(newdes), errmes);
    // Entries of the old flat list before the current variable's.
    std::int32_t nlistu = 0;
    for (std::int32_t v = 1; v <= nvar; ++v) {
        const auto iv = static_cast<std::size_t>(v - 1);
        const std::int32_t available = orignu[iv];
        // Nothing to choose means no question. Skipping the nlistu step at the end of the loop is
        // harmless because it would add 0.
        if (available == 0) {
            finaln[iv] = 0;
            continue;
        }
        const std::string name = var[iv].str();
        std::string prompt = name;
        bool settled = false;
        while (!settled) {
            write_t(prompt);
            ftext answer(1);
            ansck(answer, "asnw", errmes);
            const char a = answer.first();
            // Listing the components settles nothing, so the loop asks again with a prompt that no
            // longer offers w.
            if (a == 'w') {
                avlc(olddes, nvar, v, var, vectle, orignu, mmlist, totino, origli, nlistu, llinew, errmes);
                prompt = " Now enter a response  (a/s/n)  for variable '" + name + "'.";
                continue;
            }
            // break leaves only the question loop, so nlistu is still advanced for this variable.
            if (a == 'n') {
                finaln[iv] = 0;
                break;
            }
            bool ok = true;
            std::int32_t number = 0;
            // For "a" no dialogue is needed: ok stays true and number 0.
            if (a == 's')
                chgcn(var[iv].full(), available, newdes, comps_table, skcomp, llinew, number, ok, errmes);
            if (ok) {
                pick_result r;
                r.doneok = ok;
                // orignu and finaln stand for the big set's and the subset's counts, and chkbig is
                // true, so only components in the old set can be chosen.
                chai1v(t, var[iv].full(), {a == 's' ? "s" : "a", "y", "t", true, "y", orignu, finaln},
                       {comps_table, skcomp, number}, llinew, r, errmes);
                ok = r.doneok;
                // chai1v looks the variable up by name, so this confirms that it found the one
                // being asked about.
                if (ok) tsteqi(r.vnum, v, "E 1 200", errmes);
            }
            if (ok) {
                settled = true;
                continue;
            }
            bool isrec = true;
            zqrec(isrec, errmes);
            // A pending error message ends the run here; asking the same question again would not
            // clear it.
            if (errmes.is_error()) termination::error_stop("CHSOME", errmes.full(), termination::et_message);
            if (!isrec)
                termination::error_stop("CHSOME", "E-Unexpected input in non-recovery mode",
                                        termination::et_batch_input);
            write_t(" Please enter the information for variable '" + name + "' again.");
            prompt = " Begin by entering again the response (a/s/n/w) for this variable.";
        }
        // A variable with all its components has no entries in the flat list. With sizes 4, 5, 3
        // and counts 4, 2, 3, nlistu is 0 for the first two variables and 2 for the third.
        if (available < vectle[iv]) nlistu += available;
    }
    doneok = true;
}
