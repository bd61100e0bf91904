// Harness actions for the component pickers on a small model held in memory.
// "components STEP STEP ..." runs its steps in order; each step is one word,
// its name and arguments separated by ':' (the last argument of a step takes
// the rest of the word, colons included). Results are printed as "=> ..."
// lines between the terminal text of the library.
//
// The model: sets REG (USA, EU), COM (AGR, MAN, SER), FOOD (MAN, SER, a
// subset of COM), POS (2 elements known by position), NONE (empty),
// LONGSETNAME1 (empty, no variable over it); variables
//   v(COM) 3, x(REG,COM) 6, m1 1, p(REG) 2, q(REG) 2, w(FOOD) 2,
//   longvarname1234(COM) 3, z(NONE) 0.
// Every component is in the big set ("available") except components 2 and 5
// of x and both of q.
#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/zq_output.h"
#include "harness.h"
#include "harness_units.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqcm.h"
#include "runctl/zqrcon.h"
#include "solution/choice/avlc.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/chasl.h"
#include "solution/choice/chgcn.h"
#include "solution/choice/chsvs.h"
#include "solution/choice/chwch.h"
#include "solution/choice/cmsep.h"
#include "solution/choice/rdcmp.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

// The unit that stored_input claims, opens its file on and then hands to zqssti.
constexpr std::int32_t sti_unit = 66;

// Every text of a list gets the same length. The model uses 12 for set and element names and 15
// for variable names, which LONGSETNAME1 (12 characters) and longvarname1234 (15) fill exactly, so
// a longer name needs a larger length.
std::vector<ftext> texts(std::size_t length, std::initializer_list<const char*> values)
{
    std::vector<ftext> out;
    for (const char* v : values) out.emplace_back(length, v);
    return out;
}

// The tables are parallel arrays: entry k of stnam, ssz, stelst, sttp and elad belongs to set k,
// and entry k of var, ncomp, vcnind, colbf, bgcomp and sscomp to variable k. Set numbers, element
// positions and component numbers stored as values count from 1, while the vectors are indexed
// from 0. A new set or variable therefore needs an entry in each table of its group.
struct model {
    std::vector<ftext> stnam = texts(12, {"REG", "COM", "FOOD", "POS", "NONE", "LONGSETNAME1"});
    std::vector<std::int32_t> ssz{2, 3, 2, 2, 0, 0};
    std::vector<char> stelst{'k', 'k', 'k', 'u', 'k', 'k'};
    std::vector<char> sttp{'n', 'n', 'n', 'n', 'n', 'n'};
    // Position in stel of each set's first element, counted from 1. COM starts at 3 with size 3,
    // so its elements are entries 3 to 5 (AGR, MAN, SER), and FOOD has its own copies of MAN and
    // SER at 6 and 7. POS has no names and holds 0; the two empty sets point at 8, the blank last
    // entry.
    std::vector<std::int32_t> elad{1, 3, 6, 0, 8, 8};
    std::vector<ftext> stel = texts(12, {"USA", "EU", "AGR", "MAN", "SER", "MAN", "SER", ""});
    std::int32_t numst = 5;
    // The one subset relation: set 3 (FOOD) lies in set 2 (COM). ssmp gives the place in COM of
    // each FOOD element, so MAN maps to 2 and SER to 3.
    std::vector<std::int32_t> ssltsn{3}, ssbgsn{2}, ssios{0}, ssmpst{1}, ssmp{2, 3};
    std::vector<ftext> var = texts(15, {"v", "x", "m1", "p", "q", "w", "longvarname1234", "z"});
    std::vector<std::int32_t> ncomp{3, 6, 1, 2, 2, 2, 3, 0};
    std::vector<std::int32_t> vcnind{1, 2, 0, 1, 1, 1, 1, 1};
    // The sets of all variables' arguments run together in variable order, with vcnind telling how
    // many belong to each. v takes 2 (COM), x takes 1 and 2 (REG, COM), m1 takes none, and z takes
    // the last entry, 5 (NONE). The ncomp values must agree with the sizes of these sets: x has 2
    // * 3 = 6.
    std::vector<std::int32_t> vcstn{2, 1, 2, 1, 1, 3, 2, 5};
    // Number of components before each variable, which is also the 0-based index of its first
    // entry in bigset and subset: 0, 3, 9, 10, 12, 14, 16, 19.
    std::vector<std::int32_t> colbf;
    std::vector<char> bigset;
    std::vector<std::int32_t> bgcomp;
    std::vector<char> subset;
    std::vector<std::int32_t> sscomp;
    // Work space shared by the steps: component numbers for the pickers, and set numbers while
    // by_sets reads its argument. The calls that pass it state its length as 40, so the two must
    // change together.
    std::vector<std::int32_t> comps = std::vector<std::int32_t>(40);
    std::vector<std::int32_t> arg = std::vector<std::int32_t>(15);
    std::vector<std::int32_t> vord = std::vector<std::int32_t>(8);
    std::int32_t nvch = 0;
    std::string bsdesc = "available";
    std::string ssdesc = "kept";
    // Cleared by the "nobig" step; no step sets it again, so it stays off for the rest of the run.
    bool chkbig = true;
    bool cmdpos_known = false;
    std::int32_t cmdpos = 0;
    std::int32_t nvar() const { return static_cast<std::int32_t>(var.size()); }
    std::int32_t ncol() const { return std::accumulate(ncomp.begin(), ncomp.end(), 0); }

