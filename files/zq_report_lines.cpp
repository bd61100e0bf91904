/*
 * Adds lines naming open files to the Report file, and moves single direct-access records by
 * number. zqlfrp finds the log file's unit and passes it to zqfnrp, which looks up the file name
 * and writes the line. Both go through report_state first, so nothing is written while the report
 * is off. The record routines do not consult that state and hand any nonzero I/O status to
 * error_stop.
 */
#include "files/zq_report_lines.h"

#include <string>

#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/zq_callinfo.h"
#include "files/zq_files_common.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace {

using zq_files_common::stop_in_progress;

namespace units = platform::units;
using platform::ftext;
using zq_files_common::rjust;
using zq_files_common::write_t;

// Longer lines are cut here. With 512 characters for the name and 3 for " = ", a label of up to 97
// characters leaves the name whole.
constexpr std::size_t line_capacity = 612;

// The Report file's state; false when the routine must return with the error line.
bool report_state(std::string_view name, bool in_error, bool& isrpt, std::int32_t& rptun, ftext& errmes)
{
    zqrpt(isrpt, rptun, errmes);
    // An error or stop that was there on entry does not end the caller's work; only a new error
    // returns false.
    if (!errmes.is_error() || in_error || stop_in_progress()) return true;
    peret(name);
    return false;
}

}  // namespace

void zqfnrp(std::string_view fldesc, std::int32_t flunit, platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQFNRP");
    // Taken before zqrpt can touch errmes, so that old errors can be told from new ones.
    const bool in_error = errmes.is_error() || stop_in_progress();
    bool isrpt = false;
    std::int32_t rptun = 0;
    if (!report_state("ZQFNRP", in_error, isrpt, rptun, errmes) || !isrpt) return;
    units::unit_info info;
    const int ios = units::inquire(flunit, info);
    if (ios == 0 && info.opened) {
        const std::string line = std::string(fldesc) + " = " + std::string(ftext(512, info.name).full());
        zq_files_common::write("f", rptun, line.substr(0, line_capacity));
        return;
    }
    if (in_error) return;
    zq_files_common::inquire_error_lines(flunit, ios);
    errmes = "E-INQUIRE ERROR";
    peretm("ZQFNRP", errmes.full());
}

void zqlfrp(platform::ftext& errmes)
{
    zq_callinfo::scope trace("ZQLFRP");
    const bool in_error = errmes.is_error() || stop_in_progress();
    bool isrpt = false;
    std::int32_t rptun = 0;
    if (!report_state("ZQLFRP", in_error, isrpt, rptun, errmes) || !isrpt) return;
    ftext logch(1);
    std::int32_t logun = 0;
    zqlog(logch, logun, errmes);
    if (errmes.is_error() && !in_error) return peret("ZQLFRP");
    // With 'n' there is no log file to name, so logun is not used.
    if (logch.first() == 'n') return;
    zqfnrp("Log file", logun, errmes);
    if (errmes.is_error() && !in_error) peret("ZQLFRP");
}

void krgtrc(std::int32_t unit, std::int32_t recno, platform::ftext& record, platform::ftext& errmes)
{
    // The read goes into a buffer as long as the record; record changes only after a good read.
    std::string bytes(record.len(), ' ');
    const int ios = units::read_direct(unit, recno, bytes.data(), bytes.size());
    if (ios != 0) return termination::error_stop("KRGTRC", errmes.full(), termination::et_read, ios, unit);
    record = bytes;
}

void krptrc(std::int32_t unit, std::int32_t recno, std::string_view record, platform::ftext& errmes)
{
    const int ios = units::write_direct(unit, recno, record.data(), record.size());
    if (ios != 0) termination::error_stop("KRPTRC", errmes.full(), termination::et_write, ios, unit);
}
