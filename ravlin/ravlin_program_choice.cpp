// Choosing the solutions to convert, sizing the solution tables and reading
// the chosen columns and levels results.
#include "ravlin/ravlin_program.h"

#include <algorithm>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "ravlin/ravlin_loop.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqprompt.h"
#include "ravlin/solution_calls.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
using termination::et_message;
auto& em = zqmain1::errmes;

std::string num(std::int64_t n) { return std::to_string(n); }

namespace cs = choice_support;

cs::list_view view_of(component_list& l) { return {sp(l.count), l.total, sp(l.list)}; }

cs::list_out kept_of(component_list& l, const sl4_model::model& t, bool* shared = nullptr)
{
    return {{sp(l.count), t.mmtvec, "MMVNME"}, l.total, {sp(l.list), t.mmaxli, "MMAXLI"}, shared};
}

// Which kept lists the last choice took whole from their source lists,
// without copying the entries (the individual exogenous one, which the
// shock expansion reads as its own, is always copied).
struct shared_lists {
    bool ind = false;
    bool cnd = false;
};

// The model's set tables as the choice reads them.
cs::set_tables sets_of(sl4_model::model& t)
{
    return {t.stvaav,       {sp(t.stnam), t.mmnst, "MMNST"}, t.numst,      {sp(t.vcnind), t.mmtvec, "DVCNIN"},
            {sp(t.vcstn), t.dvcstn, "DVCSTN"},               t.ssinav,     sp(t.ssz),
            sp(t.stelst),   sp(t.sttp),                      sp(t.elad),   {sp(t.stel), t.mmel, "MMEL"},
            t.mmnss,        t.numss,                         sp(t.ssltsn), sp(t.ssbgsn),
            sp(t.ssios),    sp(t.ssmpst),                    {sp(t.ssmp), t.dssmp, "DSSMP"}, t.nssmp};
}

// The solution-contents routine: report mode (report true) or the choice of
// the kept lists for the chosen mode. Every kept list is chosen whole ("a"),
// which never marks a component: the two flag tables of the pickers are
// given their room unfilled, and stay untouched.
void call_chssl4(sl4_model::model& t, choice& c, bool report, shared_lists& shared)
{
    shared = {};
    raw_table<char> bset(static_cast<std::size_t>(t.mmtcol));
    raw_table<char> sset(static_cast<std::size_t>(t.mmtcol));
    std::vector<std::int32_t> rordv(1, 0);
    std::int32_t nvchr = 0;
    const chssl4_choice letters{report,          c.mode.full(), t.cumans.full(), t.indivc.full(), "a", "kept", "a",
                                "kept",          "a",           "kept"};
    chssl4_kept kept{kept_of(t.iexkp, t), kept_of(t.indkp, t, &shared.ind), kept_of(t.cndkp, t, &shared.cnd),
                     t.tiexke, t.tindke, t.tcndke};
    cs::choice_order order{false, {sp(rordv), 1, "DRORDV"}, nvchr};
    chssl4(letters, c.itbcho, c.itbans, c.indsbt, {t.nvar, sp(t.var), sp(t.vectle)},
           {view_of(t.inex), view_of(t.innd), view_of(t.cmnd)}, kept, 80, {sp(bset), t.mmtcol, "MMTCOL"},
           {sp(sset), t.mmtcol, "MMTCOL"}, sets_of(t), order, em);
    stop_on_error();
}

// A kept list equal to the list it was chosen from (the same counts, total
// and entries: every component kept) is not stored twice: it lets its list
// go, and its readers take the source list (kept_list). A list the choice
// took whole (shared) never had its entries written.
void share_kept_list(component_list& kept, const component_list& from, std::int32_t nvar, bool shared)
{
    if (shared) {
        release(kept.list);
        return;
    }
    const auto n = static_cast<std::size_t>(nvar);
    const auto total = static_cast<std::size_t>(std::max(kept.total, 0));
    if (kept.total != from.total || total > kept.list.size() || total > from.list.size() ||
        kept.count.size() < n || from.count.size() < n)
        return;
    if (!std::equal(kept.count.begin(), kept.count.begin() + static_cast<std::ptrdiff_t>(n), from.count.begin()))
        return;
    if (!std::equal(kept.list.begin(), kept.list.begin() + static_cast<std::ptrdiff_t>(total), from.list.begin()))
        return;
    release(kept.list);
}

// The per-variable levels flags and the number of levels components.
void read_levels_flags(const program& p, sl4_model::model& t)
{
    std::vector<float> one(1, 0.0F);
    rdlsl4(p.sl4, {"v", p.opt.chrespcifchvar}, t, {one, 1, 1}, em);
    stop_on_error();
    std::int64_t tlval = 0;
    for (std::int32_t k = 0; k < t.nvar; ++k)
        if (t.vclvc1[static_cast<std::size_t>(k)] == 'y') tlval += t.vectle[static_cast<std::size_t>(k)];
    t.tlval = capacity(tlval);
}

