// The option dialogue: the selection loop, the program options' switches and
// replies, the separator and description-file questions, and the finish.
#include "ravlin/rvcop.h"

#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/termination_types.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zqbas1_variables.h"
#include "files/opsfl.h"
#include "files/zq_close.h"
#include "files/zq_unit_table.h"
#include "ravlin/rvlnop.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqlogfile.h"
#include "runctl/zqprompt.h"

namespace {

using platform::ftext;

using zq_output::say;

// The state of one call of the dialogue.
struct dialogue {
    // Program options.
    bool tdes = false, tvai = false, tsir = false, tsic = false, tss = false, tsse = false, tses = false;
    bool tsss = false, tshk = false, thss = false, tnel = false, tsep = false, tpcl = false, twsi = false;
    // Basic options handed to the library.
    bool tbat = false, tbpr = false, tsif = false, tlog = false, trpt = false, kptlog = false, tlogop = true;
    // A first letter other than 'n' makes batch_or_sti true; rvcop starts it as "u" when sticml is
    // set.
    ftext tsti{1, "n"};
    // A description file was opened by this call (on the caller's desuni).
    bool des_opened = false;
    ftext mes{128};

    // True when nobody is expected to correct a wrong answer, so a failed open or an invalid code
    // goes to error_stop instead of back to the prompt.
    bool batch_or_sti() const { return tbat || tsti.first() != 'n'; }
    bool any_text() const { return tsir || tsic || tss || tsse || tsss || tses || tshk; }
    void clear_text()
    {
        tsir = tsic = tss = tsse = tses = tsss = tshk = thss = false;
    }
};

// The caller's results that follow each choice.
struct results {
    // These are the caller's own variables, so a choice takes effect there at once, whereas the
    // flags in dialogue are copied out by rvcop when the loop is over.
    std::int32_t& desuni;
    platform::ftext& dftopt;
    char& datsep;
    platform::ftext& uwhich;
    bool& ismore;
    std::string_view prognv;
    platform::ftext& errmes;
};

void menu(dialogue& d, ftext& errmes)
{
    // Both brace lists are matched to the fields of basic_marks and program_marks by position.
    // Nearly all are bool, so a swapped pair would compile and mark the wrong option; tnel stands
    // between tses and tsss here, unlike in dialogue.
    rvdop({d.tbat, d.tbpr, d.tsti, d.tsif, d.tlog},
          {d.tdes, d.tvai, d.tsir, d.tsic, d.tss, d.tsse, d.tses, d.tnel, d.tsss, d.tshk, d.tsep, d.thss, d.tpcl},
          errmes);
}

void separator_question(results& r)
{
    say("\\\\n\\\\nPlease input the single-character data separator you wish to use.");
    say("Type x for a space separator or <carriage-return> for \",\". ");
    ftext dsepch(10);
    zqincs(dsepch, r.errmes);
    // An empty answer gives a comma and x or X gives a space, so the letter x cannot itself be the
    // separator; of a longer answer such as ";;" just the first character counts.
    if (dsepch.is_blank()) r.datsep = ',';
    else if (dsepch.first() == 'x' || dsepch.first() == 'X') r.datsep = ' ';
    else r.datsep = dsepch.first();
    const std::string shown = r.datsep == ' ' ? "" : std::string(1, r.datsep);
    say(" (Data separator is '" + shown + "'.)\\\\n");
}

void close_description_file(dialogue& d, results& r)
{
    // Without this guard a plain "-des" would close whatever unit number the caller had in desuni.
    if (!d.des_opened) return;
    // The close needs the unit number, so it comes before zqunit ends the unit; "delete" keeps an
    // empty file from staying behind when DES is withdrawn or repeated.
    clseq(r.desuni, "delete", r.errmes);
    zqunit("end", r.desuni, r.errmes);
    d.des_opened = false;
}

void description_file(dialogue& d, results& r)
{
    // A file opened earlier in this call is still empty: it goes, and the
    // new name replaces it.
    close_description_file(d, r);
    zqunit("new", r.desuni, r.errmes);
    say("\\\\n DESCRIPTION FILE");
    ftext desfil(512);
    bool openok = false;
    opfile(r.desuni, "new", "formatted", desfil, openok, r.errmes);
    if (openok) {
        // Deleted if the run stops before anything is written into it.
        termination_types::set_file_handle(r.desuni, "Description", "delete");
        d.tdes = true;
        d.des_opened = true;
        d.mes = "Writing description file";
        return;
    }
    // In batch or STI input a failed open is raised as an error. Otherwise the unit taken above is
    // ended again, as no file is attached to it.
    if (d.batch_or_sti()) termination::error_stop("RVCOP ", r.errmes.full(), termination::et_batch_input);
    zqunit("end", r.desuni, r.errmes);
    d.mes = "Not writing description file";
}

void levels_explanation()
{
    say("\\\\n There are several options related to which (if any) of any\\\\n  available levels solutions you wish to see.");
    say("\\\\n You can select these options directly from the main RAVLIN\\\\n  options menu (even though they are not shown on it).");
    say("\\\\n   Option      Meaning\\\\n    LVB       Just report the BEFORE (ie pre-simulation) levels");
    say("    LVA       Just report the AFTER (ie post-simulation) levels\\\\n    LVC       Just report the CHANGES in levels values");
    say("    NLV       Report NO levels values [This is the default.]\\\\n  [Option LV4 (separate output) no longer here - use SHL+SEP instead]\\\\n");
}

// For reply the loop prints mes, for shown it prints nothing further because the text is already
// out, and for invalid it prints the invalid-code message.
enum class outcome { reply, shown, invalid };

// A text option that VAI excludes; sets the kind and asks the separator
// when the option has one.
outcome text_option(dialogue& d, results& r, std::string_view code)
{
    // Refused before anything is changed, so the flags, dftopt and the separator keep their
    // values; "-vai" has to come first.
    if (d.tvai) {
        if (code == "sir") d.mes = "SIR is text option, it cannot be used with VAI which is Header Array option";
        else if (code == "sic") d.mes = "SIC is text option; it cannot be used with VAI which is Header Array option";
        else if (code == "shk") d.mes = " SHK is for text and cannot be used with VAI, a Header Array option";
        else d.mes = "SS, SSS, SSE are for text and cannot be used with VAI, a Header Array option";
        return outcome::reply;
    }
    bool asks = true;
    if (code == "sir") {
        d.tsir = true, d.tsic = d.tss = d.tsse = d.tses = false, r.dftopt = "col", asks = false;
        d.mes = "Solutions will be output in rows - text";
    } else if (code == "sic") {
        d.tsic = true, d.tsir = d.tss = d.tsse = d.tses = false, r.dftopt = "row", asks = false;
        d.mes = "Solutions will be output in columns - text";
    } else if (code == "ss ") {
        d.tsir = d.tsic = d.tsse = d.tses = d.tsss = d.tshk = false, d.tss = true, r.dftopt = "sso";
        d.mes = "Solutions will be output in spreadsheet form - text";
    } else if (code == "sse") {
        d.tsir = d.tsic = d.tses = d.tss = d.tsss = d.tshk = false, d.tsse = true, r.dftopt = "sse";
        d.mes = "Solutions will be output in spreadsheet form with element labels";
    } else if (code == "ses") {
        d.tsir = d.tsic = d.tsse = d.tss = d.tsss = d.tshk = false, d.tses = true, r.dftopt = "sse";
        d.mes = "Solutions will be output in SHORT spreadsheet form with element labels";
    } else if (code == "sss") {
        d.tsir = d.tsic = d.tss = d.tsse = d.tses = d.tshk = false, d.tsss = true, r.dftopt = "sso";
        d.mes = "Solutions will be output in short spreadsheet form";
    } else if (code == "hss") {
        // HSS sets thss and not tsss, so by itself it hands back hapsss true and sss false, with
        // the same dftopt "sso" as SS and SSS.
        d.tsir = d.tsic = d.tss = d.tsse = d.tses = d.tshk = false, d.thss = true, r.dftopt = "sso";
        d.mes = "Will produce both HA and SSS outputs";
    } else {  // shk: shock statements take no separator
        r.datsep = ' ';
        d.tss = d.tsse = d.tses = d.tsss = false, d.tshk = true, r.dftopt = "sso", asks = false;
        d.mes = "Solutions will be output as shock statements for CMF files";
    }
    if (asks) separator_question(r);
    return outcome::reply;
}

bool is_text_code(std::string_view code)
{
    return code == "sir" || code == "sic" || code == "ss " || code == "sse" || code == "ses" || code == "sss" ||
           code == "hss" || code == "shk";
}

// Handles the codes the library has not claimed. The levels codes write uwhich directly instead of
// setting a flag, so the last one holds: "lvb" followed by "lva" leaves "a".
outcome select_option(dialogue& d, results& r, std::string_view code)
{
    if (code == "des") description_file(d, r);
    else if (code == "mor") r.ismore = true, d.mes = "Will do another pass at end of this one";
    else if (is_text_code(code)) return text_option(d, r, code);
    else if (code == "vai") {
        if (d.any_text()) d.mes = "VAI only applies for Header Array output not text (SIR/SIC/SS/SSE/SSS/SHK)";
        else d.tvai = true, d.mes = "Solutions output in Header Array form with variable arguments ignored";
    } else if (code == "nel") d.tnel = true, d.mes = "No element number labels will appear on 'SIR' or 'SIC' output";
    else if (code == "wsi") d.twsi = true, d.mes = "Will write Solution Information file";
    else if (code == "lv ") {
        // The explanation prints itself and leaves mes blank; returning shown keeps the loop from
        // printing empty brackets.
        levels_explanation();
        return outcome::shown;
    } else if (code == "nlv") r.uwhich = "L", d.mes = "Ignoring levels results";
    else if (code == "lvb") r.uwhich = "b", d.mes = "Just getting pre-simulation levels results";
    else if (code == "lva") r.uwhich = "a", d.mes = "Just getting post-simulation levels results";
    else if (code == "lvc") r.uwhich = "c", d.mes = "Just getting change (levels) results";
    else if (code == "lv4") {
        termination::error_stop("RVCOP ", "E-Option LV4 no longer here - use SHL+SEP instead", termination::et_message);
        return outcome::shown;
    } else if (code == "shl") r.uwhich = "Lbac", d.mes = "Showing levels results, if available";
    else if (code == "sep") d.tsep = true, d.mes = "Will show results separately";
    else if (code == "pcl") d.tpcl = true, d.mes = "Will show %-changes for change variable in levels results";
    else return outcome::invalid;
    return outcome::reply;
}

// Levels codes have no branch here: "-lvb" is invalid unless the library claims the code, and
// "-shl" has already become "nlv" in the loop.
outcome deselect(dialogue& d, results& r, std::string_view code)
{
    if (code == "des") {
        d.tdes = false;
        close_description_file(d, r);
        d.mes = "Not writing description file";
    } else if (code == "mor") r.ismore = false, d.mes = "Will NOT do another pass at end of this one";
    else if (is_text_code(code)) {
        // Any text code clears the whole group, so "-sic" also ends SIR, and dftopt falls back to
        // its start value. datsep keeps what the last text option gave it.
        d.clear_text();
        r.dftopt = "har";
        d.mes = "Solutions will be output in Header Array form";
    } else if (code == "vai") d.tvai = false, d.mes = "Header Array output will have variable arguments preserved";
    else if (code == "nel") d.tnel = false, d.mes = "Element number labels will appear on 'SIR' or 'SIC' output";
    else if (code == "wsi") d.twsi = false, d.mes = "Not writing Solution Information file";
    else if (code == "sep") d.tsep = false, d.mes = "Not showing results separately";
    else if (code == "pcl") d.tpcl = false, d.mes = "Will not show %-changes for change variable in levels results";
    else return outcome::invalid;
    return outcome::reply;
}

// A selection or deselection: the library's for a basic option, ours else.
outcome choose(dialogue& d, results& r, std::string_view onoff, const ftext& curopt)
{
    bool isbop = false;
    // The library is asked first, so a code it claims does not reach the program's own branches.
    zqbop(curopt.full(), isbop, r.errmes);
    if (isbop) {
        zqpbop(onoff, curopt.full(), d.tbat, d.tbpr, d.tsti, d.tsif, d.tlog, d.mes, r.prognv, d.tlogop, d.trpt,
               d.kptlog, r.errmes);
        return outcome::reply;
    }
    return onoff == "+" ? select_option(d, r, curopt.full()) : deselect(d, r, curopt.full());
}

// Reads and answers lines until an empty one, or until the error path
// returns in recovery mode after an invalid code.
void selection_loop(dialogue& d, results& r)
{
    menu(d, r.errmes);
    ftext select(70);
    ftext curopt(3);
    for (;;) {
        say("Your selection >");
        zqincs(select, r.errmes);
        // Done before any comparison, because the codes are written in lower case throughout;
        // "SIR" and "sir" are the same choice.
        krtrcs(select, "LOWER", r.errmes);
        if (select.is_blank()) return;
        if (select.first() == '/') {
            menu(d, r.errmes);
            continue;
        }
        // Rewritten before the first character is examined: left as they stand, "?lv" would go to
        // the help screens, which have none for it, and "-shl" to deselect, which has no branch
        // for it.
        if (select.trimmed() == "?lv") select = "lv";
        else if (select.trimmed() == "-shl") select = "nlv";
        const std::string_view line = select.full();
        if (line.front() == '?') {
            ftext lineop(69, line.substr(1));
            rvlnop(lineop, 3, curopt, r.errmes);
            continue;
        }
        // Keeps the reply of an earlier choice from being printed again if this one sets none.
        d.mes.blank();
        outcome done;
        if (line.front() == '-') {
            curopt = line.substr(1, 3);
            done = choose(d, r, "-", curopt);
        } else {
            // Longer input is cut, so "sirx" acts as "sir"; "ss" is taken with its padding as "ss
            // ", the form the comparisons expect.
            curopt = line.substr(0, 3);
            done = choose(d, r, "+", curopt);
        }
        if (done == outcome::reply) say(" (" + std::string(d.mes.trimmed()) + ")\\\\n");
        if (done != outcome::invalid) continue;
        say("\\\\n Invalid option code");
        if (!d.batch_or_sti()) continue;
        // Returns only in recovery mode: the dialogue then finishes.
        termination::error_stop("RVCOP ", r.errmes.full(), termination::et_batch_input);
        return;
    }
}

}  // namespace

