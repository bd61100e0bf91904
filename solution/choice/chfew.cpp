/*
 * Reads variable names one per line and has chai1v choose every available component of each.
 * names_wanted settles how many names to ask for, then the loop prompts, picks and records until
 * all are accepted or one is refused. A refusal leaves doneok false, which in batch mode stops the
 * run; names accepted before it stay marked in the caller's tables.
 */
#include "solution/choice/chfew.h"

#include <array>
#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/choice_support.h"

namespace {

using platform::ftext;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string trim(std::string_view text) { return std::string(ftext::trim_right(text)); }

// A typed name is read into a text of at most this length.
constexpr std::int32_t name_room = 80;

// The word of the i-th of n name prompts, with its blanks.
std::string ordinal(std::int32_t i, std::int32_t n)
{
    if (n == 1) return " ";
    if (i == 1) return " first ";
    if (i == n) return " last ";
    return " next ";
}

// The number of names to read; 0 when there is nothing to choose from.
std::int32_t names_wanted(std::int32_t numcho, std::span<const std::int32_t> oldcom, std::int32_t nvar,
                          std::string_view olddes, std::string_view newdes, ftext& errmes)
{
    if (numcho < 0) {
        errmes = "E-Unexpected NUMCHO";
        termination::error_stop("CHFEW", errmes.full(), termination::et_internal);
        return 0;
    }
    // Counts variables, not components: oldcom of 3, 0, 5 gives 2, so a number from 1 to 2 may be
    // typed.
    std::int32_t navail = 0;
    for (std::int32_t v = 0; v < nvar; ++v)
        if (oldcom[static_cast<std::size_t>(v)] > 0) ++navail;
    // No count between 1 and 0 can be typed, and no name can be accepted.
    if (navail == 0) {
        write_t("\\\\n  There are no " + trim(olddes) + " variables to choose from.");
        return 0;
    }
    if (numcho > 0) return numcho;
    write_t("\\\\n  Type in the NUMBER of " + trim(olddes) + " vector variables you\\\\n   wish to be " + trim(newdes) +
            ".");
    std::int32_t n = 0;
    zqbet(1, navail, n, errmes);
    return n;
}

}  // namespace

void chfew(const choice_support::pick_tables& t, std::span<const std::int32_t> oldcom, std::span<std::int32_t> newcom,
           std::int32_t numcho, choice_support::choice_order& order, std::int32_t llinew, bool& doneok, ftext& errmes)
{
    const std::int32_t nvar = t.nvar;
    const std::span<const ftext> var = t.vnam;
    const std::string_view olddes = t.bsdesc;
    const std::string_view newdes = t.ssdesc;
    // The typed text gets the length of the model's names, taken from the first one, or 0 when
    // there are none.
    const std::size_t name_length = var.empty() ? 0 : var[0].len();
    tstlei(static_cast<std::int32_t>(name_length), name_room, "E 1 110", errmes);
    // A new choice starts a new order, so entries from an earlier one are dropped before the first
    // name is read.
    if (order.remord) order.nvch = 0;
    const std::int32_t n = names_wanted(numcho, oldcom, nvar, olddes, newdes, errmes);
    if (n > 1)
        write_t("\\\\n  Type in the " + std::to_string(n) + " NAMES of the vectors you want\\\\n   to be " +
                trim(newdes) + "    (one per line).");
    // With no names wanted, doneok is false from the start: the loop is skipped and the batch test
    // at the end still applies.
    doneok = n > 0;
    // Choosing "a" needs no component numbers, but chai1v takes a list, so it gets this one-entry
    // table with a count of 0.
    std::array<std::int32_t, 1> no_numbers{};
    for (std::int32_t i = 1; doneok && i <= n; ++i) {
        write_t(" Enter the NAME of the" + ordinal(i, n) + "vector to be " + trim(newdes) + ".");
        ftext typed(name_length);
        zqincs(typed, errmes);
        pick_result r;
        r.doneok = doneok;
        // oldcom serves as the component counts of the big set and newcom as those of the subset,
        // which the pick updates and the tests below read.
        chai1v(t, typed.full(), {"a", "y", "t", true, "y", oldcom, newcom}, {{no_numbers, 1, "MMCOMP"}, 0, 0}, llinew,
               r, errmes);
        doneok = r.doneok;
        const std::int32_t vnum = r.vnum;
        const std::int32_t notnew = r.notnew;
        // vnum is used as an index next, so a refused pick must leave the loop first.
        if (!doneok) break;
        const std::string name = var[static_cast<std::size_t>(vnum - 1)].str();
        // A count still at 0 after the pick means nothing of the variable was chosen. Like a
        // repetition, this ends the loop before remember, so the order of choice gains no entry.
        if (newcom[static_cast<std::size_t>(vnum - 1)] == 0) {
            write_t("\\\\n   No components of '" + name + "' are " + trim(newdes) + ".");
            doneok = false;
        } else if (notnew > 0) {
            write_t("\\\\n   This is a repetition since vector '" + name + "' has\\\\n    already been chosen to be " +
                    trim(newdes) + ".");
            doneok = false;
        } else {
            choice_support::remember("CHFEW", vnum, order, errmes);
        }
    }
    if (doneok) return;
    bool isrec = true;
    zqrec(isrec, errmes);
    if (!isrec)
        termination::error_stop("CHFEW", "E-Unexpected input in non-recovery mode", termination::et_batch_input);
}
