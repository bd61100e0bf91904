// Output set-up of a pass: the description file, the mapping file, the
// column range, the output file's name, its opening and what stands at its
// head, and the head of the summary table.
#include "ravlin/ravlin_program.h"

#include <algorithm>
#include <set>

#include "core/termination.h"
#include "core/termination_types.h"
#include "files/opsfl.h"
#include "files/zq_creation.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "har/close_new_files.h"
#include "har/marker_headers.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "ravlin/sl4_stamp.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
using termination::et_message;
auto& em = zqmain1::errmes;

// A line of the description file, with its leading blank.
void des_line(program& p, std::string_view text)
{
    // Only trailing blanks are dropped, so columns inside the text keep their places.
    const int ios = platform::units::write_line(p.desuni, " " + std::string(ftext::trim_right(text)));
    if (ios != 0) termination::error_stop("RAVLIN", "E-Write error on the description file", termination::et_write, ios, p.desuni);
}

// The names of the shocked variables, each once, in shock order; with
// subtotal > 0 only those with a shocked component in that subtotal.
void shocked_variables(program& p, const sl4_model::model& t, std::int32_t subtotal)
{
    // Keyed by variable number, because a variable has one entry in the shock tables for each
    // shocked component.
    std::set<std::int32_t> seen;
    for (std::int32_t k = 0; k < t.tshkd2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int32_t v = t.shvarn[i];
        if (subtotal > 0) {
            // The flags lie in blocks of ncol, one block per subtotal, with the components of all
            // variables in order inside a block. With ncol 100, subtotal 2, variables 1 and 2 of
            // sizes 10 and 20, and component 4 of variable 3, the index is 100 + 30 + 4 - 1 = 133.
            // An index outside the table counts as not in the subtotal.
            const std::int64_t at = std::int64_t{subtotal - 1} * t.ncol + total_of(t.vectle, v - 1) + t.shcomp[i] - 1;
            if (at < 0 || at >= static_cast<std::int64_t>(t.sbtset.size()) ||
                t.sbtset[static_cast<std::size_t>(at)] != 'y')
                continue;
        }
        // The variable is marked as seen only after the subtotal test, so one whose first shocked
        // component is outside the subtotal can still be listed through a later component.
        if (seen.insert(v).second) des_line(p, t.shknam[i].full());
    }
    // The closing star is written even when no variable was listed, so a reader still finds the
    // end of the list.
    des_line(p, "*");
}

// Writes the sections in a fixed order, each closed by a star: the description, the individual
// columns, each subtotal with its shocked variables, and last all shocked variables for the
// cumulative total. The values of itbans and mode decide which sections after the first appear.
void write_description_file(program& p, const sl4_model::model& t, const choice& c)
{
    const char itbans = c.itbans.first();
    const char mode = c.mode.first();
    des_line(p, "DESCRIPTION");
    for (std::int32_t k = 0; k < t.numdes; ++k) des_line(p, t.desc[static_cast<std::size_t>(k)].full());
    des_line(p, "*");
    if ((itbans == 'i' || (itbans == 'b' && mode == 'a')) && t.tiexke >= 1) {
        for (std::int32_t k = 0; k < t.tiexke; ++k) {
            const auto i = static_cast<std::size_t>(k);
            std::string n = std::to_string(t.colint[i]);
            // The number is right-aligned in six places: 42 gets four blanks before it. The min
            // keeps the unsigned subtraction from wrapping when a number has more than six digits.
            des_line(p, std::string(t.colnam[i].full()) + " component number " + std::string(6 - std::min<std::size_t>(6, n.size()), ' ') + n);
        }
        des_line(p, "*");
    }
    const bool totals = itbans == 't' || (itbans == 'b' && (mode == 'a' || mode == 't' || mode == 'u'));
    if (totals && t.nsubto >= 1) {
        for (std::int32_t s = 1; s <= t.nsubto; ++s) {
            des_line(p, t.sbtdes[static_cast<std::size_t>(s - 1)].full());
            // The star that ends this subtotal's section comes from shocked_variables.
            shocked_variables(p, t, s);
        }
    }
    if (totals) shocked_variables(p, t, 0);
}

