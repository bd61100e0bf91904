// Output set-up of text and spreadsheet outputs: the spreadsheet mapping
// file, the output file with its record length, and what stands at its
// head: the identification, the creation information, the comment lines
// that describe the solution file.
#include "ravlin/ravlin_program.h"

#include <algorithm>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "files/opsfl.h"
#include "files/zq_constants.h"
#include "files/zq_creation.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/seq_records.h"
#include "ravlin/rvrdmv.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace ravlin_program {

namespace {

using termination::et_message;
// Settles the mapping file, opens the text output and writes its head, in three steps that share
// the program record p. spreadsheet_mapping_file sets p.ifmap and p.nmpvar; record_length reads
// p.ifmap, so that step has to come before open_text_output. open_text_output connects p.luout and
// sets p.acrecl, after which write_text_head can write its lines through to_output. Library calls
// leave their errors in the shared message em, and stop_on_error follows them so that a failure
// ends the run before their results are used.
auto& em = zqmain1::errmes;

void to_output(program& p, const std::string& text)
{
    zq_output::zq_to_out_1("f", p.luout, m_str::str_from_line_char(text));
}

// True means p.mapuni is connected. Under command-line input nothing is asked: no mapping file
// given means false, and one that cannot be opened ends the run. In the dialogue an unopened file
// only gives false, and the caller goes on as if none had been wanted.
bool open_existing_mapping_file(program& p)
{
    ftext mapnam(512);
    bool opened = false;
    if (p.cml.alluserinput) {
        if (!p.cml.mapfileset) return false;
        mapnam = p.cml.mapfile.full();
        say("\\\\n From command line, Mapping file is:  \\\\b " + std::string(mapnam.trimmed()) + "\\\\n");
        opflpn(p.mapuni, mapnam.trimmed(), "old", "formatted", opened, em);
        stop_on_error();
        if (!opened) stop("E-Could not open Mapping file", et_message);
        return true;
    }
    say("\\\\n Do you want to use an existing SPREADSHEET MAPPING\\\\n file to choose which variables and components "
        "to output? [Y/n]");
    ftext answer(1);
    ansck(answer, " yn", em);
    stop_on_error();
    // Only 'n' declines; any other answer that ansck lets through goes on to the file prompt.
    if (answer.first() == 'n') return false;
    say("\\\\n EXISTING SPREADSHEET MAPPING FILE TO USE\\\\n ----------------------------------------");
    opfile(p.mapuni, "old", "formatted", mapnam, opened, em);
    stop_on_error();
    return opened;
}

// The record length asked of the opener, and the one it gives: 80 to the
// system's largest.
std::int32_t record_length(const program& p, const choice& c)
{
    std::int32_t mxrecl = 0;
    zqbnf1("mxrecl", mxrecl, em);
    stop_on_error();
    const std::int32_t columns = c.colend - c.colsta;
    // The system's largest is the default wish; only the two cases below ask for a length fitted
    // to their columns.
    std::int32_t desrcl = mxrecl;
    if (shk_output(p) && p.ifmap == 'y') desrcl = 16 * (columns + 3) + 17;
    else if (is_kind(p, "sso") && p.ifmap != 'y') desrcl = 16 * columns + 17;
    // The floor is applied last, so it wins over the system's limit. With a largest length of
    // 1000, a wish of 1233 gives 1000 and a wish of 33 gives 80.
    return std::max(std::min(desrcl, mxrecl), 80);
}

// The order of the tests matters: column and row outputs are settled first, then SHK, and the data
// separator decides only for what remains.
std::string_view suffix(const program& p)
{
    if (is_kind(p, "col")) return ".sir";
    if (is_kind(p, "row")) return ".sic";
    if (shk_output(p)) return ".bot";
    return p.opt.datsep == ',' ? ".csv" : ".ss";
}

void open_by_dialogue(program& p, std::string_view type)
{
    say("\\\\n Output file to contain solutions\\\\n --------------------------------");
    p.outsuf = suffix(p);
    bool offdef = false;
    ftext dfflnm(512);
    // The default name offered in the dialogue is built from the solution file's name and the
    // suffix, so p.outsuf must be set first.
    zqdfln(p.slnnam.trimmed(), p.outsuf.trimmed(), offdef, dfflnm, em);
    stop_on_error();
    // Both results stay local and are dropped; the p.acrecl that the writers use is set by
    // open_text_output.
    std::int32_t acrecl = 0, lusnam = 0;
    opsfl(p.luout, false, "", "new", type, false, p.outsuf.trimmed(), offdef, dfflnm.trimmed(), 0, acrecl, p.outnam,
          lusnam, false, p.newope, em);
    stop_on_error();
    p.output_name = p.outnam.trimmed();
}

void say_command_line_output(const program& p)
{
    const command_line& c = p.cml;
    say(c.shortsseset ? "\\\\n From command line, are producing Short SSE output."
        : c.sseset    ? "\\\\n From command line, are producing SSE output."
        : c.sssset    ? "\\\\n From command line, are producing Short SS output."
                      : "\\\\n From command line, are producing SS output.");
    say("\\\\n From command line, output CSV file is:  \\\\b " + std::string(p.outnam.trimmed()) + "\\\\n");
}

// Opens the output file by the command line's name or by the dialogue, and
// registers it "werr".
void open_output(program& p, std::string_view type)
{
    if (p.cml.alluserinput) {
        // p.outnam must already hold the command line's name here, while the dialogue fills it
        // itself.
        opflpn(p.luout, p.outnam.trimmed(), "new", type, p.newope, em);
        stop_on_error();
        p.output_name = p.outnam.trimmed();
    } else {
        open_by_dialogue(p, type);
    }
    // Both ways of opening report through p.newope, so this one test serves them both before the
    // unit is registered.
    if (!p.newope) stop("E-New Text file not opened", et_message);
    termination_types::set_file_handle(p.luout, "new Header Array or Text", "werr");
}

// The creation information of a "4b" solution file, found by the sequential
// search of its header XXCR (program and release) and XXCD (time and date).
void copy_4b_creation(program& p)
{
    // Slots 0 and 1 take the two texts of XXCR and slot 2 the one of XXCD. They start blank, so a
    // file without XXCD gives a sentence with a blank date instead of an error.
    std::vector<ftext> texts_found(3, ftext(70));
    bool found = false;
    for (const std::string_view header : {"XXCR", "XXCD"}) {
        bool here = false;
        ftext prefix(4);
        psfils(p.slnuni, header, prefix, here, em);
        stop_on_error();
        // An absent header is not an error; the search goes on with the next one.
        if (!here) continue;
        std::vector<ftext> value(header == "XXCR" ? 2 : 1, ftext(70));
        std::int32_t total = 0;
        r1c1bd(p.slnuni, static_cast<std::int32_t>(value.size()), "CREI", value, 1, total, "    ",
               prefix, em);
        stop_on_error();
        if (header == "XXCR") {
            found = true;
            texts_found[0] = value[0].full();
            texts_found[1] = value[1].full();
        } else {
            texts_found[2] = value[0].full();
        }
    }
    // Only XXCR counts as found: a file that has XXCD alone is reported as having no creation
    // information.
    if (!found) {
        to_output(p, "\\\\n !  (There is no CREATION information on this file.)\\\\n");
        return;
    }
    to_output(p, "\\\\n !  This file was created " + texts_found[2].str() + " by the program\\\\n !    " +
                     texts_found[0].str() + "\\\\n !  which accesses some of the routines in the MODLARK software " +
                     "release\\\\n !    " + texts_found[1].str());
    to_output(p, " ");
}

void copy_creation(program& p, const sl4_model::model& t)
{
    // The "4b" branch reads the texts and words the lines itself, whereas rwcre2 is given both
    // units and does the reading and writing.
    if (t.slfilereadtype == "4b") copy_4b_creation(p);
    else rwcre2(p.slnuni, p.luout, "header", em);
    stop_on_error();
}

// The lines on the solutions each column (or row) holds.
void solutions_lines(program& p, const choice& ch)
{
    const std::string c(1, p.char1);
    // The word names the direction in which solutions run in the output, so "col" output speaks of
    // rows and the others of columns.
    const std::string colrow = is_kind(p, "col") ? "row" : "column";
    to_output(p, "\\\\n\\\\n " + c + " For each variable below " + colrow + "s represent the following solutions:\\\\n");
    if (ch.indvrq > 0)
        to_output(p, " " + c + " " + std::to_string(ch.indvrq) + " INDIVIDUAL " + colrow +
                         "(s) each one giving the solution\\\\n " + c + "  for an individual shock.");
    if (ch.subtrq > 0) {
        // In mode 'u' a single subtotal is written, so its number is named in place of a count,
        // and the TOTALS line below is left out. In another mode, indvrq 2 and subtrq 3 announce 2
        // individual, 3 subtotal and 1 totals solutions.
        if (ch.mode.first() == 'u')
            to_output(p, " " + c + " Results for subtotal number " + std::to_string(ch.subtnumber) + ".");
        else
            to_output(p, " " + c + " " + std::to_string(ch.subtrq) + " SUB-TOTALS " + colrow +
                             "(s) giving cumulative solutions\\\\n " + c +
                             "  across sub-sets of the complete set of shocks.");
    }
    if (ch.mode.first() != 'u')
        to_output(p, " " + c + " 1 TOTALS " + colrow + " giving cumulative solutions across ALL shocks.");
    to_output(p, "\\\\n " + c + " For details about the shocks relevant to each " + colrow + " run MERTIX or PELKOV.");
}

}  // namespace

