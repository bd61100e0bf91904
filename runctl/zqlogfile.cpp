#include "runctl/zqlogfile.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "platform/units.h"
#include "runctl/runctl_services.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace units = platform::units;
using platform::ftext;

namespace {

constexpr std::string_view marker = "$$$XYXYXY$$$";
constexpr int temporary_log_tries = 200;
constexpr std::size_t copy_buffer_length = 1024;

// The temporary log is created exclusively: a name taken since the search
// for a free one is not replaced, and the next try looks further. Gives the
// I/O status of the open (units::ios_ok when it is open).
int open_temporary_log(std::int32_t unit, std::string_view name)
{
    units::open_spec spec;
    spec.name = std::string(ftext::trim_right(name));
    spec.status = units::file_status::new_file;
    spec.temporary = true;
    const int ios = units::open(unit, spec);
    if (ios == units::ios_ok) termination_types::add_file_handle(unit, "created", "keep", spec.name);
    return ios;
}

// Names the folder where no temporary log could be made, with the system's
// reason of the last try: the stop's own text names neither. A current
// directory that has been removed has no name of its own any more; the
// system still knows the name it had.
void report_unwritable_directory(int ios)
{
    std::error_code failed;
    std::string folder = std::filesystem::current_path(failed).string();
    if (failed) {
        folder = std::filesystem::read_symlink("/proc/self/cwd", failed).string();
        constexpr std::string_view deleted = " (deleted)";
        if (folder.ends_with(deleted)) folder.resize(folder.size() - deleted.size());
        folder = "'" + folder + "', which has been removed";
    } else {
        folder = "'" + folder + "'";
    }
    zq_output::zq_to_out_1("t", 0,
                           m_str::str("(Cannot create a temporary log file in the current directory " + folder + ": " +
                                      units::message_for(ios) + ".)"));
}

// The log unit, after checking that the channel is the one that the
// temporary log has: "l" when the run is silent, "b" otherwise (or, with
// also_b_when_silent, "b" as well).
std::int32_t temporary_log_unit(std::string_view caller, bool also_b_when_silent, ftext& errmes)
{
    bool silent = false;
    zqsil(silent, errmes);
    ftext logch(1);
    std::int32_t logun = 0;
    zqlog(logch, logun, errmes);
    const char ch = logch.first();
    const bool expected = silent ? ch == 'l' || (also_b_when_silent && ch == 'b') : ch == 'b';
    if (!expected) {
        errmes = "E-Unexpected TLOGCH";
        termination::error_stop(caller, errmes.full(), termination::et_internal);
    }
    return logun;
}

// An input/output failure of the copy; should the error stop return, the
// run stops all the same.
void copy_failure(std::string_view text, std::int32_t kind, std::int32_t ios, std::int32_t unit, ftext& errmes)
{
    if (!text.empty()) errmes = text;
    termination::error_stop("ZQPLOG", errmes.full(), kind, ios, unit);
    termination::error_stop("ZQPLOG", errmes.full(), termination::et_message);
}

void copy_lines(std::int32_t tmpun, std::int32_t logun, ftext& errmes)
{
    std::string line;
    while (true) {
        const int ios = units::read_line(tmpun, line);
        if (ios == units::ios_end_of_file) return copy_failure("E--END OF FILE DURING READ", termination::et_end_of_file, ios, tmpun, errmes);
        if (ios != units::ios_ok) return copy_failure("E--READ ERROR", termination::et_read, ios, tmpun, errmes);
        if (line.size() > copy_buffer_length) line.resize(copy_buffer_length);
        const std::string_view used = ftext::trim_right(line);
        if (used == marker) return;
        const int wios = units::write_line(logun, used.empty() ? std::string_view(" ") : used);
        if (wios != units::ios_ok) return copy_failure("", termination::et_write, wios, logun, errmes);
    }
}

}  // namespace

namespace zqlogfile {

void write_log_header(std::int32_t unit, std::string_view prognv, ftext& errmes)
{
    ftext tmdate(40);
    zqtdc(tmdate, errmes);
    ftext release(70);
    relinf(release, errmes);
    const std::string header = "\\\\n This MODLARK log file was created " + tmdate.str() + " by the program\\\\n  " +
                               std::string(ftext::trim_right(prognv)) + "\\\\n " +
                               "which accesses some of the routines in the MODLARK software release\\\\n  " +
                               release.str() + "\\\\n";
    zq_output::zq_to_out_1("f", unit, m_str::str(header));
}

}  // namespace zqlogfile

void zqtlog(std::string_view prognv, ftext& errmes)
{
    zq_callinfo::scope guard("ZQTLOG");
    std::int32_t unit = 0;
    runctl_services::zqunit("new", unit, errmes);
    ftext suffix(30);
    std::int32_t lsuf = 0;
    runctl_services::zqsuf("log", suffix, lsuf, errmes);
    zqsefo(false, errmes);
    ftext name(30);
    bool opened = false;
    int ios = units::ios_ok;
    for (int attempt = 0; attempt < temporary_log_tries && !opened; ++attempt) {
        ftext previous = name;
        if (attempt == 0) previous.blank();
        runctl_services::zqtmn2(suffix.sub(1, static_cast<std::size_t>(lsuf)), previous.full(), name, errmes);
        ios = open_temporary_log(unit, name.full());
        opened = ios == units::ios_ok;
    }
    if (!opened) {
        // The run is not silent: the command line that could say so is read
        // later, and the end of the run reads the flag.
        zqssil(false, errmes);
        runctl_services::zqunit("end", unit, errmes);
        report_unwritable_directory(ios);
        errmes = "E-Unable to open temporary log file";
        termination::error_stop("ZQTLOG", errmes.full(), termination::et_message);
        return;
    }
    zqsefo(true, errmes);
    zqslog(true, unit, "b", errmes);
    zqlogfile::write_log_header(unit, prognv, errmes);
}

void zqplog(std::int32_t logun, ftext& errmes)
{
    zq_callinfo::scope guard("ZQPLOG");
    const std::int32_t tmpun = temporary_log_unit("ZQPLOG", false, errmes);
    const int ios = units::write_line(tmpun, marker);
    if (ios != units::ios_ok) copy_failure("", termination::et_write, ios, tmpun, errmes);
    runctl_services::zqrew(tmpun, errmes);
    copy_lines(tmpun, logun, errmes);
    runctl_services::clseq(tmpun, "delete", errmes);
}

void zqtlg(bool& tlogop, bool kptlog, ftext& errmes)
{
    zq_callinfo::scope guard("ZQTLG ");
    if (tlogop) {
        const std::int32_t tmpun = temporary_log_unit("ZQTLG ", true, errmes);
        if (!kptlog) {
            runctl_services::clseq(tmpun, "delete", errmes);
            zqslog(false, 0, " ", errmes);
        }
        tlogop = false;
    }
    runctl_services::zqlfrp(errmes);
}