// The header mapping file of header-array output.
void header_mapping_file(program& p, sl4_model::model& t)
{
    // A run driven from the command line asks nothing: it uses the mapping file it was given, or
    // goes on with none.
    if (p.cml.alluserinput) {
        if (p.cml.mapfileset) open_header_mapping_file(p, t);
        return;
    }
    say("\\\\n Do you want to use an existing HEADER MAPPING file\\\\n for mapping variables to headers ? [Y/n]");
    ftext answer(1);
    ansck(answer, " yn", em);
    stop_on_error();
    // Anything but n, a blank answer included, takes the default of using an existing file.
    if (answer.first() != 'n') return open_header_mapping_file(p, t);
    say("\\\\n NEW HEADER MAPPING TO BE CREATED\\\\n--------------------------------");
    ftext mapnam(512);
    bool opened = false;
    opfile(p.mapuni, "new", "formatted", mapnam, opened, em);
    stop_on_error();
    if (!opened) stop("E-Unable to open map file", et_message);
    // A new mapping file is registered with "delete", whereas an existing one is registered with
    // "keep" when it is read.
    termination_types::set_file_handle(p.mapuni, "new Mapping", "delete");
    p.mapope = true;
}

// The column range of the pass, the individual and subtotal columns requested.
void column_range(const program& p, const sl4_model::model& t, choice& c)
{
    const char itbans = c.itbans.first();
    const char mode = c.mode.first();
    const std::int32_t ns = t.nsubto;
    // With levels results the range was set when the levels were read, and
    // it holds no subtotal column.
    c.subtrq = 0;
    // Columns stand in the order individual, subtotals, cumulative total. A file holding totals
    // only has the same order without the individual ones, so its cumulative total is column ns +
    // 1.
    if (!t.arelev) {
        c.indvrq = 0;
        if (itbans == 'i') {
            c.colsta = 1;
            c.colend = t.tiexke;
            c.indvrq = t.tiexke;
        } else if (itbans == 't') {
            // All solutions of a file that holds totals only are its totals.
            if (mode == 'c') c.colsta = c.colend = ns + 1;
            else if (mode == 't' || mode == 'a') c.colsta = 1, c.colend = ns + 1;
            else if (mode == 'u') c.colsta = c.colend = c.subtnumber;
            else stop("E-Invalid MODE value 1", et_message);
        } else if (itbans == 'b') {
            // With 3 individual columns and 2 subtotals, mode a gives columns 1 to 6, t gives 4 to
            // 6, c gives 6, and u with subtotal 2 gives 5.
            if (mode == 'a') c.colsta = 1, c.colend = t.tiexke + ns + 1, c.indvrq = t.tiexke;
            else if (mode == 't') c.colsta = t.tiexke + 1, c.colend = t.tiexke + ns + 1;
            else if (mode == 'c') c.colsta = c.colend = t.tiexke + ns + 1;
            else if (mode == 'u') c.colsta = c.colend = t.tiexke + c.subtnumber;
            else stop("E-Invalid MODE value 2", et_message);
        }
        c.subtrq = (mode == 't' || mode == 'a') && itbans != 'i' ? ns : mode == 'u' ? 1 : 0;
    }
    // Under SEP the subtotals are the files after the cumulative totals' one,
    // and after the four levels files when those come first.
    if (p.opt.shsep && (!t.arelev || t.sh4lev)) c.subtrq = (mode == 't' && ns > 0) ? ns : 0;
    // An empty range becomes a single column: with no individual columns kept, itbans i sets 1 to
    // 0, which turns into 1 to 1. The test against nicv comes after this, so it sees the widened
    // range.
    if (c.colend < c.colsta) c.colend = c.colsta;
    if (c.colend > t.nicv) stop("E-COLEND,ICV problem", et_internal);
}

// Under SEP, more than one file needs a suffix that the file numbers replace.
// In the dialogue the name is known only once the first file is open: the
// check runs again then, and a refused first file is deleted.
void check_sep_suffix(program& p)
{
    // With one file no number is put into the name, and a blank name cannot be judged yet.
    if (p.nseprq <= 1 || p.outnam.is_blank()) return;
    const std::string_view name = p.outnam.trimmed();
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a directory, so it does not count as a suffix. For
    // out.sol the length is 7 - 3 - 1 = 3, which passes; out.so gives 2 and is refused.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || name.size() - dot - 1 < 3) {
        if (p.newope) termination_types::set_file_handle(p.luout, "new Header Array or Text", "delete");
        stop("E-SEP output name needs a suffix of 3 characters, such as .sol", et_message);
    }
}

// A time-date stamp of the solution file, read through its handle.
void read_stamp(const sl4_file::handle& file, std::string_view header, ftext& stamp, ftext& lname)
{
    read_sl4_stamp(file, header, stamp, lname, em);
    stop_on_error();
}

