// Selecting and deselecting one basic option, with the files, run-control
// flags and library settings that each entails.
#include "runctl/runctl_services.h"
#include "runctl/zqbasopt.h"

#include <functional>
#include <map>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqlogfile.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace v = zqbas1_variables;
using platform::ftext;

namespace {

// The units of the Stored-input, recording and log files, kept from one
// call to the next.
std::int32_t stored_input_unit = 0;
std::int32_t recording_unit = 0;
// Stays set for as long as tlog holds: choosing sti later passes this same unit to zqslog to
// change the channel of the log already open.
std::int32_t log_unit = 0;

constexpr std::string_view both_or_log_question =
    " Do you want output to go both to the terminal and the log file   [B]  or just to the log file  [L]?  "
    "([B] is the default)";

// The arguments of one call of the switch routine.
struct call {
    // The members refer to the caller's own variables, so an assignment in a handler changes the
    // dialogue's state at once. An object of this type must not outlive the zqpbop call that made
    // it.
    bool& tbat;
    bool& tbpr;
    ftext& tsti;
    bool& tsif;
    bool& tlog;
    ftext& mes;
    std::string_view prognv;
    bool& tlogop;
    bool& trpt;
    bool& kptlog;
    ftext& errmes;

    // A tsti of 'n' means no Stored-input file. Either condition is enough to turn an invalid
    // option or a failed opening of the input, recording or log file from a message into an error
    // stop.
    bool batch_situation() const { return tbat || tsti.first() != 'n'; }
};

void write_t(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

void raise_batch_input(call& c) { termination::error_stop("ZQPBOP", c.errmes.full(), termination::et_batch_input); }

void refuse_in_batch(call& c)
{
    if (c.batch_situation()) raise_batch_input(c);
}

std::int32_t new_unit(call& c, std::string_view width = {})
{
    std::int32_t unit = 0;
    runctl_services::zqunit("new", unit, c.errmes);
    if (!width.empty()) runctl_services::zqunit(width, unit, c.errmes);
    return unit;
}

void give_back(std::int32_t& unit, call& c)
{
    runctl_services::zqunit("end", unit, c.errmes);
    unit = 0;
}

// Prompts with the heading and opens the named file on a new unit; the unit
// is given back when the file cannot be opened.
bool prompted_open(call& c, std::int32_t& unit, std::string_view width, std::string_view heading,
                   std::string_view status, ftext& name)
{
    unit = new_unit(c, width);
    write_t(heading);
    bool openok = false;
    runctl_services::opfile(unit, status, "formatted", name, openok, c.errmes);
    if (!openok) give_back(unit, c);
    return openok;
}

// "b" (terminal and log) or "l" (log only), as the user answers.
std::string ask_both_or_log(call& c)
{
    write_t(both_or_log_question);
    ftext choice(1);
    ansck(choice, "bl ", c.errmes);
    // An answer other than 'l', a blank included, counts as "b", which is the default promised in
    // the question.
    return choice.first() == 'l' ? "l" : "b";
}

// The file is closed with "delete" and recording is switched off while the unit number is still
// known; give_back comes last because it sets the number to 0. The caller clears tsif itself.
void stop_recording(call& c)
{
    runctl_services::clseq(recording_unit, "delete", c.errmes);
    zqssif(false, recording_unit, c.errmes);
    give_back(recording_unit, c);
}

// ---- deselecting ------------------------------------------------------------

void deselect_sti(call& c, char code)
{
    // Once input comes from a Stored-input file it cannot be switched off, so tsti is left as it
    // is and the request is an error. With tsti 'n' there is nothing to undo and just the message
    // is set.
    if (c.tsti.first() != 'n') {
        write_t(code == 's' ? "\\\\n Cannot turn off Stored-input file input."
                            : "\\\\n Cannot turn off adding to Stored-input file.");
        raise_batch_input(c);
        return;
    }
    c.mes = code == 's' ? "Not taking inputs from a Stored-input file" : "Not adding to an incomplete Stored-input file";
}

void deselect_sif(call& c)
{
    if (c.tsif) stop_recording(c);
    c.tsif = false;
    c.mes = "Not storing inputs on a file";
}

void deselect_log(call& c)
{
    // A log asked for on the command line is fixed for the run: tlog, the unit and the file stay
    // untouched and only the answer changes.
    if (v::logcml || v::loncml) {
        c.mes = "Cannot turn off since -LOG or -LON was on command line";
        return;
    }
    if (c.tlog) {
        runctl_services::clseq(log_unit, "delete", c.errmes);
        zqslog(false, log_unit, " ", c.errmes);
        give_back(log_unit, c);
    }
    c.tlog = false;
    c.mes = "Not sending output to a log file";
}

void deselect_rpt(call& c)
{
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, c.errmes);
    if (isrpt) {
        runctl_services::clseq(rptun, "delete", c.errmes);
        zqsrpt(false, 0, c.errmes);
    }
    c.trpt = false;
    c.mes = "Not writing a Report file";
}

using handler = std::function<void(call&)>;

// Ten of the 16 codes can be deselected. The others (dro, dre, rh2, sh2, rh3, sh3) are absent, so
// "-" with one of them ends in invalid_option. The table is built on the first call and shared
// afterwards.
const std::map<std::string_view, handler>& deselections()
{
    static const std::map<std::string_view, handler> table{
        {"bat", [](call& c) { c.tbat = false; c.mes = "Not running in batch"; }},
        {"bpr", [](call& c) { c.tbpr = false; c.mes = "Full prompts"; }},
        {"sti", [](call& c) { deselect_sti(c, 's'); }},
        {"asi", [](call& c) { deselect_sti(c, 'a'); }},
        {"sif", deselect_sif},
        {"log", deselect_log},
        {"rpt", deselect_rpt},
        {"klg", [](call& c) { c.kptlog = false; c.mes = "Not keeping temporary log file"; }},
        {"whs", [](call& c) { v::writesparseha = false; c.mes = "Not writing Header Arrays in sparse format"; }},
        {"esh", [](call& c) {
             v::echosparseheaderreadswrites = false;
             c.mes = "Not echoing sparse header reads and writes";
         }},
    };
    return table;
}

// ---- selecting: Stored input and recording ------------------------------------

bool open_stored_input(call& c, bool add)
{
    stored_input_unit = new_unit(c, add ? "w512" : "");
    if (!v::sticml) write_t("\\\\n STORED-INPUT FILE TO USE");
    // Switched off around the opening and on again below whether or not the file opened, so no
    // return may be added between the two calls.
    zqseci(false, c.errmes);
    bool openok = false;
    // With the name given by -sti the file is opened without a prompt. Adding goes through opfile
    // even then, with status "wro" instead of "old".
    if (!add && v::sticml) {
        write_t("\\\\n (Opening Stored-input file '" + v::stifil.str() + "')");
        runctl_services::opflpn(stored_input_unit, v::stifil.full(), "old", "formatted", openok, c.errmes);
    } else {
        runctl_services::opfile(stored_input_unit, add ? "wro" : "old", "formatted", v::stifil, openok, c.errmes);
    }
    zqseci(true, c.errmes);
    return openok;
}

void select_stored_input(call& c, bool add)
{
    if (c.tsti.first() != 'n') {
        write_t(" Input is already being taken from a Stored-input file.");
        raise_batch_input(c);
    }
    std::string outch = "b";
    // The channel needs settling only when a log is already open. For example, -sti with -lon
    // gives "l" and -sti without it gives "b", both without a question; if the command line had no
    // -sti, the user is asked.
    if (!add && c.tlog) outch = v::sticml ? (v::loncml ? "l" : "b") : ask_both_or_log(c);
    if (!open_stored_input(c, add)) {
        c.mes = "(Not taking inputs from a Stored-input file)";
        // The unit is still held here, unlike after a failed prompted_open, so it is given back
        // once the batch check has let the run go on.
        refuse_in_batch(c);
        give_back(stored_input_unit, c);
        return;
    }
    if (add) {
        c.mes = "Adding to incomplete Stored-input file";
        c.tsti = "a";
        // Recording and adding to a Stored-input file do not run together: a recording in progress
        // is closed with "delete" before tsif is cleared.
        if (c.tsif) stop_recording(c);
        c.tsif = false;
    } else {
        c.mes = "Taking inputs from a Stored-input file";
        c.tsti = "u";
        if (c.tlog) zqslog(true, log_unit, outch, c.errmes);
    }
    zqssti(c.tsti.full(), stored_input_unit, c.errmes);
    // Input from a file implies batch mode, so tbat is set even if bat was not chosen; later
    // failures then stop the run through batch_situation.
    c.tbat = true;
    zqsrec(false, c.errmes);
}

void select_sif(call& c)
{
    if (c.tsif) {
        c.mes = "Already storing inputs on a file";
        return;
    }
    ftext name(512);
    if (!prompted_open(c, recording_unit, "w512", "\\\\n FILE TO STORE INPUTS ON", "nwk", name)) {
        c.mes = "(Not storing inputs on a file)";
        refuse_in_batch(c);
        return;
    }
    c.mes = "Storing inputs on a file";
    c.tsif = true;
    zqssif(true, recording_unit, c.errmes);
    c.tbat = true;
    zqsrec(false, c.errmes);
    // The recording starts with a "bat" line, so that a run fed from this file selects batch mode
    // by itself.
    zq_output::zq_to_out_1("f", recording_unit, m_str::str("bat  !  This runs the program in \"batch\" mode"));
}

// ---- selecting: the log and Report files --------------------------------------

std::string log_channel_choice(call& c)
{
    // Outside batch and recording no question is asked here: the output goes to both places unless
    // -lon was given.
    if (!(c.batch_situation() || c.tsif)) return v::loncml ? "l" : "b";
    if (v::logcml) return "b";
    if (v::loncml) return "l";
    // The flag read by zqrec is saved, cleared for the question and put back to its earlier value,
    // so a run that had it off does not come out with it on.
    bool isrec = true;
    zqrec(isrec, c.errmes);
    zqsrec(false, c.errmes);
    const std::string outch = ask_both_or_log(c);
    zqsrec(isrec, c.errmes);
    return outch;
}

bool open_log_file(call& c)
{
    if (!(v::logcml || v::loncml)) return prompted_open(c, log_unit, "", "\\\\n FILE TO WRITE OUTPUT TO", "nwk", v::logfil);
    log_unit = new_unit(c);
    write_t("\\\\n (Opening log file '" + v::logfil.str() + "')");
    bool openok = false;
    runctl_services::opflpn(log_unit, v::logfil.full(), "nwk", "formatted", openok, c.errmes);
    if (!openok) give_back(log_unit, c);
    return openok;
}

void select_log(call& c)
{
    if (c.tlog) {
        write_t(" There is already a log file in use.");
        if (!c.batch_situation()) return;
        raise_batch_input(c);
    }
    const std::string outch = log_channel_choice(c);
    if (!open_log_file(c)) {
        c.mes = "(Not sending output to a log file)";
        refuse_in_batch(c);
        return;
    }
    c.mes = outch == "b" ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file";
    c.tlog = true;
    // With tlogop set, zqplog gets the unit before zqslog does, no header is written, and tlogop
    // is cleared so that this happens once. Otherwise zqslog comes first and the header follows.
    if (c.tlogop) {
        zqplog(log_unit, c.errmes);
        c.tlogop = false;
        zqslog(true, log_unit, outch, c.errmes);
        return;
    }
    zqslog(true, log_unit, outch, c.errmes);
    zqlogfile::write_log_header(log_unit, c.prognv, c.errmes);
}

void select_rpt(call& c)
{
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, c.errmes);
    if (isrpt) {
        c.mes = "Is already a report file open";
        return;
    }
    ftext name(512);
    // rptun is local: it is handed to zqsrpt below, and later calls ask zqrpt for it. A failed
    // opening ends with the message here, without the batch check that sif and log make.
    if (!prompted_open(c, rptun, "w612", "\\\\n FILE TO WRITE REPORTS TO", "nwk", name)) {
        c.mes = "(Not writing a report file)";
        return;
    }
    c.mes = "Writing a report file";
    c.trpt = true;
    const auto line = [&](std::string_view text) { zq_output::zq_to_out_1("f", rptun, m_str::str(text)); };
    line("[Result]");
    zqsrpt(true, rptun, c.errmes);
    ftext release(70);
    relinf(release, c.errmes);
    if (zqrcon::slot(14) > 0) zq_output::zq_to_out_2("f", rptun, "ZQVer Large = ", std::to_string(zqrcon::slot(14)));
    std::int32_t prveri = 0;
    zqpvi(prveri, c.errmes);
    if (prveri > 0) zq_output::zq_to_out_2("f", rptun, "PRVer Integer = ", std::to_string(prveri));
    ftext compiler(6);
    zqccmp(compiler, c.errmes);
    line("Fortran compiler = " + compiler.str());
}

