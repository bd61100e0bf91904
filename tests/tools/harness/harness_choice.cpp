// Harness actions for the choice dialogues, on a small model held in
// memory: four variables p(COM,REG) with 8 components, x(COM) with 4,
// y(REG) with 2 and the macro gdp; the sets COM, REG and the subset MAR of
// COM; and named component lists (below) as old lists.
//
// "choice STEP STEP ..." runs its steps in order; each step is one word,
// its name and arguments separated by ':':
//   batch                   batch mode (the default is recovery mode)
//   brief                   brief prompts
//   sti:FILE                answers from a Stored-input file
//   record                  record the order of chosen variables
//   width:N                 the line width passed (80 by default)
//   chss:GLOBAN:LIST[:OLDDES:NEWDES]
//   chssl4:REPORT:MODE:ITBCHO:CUMANS:INDIVC:INDSBT:IEXCHO:IENDCH:CENDCH
//     (REPORT y/n; a "-" stands for a blank letter; the file's lists are
//     "inex", "mixed" and "whole")
//   file:MODEL:FORM[:CINA]  a named model of the fixture builder written as
//     a solution file of storage form FORM (and CINA when given); its
//     availability and retained lists read back, then chssl4 in report mode
//     and in choice mode (mode "a") with the letters "a"
// Results are printed as "=> ..." lines between the terminal text.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/marker_headers.h"
#include "harness.h"
#include "harness_steps.h"
#include "harness_units.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "solution/choice/chss.h"
#include "solution/model/avsl.h"
#include "solution/choice/chssl4.h"
#include "solution/model/rptrd.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = harness::step_words;
using ints = std::vector<std::int32_t>;

// The one unit for Stored-input files; stored_input takes it before opening the file.
constexpr std::int32_t sti_unit = 61;

void show(const std::string& text) { units::write_line(units::stdout_unit, text); }

// ---- the model ---------------------------------------------------------------

std::vector<ftext> texts(std::size_t length, const std::vector<std::string>& values)
{
    // Each value gets the same fixed length, 15 for variable names and 12 for set and element
    // names in the model below.
    std::vector<ftext> out;
    for (const std::string& v : values) out.emplace_back(length, v);
    return out;
}

// A choice of components, with one count per variable. A count equal to the variable's size means
// all of it and 0 means none; only partly chosen variables have entries in list, and total is the
// number of those entries. In "mixed" p has 5 of 8 and x all 4, so total is 5 and not 9.
struct component_list {
    ints counts;
    std::int32_t total = 0;
    ints list;
};

// The tables are flat and refer to each other by numbers counted from 1, so a change to one set or
// variable has to be carried through the sizes, addresses and set numbers together.
struct model {
    std::int32_t nvar = 4;
    std::vector<ftext> var = texts(15, {"p", "x", "y", "gdp"});
    ints vectle{8, 4, 2, 1};
    std::int32_t ncol = 15;
    // Partly chosen variables list at most size - 1 components each, 7 + 3 + 1 + 0 = 11 here, so
    // 15 - 4 + 1 = 12 entries are enough.
    std::int32_t mmlist = 12;  // ncol - nvar + 1
    std::int32_t mmnst = 4;
    std::int32_t numst = 3;
    std::vector<ftext> stnam = texts(12, {"COM", "REG", "MAR", ""});
    ints ssz{4, 2, 2, 0};
    std::vector<char> stelst{'k', 'k', 'k', 'k'};
    std::vector<char> sttp{'n', 'n', 'n', 'n'};
    // Where each set's elements begin in stel: COM at 1, REG at 5, MAR at 7. With the sizes in
    // ssz, REG is entries 5 and 6, "north" and "south".
    ints elad{1, 5, 7, 0};
    std::int32_t mmel = 8;
    // The elements of MAR are stored again after those of REG, although they also belong to COM.
    std::vector<ftext> stel = texts(12, {"food", "mfg", "serv", "agri", "north", "south", "mfg", "serv"});
    // The number of set arguments of each variable: two for p, one each for x and y, none for the
    // macro.
    ints vcnind{2, 1, 1, 0};
    // The argument sets of the variables in one run, split up by vcnind: 1, 2 for p (COM, REG),
    // then 1 for x and 2 for y.
    ints vcstn{1, 2, 1, 2};
    std::int32_t mmnss = 1;
    std::int32_t numss = 1;
    // Set 3, MAR, is the subset, and the next table names set 1, COM, as the set it belongs to.
    ints ssltsn{3};
    ints ssbgsn{1};
    ints ssios{0};
    ints ssmpst{1};
    // The places of MAR's elements within COM: "mfg" is the second element and "serv" the third.
    ints ssmp{2, 3};
};

