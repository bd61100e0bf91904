// The open itself: status word, form and record length; new files proven
// writable, old files confirmed, four tries with waits between them.
#include "files/zq_open.h"

#include <cctype>
#include <string>

#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "files/zq_binary.h"
#include "files/zq_close.h"
#include "files/zq_constants.h"
#include "files/zq_files_common.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "runctl/zqjobs.h"

// opseq and opseq_held clear the whole record when they start, and one_try sets omess back to 0
// for each try. After a failure it therefore describes the last try, and that is what
// explain_failure reads.
oseq_record oseq;
zqcvnm_record zqcvnm;

namespace {

using zq_files_common::same_word;

namespace units = platform::units;
using platform::ftext;

// Four tries mean at most three waits, since opseq does not sleep after the last one.
constexpr int open_tries = 4;

enum class status_code { none, old, new_file, wro, work };

// The length must match exactly, so "old" with a trailing blank gives none, which opseq answers
// with an internal stop.
status_code decode_status(std::string_view status)
{
    if (same_word(status, "old")) return status_code::old;
    if (same_word(status, "new")) return status_code::new_file;
    if (same_word(status, "wro")) return status_code::wro;
    if (same_word(status, "nwk")) return status_code::work;
    return status_code::none;
}

char decode_form(std::string_view form)
{
    if (same_word(form, "formatted")) return 'f';
    if (same_word(form, "unformatted")) return 'u';
    if (same_word(form, "stream")) return 's';
    return ' ';
}

// How one try ended.
enum class try_end { done, failed, inquiry_failed, refused };

struct open_job {
    std::int32_t unit;
    std::string name;
    status_code status;
    char form;
    // Stays 0 unless record_length sets it for a formatted file; spec_for passes it on for that
    // form only.
    std::int32_t acrecl;
    int ios = 0;  // status code of the failure that ended the try, 0 for none
};

// The form letter decides two settings: 's' is stream access with unformatted data, 'u' is
// sequential unformatted and 'f' is sequential formatted. A record length is given for 'f' alone.
units::open_spec spec_for(const open_job& j, units::file_status status, units::file_action action)
{
    units::open_spec spec{.name = j.name, .status = status};
    spec.access = j.form == 's' ? units::file_access::stream : units::file_access::sequential;
    spec.form = j.form == 'f' ? units::file_form::formatted : units::file_form::unformatted;
    spec.action = action;
    if (j.form == 'f') spec.recl = j.acrecl;
    return spec;
}

bool connected(const std::string& name)
{
    units::name_info info;
    units::inquire(name, info);
    return info.exists && info.opened;
}

// Another unit of this program holds the file: closed with delete, unless it
// holds it for reading (an output named like an input must not delete it).
try_end release_other_unit(open_job& j, const units::name_info& info)
{
    units::unit_info held;
    units::inquire(info.unit, held);
    // The refusal concerns other units only. The file may also be connected to j.unit itself, for
    // example after an earlier try that ended before its close, and is then released below so that
    // the new open can go ahead.
    if (info.unit != j.unit && held.action == units::file_action::read) {
        oseq.omess = 5;
        return try_end::refused;
    }
    // A separate error text keeps a failed close out of the caller's errmes; the failure travels
    // through omess instead.
    ftext own(70);
    clseq(info.unit, "delete", own);
    if (own.is_error()) oseq.omess = 3;
    zq_files_common::write_t("\\\\n  (Existing file \\\\b'" + j.name + "'\\\\b has been deleted.)");
    return try_end::done;
}

// The write must suit the way the unit was opened: a line for formatted, a record for unformatted,
// bare bytes for stream. A nonzero result means the write failed.
int write_test_record(const open_job& j)
{
    static constexpr std::string_view test_record = "OPSEQ ";
    if (j.form == 'f') return units::write_line(j.unit, test_record);
    if (j.form == 'u') return units::write_record(j.unit, test_record.data(), test_record.size());
    return units::write_bytes(j.unit, test_record.data(), test_record.size());
}

// Runs twice within a try. Pass 1 creates the file, writes a test record and removes the file
// again; pass 2 creates it anew and leaves it open and empty for the caller. An existing file of
// that name is replaced in pass 1 already.
try_end new_file_pass(open_job& j, int pass)
{
    units::name_info info;
    if (units::inquire(j.name, info) != 0) return try_end::inquiry_failed;
    if (info.opened) {
        if (release_other_unit(j, info) == try_end::refused) return try_end::refused;
    }
    j.ios = units::open(j.unit, spec_for(j, units::file_status::replace, units::file_action::readwrite));
    if (j.ios != 0) return try_end::failed;
    // A zero status from open is not enough: the name must also be reported as existing and open.
    // A failure here leaves ios and possibly omess at 0, so the explanation is then the general
    // one without an IOSTAT line.
    if (!connected(j.name)) return try_end::failed;
    if (pass != 1) return try_end::done;
    if (write_test_record(j) != 0) oseq.omess = 3;
    // The removal keeps the test record out of the caller's file. It is skipped when omess already
    // holds a failure.
    if (oseq.omess == 0 && units::close(j.unit, units::close_status::remove) != 0) oseq.omess = 3;
    units::inquire(j.name, info);
    if (info.exists && oseq.omess != 0) return try_end::failed;
    return try_end::done;
}

// For "old" the only pass opens for reading and leaves the unit connected. For "wro" pass 1 opens
// for reading and writing and closes with keep, then pass 2 opens again, rewinds and leaves the
// unit connected.
try_end old_file_pass(open_job& j, int pass, int passes, ftext& errmes)
{
    units::name_info info;
    if (units::inquire(j.name, info) != 0) return try_end::inquiry_failed;
    if (!info.exists) {
        oseq.omess = 4;
        return try_end::failed;
    }
    // The layout check comes before the open and covers binary files with status "old" only; a
    // nonzero omess from it ends the try with the file unopened.
    if (j.status == status_code::old && j.form != 'f') {
        zqlahtbf(j.name, oseq.omess, errmes);
        if (oseq.omess != 0) return try_end::failed;
    }
    const units::file_action action =
        j.status == status_code::old ? units::file_action::read : units::file_action::readwrite;
    j.ios = units::open(j.unit, spec_for(j, units::file_status::old, action));
    if (j.ios != 0) return try_end::failed;
    if (!connected(j.name)) {
        oseq.omess = 1;
        return try_end::failed;
    }
    // Only the last pass is rewound, because its connection is the one handed to the caller. The
    // status code is kept in ios for the IOSTAT line.
    if (pass == passes && (j.ios = units::rewind(j.unit)) != 0) {
        oseq.omess = 1;
        return try_end::failed;
    }
    if (j.status == status_code::wro && pass == 1 && oseq.omess == 0 &&
        (j.ios = units::close(j.unit, units::close_status::keep)) != 0) {
        oseq.omess = 1;
        return try_end::failed;
    }
    return oseq.omess == 0 ? try_end::done : try_end::failed;
}

try_end one_try(open_job& j, ftext& errmes)
{
    // Without this reset an omess left by an earlier try would make old_file_pass report failure
    // even after a good open.
    oseq.omess = 0;
    j.ios = 0;
    const int passes = j.status == status_code::old ? 1 : 2;
    for (int pass = 1; pass <= passes; ++pass) {
        const bool is_new = j.status == status_code::new_file || j.status == status_code::work;
        const try_end end = is_new ? new_file_pass(j, pass) : old_file_pass(j, pass, passes, errmes);
        if (end != try_end::done) return end;
    }
    return try_end::done;
}

// The desired length is capped at the system maximum and then raised to at least 80. With a
// maximum of 500, a request of 50 gives 80, 200 gives 200 and 900 gives 500.
void record_length(open_job& j, std::int32_t dsrecl, ftext& errmes)
{
    j.acrecl = 0;
    if (j.form != 'f' || dsrecl <= 0) return;
    std::int32_t mxrecl = 0;
    zqbnf1("mxrecl", mxrecl, errmes);
    j.acrecl = std::max(std::min(dsrecl, mxrecl), 80);
    std::int32_t unit = j.unit;
    // The unit table gets the length as a word: 200 becomes "w200", and 1000 or more becomes
    // "w999".
    zqunit(j.acrecl >= 1000 ? std::string("w999") : "w" + std::to_string(j.acrecl), unit, errmes);
}

void failed_with_code(const open_job& j, bool inquiry, ftext& errmes)
{
    oseq.inqerr = inquiry;
    oseq.openiostatset = true;
    oseq.openiostat = j.ios;
    // The message text is taken here, before opnofh writes any lines of its own.
    zqbas1_variables::iomsgstring = units::iomsg();
    opnofh(j.name, static_cast<std::int32_t>(j.name.size()), j.ios, errmes);
}

}  // namespace