// ---- selecting: files to delete on outcome ------------------------------------

void select_delete_on_outcome(call& c, char outcome)
{
    bool dfro = false;
    std::int32_t unit = 0;
    ftext name(512);
    // The action is built from two characters: "?o" or "?e" asks whether a file is already set for
    // that outcome, and "so" or "se" below stores the new one. An outcome that already has a file
    // keeps it.
    zqdfro(std::string("?") + outcome, dfro, unit, name, c.errmes);
    if (dfro) {
        c.mes = outcome == 'o' ? "DRO already chosen" : "DRE already chosen";
        return;
    }
    if (!prompted_open(c, unit, "", "\\\\n FILE TO DELETE IF RUN OK", "wro", name)) {
        c.mes = "(Could not open file to delete)";
        return;
    }
    c.mes = outcome == 'o' ? "Deleting specified file if run ok" : "Deleting specified file if run with error";
    dfro = true;
    zqdfro(std::string("s") + outcome, dfro, unit, name, c.errmes);
}

// ---- selecting: header-array settings -------------------------------------------

void report_when(call& c, char setting, std::string_view version)
{
    const std::string v_arrays = std::string(version) + " header arrays";
    if (setting == 'n') c.mes = "Never writing " + v_arrays;
    if (setting == 'a') c.mes = "Always writing " + v_arrays;
    if (setting == 'y') c.mes = "Only writing " + v_arrays + " if needed";
}

