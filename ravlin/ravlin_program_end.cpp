// Around and after the conversion loop: closing the solution file, the
// decision on a further pass, the end-of-walk checks, the file report and
// the closing of the outputs.
#include "ravlin/ravlin_program.h"

#include <filesystem>

#include "core/input_file_notes.h"
#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_checks.h"
#include "files/zq_close.h"
#include "files/zq_file_names.h"
#include "files/zq_report_lines.h"
#include "har/close_new_files.h"
#include "platform/units.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqrcon.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
auto& em = zqmain1::errmes;

void check_offset(std::int32_t offset, std::int32_t total, std::string_view code)
{
    tsteqi(offset, total, code, em);
    stop_on_error();
}

void end_of_walk_checks(const program& p, const sl4_model::model& t, const choice& c, const loop_offsets& walked)
{
    if (p.opt.shsep || t.arelev || p.opt.dftopt != "har") return;
    const char itbans = c.itbans.first();
    check_offset(walked.norgex, t.orex.total, "E 4 310");
    if (itbans == 'i' || itbans == 'b') check_offset(walked.q2lstu, t.indkp.total, "E 4 320");
    if (itbans == 't' || itbans == 'b') check_offset(walked.ncenkp, t.cndkp.total, "E 4 330");
    check_offset(walked.q2usd, t.tindke, "E 4 350");
    check_offset(walked.cumptr, t.tcndke, "E 4 340");
}

// A close that failed has let go of the file: the error stop, which closes
// each registered file through its unit, no longer reaches it. A file
// registered "delete" (the description file, a new header mapping file) is
// deleted here, so that it is not left as if it were complete.
void drop_unclosed_file(std::int32_t unit, const std::string& name)
{
    platform::units::unit_info info;
    if (platform::units::inquire(unit, info) == 0 && info.opened) return;
    const auto* handle = termination_types::find_file_handle(unit);
    if (handle == nullptr) return;
    if (handle->faction.trimmed() == "delete") {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
    termination_types::delete_file_handle(unit);
}

void close_file(std::int32_t unit)
{
    platform::units::unit_info info;
    platform::units::inquire(unit, info);
    clseq(unit, "keep", em);
    if (em.is_error()) drop_unclosed_file(unit, info.name);
    stop_on_error();
}

}  // namespace

void close_solution_before_loop(program& p)
{
    if (p.opt.hapsss) p.slskip = true;
    if (p.oldope && !(p.opt.shsep && p.nsepdn < p.nseprq)) {
        close_file(p.slnuni);
        input_file_notes::forget(p.slnuni);
        p.oldope = false;
    }
}

next_pass end_of_pass(program& p, sl4_model::model& t, choice& c)
{
    if (p.opt.shsep) {
        ++p.nsepdn;
        if (p.nsepdn < p.nseprq && p.ifmap == 'y') {
            zqrew(p.mapuni, em);
            stop_on_error();
        }
    }
    if (t.sh4lev) {
        if (c.n4do <= 3) return next_pass::columns;
        t.arelev = false;
        t.sh4lev = false;
    }
    if (!(p.opt.shsep && p.nsepdn < p.nseprq)) return next_pass::none;
    if (p.nseplv == 0) {
        p.nxtsbt = p.nsepdn;
        return next_pass::columns;
    }
    if (p.nseplv == 3 && p.nsepdn == 4) {
        if (c.itbans.first() != 't' || c.mode.first() != 't') stop("E-Unexpected ITBANS/MODE", et_internal);
        if (c.subtrq != t.nsubto) stop("E-Expect SUBTRQ=NSUBTO", et_internal);
        p.nxtsbt = 1;
        c.colsta = 1;
        c.colend = t.nsubto + 1;
        return next_pass::reread;
    }
    if (p.nseplv == 3 && p.nsepdn > 4) {
        ++p.nxtsbt;
        return next_pass::columns;
    }
    return next_pass::none;
}

void end_of_conversion(program& p, const sl4_model::model& t, const choice& c, const loop_offsets& walked)
{
    zqseha("on", em);
    stop_on_error();
    end_of_walk_checks(p, t, c, walked);
    const bool har = p.opt.dftopt == "har";
    zqiefn(0, p.luout, har ? "New Header Array file is" : "New Text file is", em);
    stop_on_error();
    if (har && p.cml.pcset) say(" [PC set on command line, so only contains values of %-change variables.]");
    zqfnrp(har ? "Output HA file" : "Output text file", p.luout, em);
    stop_on_error();
    close_output(p);
    if (p.mapope) {
        if (p.ifmap == 'n' && har) {
            zqiefn(0, p.mapuni, "New Mapping file is", em);
            stop_on_error();
        }
        close_file(p.mapuni);
        p.mapope = false;
    }
    if (p.desope) {
        zqiefn(0, p.desuni, "New Description file is", em);
        stop_on_error();
        close_file(p.desuni);
        p.desope = false;
    }
}

void close_output(program& p)
{
    platform::units::clear_last_failure();
    if (p.opt.dftopt == "har") clnwhf(p.luout, "keep", em);
    else clseq(p.luout, "keep", em);
    p.newope = false;
    if (!em.is_error()) return;
    // The data that could not be written is lost with the unit; the file on
    // disk is incomplete, and the error stop can no longer reach it through
    // the unit, so it goes here. The report gives the status of the close
    // that failed (0 when the error was no failure of the file itself).
    const int ios = platform::units::last_failure();
    std::error_code ignored;
    std::filesystem::remove(p.output_name, ignored);
    termination::error_stop("RAVLIN", em.full(), termination::et_write, ios, p.luout);
}

}  // namespace ravlin_program