void spreadsheet_mapping_file(program& p, sl4_model::model& t)
{
    if (open_existing_mapping_file(p)) p.ifmap = 'y';
    if (p.ifmap != 'y') {
        // SSS and SHK have no fallback to all variables, so the run ends here without a mapping
        // file.
        if (sss_output(p) || shk_output(p)) {
            say(" A spreadsheet mapping file is needed for options SSS and SHK.");
            stop("E - no spreadsheet mapping file", et_message);
        }
        say("\\\\n All components of all variables will be output.\\\\n");
        // Without a mapping file the item count is simply the number of variables.
        p.nmpvar = t.nvar;
        return;
    }
    termination_types::set_file_handle(p.mapuni, "new Mapping", "keep");
    p.mapope = true;
    // The file is read twice. This pass has no room to store lines and serves to get p.nmpvar,
    // from which the tables are sized; the second pass fills them.
    rvrdmv(p.mapuni, p.mapvar, {}, 1024, 0, p.nmpvar, 0, em);
    stop_on_error();
    // At least one entry is kept so that the tables are never empty, even when the count is 0.
    t.mmpvar = std::max(p.nmpvar, 1);
    p.mapvar = texts(t.mmpvar, ss_mapping::line_length);
    // Holds the file line number of each block line, which the conversion loop uses to say where a
    // bad name stands.
    p.mapline.assign(static_cast<std::size_t>(t.mmpvar), 0);
    rvrdmv(p.mapuni, p.mapvar, p.mapline, 1024, t.mmpvar, p.nmpvar, 1, em);
    stop_on_error();
}