void set_when(call& c, char& setting, std::string_view version, std::string_view name)
{
    const std::string arrays = std::string(version) + " arrays";
    write_t("\\\\n Enter N if never write " + arrays + ", \\\\n enter A if always write " + arrays +
            ", or \\\\n enter Y (the default) if write " + arrays + " if needed.");
    ftext choice(1);
    ansck(choice, "nay ", c.errmes);
    // A blank answer becomes 'y' too, so the setting ends as one of three letters. Answering a for
    // V2 gives the message "Set WriteHAV2Char=a".
    setting = choice.first() == 'n' || choice.first() == 'a' ? choice.first() : 'y';
    c.mes = "Set " + std::string(name) + "=" + std::string(1, setting);
}

// All 16 codes are here. sti and asi share one handler, as do dro and dre, told apart by an
// argument; rh2 and rh3 just report the settings that sh2 and sh3 change. A new code also needs an
// entry in deselections if "-" is to work for it.
const std::map<std::string_view, handler>& selections()
{
    static const std::map<std::string_view, handler> table{
        {"bat", [](call& c) { c.tbat = true; c.mes = "Running in batch"; }},
        {"bpr", [](call& c) { c.tbpr = true; c.mes = "Brief prompts"; }},
        {"sti", [](call& c) { select_stored_input(c, false); }},
        {"asi", [](call& c) { select_stored_input(c, true); }},
        {"sif", select_sif},
        {"log", select_log},
        {"rpt", select_rpt},
        {"klg", [](call& c) { c.kptlog = true; c.mes = "Keeping temporary log file"; }},
        {"dro", [](call& c) { select_delete_on_outcome(c, 'o'); }},
        {"dre", [](call& c) { select_delete_on_outcome(c, 'e'); }},
        {"rh2", [](call& c) { report_when(c, v::writehav2char, "V2"); }},
        {"sh2", [](call& c) { set_when(c, v::writehav2char, "V2", "WriteHAV2Char"); }},
        {"rh3", [](call& c) { report_when(c, v::writehav3char, "V3"); }},
        {"sh3", [](call& c) { set_when(c, v::writehav3char, "V3", "WriteHAV3Char"); }},
        {"whs", [](call& c) { v::writesparseha = true; c.mes = "Writing Header Arrays in sparse format"; }},
        {"esh", [](call& c) {
             v::echosparseheaderreadswrites = true;
             c.mes = "Echoing sparse header reads and writes";
         }},
    };
    return table;
}

