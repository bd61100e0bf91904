/*
 * Closes and rewinds units, and stays lenient when an error or a stop is already under way, so
 * that the first error remains the one reported. clseq checks that the unit is attached, rewinds
 * it, drops its archive index, closes it through clfile and finally resets a per-unit flag; the
 * rewind has to come before the close. Errors travel in errmes: one present on entry means that
 * the caller is cleaning up, and the later steps then carry on instead of giving up.
 */
#include "files/zq_close.h"

#include <string>

#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "files/har_services.h"
#include "files/zq_binary.h"
#include "files/zq_files_common.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zqjobs.h"
#include "runctl/zqrcon.h"

namespace {

using zq_files_common::stop_in_progress;

namespace units = platform::units;
using platform::ftext;
using zq_files_common::rjust;
using zq_files_common::write_t;

constexpr int close_tries = 4;

// With skip nothing is closed, but clfile still clears the unit's mark and its file handle entry;
// with leave it returns at once and does neither.
enum class close_mode { keep, remove, skip, leave };

// The mode for the status word; leave: the routine has returned.
close_mode choose_mode(std::int32_t unit, std::string_view status, bool in_error, bool stopping, ftext& errmes)
{
    const std::string_view word = ftext::trim_right(status);
    // An explicit "delete" is final and needs no look at the unit's mark, which can only turn a
    // "keep" into a removal.
    if (word == "delete") return close_mode::remove;
    if (word != "keep") {
        if (in_error) {
            write_t(" (In subroutine CLFILE,");
            write_t("  status set to 'keep' for file in fatal error situation.)");
        } else {
            write_t(" Status must be lowercase 'keep' or 'delete'");
            errmes = "E-Unexpected status";
            peretm("CLFILE", errmes.full());
            // During a stop a wrong status word must not start a second stop, so the close is
            // passed over.
            if (stopping) return close_mode::skip;
            termination::error_stop("CLFILE", errmes.full(), termination::et_internal);
            return close_mode::leave;
        }
    }
    ftext mark(1);
    ftext own(70);
    zquni2("tempc?", unit, mark, own);
    if (own.is_error()) {
        if (in_error) return close_mode::keep;
        errmes = own.full();
        peret("CLFILE");
        return close_mode::leave;
    }
    // A unit marked 'y' holds a temporary file, which is removed although the caller asked to keep
    // it.
    return mark.first() == 'y' ? close_mode::remove : close_mode::keep;
}

// Up to four tries with a wait after each failure; the number of tries used, or 0.
// A close that failed after letting go of the file (its data could not be
// written) is final: closing the unit again would report success for data
// that never reached the file.
int close_with_retries(std::int32_t unit, close_mode mode, int& ios)
{
    for (int attempt = 1; attempt <= close_tries; ++attempt) {
        ios = units::close(unit, mode == close_mode::remove ? units::close_status::remove : units::close_status::keep);
        if (ios == 0) return attempt;
        units::unit_info info;
        // Only a unit that is still open is worth another try; 0 tells clfile that the close
        // failed for good.
        if (units::inquire(unit, info) != 0 || !info.opened) return 0;
        zqjobs::zqsleep(15);
    }
    return 0;
}

}  // namespace

void clfile(std::int32_t unit, std::string_view status, platform::ftext& errmes)
{
    const bool stopping = stop_in_progress();
    // Taken before zqflatun can put its own error into errmes, so that an old error can be told
    // from a new one.
    bool in_error = errmes.is_error();
    bool attached = false;
    zqflatun(unit, true, "internal", attached, errmes);
    if (!in_error && errmes.is_error()) {
        if (!stopping) return peret("CLFILE");
        in_error = true;
    }
    const close_mode mode = choose_mode(unit, status, in_error, stopping, errmes);
    if (mode == close_mode::leave) return;
    int tries = 1;
    if (mode != close_mode::skip) {
        int ios = 0;
        tries = close_with_retries(unit, mode, ios);
        if (tries == 0) {
            // The caller already has an error to report, so this failure stays silent; the file
            // handle entry is kept because the file was not closed.
            if (in_error) return;
            write_t("");
            write_t("   ** ERROR closing file attached to unit number " + rjust(unit, 6) + ".");
            write_t("      (IOSTAT value is " + rjust(ios, 6) + ".)");
            zqtios(ios);
            errmes = "E-Error closing unit";
            return peretm("CLFILE", errmes.full());
        }
    }
    ftext mark(6);
    ftext own(70);
    zquni2("nottempc", unit, mark, own);
    if (own.is_error() && !in_error) {
        errmes = own.full();
        return peret("CLFILE");
    }
    if (tries > 1)
        write_t(" [CLFILE. Success with ThisTry=" + std::to_string(tries) + ". UNIT=" + std::to_string(unit) + ".]");
    // Reached only after a successful close or a skipped one.
    termination_types::delete_file_handle(unit);
}

void clseq(std::int32_t unit, std::string_view status, platform::ftext& errmes)
{
    zq_callinfo::scope trace("CLSEQ");
    const bool came_in_error = errmes.is_error();
    // After a step that failed: true when the remaining steps are skipped.
    const auto give_up = [&]() {
        // An error counts only if it arose in this call and no stop is running; otherwise the
        // remaining clean-up steps still run.
        if (came_in_error || !errmes.is_error() || stop_in_progress()) return false;
        peret("CLSEQ");
        return true;
    };
    bool attached = false;
    zqflatun(unit, true, "internal", attached, errmes);
    if (give_up()) return;
    zqrew(unit, errmes);
    if (give_up()) return;
    har_services::remove_har_file_index(unit);
    clfile(unit, status, errmes);
    if (give_up()) return;
    ftext own(70);
    // While an earlier error or a stop is being handled, the message goes to own, so that errmes
    // keeps the original text.
    zqbas1_procedures::setzqishafile(unit, false, came_in_error || stop_in_progress() ? own : errmes);
    give_up();
}

void zqrew(std::int32_t un, platform::ftext& errmes)
{
    const int ios = units::rewind(un);
    // If errmes already holds an error, a failed rewind is not reported, since its text would
    // replace the first one.
    if (ios == 0 || errmes.is_error()) return;
    write_t("");
    write_t("   ** ERROR rewinding file attached to unit number " + rjust(un, 6) + ".");
    zqtun(un);
    write_t("      (IOSTAT value is " + rjust(ios, 6) + ".)");
    zqtios(ios);
    errmes = "E-ERROR REWINDING FILE";
    peretm("ZQREW", errmes.full());
}