// The name of a further SEP file: the subtotal number in the last characters.
std::string subtotal_file_name(program& p)
{
    std::string name(p.outnam.trimmed());
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < name.size() && (name[dot + 1] == 'u' || name[dot + 1] == 'U'))
        stop("E-2nd letter of HA file suffix must not be U in SEP/WSI cases", et_message);
    const std::int32_t n = p.nxtsbt;
    const std::string digits = std::to_string(n);
    // Three digits fill the shortest suffix allowed; a fourth would overwrite the dot and change
    // the stem of the name.
    if (n > 999) stop("E-More than 999 subtotals files requested", et_message);
    // The number overwrites the end of the name without lengthening it: out.sol becomes out.su3
    // for subtotal 3, out.s12 for 12 and out.123 for 123.
    if (n <= 9) name.replace(name.size() - 2, 2, "u" + digits);
    else name.replace(name.size() - digits.size(), digits.size(), digits);
    return name;
}

// The name is recorded only after the error check, so output_name does not change when the opening
// reports an error.
void open_new_ha_file(program& p, std::string_view name)
{
    opflpn(p.luout, name, "new", "header", p.newope, em);
    stop_on_error();
    p.output_name = name;
}

// The name comes from one of four sources: a levels file, a subtotal file, the command line or the
// dialogue. The steps after the branches are common to all, so each new file gets its storage form
// and opening headers in the same order. Further files close the one before first, since they
// reuse the same unit.
void open_ha_output(program& p, const sl4_model::model& t, const choice& c)
{
    // Further levels files replace the last character of the first file's name with n4do: out.sol
    // becomes out.so2. A name already ending in that digit is refused, as the result would be the
    // first file's own name.
    if (t.sh4lev && c.n4do > 1) {
        close_output(p);
        std::string name(p.outnam.trimmed());
        const char digit = static_cast<char>('0' + c.n4do);
        if (name.back() == digit) stop("E-Last character problem", et_message);
        name.back() = digit;
        open_new_ha_file(p, name);
    } else if (p.opt.shsep && p.nsepdn > p.nseplv) {
        // With levels files nseplv is 3, so files 1 to 3 after the first are levels and subtotals
        // start when nsepdn reaches 4. Without them nseplv is 0 and subtotals start at 1.
        close_output(p);
        open_new_ha_file(p, subtotal_file_name(p));
    } else if (p.cml.alluserinput) {
        say("\\\\n From command line, Header Array output file is:  \\\\b " + std::string(p.outnam.trimmed()) + "\\\\n");
        open_new_ha_file(p, p.outnam.trimmed());
    } else {
        say("\\\\n Header Array File to Hold Solutions\\\\n -----------------------------------");
        p.outsuf = ".sol";
        bool offdef = false;
        ftext dfflnm(512);
        zqdfln(p.slnnam.trimmed(), ".sol", offdef, dfflnm, em);
        stop_on_error();
        std::int32_t acrecl = 0, lusnam = 0;
        // Here outnam is filled by the call itself, which is why output_name is copied from it
        // afterwards.
        opsfl(p.luout, false, "", "new", "header", false, ".sol", offdef, dfflnm.trimmed(), 0, acrecl, p.outnam,
              lusnam, false, p.newope, em);
        stop_on_error();
        p.output_name = p.outnam.trimmed();
    }
    if (!p.newope) stop("E-New HA file not opened", et_message);
    termination_types::set_file_handle(p.luout, "new Header Array or Text", "werr");
    ftext form(2, "ha");
    zqflwt("wr", p.luout, form, em);
    stop_on_error();
    wrcref(p.luout, version_text, "header", em);
    stop_on_error();
    wrtmdt(p.luout, "unformatted", p.tmdate.full(), "XXTD", p.tdlnam.trimmed(), em);
    stop_on_error();
    // When slskip is set the solution file is not read again, and the stamp already held in tdaxt
    // is written.
    if (!p.slskip) read_stamp(p.sl4, "XXTT", p.tdaxt, p.lname);
    wrtmdt(p.luout, "unformatted", p.tdaxt.full(), "XXTT", p.lname.trimmed(), em);
    stop_on_error();
}

