/*
 * Writes the Solution Information text file from the run's description, the model tables and two
 * items read back from the solution file. The arguments are checked first, then a unit is taken
 * and the file opened under a name offered from slnnam, and the records follow in a fixed order.
 * Records made here go through sli_file, which stops the run on a failed write; the library
 * routines write to the same unit and may hand failures back in errmes, so stop_on_error stands
 * between the steps.
 */
#include "ravlin/rvlnsi.h"

#include <cctype>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_output.h"
#include "files/opsfl.h"
#include "files/zq_close.h"
#include "files/zq_creation.h"
#include "files/zq_file_names.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "ravlin/sl4_stamp.h"
#include "solution/sli/enwcli.h"
#include "solution/sli/zqdt4b.h"

namespace {

using platform::ftext;
using termination::et_internal;
using termination::et_message;

// Right-justifies the number; one that is too wide becomes asterisks, so 42 in five columns is "
// 42" and 123456 is "*****".
std::string i_field(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// The open file's records; a failed write deletes the file ("werr").
struct sli_file {
    std::int32_t unit;
    ftext& errmes;

    void line(std::string_view text)
    {
        const int ios = platform::units::write_line(unit, text);
        if (ios != 0) termination::error_stop("RVLNSI", "E-Write error on the Solution Information file",
                                              termination::et_write, ios, unit);
    }
};

void check_arguments(bool sh4lev, bool arelev, std::string_view uwhich, std::string_view itbans)
{
    // An empty text becomes a blank, which the tests refuse where the letter matters. The later
    // calls of front() on uwhich and itbans rely on this.
    const char which = uwhich.empty() ? ' ' : uwhich.front();
    if (sh4lev && !arelev) termination::error_stop("RVLNSI", "E-Unexpected ARELEV,UWHICH", et_internal);
    if (arelev && !sh4lev && std::string_view("Lbac").find(which) == std::string_view::npos)
        termination::error_stop("RVLNSI", "E-Unexpected UWHICH", et_internal);
    const char kind = itbans.empty() ? ' ' : itbans.front();
    if (kind != 't' && kind != 'b' && kind != 'i') termination::error_stop("RVLNSI", "E-Unexpected ITBANS", et_internal);
}

// The library's routines hand some failures back in errmes.
void stop_on_error(ftext& errmes)
{
    if (errmes.is_error()) termination::error_stop("RVLNSI", errmes.full(), et_message);
}

std::string levels_record(bool sh4lev, bool arelev, std::string_view uwhich)
{
    // Both flags together must be tested before arelev alone. With arelev alone the letter is put
    // in upper case, so "b" gives "#LEVB".
    if (sh4lev && arelev) return "#LEV4";
    if (arelev) return "#LEV" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(uwhich.front()))));
    return "#LEVN";
}

void solutions_records(sli_file& f, std::string_view itbans, std::int32_t subtrq, std::int32_t tiexke,
                       std::int32_t nseplv)
{
    f.line("#NSOL");
    // With subtrq 2, tiexke 1 and nseplv 3, kind "i" writes 0, 2, 1 and then 3 on the next line;
    // the other kinds write 1, 2, 1, 3 on one line.
    if (itbans.front() == 'i') {
        // Three numbers to a line: the fourth goes on a line of its own.
        f.line(i_field(0, 5) + i_field(subtrq, 5) + i_field(tiexke, 5));
        f.line(i_field(nseplv, 5));
    } else {
        f.line(i_field(1, 5) + i_field(subtrq, 5) + i_field(tiexke, 5) + i_field(nseplv, 5));
    }
}

void text_block(sli_file& f, std::string_view marker, std::int32_t count, std::span<const ftext> lines)
{
    f.line(marker);
    // The count is written even when it is 0, with no lines after it. lines must hold at least
    // count entries.
    f.line(i_field(count, 5));
    for (std::int32_t k = 0; k < count; ++k) f.line(lines[static_cast<std::size_t>(k)].full());
}

}  // namespace

void rvlnsi(const sl4_file::handle& file, std::string_view slnnam, const sli_run& run, const sli_records::sets& sets,
            const sli_records::variables& vars, const sli_records::closure& closure,
            const sli_records::subsets& subsets, ftext& errmes)
{
    // Done before the file is opened, so that wrong arguments leave no file behind.
    check_arguments(run.sh4lev, run.arelev, run.uwhich, run.itbans);
    std::int32_t sliun = 0;
    zqunit("new", sliun, errmes);
    zqunit("w132", sliun, errmes);
    stop_on_error(errmes);
    zq_output::zq_to_out_1("t", 0, m_str::str_from_line_char("\\\\n SOLUTION INFORMATION FILE\\\\n -------------------------"));
    bool offdef = false;
    ftext dfflnm(512);
    zqdfln(slnnam, ".sli", offdef, dfflnm, errmes);
    stop_on_error(errmes);
    ftext usnam(512);
    std::int32_t acrecl = 0, lusnam = 0;
    bool openok = false;
    opsfl(sliun, false, "", "new", "print", false, "", offdef, dfflnm.trimmed(), 0, acrecl, usnam, lusnam, true,
          openok, errmes);
    if (!openok) {
        termination::error_stop("RVLNSI", "E-UNABLE TO OPEN SLI FILE", et_message);
        return;
    }
    // Must stand between the open and the first record, because the deletion on a failed write
    // depends on the "werr" given here.
    termination_types::set_file_handle(sliun, "Solution Information", "werr");
    sli_file f{sliun, errmes};
    wrtmdt(sliun, "formatted", run.tmdate, "#TMDATE", "", errmes);
    stop_on_error(errmes);
    f.line("#AVAIL");
    f.line(std::string(run.cumans) + " " + std::string(run.indivc) + " " + (run.levfnd ? "y" : "n") +
           i_field(run.nsubto, 6));
    f.line(levels_record(run.sh4lev, run.arelev, run.uwhich));
    solutions_records(f, run.itbans, run.subtrq, run.tiexke, run.nseplv);
    text_block(f, "#VBDSC", run.numdes, run.desc);
    // With 3 subtotals the block is written only if subtrq is 3 as well; the first test keeps out
    // the case where both are 0.
    if (run.nsubto > 0 && run.nsubto == run.subtrq) text_block(f, "#SBTDESC", run.nsubto, run.sbtdes);
    enwcli("cli", sliun, sets, vars, closure, subsets, errmes);
    stop_on_error(errmes);
    ftext stamp(40), lname(70);
    // This stamp comes from the solution file, unlike run.tmdate, which was written under
    // "#TMDATE".
    read_sl4_stamp(file, "XXTT", stamp, lname, errmes);
    stop_on_error(errmes);
    wrtmdt(sliun, "formatted", stamp.full(), "#TMDATEAXT", "", errmes);
    stop_on_error(errmes);
    f.line("#NCVARIABLES");
    bool headfd = false;
    std::int32_t totlin = 0;
    // The marker above is already written, so it stands in the file whatever headfd and totlin
    // report.
    copy_stored_text(file, sliun, "NCVR", headfd, totlin, errmes);
    stop_on_error(errmes);
    // The name is reported through the unit, so this comes before the close.
    zqiefn(0, sliun, "Solution Information file is", errmes);
    clseq(sliun, "keep", errmes);
    stop_on_error(errmes);
    zqunit("end", sliun, errmes);
}