void open_text_output(program& p, const choice& c)
{
    // Under SEP every column goes into the one file of the first.
    if (p.opt.shsep && p.nsepdn > 0) return;
    if (is_kind(p, "col") || is_kind(p, "row")) {
        open_output(p, "print");
        std::int32_t pgwid = 0;
        zqbnf1("page width", pgwid, em);
        stop_on_error();
        // The width is set on p.luout, so the unit has to be open by now. A page width of 132
        // would be passed as "w132".
        zqunit("w" + std::to_string(pgwid), p.luout, em);
        stop_on_error();
        p.acrecl = pgwid;
        return;
    }
    // The block and array writers of the conversion loop later take this value as their record
    // limit.
    p.acrecl = record_length(p, c);
    if (p.cml.alluserinput) say_command_line_output(p);
    open_output(p, "formatted");
}

void write_text_head(program& p, const sl4_model::model& t, const choice& ch)
{
    // Later SEP columns share the first one's file, whose head is already there; writing it again
    // would put a second head among the results.
    if (p.opt.shsep && p.nsepdn > 0) return;
    const bool sss = sss_output(p);
    const bool shk = shk_output(p);
    const bool ses = is_kind(p, "sse") && p.opt.shortsse;
    // SSS, SHK and short SSE outputs get only the line naming the solution file; the rest get the
    // whole head.
    const bool full = !(sss || shk || ses);
    const std::string c(1, p.char1);
    if (full) {
        zqiefn(p.luout, p.luout, "This RAVLIN output file is", em);
        stop_on_error();
        wrcref(p.luout, version_text, "print", em);
        stop_on_error();
        to_output(p, "\\\\n " + c + "               MODLARK SOFTWARE\\\\n " + c +
                         "  Solutions converted from a simulation's solution file.");
        to_output(p, "\\\\n\\\\n\\\\n " + c + " **************   DETAILS OF THE OLD SOLUTION FILE   **************\\\\n");
        // Creation details are copied on the first pass only.
        if (p.kpass == 1) copy_creation(p, t);
    }
    const std::string solfil(p.solfil.trimmed());
    if (sss) {
        // With a comma as separator and a solution file named sj, the line reads "Solution,sj,".
        const std::string sep(ftext::trim_right(std::string_view(&p.opt.datsep, 1)));
        to_output(p, "Solution" + sep + solfil + sep);
    } else {
        to_output(p, "\\\\n\\\\n " + c + " The solution file is: " + solfil);
    }
    if (!full) return;
    to_output(p, "\\\\n\\\\n " + c + " Verbal description of old simulation:\\\\n");
    for (std::int32_t i = 0; i < t.numdes; ++i) {
        const std::string_view line = t.desc[static_cast<std::size_t>(i)].full();
        // The line is cut to 78 characters before trimming, so blanks exposed by the cut go too. A
        // blank description line leaves just the leading mark.
        to_output(p, " " + c + std::string(ftext::trim_right(line.substr(0, std::min<std::size_t>(78, line.size())))));
    }
    solutions_lines(p, ch);
    // SSE output goes without this banner, since the conversion loop puts a heading on each
    // variable it writes.
    if (!is_kind(p, "sse"))
        to_output(p, "\\\\n\\\\n\\\\n " + c + " ************************   SOLUTIONS   ************************");
}

}  // namespace ravlin_program