    // The order matters: colbf must be complete before entries of bigset are addressed through it,
    // and the exclusions must be made before bgcomp counts what is left.
    model()
    {
        std::int32_t before = 0;
        for (std::int32_t n : ncomp) {
            colbf.push_back(before);
            before += n;
        }
        // After the loop, before holds the total number of components, 19.
        bigset.assign(static_cast<std::size_t>(before), 'y');
        // Component k of a variable sits at colbf + k - 1. For x, with 3 components before it,
        // components 2 and 5 are entries 4 and 7.
        for (std::int32_t k : {2, 5}) bigset[static_cast<std::size_t>(colbf[1] + k - 1)] = 'n';
        for (std::int32_t k : {1, 2}) bigset[static_cast<std::size_t>(colbf[4] + k - 1)] = 'n';
        // Counts the 'y' entries of each variable, giving 3, 4, 1, 2, 0, 2, 3, 0. x thus stands
        // for a variable partly in the big set and q for one wholly outside it.
        for (std::size_t v = 0; v < ncomp.size(); ++v)
            bgcomp.push_back(static_cast<std::int32_t>(std::count(bigset.begin() + colbf[v],
                                                                  bigset.begin() + colbf[v] + ncomp[v], 'y')));
        subset.assign(bigset.size(), 'n');
        sscomp.assign(ncomp.size(), 0);
    }
};

// One model serves the whole run, so what a step changes is what the next step starts from.
model m;

// Adds no "=> " itself; callers put it in their text.
void show(const std::string& text) { units::write_line(units::stdout_unit, text); }
std::string flag(bool b) { return b ? "T" : "F"; }
// Reads the leading integer and ignores what follows it; a word that does not start with a number
// makes std::stol throw.
std::int32_t number(const std::string& word) { return static_cast<std::int32_t>(std::stol(word)); }

// "1,3,5" into comps(1..3); the count.
std::int32_t listed(const words& w, std::size_t at)
{
    std::int32_t n = 0;
    // A missing or empty word means no list: the count is 0 and comps keeps its old contents.
    if (w.size() <= at || w[at].empty()) return 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = w[at].find(',', from);
        // At the last number comma is npos, and the huge count makes substr take the rest of the
        // word. "2,5" stores 2 and 5 and returns 2. A trailing comma leaves an empty piece, on
        // which number throws. The list may hold at most 40 numbers, the size of comps.
        m.comps[static_cast<std::size_t>(n++)] = number(w[at].substr(from, comma - from));
        if (comma == std::string::npos) return n;
        from = comma + 1;
    }
}