const char* const rule = "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++";
const char* const totals_default = " all the Totals solutions available  . . . . . . . . . . . . .[T] (the default)";
const char* const totals_line = " all the Totals solutions available  . . . . . . . . . . . . .[t]";
const char* const cumulative_default =
    " The single column consisting of the Cumulative totals . . . .[C] (the default)";
const char* const cumulative_line = " The single column consisting of the Cumulative totals . . . .[c]";
const char* const subtotal_line = " a single Subtotal solution  . . . . . . . . . . . . . . . . .[u]";

// The menu of the file's case; returns the accepted letters (a blank takes
// the default, given first) and the default.
std::string menu(const program& p, const sl4_model::model& t, const choice& c, char& dflt)
{
    const std::int32_t n = t.nsubto;
    const std::string subtotals = " (cumulative totals and " + num(n) + " subtotals)";
    const char itbans = c.itbans.first();
    if (p.opt.shsep && n > 0) {
        say(totals_default);
        say(subtotals);
        say(cumulative_line);
        if (t.sh4lev) say("  (The levels results will also be shown in either case)");
        say(subtotal_line);
        dflt = 't';
        return "tceu ";
    }
    if (p.opt.shsep) {
        say(cumulative_default);
        if (t.sh4lev) say("  (The levels results will also be shown)");
        dflt = 'c';
        return p.opt.wrsli ? "cet " : "ce ";
    }
    if (t.levfnd) {
        say(" The levels results together with the Cumulative totals  . . .[C] (the default)");
        dflt = 'c';
        return "ce ";
    }
    if (itbans == 'b') {
        say(" All solutions on the Solution file  . . . . . . . . . . . . .[A] (the default)");
        say(n >= 1 ? " (cumulative totals, " + num(n) + " subtotals and individuals)"
                   : std::string(" (cumulative totals and individuals)"));
        if (n >= 1) {
            say(totals_line);
            say(subtotals);
            say(subtotal_line);
        }
        say(cumulative_line);
        dflt = 'a';
        return n >= 1 ? "catue " : "cae ";
    }
    if (itbans == 't') {
        if (n >= 1) {
            say(totals_default);
            say(subtotals);
            say(subtotal_line);
            say(cumulative_line);
            dflt = 't';
            return "ctue ";
        }
        say(cumulative_default);
        dflt = 'c';
        return "ce ";
    }
    if (itbans == 'i') {
        say(" All individual solutions on the Solution file . . . . . . . .[A] (the default)");
        dflt = 'a';
        return "ae ";
    }
    stop("E-Invalid ITBANS value.", et_message);
}

void ask_mode(const program& p, const sl4_model::model& t, choice& c)
{
    say("\\\\n" + std::string(rule));
    say(" Which solutions from this Solution file do you want :");
    say(rule);
    char dflt = ' ';
    const std::string letters = menu(p, t, c, dflt);
    say(" EXIT program now  . . . . . . . . . . . . . . . . . . . . . .[e]\\\\n");
    ftext answer(1);
    ansck(answer, letters, em);
    stop_on_error();
    char a = answer.first();
    if (a == ' ') a = dflt;
    if (a == 't' && p.opt.shsep && t.nsubto == 0) a = 'c';
    c.mode = std::string(1, a);
}

void mode_from_command_line(const program& p, choice& c)
{
    if (p.cml.subtset) {
        c.mode = "u";
    } else if (p.cml.alltotsubt || c.itbans.first() == 'b' || c.itbans.first() == 'i') {
        c.mode = "a";
        say("\\\\n From command line, selecting all available solutions.\\\\n");
    } else {
        c.mode = "c";
        say("\\\\n From command line, selecting cumulative solution.\\\\n");
    }
}

void choose_subtotal(const program& p, const sl4_model::model& t, choice& c)
{
    const std::int32_t n = t.nsubto;
    c.subtnumber = 0;
    if (c.mode.first() != 'u') return;
    if (!p.cml.alluserinput) {
        say("There are " + num(n) + " subtotal results available here.");
        say("Their descriptions are as follows:");
        for (std::int32_t k = 1; k <= n; ++k)
            say("Number " + num(k) + ": " + std::string(t.sbtdes[static_cast<std::size_t>(k - 1)].trimmed()));
        say("\\\\n Please enter the number of the subtotal you want.");
        zqbet(1, n, c.subtnumber, em);
        stop_on_error();
        say("You have chosen subtotal number " + num(c.subtnumber) + ".");
    } else {
        c.subtnumber = p.cml.subtnumber;
        say("\\\\n From command line, selecting subtotal solution number " + num(c.subtnumber) + ".\\\\n");
        if (n == 0) {
            say("\\\\n %% Sorry, there are no subtotals here.");
            stop("E-No subtotals here", et_message);
        }
        if (c.subtnumber < 1 || c.subtnumber > n) {
            say("\\\\n %% Subtotal number " + num(c.subtnumber) + " selected is out of range.\\\\n  Number must be between 1 and " +
                num(n) + ".\\\\n");
            stop("E-Subtotal number out of range", et_message);
        }
    }
    c.mode = "t";
}