// The named old lists.
const std::map<std::string, component_list>& lists()
{
    // Component numbers restart at 1 in each variable: "inex" gives x's first and third as 1 and
    // 3, not as 9 and 11.
    static const std::map<std::string, component_list> table{
        {"mixed", {{5, 4, 0, 1}, 5, {1, 2, 4, 6, 8}}},   // 5 of p's 8, all of x, gdp
        {"whole", {{8, 4, 2, 1}, 0, {}}},                // every component
        {"inex", {{0, 2, 0, 0}, 2, {1, 3}}},             // 2 of x's 4
        {"nomacro", {{3, 4, 0, 0}, 3, {2, 3, 5}}},       // no macro variable
        {"empty", {{0, 0, 0, 0}, 0, {}}},
    };
    return table;
}

component_list old_list(const std::string& name)
{
    // A list name not in the table makes at() throw. The copy is then filled with zeros to 12
    // entries, the model's mmlist, so the room matches what the choice is told.
    component_list l = lists().at(name);
    l.list.resize(12, 0);
    return l;
}

std::string joined(const ints& values, std::size_t n)
{
    std::string out;
    // The second bound keeps a count larger than the vector from reading past its end.
    for (std::size_t i = 0; i < n && i < values.size(); ++i) out += (i ? " " : "") + std::to_string(values[i]);
    return out;
}

void show_list(const std::string& what, const component_list& l, std::int32_t totalc)
{
    // total may still be -1 when no list was written. Without the clamp, the cast would turn -1
    // into a huge count and the whole list would be printed.
    show("=> " + what + " counts=[" + joined(l.counts, l.counts.size()) + "] total=" + std::to_string(l.total) +
         " list=[" + joined(l.list, static_cast<std::size_t>(std::max(l.total, 0))) + "] chosen=" +
         std::to_string(totalc));
}

// ---- settings ------------------------------------------------------------------

bool recording = false;
// Like recording, this is set by a step and holds for the steps after it, so "width" and "record"
// have to come before the dialogue they are meant for.
std::int32_t line_width = 80;
// One place for each of the model's four variables.
constexpr std::int32_t order_room = 4;

std::string letter(const std::string& word) { return word == "-" ? " " : word; }

namespace cs = choice_support;

// The model's set tables as the choice takes them.
cs::set_tables sets_of(const model& m)
{
    // The rooms are taken from the tables themselves, so they stay right when entries are added.
    const auto vcstn_room = static_cast<std::int32_t>(m.vcstn.size());
    const auto ssmp_room = static_cast<std::int32_t>(m.ssmp.size());
    return {true,     {m.stnam, m.mmnst, "MMNST"}, m.numst,   {m.vcnind, m.nvar, "DVCNIN"},
            {m.vcstn, vcstn_room, "DVCSTN"},       true,      m.ssz,
            m.stelst, m.sttp,                      m.elad,    {m.stel, m.mmel, "MMEL"},
            m.mmnss,  m.numss,                     m.ssltsn,  m.ssbgsn,
            m.ssios,  m.ssmpst,                    {m.ssmp, ssmp_room, "DSSMP"}, ssmp_room};
}

cs::list_view view_of(const component_list& l) { return {l.counts, l.total, l.list}; }

