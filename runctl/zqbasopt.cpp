// The recognition of the option codes and help requests, the menu, the
// dialogue and its finish. Selecting and deselecting are in zqpbop.cpp.
#include "runctl/runctl_services.h"
#include "runctl/zqbasopt.h"

#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqhelp.h"
#include "runctl/zqlogfile.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace v = zqbas1_variables;
using platform::ftext;

namespace {

// zqbop accepts these codes in lower case. The menu lists bat, bpr, sti, sif, log and asi; the
// others are recognised without being shown there.
constexpr std::array<std::string_view, 16> option_codes{"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg",
                                                        "dro", "dre", "sh2", "rh2", "sh3", "rh3", "whs", "esh"};

void write_t(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// The middle piece of a menu line: 27 characters.
std::string column(std::string_view text)
{
    // Pads or cuts to the same width, so the second mark on each menu line starts in the same
    // column.
    std::string piece(text);
    piece.resize(27, ' ');
    return piece;
}

// STI and ASI share the one letter tsti, so at most one of them is marked: 'u' marks STI, 'a'
// marks ASI, and another letter such as the initial 'n' marks neither.
void write_menu_top(std::string_view prname, bool tbat, bool tbpr, char tsti, bool tsif, bool tlog)
{
    const auto mark = [](bool on) { return std::string(on ? "-->" : "   "); };
    write_t("\\\\n\\\\n " + std::string(60, '+'));
    write_t("\\\\n\\\\n" + std::string(19, ' ') + std::string(ftext::trim_right(prname)) + " OPTIONS");
    write_t("              ( --> indicates those in effect )");
    write_t("\\\\n  " + mark(tbat) + column(" BAT Run in batch") + mark(tsti == 'u') +
            " STI Take inputs from a Stored-input file");
    write_t("  " + mark(tbpr) + column(" BPR Brief prompts") + mark(tsif) + " SIF Store inputs on a file");
    write_t("  " + mark(tlog) + column(" LOG Output to log file") + mark(tsti == 'a') +
            " ASI Add to incomplete Stored-input file");
}

void write_menu_bottom()
{
    write_t("\\\\n Select an option   :  <opt>      Deselect an option      : -<opt>");
    write_t(" Help for an option : ?<opt>      Help on all options     : ??");
    write_t(" Redisplay options  : /           Finish option selection : Carriage return\\\\n");
}

// The working state of one dialogue.
struct dialogue {
    bool tbat = false;
    bool tbpr = false;
    ftext tsti{1, "n"};
    bool tsif = false;
    bool tlog = false;
    bool trpt = false;
    bool tlogop = true;
    bool kptlog = false;
    // Filled by zqpbop and written after each option is switched on or off.
    ftext mes{70};
    // False while selections are replayed from the command line; no menu or prompt is written
    // during that time.
    bool prompting = true;
    // Set when the menu must be shown before the next prompt; show_menu clears it.
    bool menu_due = true;
    // 0 before the log key has been looked at, 1 after it, 2 once -sti has been looked at and the
    // replay is over.
    int replay_step = 0;
};

void show_menu(dialogue& d, ftext& errmes)
{
    zqdbop("MODLARK", "top", d.tbat, d.tbpr, d.tsti, d.tsif, d.tlog, errmes);
    zqdbop(" ", "bot", d.tbat, d.tbpr, d.tsti, d.tsif, d.tlog, errmes);
    d.menu_due = false;
}

// The next selection replayed from the command line: LOG for a log key, then
// STI for -sti. False when the replay has nothing (more) to give.
bool replayed_selection(dialogue& d, ftext& selection)
{
    // The step moves on before the keys are tested, so LOG is offered once at most. Without a log
    // key the same call goes straight on to STI.
    if (d.replay_step == 0) {
        d.replay_step = 1;
        if (v::logcml || v::loncml) {
            selection = "log";
            return true;
        }
    }
    d.replay_step = 2;
    if (!v::sticml) return false;
    selection = "sti";
    return true;
}

// The next selection; false when the dialogue is to finish.
bool next_selection(dialogue& d, bool jstcml, ftext& selection, ftext& errmes)
{
    if (!d.prompting) {
        if (d.replay_step < 2 && replayed_selection(d, selection)) return true;
        // With jstcml the end of the replay ends the dialogue; otherwise it turns interactive and
        // shows the menu first.
        if (jstcml) return false;
        d.prompting = true;
        d.menu_due = true;
    }
    if (d.menu_due) show_menu(d, errmes);
    write_t("Your selection >");
    zqincs(selection, errmes);
    return true;
}

// Handles one selection; false when it finishes the dialogue.
bool handle_selection(dialogue& d, std::string_view prognv, ftext& selection, ftext& errmes)
{
    // The option codes are lower case, so this lets the user type them in either case.
    krtrcs(selection, "LOWER", errmes);
    // A bare carriage return arrives as a blank selection and ends the dialogue.
    if (selection.is_blank()) return false;
    if (selection.first() == '/') {
        if (d.prompting) d.menu_due = true;
        return true;
    }
    if (selection.first() == '?') {
        ftext request(69, selection.sub(2, 70));
        ftext curopt(3);
        zqhop(request, 3, curopt, errmes);
        return true;
    }
    const bool off = selection.first() == '-';
    // Exactly three characters form the code, after the sign if there is one: "-log" and "log"
    // both give "log", and later characters are ignored.
    const std::string curopt(off ? selection.sub(2, 4) : selection.sub(1, 3));
    zqpbop(off ? "-" : "+", curopt, d.tbat, d.tbpr, d.tsti, d.tsif, d.tlog, d.mes, prognv, d.tlogop, d.trpt,
           d.kptlog, errmes);
    write_t(d.mes.str() + "\\\\n");
    return true;
}

}  // namespace

void zqbop(std::string_view curopt, bool& isbop, ftext&)
{
    zq_callinfo::scope guard("ZQBOP ");
    isbop = false;
    for (const std::string_view code : option_codes) {
        if (ftext::trim_right(curopt) == code) {
            isbop = true;
            return;
        }
    }
}

void zqibop(ftext& lineop, std::int32_t lop, ftext& option, bool& isbop, bool&all, ftext& errmes)
{
    bool found = false;
    std::int32_t tstart = 0;
    std::int32_t tend = 0;
    zqgnwl(lineop.full(), 1, found, tstart, tend, errmes);
    // Asks again until a word is found; each answer replaces the text in lineop.
    while (!found) {
        write_t("Please enter help option");
        zqincs(lineop, errmes);
        zqgnwl(lineop.full(), 1, found, tstart, tend, errmes);
    }
    // The word is a view into lineop, so lineop must not change before the word has been used.
    const std::string_view word = lineop.sub(static_cast<std::size_t>(tstart), static_cast<std::size_t>(tend));
    if (word == "?") {
        // Only ever set to true here, so the caller must clear it beforehand. The blank option
        // matches no code, which makes isbop false.
        all = true;
        option.blank();
    } else {
        // Cut to lop characters; a negative lop counts as zero and gives a blank option.
        option = word.substr(0, static_cast<std::size_t>(lop < 0 ? 0 : lop));
    }
    zqbop(option.full(), isbop, errmes);
}

void zqdbop(std::string_view prname, std::string_view part, bool tbat, bool tbpr, const ftext& tsti, bool tsif,
            bool tlog, ftext& errmes)
{
    if (part == "top") {
        write_menu_top(prname, tbat, tbpr, tsti.first(), tsif, tlog);
    } else if (part == "bot") {
        write_menu_bottom();
    } else {
        errmes = "E-Unexpected PART";
        termination::error_stop("ZQDBOP", errmes.full(), termination::et_internal);
    }
}

void zqcbop(std::string_view prognv, bool docommandline, bool jstcml, ftext& errmes)
{
    dialogue d;
    // Without one of these keys there is nothing to replay, and the dialogue prompts from the
    // start even if docommandline is true.
    const bool command_line_mode = docommandline && (v::sticml || v::cmfcml || v::logcml || v::loncml);
    if (command_line_mode) {
        write_t("\\\\n (Processing command line options.)\\\\n");
        d.prompting = false;
        d.tbat = v::sticml || v::cmfcml;
    }
    ftext selection(70);
    while (next_selection(d, jstcml, selection, errmes) && handle_selection(d, prognv, selection, errmes)) {
        // After the last replayed selection the user takes over, with the menu showing what the
        // command line has already put in effect.
        if (!d.prompting && d.replay_step == 2 && !jstcml) {
            d.prompting = true;
            d.menu_due = true;
        }
    }
    // The batch and brief-prompt choices take effect only now, so switching one on and off again
    // during the dialogue leaves no trace here.
    zqsbop(d.tbat, d.tbpr, errmes);
    // Passed over when only the command line was processed and it held no log key.
    if (!jstcml || v::logcml || v::loncml) zqtlg(d.tlogop, d.kptlog, errmes);
}

void zqsbop(bool tbat, bool tbpr, ftext& errmes) { zqsbop2(tbat, tbpr, true, errmes); }

void zqsbop2(bool tbat, bool tbpr, bool initialisedebg, ftext& errmes)
{
    // A false tbat or tbpr makes no call; it does not undo a setting made earlier.
    if (tbat) zqsrec(false, errmes);
    if (tbpr) zqsfpr(false, errmes);
    if (initialisedebg) runctl_services::clear_debug_flags();
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, errmes);
    if (isrpt) {
        ftext release(70);
        relinf(release, errmes);
        // The first 17 characters of the release text are dropped; the 53 that remain and the 10
        // of the label fit in the 100.
        const ftext line(100, "Release = " + std::string(release.sub(18, 70)));
        zq_output::zq_to_out_1("f", rptun, m_str::str(line.full()));
    }
    ftext issti(1);
    std::int32_t stiun = 0;
    zqsti(issti, stiun, errmes);
    // Letters other than 'u' and 'a' report no file.
    if (issti.first() == 'u') runctl_services::zqfnrp("STI file", stiun, errmes);
    if (issti.first() == 'a') runctl_services::zqfnrp("ASI file", stiun, errmes);
}