// Solution capacities from the kinds of columns on offer.
void size_solutions(sl4_model::model& t, const choice& c)
{
    const char itbans = c.itbans.first();
    std::int64_t mmsbts = 1, mmixkp = 1, mmsol = 1, mmst = 1, nicv = 1;
    const std::int64_t ns = t.nsubto;
    if (itbans == 'i') {
        mmixkp = t.tiexke;
        mmsol = std::int64_t{t.tiexke} * t.tindke + t.tindre;
        nicv = std::int64_t{t.tiexke} + 1;
    } else if (itbans == 't') {
        mmsbts = std::max<std::int64_t>(1, ns * t.ncol);
        mmsol = std::int64_t{t.tcndke} * ns + t.tcndre;
        mmst = std::max<std::int64_t>(1, ns);
        nicv = ns + 1;
    } else if (itbans == 'b') {
        mmsbts = std::max<std::int64_t>(1, ns * t.ncol);
        mmixkp = t.tiexke;
        mmst = std::max<std::int64_t>(1, ns);
        nicv = std::int64_t{t.tiexke} + ns + 1;
        mmsol = std::int64_t{t.ncol} * nicv;
    } else {
        say(" itbans = " + std::string(1, itbans));
        stop("E - Lost case?", et_internal);
    }
    if (t.arelev && t.shalev) nicv = 4;
    t.mmsbts = capacity(std::max<std::int64_t>(1, mmsbts));
    t.mmixkp = capacity(std::max<std::int64_t>(1, mmixkp));
    t.mmsol = capacity(std::max<std::int64_t>(1, mmsol));
    const std::vector<ftext> kept = t.sbtdes;
    t.mmst = capacity(mmst);
    t.sbtdes = texts(t.mmst, 77);
    for (std::size_t k = 0; k < kept.size() && k < t.sbtdes.size(); ++k) t.sbtdes[k] = kept[k].full();
    t.nicv = capacity(nicv);
    allocate(t.sbtset, static_cast<std::size_t>(t.mmsbts));
    const auto ix = static_cast<std::size_t>(t.mmixkp);
    allocate(t.colint, ix, 0);
    allocate(t.colvar, ix, 0);
    allocate(t.colrea, ix, 0.0F);
    t.colnam = texts(t.mmixkp, 15);
    allocate(t.allsol, static_cast<std::size_t>(t.mmsol));
    // The chosen columns fill allsol from its start, and the largest
    // variable's columns vctor.
    advise_huge_pages(t.allsol.data(), t.allsol.size() * sizeof(float));
    t.dvctor = capacity((std::int64_t{t.mmaxle} + 1) * t.nicv);
    allocate(t.vctor, static_cast<std::size_t>(t.dvctor));
    advise_huge_pages(t.vctor.data(), t.vctor.size() * sizeof(float));
}

}  // namespace

choice choose_solutions(const program& p, sl4_model::model& t)
{
    choice c;
    shared_lists shared;
    call_chssl4(t, c, true, shared);
    if (t.levfnd) {
        say("\\\\n There are also Levels results on this Solution file.");
        if (p.opt.uwhich != "Lbac") say(" Select option SHL at the start of RAVLIN to see them.");
    }
    t.tcndre = capacity(total_of(t.cmnd.count, t.nvar));
    t.tindre = capacity(total_of(t.innd.count, t.nvar));
    if (t.arelev) read_levels_flags(p, t);
    if (p.cml.alluserinput) mode_from_command_line(p, c);
    else ask_mode(p, t, c);
    if (c.mode.first() == 'e') stop("E-User terminated run", et_message);
    choose_subtotal(p, t, c);
    call_chssl4(t, c, false, shared);
    share_kept_list(t.indkp, t.innd, t.nvar, shared.ind);
    share_kept_list(t.cndkp, t.cmnd, t.nvar, shared.cnd);
    if (p.opt.shsep && t.tiexke >= 1) stop("E-Individually-retained cols not compatible with SHSEP", et_internal);
    // The original endogenous list is read by the levels readers alone; a
    // conversion without levels results (arelev, once off, stays off) keeps
    // its counts and lets the list go before the columns are read.
    if (!t.arelev) release(t.ornd.list);
    size_solutions(t, c);
    return c;
}