void invalid_option(call& c)
{
    if (!c.batch_situation()) {
        c.mes = "Invalid option";
        return;
    }
    write_t("\\\\n Invalid option");
    raise_batch_input(c);
}

}  // namespace

namespace zqbasopt {

void reset()
{
    // The unit numbers are only forgotten: no file is closed and no unit is given back here.
    stored_input_unit = recording_unit = log_unit = 0;
    v::writehav2char = 'n';
    v::writehav3char = 'y';
    v::writesparseha = true;
    v::echosparseheaderreadswrites = false;
}

}  // namespace zqbasopt

void zqpbop(std::string_view onoff, std::string_view curopt, bool& tbat, bool& tbpr, ftext& tsti, bool& tsif,
            bool& tlog, ftext& mes, std::string_view prognv, bool& tlogop, bool& trpt, bool& kptlog, ftext& errmes)
{
    call c{tbat, tbpr, tsti, tsif, tlog, mes, prognv, tlogop, trpt, kptlog, errmes};
    const std::string_view direction = ftext::trim_right(onoff);
    if (direction != "-" && direction != "+") {
        errmes = "E-Unexpcted ONOFF";
        termination::error_stop("ZQPBOP", errmes.full(), termination::et_internal);
        return;
    }
    const auto& table = direction == "+" ? selections() : deselections();
    // Trailing blanks are dropped because the table keys have none: a blank-padded "sti   " is
    // looked up as "sti".
    const auto found = table.find(ftext::trim_right(curopt));
    if (found == table.end()) {
        invalid_option(c);
        return;
    }
    found->second(c);
}