// The result refers to the caller's list, and the choice writes straight into it. The vectors must
// already have mmvnme and mmlist entries, because nothing here resizes them.
cs::list_out out_of(component_list& l, std::int32_t mmvnme, std::int32_t mmlist)
{
    return {{l.counts, mmvnme, "MMVNME"}, l.total, {l.list, mmlist, "MMAXLI"}};
}

void stored_input(const words& w)
{
    harness::take_unit(sti_unit);
    units::open_spec spec{.name = w.at(0), .status = units::file_status::old, .action = units::file_action::read};
    if (units::open(sti_unit, spec) != units::ios_ok) show("harness: cannot open " + w.at(0));
    ftext errmes(80);
    zqssti("u", sti_unit, errmes);
}

// ---- the dialogues -------------------------------------------------------------

void show_order(const ints& vord, std::int32_t nvch)
{
    // Printed only after a "record" step. nvch starts at -1 in the run functions, hence the clamp.
    if (recording) show("=> order=[" + joined(vord, static_cast<std::size_t>(std::max(nvch, 0))) + "]");
}

void run_chss(const words& w)
{
    model m;
    const component_list old = old_list(w.at(1));
    // Results start at -1, which is not a valid count, so a figure that the dialogue leaves unset
    // shows up in the printed line.
    component_list chosen{ints(4, -1), -1, ints(12, -1)};
    std::vector<char> bset(static_cast<std::size_t>(m.ncol), '?');
    std::vector<char> sset(static_cast<std::size_t>(m.ncol), '?');
    ints vord(order_room, 0);
    std::int32_t nvch = -1;
    std::int32_t totalc = -1;
    ftext errmes(80);
    // The descriptions are optional trailing words; GLOBAN and LIST are required, and at() throws
    // without them.
    const std::string olddes = w.size() > 2 ? w[2] : "individually-retained endogenous";
    const std::string newdes = w.size() > 3 ? w[3] : "kept";
    // The order refers to vord and nvch, which show_order reads after the call.
    cs::choice_order order{recording, {vord, order_room, "DVORD"}, nvch};
    chss(olddes, newdes, w.at(0), {m.nvar, m.var, m.vectle}, view_of(old), out_of(chosen, m.nvar, m.mmlist), totalc,
         line_width, {bset, m.ncol, "DBSET"}, {sset, m.ncol, "DSSET"}, sets_of(m), order, errmes);
    show_list("new", chosen, totalc);
    show_order(vord, nvch);
    if (!errmes.is_blank()) show("=> errmes=[" + errmes.str() + "]");
}

void run_chssl4(const words& w)
{
    model m;
    const component_list inex = old_list("inex");
    const component_list innd = old_list("mixed");
    const component_list cmnd = old_list("whole");
    component_list kept[3];
    for (component_list& k : kept) k = {ints(4, -1), -1, ints(12, -1)};
    // itbcho, itbans and indsbt go in as variables and are printed afterwards, so the output shows
    // what the call left in them.
    ftext itbcho(3, w.at(2));
    ftext itbans(1, "?");
    ftext indsbt(1, letter(w.at(5)));
    std::vector<char> bset(static_cast<std::size_t>(m.ncol), '?');
    std::vector<char> sset(static_cast<std::size_t>(m.ncol), '?');
    ints vord(order_room, 0);
    std::int32_t nvch = -1;
    std::int32_t tke[3] = {-1, -1, -1};
    ftext errmes(80);
    const std::string mode = letter(w.at(1));
    const std::string cumans = letter(w.at(3));
    const std::string indivc = letter(w.at(4));
    // The last three letters are passed as given, without the "-" replacement used for the mode
    // and the two answers.
    const chssl4_choice c{w.at(0) == "y", mode, cumans, indivc, w.at(6), "kept", w.at(7), "kept", w.at(8), "kept"};
    // The three lists come in one order throughout: iex with tke[0], ind with tke[1], cnd with
    // tke[2]. The old lists "inex", "mixed" and "whole" are passed in the same order.
    chssl4_kept k{out_of(kept[0], m.nvar, m.mmlist),
                  out_of(kept[1], m.nvar, m.mmlist),
                  out_of(kept[2], m.nvar, m.mmlist),
                  tke[0],
                  tke[1],
                  tke[2]};
    cs::choice_order order{recording, {vord, order_room, "DVORD"}, nvch};
    chssl4(c, itbcho, itbans, indsbt, {m.nvar, m.var, m.vectle}, {view_of(inex), view_of(innd), view_of(cmnd)}, k,
           line_width, {bset, m.ncol, "MMTCOL"}, {sset, m.ncol, "MMTCOL"}, sets_of(m), order, errmes);
    show("=> itbcho=[" + std::string(itbcho.full()) + "] itbans=[" + std::string(itbans.full()) + "] indsbt=[" +
         std::string(indsbt.full()) + "]");
    show_list("iex", kept[0], tke[0]);
    show_list("ind", kept[1], tke[1]);
    show_list("cnd", kept[2], tke[2]);
    show_order(vord, nvch);
    if (!errmes.is_blank()) show("=> errmes=[" + errmes.str() + "]");
}