std::string joined(std::span<const std::int32_t> values)
{
    std::string out;
    for (std::int32_t v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// The subset variable by variable, and the counts.
void show_subset(const words&)
{
    // Variables are separated by '|', so the untouched model prints nnn|nnnnnn|n|nn|nn|nn|nnn|
    // with nothing after the last bar, because z has no components.
    std::string s;
    for (std::size_t v = 0; v < m.ncomp.size(); ++v)
        s += (v == 0 ? "" : "|") + std::string(m.subset.begin() + m.colbf[v], m.subset.begin() + m.colbf[v] + m.ncomp[v]);
    // Only the first nvch entries of vord are in use, so the rest is not printed.
    show("=> subset=[" + s + "] sscomp=[" + joined(m.sscomp) + "] vord=[" + joined(std::span(m.vord).first(static_cast<std::size_t>(m.nvch))) + "]");
}

void report_pick(const pick_result& r, const ftext& errmes)
{
    show("=> doneok=" + flag(r.doneok) + " vnum=" + std::to_string(r.vnum) + " nadd=" + std::to_string(r.nadd) +
         " notnew=" + std::to_string(r.notnew) + (errmes.is_blank() ? "" : " errmes=[" + errmes.str() + "]"));
}

// The tables of a pick, the big set and the subset whole.
choice_support::pick_tables pick_tables_of(model& mo)
{
    return {mo.nvar(),   mo.ncomp, mo.var, mo.colbf, mo.bsdesc, mo.ssdesc, static_cast<std::int32_t>(mo.bigset.size()),
            0,           mo.bigset, static_cast<std::int32_t>(mo.subset.size()), 0, mo.subset};
}

// The model's set tables as the pickers take them.
choice_support::set_tables sets_of(const model& mo, bool stvaav, bool ssinav)
{
    // The length of ssmp is a literal 2 here, unlike those of stnam, vcstn and stel, which are
    // read from the model. A larger subset map in the model must be matched in this list.
    return {stvaav,
            {mo.stnam, static_cast<std::int32_t>(mo.stnam.size()), "MMNST"},
            mo.numst,
            {mo.vcnind, mo.nvar(), "DVCNIN"},
            {mo.vcstn, static_cast<std::int32_t>(mo.vcstn.size()), "DVCSTN"},
            ssinav,
            mo.ssz,
            mo.stelst,
            mo.sttp,
            mo.elad,
            {mo.stel, static_cast<std::int32_t>(mo.stel.size()), "MMEL"},
            1,
            1,
            mo.ssltsn,
            mo.ssbgsn,
            mo.ssios,
            mo.ssmpst,
            {mo.ssmp, 2, "DSSMP"},
            2};
}

choice_support::choice_order order_of(model& mo)
{
    return {true, {mo.vord, static_cast<std::int32_t>(mo.vord.size()), "DVORD"}, mo.nvch};
}

// "pick:NAME:WHICH[:COMPS]": chai1v with tmpval "t" and newval "y".
void pick(const words& w)
{
    // Fills comps before the call below passes it on; without COMPS the count is 0.
    const std::int32_t n = listed(w, 2);
    pick_result r;
    ftext errmes(80);
    chai1v(pick_tables_of(m), w.at(0), {w.at(1), "y", "t", m.chkbig, "y", m.bgcomp, m.sscomp},
           {{m.comps, 40, "MMCOMP"}, 0, n}, 60, r, errmes);
    report_pick(r, errmes);
}

// "full:NAME:WHICH:NEWVAL:TMPVAL[:COMPS]": cai1v2 with the component labels
// and, after a "cmd" step, the Command-file position; ssdesc as set.
void full_pick(const words& w)
{
    // COMPS comes after four other words here, hence index 4 where pick has 2.
    const std::int32_t n = listed(w, 4);
    pick_result r;
    ftext errmes(80);
    const choice_support::set_tables sets = sets_of(m, true, true);
    cai1v2(pick_tables_of(m), w.at(0), {w.at(1), w.at(2), w.at(3), m.chkbig, "y", m.bgcomp, m.sscomp},
           {{m.comps, 40, "MMCOMP"}, 0, n}, 60, {false, m.var, true, sets}, {m.cmdpos_known, 1, m.cmdpos}, r, errmes);
    report_pick(r, errmes);
}

// "subset:CHARS": the subset's entries, from the first on.
void set_subset(const words& w)
{
    // CHARS may not be longer than the 19 components. A shorter text leaves the later entries
    // alone, and the counts in sscomp stay as they were.
    std::copy(w.at(0).begin(), w.at(0).end(), m.subset.begin());
}

// "statement:POS:TEXT": one Command-file statement in use, picks at offset POS.
void statement(const words& w)
{
    ftext errmes(80);
    const std::string& text = w.at(1);
    // The first statement step finds no cmst and passes "p"; a later one passes "d". The text is
    // stored from index 5, so the 10 extra characters leave 5 before it and 5 after it.
    zqcm::zqalcm(zqcm::cmst ? "d" : "p", 2, static_cast<std::int32_t>(text.size()) + 10, errmes);
    // mmcm and mmcmch repeat the two sizes just given to zqalcm and must stay equal to them, since
    // marker passes them on with the arrays.
    zqcm::mmcm = 2;
    zqcm::mmcmch = static_cast<std::int32_t>(text.size()) + 10;
    zqcm::ncm = 1;
    // Index 5 is character 6 when counting from 1, which is the start recorded below. A text of 4
    // characters gets a buffer of 14, start -6 and end 9.
    std::copy(text.begin(), text.end(), zqcm::cmch->begin() + 5);
    (*zqcm::cmst)[0] = -6;  // a negative start marks a statement as used; its absolute value counts
    (*zqcm::cmen)[0] = 5 + static_cast<std::int32_t>(text.size());
    zqscmf(true, errmes);
    // Stays set, so each later "full" step passes this position along.
    m.cmdpos_known = true;
    m.cmdpos = number(w.at(0));
}

// "cmsep:TYPE:CMCHPS": the marker for the stored statement.
void marker(const words& w)
{
    // Needs an earlier "statement" step, which sets up the arrays dereferenced here.
    ftext errmes(80);
    cmsep(w.at(0), zqcm::mmcm, 1, *zqcm::cmst, *zqcm::cmen, zqcm::mmcmch, number(w.at(1)), *zqcm::cmch, errmes);
}

// "chgcn:NAME:NCOMP0[:LLINEW]"
void count_then_numbers(const words& w)
{
    std::int32_t ncmp = 0;
    bool doneok = false;
    ftext errmes(80);
    chgcn(w.at(0), number(w.at(1)), m.ssdesc, {m.comps, 40, "MMCOMP"}, 0, w.size() > 2 ? number(w[2]) : 60, ncmp,
          doneok, errmes);
    // The numbers are printed only when doneok is true; otherwise the list is shown empty,
    // whatever comps holds.
    show("=> doneok=" + flag(doneok) + " ncmp=" + std::to_string(ncmp) + " comps=[" +
         joined(std::span(m.comps).first(static_cast<std::size_t>(doneok ? ncmp : 0))) + "]");
}

// "rdcmp:NTOT:LLINEW"
void numbers(const words& w)
{
    const std::int32_t ntot = number(w.at(0));
    ftext reply(2, "??");
    ftext errmes(80);
    rdcmp({m.comps, 40, "MMCOMP"}, ntot, 0, number(w.at(1)), reply, errmes);
    show("=> reply=" + reply.str() + " comps=[" + joined(std::span(m.comps).first(static_cast<std::size_t>(ntot))) +
         "]" + (errmes.is_blank() ? "" : " errmes=[" + errmes.str() + "]"));
}

// "avlc:WANTED:DESC": the components in the big set, as a component list.
void available(const words& w)
{
    std::vector<std::int32_t> list;
    for (std::size_t v = 0; v < m.ncomp.size(); ++v) {
        // Variables with none or all of their components in the big set add nothing to the list.
        // In this model only x is left, giving 1, 3, 4, 6.
        if (m.bgcomp[v] == 0 || m.bgcomp[v] == m.ncomp[v]) continue;
        for (std::int32_t i = 1; i <= m.ncomp[v]; ++i)
            if (m.bigset[static_cast<std::size_t>(m.colbf[v] + i - 1)] == 'y') list.push_back(i);
    }
    const std::int32_t wanted = number(w.at(0));
    std::int32_t nlistu = 0;
    // Counts the list entries that belong to variables before the wanted one, by the same rule as
    // the list above. For variable 2 (x) it is 0, for variable 3 (m1) it is 4. If one rule
    // changes, the other must follow.
    for (std::int32_t v = 1; v < wanted; ++v) {
        const auto k = static_cast<std::size_t>(v - 1);
        if (m.bgcomp[k] < m.ncomp[k]) nlistu += m.bgcomp[k];
    }
    ftext errmes(80);
    avlc(w.size() > 1 ? w[1] : "", m.nvar(), wanted, m.var, m.ncomp, m.bgcomp, static_cast<std::int32_t>(list.size()),
         static_cast<std::int32_t>(list.size()), list, nlistu, 30, errmes);
}

// "chwch:WIDTH"
void chosen(const words& w)
{
    ftext errmes(80);
    chwch(0, m.nvar(), m.var, m.ncomp, m.sscomp, static_cast<std::int32_t>(m.subset.size()), 0, m.subset, m.ssdesc, "y",
          number(w.at(0)), errmes);
}

// "chsvs[:SET,SET...]"
void by_sets(const words& w)
{
    // Sets are given by number, since listed reads integers: "chsvs:2,1" names COM and REG. A bare
    // "chsvs" gives narg 0.
    const std::int32_t narg = listed(w, 0);
    std::vector<std::int32_t> sets(m.comps.begin(), m.comps.begin() + narg);
    std::int32_t nfound = 0;
    ftext errmes(80);
    choice_support::choice_order order = order_of(m);
    chsvs(pick_tables_of(m), {"a", "y", "t", m.chkbig, "y", m.bgcomp, m.sscomp}, 60, sets_of(m, true, true),
          {sets, 15, "MMARG"}, narg, nfound, order, errmes);
    show("=> nfound=" + std::to_string(nfound));
}

// "chasl:WHICH:LINE[:FLAGS]": FLAGS "nosets" or "nosubsets" clear stvaav or ssinav.
void choice_line(const words& w)
{
    // FLAGS is compared as one whole word, so a step can clear one of the two flags but not both,
    // and an unknown word leaves both on. LINE cannot contain a colon, because the text after it
    // would be taken as FLAGS.
    const bool stvaav = w.size() < 3 || w[2] != "nosets";
    const bool ssinav = w.size() < 3 || w[2] != "nosubsets";
    ftext errmes(80);
    choice_support::choice_order order = order_of(m);
    chasl(w.at(1), 1, pick_tables_of(m), {w.at(0), "y", "t", m.chkbig, "y", m.bgcomp, m.sscomp},
          {m.comps, 40, "MMCOMP"}, 0, 60, sets_of(m, stvaav, ssinav), {m.arg, 15, "MMARG"}, order, errmes);
}

void stored_input(const words& w)
{
    ftext errmes(80);
    harness::take_unit(sti_unit);
    units::open_spec spec{.name = w.at(0), .status = units::file_status::old, .action = units::file_action::read};
    if (units::open(sti_unit, spec) != units::ios_ok) show("harness: cannot open " + w.at(0));
    zqssti("u", sti_unit, errmes);
}

// arguments is an upper limit for splitting, not a required count. A step with fewer words still
// reaches its body, where w.at throws if a needed word is missing.
struct step {
    std::function<void(const words&)> body;
    std::size_t arguments;  // the last takes the rest of the word
};

const std::map<std::string, step>& steps()
{
    static const std::map<std::string, step> table{
        {"batch", {[](const words&) { ftext e(80); zqsrec(false, e); }, 0}},
        {"sti", {stored_input, 1}},
        {"desc", {[](const words& w) { m.bsdesc = w.at(0); m.ssdesc = w.at(1); }, 2}},
        {"nobig", {[](const words&) { m.chkbig = false; }, 0}},
        {"subset", {set_subset, 1}},
        {"show", {show_subset, 0}},
        {"pick", {pick, 3}},
        {"full", {full_pick, 5}},
        {"statement", {statement, 2}},
        {"cmsep", {marker, 2}},
        {"chgcn", {count_then_numbers, 3}},
        {"rdcmp", {numbers, 2}},
        {"avlc", {available, 2}},
        {"chwch", {chosen, 1}},
        {"chsvs", {by_sets, 1}},
        {"chasl", {choice_line, 3}},
    };
    return table;
}

words split_step(const std::string& word, std::size_t arguments)
{
    words parts;
    std::size_t from = 0;
    while (true) {
        // Once the name and all arguments but the last are stored, the search stops and the rest
        // stays whole. With a limit of 2, "statement:4:a:b" becomes statement, 4 and a:b. With a
        // limit of 0 the whole word is the single part.
        const std::size_t colon = parts.size() == arguments ? std::string::npos : word.find(':', from);
        parts.push_back(word.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos) return parts;
        from = colon + 1;
    }
}

harness::registrar components_action("components", [](const words& args) -> int {
    harness::fixed_clock_start();
    for (const std::string& word : args) {
        // Without a colon, find gives npos and the whole word is the name. The lookup comes before
        // the split because the split needs the step's argument limit.
        const auto found = steps().find(word.substr(0, word.find(':')));
        if (found == steps().end()) {
            std::cerr << "harness: unknown components step " << word << '\n';
            // Steps before the unknown one have already run and keep their output; those after it
            // are skipped.
            return 2;
        }
        words parts = split_step(word, found->second.arguments);
        // The name is dropped, so index 0 in a body is the first argument.
        found->second.body(words(parts.begin() + 1, parts.end()));
    }
    return 0;
});

}  // namespace