void read_chosen_columns(const program& p, sl4_model::model& t, choice& c)
{
    // The keep flags live while the columns are read (a further pass may
    // read them again, with flags of its own).
    allocate(t.endkee, static_cast<std::size_t>(t.mmaxav));
    // The subtotal flags are read at the shocked components alone, unless
    // shocked variables share a name (a damaged file): the flags are then
    // also read at the components the other variables of the name shock.
    const bool flags_at_shocks = !shocked_variables_share_a_name(t);
    rdssl4(p.sl4, {c.mode.full(), c.itbans.full(), p.opt.chrespcifchvar, false, flags_at_shocks}, t, em);
    stop_on_error();
    release(t.endkee);
    if (t.nsubtoread != t.nsubto) stop("E-NSubtoRead problem", et_internal);
    if (c.mode.first() == 't' && c.subtnumber > 0) c.mode = "u";
    c.n4do = 0;
}

}  // namespace ravlin_program

namespace ravlin_program {

namespace {

// Step of the levels files: the kind of results of levels file n4do.
void levels_file_kind(choice& c)
{
    switch (c.n4do) {
    case 1: c.whichl = "L"; c.restp = "linear (ie %-change or change)"; break;
    case 2: c.whichl = "b"; c.restp = "pre-simulation levels"; break;
    case 3: c.whichl = "a"; c.restp = "post-simulation levels"; break;
    case 4: c.whichl = "c"; c.restp = "changes in levels"; break;
    default: stop("E-Unexpected N4DO", termination::et_internal);
    }
}

void read_levels_results(const program& p, sl4_model::model& t, choice& c)
{
    std::int64_t room = 0;
    if (t.sh4lev) {
        ++c.n4do;
        levels_file_kind(c);
    }
    if (t.shalev) {
        c.colsta = 1;
        c.colend = 4;
        c.whichl = "Lbac";
        room = std::int64_t{t.ncol} + 3 * std::int64_t{t.tlval};
    } else {
        c.colsta = 1;
        c.colend = 1;
        if (!t.sh4lev) c.whichl = p.opt.uwhich.trimmed();
        const std::string_view w = c.whichl.trimmed();
        room = w == "c" ? 2 * std::int64_t{t.tlval} : w == "L" ? t.ncol : t.tlval;
    }
    if (room > t.mmsol) {
        t.mmsol = capacity(room);
        allocate(t.allsol, static_cast<std::size_t>(t.mmsol));
    }
    rdlsl4(p.sl4, {c.whichl.trimmed(), p.opt.chrespcifchvar}, t, {sp(t.allsol), t.mmsol, 1}, em);
    stop_on_error();
}

// The shocked components one per entry, and the individual columns.
void expand_lists(sl4_model::model& t, const choice& c)
{
    const char itbans = c.itbans.first();
    if (itbans == 't' || itbans == 'b') {
        fillc(t.nvar, sp(t.vectle), sp(t.var), sp(t.shck.count), t.mmaxli, t.shck.total, sp(t.shck.list), t.mmshkd,
              t.tshkd2, sp(t.shknam), sp(t.shvarn), sp(t.shcomp), em);
        stop_on_error();
        tsteqi(t.tshkd2, t.tshock, "E 4 210", em);
        stop_on_error();
    }
    if (itbans == 'i' || itbans == 'b') {
        incpar(t.tiexke, t.mmixkp, "MMIXKP", em);
        stop_on_error();
        std::int32_t count = 0;
        fillc(t.nvar, sp(t.vectle), sp(t.var), sp(t.iexkp.count), t.mmaxli, t.iexkp.total, sp(t.iexkp.list),
              t.mmixkp, count, sp(t.colnam), sp(t.colvar), sp(t.colint), em);
        stop_on_error();
        tsteqi(count, t.tiexke, "E 4 220", em);
        stop_on_error();
        count = 0;
        fillsh(t.nvar, sp(t.vectle), view_of(t.iexkp), t.mmaxli, view_of(t.shck), t.mmaxsh, t.tshock, sp(t.shock),
               count, {sp(t.colrea), t.mmixkp, "MMIXKP"}, em);
        stop_on_error();
        tsteqi(count, t.tiexke, "E 4 230", em);
        stop_on_error();
    }
}

}  // namespace

void prepare_pass_columns(const program& p, sl4_model::model& t, choice& c)
{
    if (t.arelev) read_levels_results(p, t, c);
    expand_lists(t, c);
}

}  // namespace ravlin_program