void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes)
{
    zq_callinfo::scope trace("OPSEQ");
    oseq = oseq_record{};
    openok = false;
    open_job j{unit, std::string(ftext::trim_right(fname)), decode_status(status), decode_form(form), 0};
    if (j.status == status_code::none || j.form == ' ')
        return termination::stop_with_text("OPSEQ", "E-Unexpected STATUS or FORM", termination::et_internal, errmes);
    // A blank name is no internal error: the caller just gets openok false, with omess still 0.
    if (j.name.empty()) return;
    zqbas1_variables::iomsgstring.blank();
    record_length(j, dsrecl, errmes);
    acrecl = j.acrecl;
    if (j.status == status_code::old || j.status == status_code::wro) zqjobs::ic_filename(j.name);
    for (int attempt = 1; attempt <= open_tries; ++attempt) {
        const try_end end = one_try(j, errmes);
        if (end == try_end::done) {
            openok = true;
            termination_types::add_file_handle(unit, "created", "keep", fname);
            return;
        }
        // Only a plain failure is tried again. A failed inquiry ends the loop at once with its
        // details recorded, and a refusal ends it with omess 5, since the file is held by this
        // program itself.
        if (end == try_end::inquiry_failed) return failed_with_code(j, true, errmes);
        if (end == try_end::refused) return;
        if (attempt < open_tries) zqjobs::zqsleep(20);
    }
    // Failures known only by omess, such as a file that does not exist, carry no status code;
    // openiostatset then stays false and no IOSTAT line is written.
    if (j.ios != 0) failed_with_code(j, false, errmes);
}