// Sets start values, runs the dialogue if there is one, then copies the flags out. dftopt, ismore
// and uwhich need their start values before the loop because choices write them directly;
// resetting them later would undo the user's selections.
void rvcop(bool alluserinputoncommandline, std::string_view prognv, const chosen_options& chosen,
           platform::ftext& errmes)
{
    // The names bind to the members of chosen_options by position, so a new member must go at the
    // same place in both. The members are references, so the caller's variables can be written
    // although the struct is const.
    const auto& [dodes, desuni, dovai, dftopt, datsep, neltx, wrsli, sss, shk, uwhich, shsep, hapsss, ismore, shortsse,
                 chrespcifchvar] = chosen;
    namespace v = zqbas1_variables;
    dialogue d;
    if (v::sticml) d.tsti = "u";
    if (v::logcml || v::loncml) d.tlog = true, d.tlogop = false;
    dftopt = "har";
    ismore = false;
    uwhich.blank();
    results r{desuni, dftopt, datsep, uwhich, ismore, prognv, errmes};
    if (!alluserinputoncommandline) selection_loop(d, r);
    // Called with or without a dialogue; when no question was asked, the library receives false
    // for both.
    zqsbop(d.tbat, d.tbpr, errmes);
    dodes = d.tdes;
    dovai = d.tvai;
    neltx = d.tnel;
    wrsli = d.twsi;
    sss = d.tsss;
    shk = d.tshk;
    shsep = d.tsep;
    hapsss = d.thss;
    shortsse = d.tses;
    // WSI without HSS overrides the dftopt of a text form: SIC followed by WSI turns "row" into
    // "har". With HSS it is left alone.
    if (d.twsi && !d.thss) dftopt = "har";
    // Choosing no levels code gives the same value as NLV.
    if (uwhich.is_blank()) uwhich = "L";
    chrespcifchvar = d.tpcl;
    zqtlg(d.tlogop, d.kptlog, errmes);
}