// ---- a solution file -------------------------------------------------------------

struct file_list {
    // One retained list of the file: the header it is read under, what was read, and what the
    // fixture builder says it should hold. The pointer refers into the expected tables, which must
    // outlive it.
    const char* header;
    component_list read;
    const solution_fixture::component_list* expected;
};

bool same_list(const component_list& kept, const solution_fixture::component_list& expected)
{
    // Entries after total are left out of the comparison, since they only hold the starting fill.
    // The totals are compared before the entries, so both runs have equal length.
    const auto total = static_cast<std::size_t>(std::max(expected.totlis, 0));
    return kept.counts == expected.numcom && kept.total == expected.totlis &&
           ints(kept.list.begin(), kept.list.begin() + static_cast<std::ptrdiff_t>(total)) ==
               ints(expected.list.begin(), expected.list.begin() + static_cast<std::ptrdiff_t>(total));
}

void run_file(const words& w)
{
    namespace sf = solution_fixture;
    sf::model description = sf::named_model(w.at(0));
    if (w.size() > 2) description.cina = w[2];
    sf::options o;
    o.form = w.at(1);
    sf::write_solution(description, o, "choice.sl4");
    // The expected tables come from the same description and options as the file, not from reading
    // it back, so they are an independent check on the reader.
    const sf::expected_tables t = sf::expect(description, o);

    ftext errmes(80);
    zqseha("off", errmes);
    std::int32_t unit = 0;
    zqunit("begin", unit, errmes);
    zqunit("new", unit, errmes);
    bool openok = false;
    opflpn(unit, "choice.sl4", "old", "unformatted", openok, errmes);
    ftext form(2);
    // The storage form is read from the file itself, not taken from the step's word, and the
    // handle for all later reads is built from it.
    zqflwt("rd", unit, form, errmes);
    const sl4_file::handle file = sl4_file::with_form(unit, form.full());
    bool ind = false, cum = false, sub = false, arelev = false, lv61 = false;
    ftext lvhead(4);
    std::int32_t nsubto = 0, nlevels = 0, totcre = 0;
    avsl(file, ind, cum, sub, arelev, lv61, lvhead, nsubto, nlevels, totcre, errmes);

    const auto nvar = t.nvar;
    // Both this and ncol below are held to at least 1, so that the vectors sized from them are not
    // empty.
    const std::int32_t mmlist = std::max(t.ncol - nvar + 1, 1);
    std::vector<ftext> var;
    for (const std::string& name : t.var) var.emplace_back(15, name);
    file_list lists[3] = {{"INEX", {}, &t.inex}, {"INND", {}, &t.innd}, {"CMND", {}, &t.cmnd}};
    for (file_list& l : lists) {
        l.read = {ints(static_cast<std::size_t>(nvar), 0), 0, ints(static_cast<std::size_t>(mmlist), 0)};
        rptrd(file, l.header, nvar, t.vectle, l.read.counts, l.read.total, mmlist, "MMAXLI", l.read.list, errmes);
    }
    const std::size_t ncol = static_cast<std::size_t>(std::max(t.ncol, 1));
    std::vector<char> bset(ncol, '?');
    std::vector<char> sset(ncol, '?');
    ints vord(1, 0);
    std::int32_t nvch = 0;
    component_list kept[3];
    std::int32_t tke[3] = {-1, -1, -1};
    // Declared outside the loop, so the choice pass starts with whatever the report pass left in
    // it.
    ftext itbcho(1, "b");
    ftext itbans(1);
    ftext indsbt(1);
    // One-entry fillers for the set tables, which this step does not supply.
    const ints none(1, 0);
    const std::vector<ftext> no_names(1, ftext(12));
    const std::vector<char> no_letters(1, ' ');
    for (const bool report : {true, false}) {
        // The lists are reset before each pass, so that the choice pass cannot look right on
        // results of the report pass.
        for (component_list& k : kept)
            k = {ints(static_cast<std::size_t>(nvar), -1), -1, ints(static_cast<std::size_t>(mmlist), -1)};
        // The answers for cumulative and individual results follow what avsl found on the file.
        const chssl4_choice c{report, report ? "n" : "a", cum ? "y" : "n", ind ? "y" : "n", "a", "kept", "a", "kept",
                              "a", "kept"};
        chssl4_kept k{out_of(kept[0], nvar, mmlist), out_of(kept[1], nvar, mmlist), out_of(kept[2], nvar, mmlist),
                      tke[0], tke[1], tke[2]};
        // Both flags are false and the number of sets is 0. Of these tables only vcnind is the
        // file's own, so the choice here works without set or element names.
        const cs::set_tables sets{false,      {no_names, 1, "MMNST"}, 0,          {t.vcnind, nvar, "DVCNIN"},
                                  {none, 1, "DVCSTN"}, false,           none,       no_letters,
                                  no_letters, none,                     {no_names, 1, "MMEL"}, 1,
                                  0,          none,                     none,       none,
                                  none,       {none, 1, "DSSMP"},       0};
        cs::choice_order order{false, {vord, 1, "DVORD"}, nvch};
        chssl4(c, itbcho, itbans, indsbt, {nvar, var, t.vectle}, {view_of(lists[0].read), view_of(lists[1].read),
               view_of(lists[2].read)}, k, 80, {bset, static_cast<std::int32_t>(ncol), "MMTCOL"},
               {sset, static_cast<std::int32_t>(ncol), "MMTCOL"}, sets, order, errmes);
        show("=> itbcho=[" + std::string(itbcho.full()) + "] itbans=[" + std::string(itbans.full()) + "] indsbt=[" +
             std::string(indsbt.full()) + "]");
        for (int k = 0; k < 3; ++k) {
            // A list with nothing chosen is left out of the output, which avoids comparing its
            // starting fill with the file.
            if (tke[k] == 0) continue;
            show_list(lists[k].header, kept[k], tke[k]);
            show(std::string("=> ") + lists[k].header + " kept as on file: " +
                 (same_list(kept[k], *lists[k].expected) ? "yes" : "no"));
        }
    }
}

// The table is built once, on first use. A handler receives the words after the step's name, so
// w.at(0) is the first argument.
const harness::step_table& steps()
{
    static const harness::step_table table{
        {"batch", [](const words&) { ftext e(80); zqsrec(false, e); }},
        {"brief", [](const words&) { ftext e(80); zqsfpr(false, e); }},
        {"record", [](const words&) { recording = true; }},
        {"width", [](const words& w) { line_width = std::stoi(w.at(0)); }},
        {"sti", stored_input},
        {"chss", run_chss},
        {"chssl4", run_chssl4},
        {"file", run_file},
    };
    return table;
}

// Constructing this object registers the action before main runs. The clock is fixed before the
// first step, because a dialogue may end the run from within any of them.
harness::registrar choice_action("choice", [](const words& args) -> int {
    harness::fixed_clock_start();
    return harness::run_steps(steps(), "choice", args);
});

}  // namespace