void opseq_held(std::int32_t unit, platform::units::held_file& copy, std::string_view form, bool& openok,
                platform::ftext& errmes)
{
    zq_callinfo::scope trace("OPSEQ");
    oseq = oseq_record{};
    openok = false;
    open_job j{unit, copy.name(), status_code::old, decode_form(form), 0};
    // A converted copy is binary, so "formatted" is refused here although decode_form knows it.
    if (j.form == ' ' || j.form == 'f')
        return termination::stop_with_text("OPSEQ", "E-Unexpected STATUS or FORM", termination::et_internal, errmes);
    zqbas1_variables::iomsgstring.blank();
    // There is a single attempt and no wait, as the handle is already open and no name has to be
    // looked up.
    j.ios = units::attach(unit, copy, spec_for(j, units::file_status::old, units::file_action::read));
    if (j.ios != 0) return failed_with_code(j, false, errmes);
    openok = true;
    termination_types::add_file_handle(unit, "created", "keep", j.name);
}

void opnofh(std::string_view fname, std::int32_t flen, std::int32_t iostat, platform::ftext& errmes)
{
    zq_callinfo::scope trace("OPNOFH");
    const std::string cmpile = zq_files_common::compiler_name();
    // Both conditions must hold; for any other compiler or status code the function returns
    // without a word and leaves errmes alone.
    if (cmpile != "LF90" || iostat != 141) return;
    using zq_files_common::write_t;
    write_t("%% Unable to open file " + std::string(fname.substr(0, static_cast<std::size_t>(flen))));
    write_t(" Not enough file handles (IOSTAT = " + std::to_string(iostat) + ", " + cmpile + ")");
    for (const char* line :
         {"\\\\n%% You need to add the statement", " FILES=70", "    (no spaces) in a CONFIG file.",
          " If running Windows NT or 2000, put this", "    statement in the file CONFIG.NT (usually found in",
          "    C:\\WINNT\\SYSTEM32), reboot and try running again.", " If running Windows 3.1, 95 or 98, put the FILES",
          "   statement in CONFIG.SYS (usually found in C:\\),", "   reboot and try running again."})
        write_t(line);
    termination::stop_with_text("OPNOFH", "E - Not enough file handles", termination::et_message, errmes);
}