// Under SEP the text follows the file's place in the sequence, and the first file is tested before
// the levels cases because it holds the cumulative totals. Otherwise it follows the mode, and a
// mode outside the four leaves the text empty.
void report_writing(const program& p, const sl4_model::model& t, const choice& c)
{
    std::string text;
    if (p.opt.shsep) {
        if (p.nsepdn == 0) text = "Writing CUMULATIVE TOTALS solution to file";
        else if (t.sh4lev && c.n4do == 2) text = "Writing Pre-Simulation LEVELS solution to file";
        else if (t.sh4lev && c.n4do == 3) text = "Writing Post-Simulation LEVELS solution to file";
        else if (t.sh4lev && c.n4do == 4) text = "Writing LEVELS Changes solution to file";
        else text = "Writing SUBTOTAL solution number " + std::to_string(p.nxtsbt) + " to file";
    } else {
        switch (c.mode.first()) {
        case 'a': text = "Writing all solutions to file"; break;
        case 't': text = "Writing TOTAL and SUB-TOTAL solutions to file"; break;
        case 'c': text = "Writing ONLY CUMULATIVE TOTALS solution to file"; break;
        case 'u': text = "Writing only subtotal number " + std::to_string(c.subtnumber) + " to file"; break;
        default: break;
        }
    }
    zqiefn(0, p.luout, text, em);
    stop_on_error();
}

// Header-array output has an extra column for the header name; the closing rule is shared by both
// forms.
void summary_head(program& p)
{
    if (is_kind(p, "har")) {
        say("\\\\n ------------------------------------------------------------");
        say("    Variable      ! Header ! Array  Size      ! Undefined");
        say("      Name        ! ! ! values");
    } else {
        say("\\\\n ---------------------------------------------------");
        say("    Variable      ! Array  Size      ! Undefined");
        say("      Name        ! ! values");
    }
    say(" ------------------------------------------------------------");
}

}  // namespace

// Runs once per output file. Questions, mapping files and the SEP file counts belong to the first
// file; later ones only work out the column range again before the common steps of opening,
// reporting and writing the table head.
void set_up_output(program& p, sl4_model::model& t, choice& c)
{
    // A later SEP file or a levels file after the first is not a first file, so the user is not
    // asked again.
    const bool first_file = !(p.opt.shsep && p.nsepdn > 0) && c.n4do <= 1;
    if (p.desope && first_file && p.kpass == 1) write_description_file(p, t, c);
    if (first_file) {
        if (is_kind(p, "har")) header_mapping_file(p, t);
        else if (is_kind(p, "sso") || is_kind(p, "sse")) spreadsheet_mapping_file(p, t);
        // The range must be known before the file count, which is built from the subtrq set here.
        column_range(p, t, c);
        if (p.opt.shsep && p.nsepdn == 0) {
            // With 2 subtotals this gives 3 files; with levels it is 6, the cumulative totals,
            // three levels files and the 2 subtotals.
            p.nseprq = c.subtrq + 1;
            p.nseplv = 0;
            if (t.sh4lev) {
                p.nseprq = c.subtrq + 4;
                p.nseplv = 3;
            }
            // A name given beforehand is checked here, before anything is opened under it.
            check_sep_suffix(p);
        }
        if (!p.slskip) read_stamp(p.sl4, "XXTD", p.tmdate, p.tdlnam);
        if (p.opt.wrsli) {
            if (!t.stav) {
                say("\\\\n Cannot write Solution Information file since STAV is false");
                stop("E-Cannot write SLI file", et_message);
            }
            write_solution_information(p, t, c);
        }
    } else {
        column_range(p, t, c);
    }
    const std::string_view u = p.opt.uwhich.trimmed();
    // The request is refused before the output file is opened, so this stop leaves no new solution
    // file behind.
    if ((u == "b" || u == "a" || u == "c") && !t.arelev) {
        const char* what = u == "b" ? "pre-simulation levels" : u == "a" ? "post-simulation levels" : "changes in levels";
        say(std::string("\\\\n %% You have asked for the ") + what +
            " results, but these  are not available since there are no levels results on this Solution file.");
        stop("E-Results requested not available", et_message);
    }
    if (is_kind(p, "har")) open_ha_output(p, t, c);
    else open_text_output(p, c);
    // Repeated because a name typed in the dialogue reaches outnam only through the opening just
    // done.
    if (p.opt.shsep && p.nsepdn == 0) check_sep_suffix(p);
    report_writing(p, t, c);
    summary_head(p);
    zqseha("off", em);
    stop_on_error();
    // The text head comes last, once the column range is settled and the output is open;
    // header-array files got their opening headers in open_ha_output.
    if (!is_kind(p, "har")) write_text_head(p, t, c);
}

}  // namespace ravlin_program
