// Bad calls of the component pickers: each stops the run as an internal error
// before anything is read or written outside the caller's tables. (The
// dialogues themselves are tested through the library harness.)
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "solution/choice/avlc.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/chasl.h"
#include "solution/choice/chsvs.h"
#include "solution/choice/cmsep.h"
#include "solution/choice/rdcmp.h"
#include "solution/choice/zqcta2.h"

namespace {

using hartext_tests::expect_stop;
using platform::ftext;

class pickers : public hartext_tests::fresh_state {};

// Variables a(S) with 3 components and b without arguments; set S (X, Y, Z).
struct tiny_model {
    std::vector<ftext> var{ftext(15, "a"), ftext(15, "b")};
    std::vector<std::int32_t> ncomp{3, 1};
    // Offsets of each variable in the component order: a takes positions 1 to 3 and b position 4,
    // so bigset and subset need four entries. A variable added later needs its offset here and
    // both vectors lengthened.
    std::vector<std::int32_t> colbf{0, 3};
    std::vector<char> bigset = std::vector<char>(4, 'y');
    std::vector<std::int32_t> bgcomp{3, 1};
    std::vector<char> subset = std::vector<char>(4, 'n');
    std::vector<std::int32_t> sscomp{0, 0};
    std::vector<std::int32_t> comps{1, 2, 3};
    // a has one argument and b none, so vcstn holds a single entry in all: set 1, the only set.
    std::vector<std::int32_t> vcnind{1, 0};
    std::vector<std::int32_t> vcstn{1};
    std::vector<ftext> stnam{ftext(12, "S")};
    std::vector<char> stelst{'k'};
    std::vector<std::int32_t> ssz{3};
    // The elements of S begin at entry 1 of stel and run for ssz, 3 entries.
    std::vector<std::int32_t> elad{1};
    std::vector<ftext> stel{ftext(12, "X"), ftext(12, "Y"), ftext(12, "Z")};
};

// The set tables that name a's components by their elements.
choice_support::set_tables label_sets(const tiny_model& m)
{
    choice_support::set_tables sets;
    // No set names are given although the size is 1. Labels such as a("Y") need only the elements
    // in stel.
    sets.stnam = {{}, 1, "MMNST"};
    sets.vcnind = {m.vcnind, 2, "DVCNIN"};
    sets.vcstn = {m.vcstn, 1, "DVCSTN"};
    sets.stelst = m.stelst;
    sets.ssz = m.ssz;
    sets.elad = m.elad;
    sets.stel = {m.stel, 3, "MMEL"};
    return sets;
}

// Arguments that the cases vary. Each case names only the fields its fault needs and leaves the
// rest at these values.
struct pick_call {
    std::string which = "s";
    std::string ssdesc = "kept";
    std::string newval = "y";
    std::string tmpval = "t";
    // Matches the four positions of tiny_model. At 2 the subset has no room for a, whose
    // components reach position 3.
    std::int32_t dsset = 4;
    // Matches the three entries of comps. The case that lowers it to 1 leaves number at 2.
    std::int32_t mmcomp = 3;
    std::int32_t number = 2;
    std::int32_t llinew = 60;
};

// Makes the call on a model that the case has already changed. The result and the error text are
// dropped, since the cases look only at the stop and at m.subset.
void run_pick(tiny_model& m, const pick_call& c)
{
    pick_result r;
    ftext errmes(80);
    const choice_support::set_tables sets = label_sets(m);
    // The size of bigset stays at 4 while that of subset comes from the case, so the subset alone
    // can be declared too small.
    cai1v2({2, m.ncomp, m.var, m.colbf, "available", c.ssdesc, 4, 0, m.bigset, c.dsset, 0, m.subset}, "a",
           {c.which, c.newval, c.tmpval, true, "y", m.bgcomp, m.sscomp}, {{m.comps, c.mmcomp, "MMCOMP"}, 0, c.number},
           c.llinew, {false, m.var, true, sets}, {false, 0, 0}, r, errmes);
}

// Every case gets a fresh model, so a change or a half-finished call cannot carry over into the
// next one.
TEST_F(pickers, bad_picks_stop)
{
    struct bad_pick {
        pick_call call;
        std::function<void(tiny_model&)> change;
        const char* message;
    };
    // The change is called for every case, and an empty std::function would throw, so cases
    // without a change need this one.
    const auto nothing = [](tiny_model&) {};
    // The WHICH "a" case sets the count for a to 2 while bigset still marks all 3 of its
    // components 'y'. The last case puts a 'q' in subset, which is neither the 'n' the model
    // starts with nor one of the marks passed in.
    const std::vector<bad_pick> cases = {
        {{.which = "x"}, nothing, "E-Unexpected WHICH"},
        {{.llinew = 81}, nothing, "E-LINE not long enough"},
        {{.ssdesc = std::string(81, 'k')}, nothing, "E-SSDSC2 not long enough"},
        {{.dsset = 2}, nothing, "E-Position outside SUBSET"},
        {{.mmcomp = 1}, nothing, "E-Position outside COMPS"},
        {{.which = "a"}, [](tiny_model& m) { m.bgcomp[0] = 2; }, "E-BGCOMP,BIGSET,BIGVAL problem"},
        {{.ssdesc = "shocked", .newval = "a", .tmpval = "?"}, [](tiny_model& m) { m.subset[0] = 'q'; },
         "E-Unexpected SUBSET case 0"},
    };
    for (const auto& c : cases) {
        tiny_model m;
        c.change(m);
        // Copied after the change, so the comparison below shows only what the call itself did.
        const std::vector<char> before = m.subset;
        expect_stop([&] { run_pick(m, c.call); }, c.message, "CAI1V2");
        // Only the two cases with a table declared too small are held to leaving subset as it was;
        // the others are judged by message and routine.
        if (std::string(c.message).starts_with("E-Position")) {
            EXPECT_EQ(m.subset, before) << c.message;  // the stop comes before any mark
        }
    }
}

TEST_F(pickers, labels_and_statements_refuse_bad_calls)
{
    tiny_model m;
    ftext errmes(80);
    std::int32_t lchar = 0;
    // Returns the label without trailing blanks; length is the width of the text it has to fit in.
    const auto label = [&](std::int32_t vcno, std::size_t length) {
        ftext chr(length);
        const choice_support::set_tables sets = label_sets(m);
        zqcta2(vcno, 2, 2, 2, m.var, sets, ",", true, chr, lchar, errmes);
        return std::string(chr.trimmed());
    };
    EXPECT_EQ(label(1, 10), "a(\"Y\")");
    EXPECT_EQ(label(2, 10), "b");
    // 0 and 3 lie just either side of the two variables.
    expect_stop([&] { label(0, 10); }, "E-VCNO out of range", "ZQCTA2");
    expect_stop([&] { label(3, 10); }, "E-VCNO out of range", "ZQCTA2");
    // a("Y") takes six characters, so a width of 5 is one short.
    expect_stop([&] { label(1, 5); }, "E-CHAR too short", "ZQCTA2", 1);
    // One entry, ending at 4, over the four characters of cmch. Each call below differs from a
    // common pattern in one argument.
    const std::vector<std::int32_t> cmst{-1}, cmen{4};
    const std::vector<char> cmch{'a', 'b', 'c', 'd'};
    expect_stop([&] { cmsep("xx", 1, 1, cmst, cmen, 4, 2, cmch, errmes); }, "E-Unexpected TYPE", "CMSEP");
    // Asks for entry 2 where cmst and cmen hold one.
    expect_stop([&] { cmsep("sy", 1, 2, cmst, cmen, 4, 2, cmch, errmes); }, "E-Position outside CMST", "CMSEP");
    // The size 3 is below the end 4. cmch really holds four characters, so it is the declared size
    // that counts.
    expect_stop([&] { cmsep("sy", 1, 1, cmst, cmen, 3, 2, cmch, errmes); }, "E-Position outside CMCH", "CMSEP");
}

TEST_F(pickers, list_routines_refuse_bad_calls)
{
    tiny_model m;
    ftext errmes(80);
    std::vector<std::int32_t> arg(16), vord(1);
    std::int32_t nvch = 0, nfound = 0;
    // The values are matched by position, so their order has to follow what set_tables expects.
    const choice_support::set_tables sets{true,     {m.stnam, 1, "MMNST"}, 1,       {m.vcnind, 2, "DVCNIN"},
                                          {m.vcstn, 1, "DVCSTN"},          true,    m.ssz,
                                          m.stelst, m.stelst,              m.elad,  {m.stel, 3, "MMEL"},
                                          1,        0,                     {},      {},
                                          {},       {},                    {{}, 1, "DSSMP"}, 0};
    choice_support::choice_order no_order{false, {vord, 1, "DVORD"}, nvch};
    expect_stop(
        [&] {
            chasl("a", 1, {2, m.ncomp, m.var, m.colbf, "available", "kept", 4, 0, m.bigset, 4, 0, m.subset},
                  {"a", "y", "t", true, "y", m.bgcomp, m.sscomp}, {m.comps, 3, "MMCOMP"}, 0, 60, sets,
                  {arg, 16, "MMARG"}, no_order, errmes);
        },
        "E-XMMARG too small", "CHASL");
    // Two variables over S to record, room for one.
    m.var.emplace_back(15, "c");
    m.ncomp.push_back(3);
    // c follows the 3 components of a and the 1 of b, so its offset is 4 and its components take
    // positions 5 to 7. That is why both mark vectors grow to 7 below.
    m.colbf.push_back(4);
    m.bigset.resize(7, 'y');
    m.subset.resize(7, 'n');
    m.bgcomp.push_back(3);
    m.sscomp.push_back(0);
    m.vcnind.push_back(1);
    m.vcstn.push_back(1);
    const std::vector<std::int32_t> over{1};
    // Built only after the vectors have grown, with the new sizes 3 and 2. Growing a vector can
    // move its storage, so a view taken earlier must not be used again.
    choice_support::set_tables by_sets;
    by_sets.stnam = {m.stnam, 1, "MMNST"};
    by_sets.vcnind = {m.vcnind, 3, "DVCNIN"};
    by_sets.vcstn = {m.vcstn, 2, "DVCSTN"};
    // The flag is true here, unlike in no_order, and the table has one entry for the two variables
    // a and c.
    choice_support::choice_order order{true, {vord, 1, "DVORD"}, nvch};
    expect_stop(
        [&] {
            chsvs({3, m.ncomp, m.var, m.colbf, "available", "kept", 7, 0, m.bigset, 7, 0, m.subset},
                  {"a", "y", "t", true, "y", m.bgcomp, m.sscomp}, 60, by_sets, {over, 15, "MMARG"}, 1, nfound, order,
                  errmes);
        },
        "E-DVORD is too small", "CHSVS");
    ftext reply(2);
    // The stop is raised in TSTLEI, so the position number is what tells which check failed.
    expect_stop([&] { rdcmp({m.comps, 3, "MMCOMP"}, 2, 0, 0, reply, errmes); }, "E--TYPE: 1  POSITION: 105", "TSTLEI");
    const std::vector<std::int32_t> none{0, 1, 3};
    expect_stop([&] { avlc("", 2, 1, m.var, m.ncomp, none, 1, 0, m.comps, 0, 60, errmes); },
                "E--TYPE: 1  POSITION: 110", "TSTLEI");
    // Only the third argument differs from the call above: 1 ends in a TSTLEI check, 3 in the
    // check made by AVLC itself.
    expect_stop([&] { avlc("", 2, 3, m.var, m.ncomp, none, 1, 0, m.comps, 0, 60, errmes); },
                "E-Position outside VECTLE", "AVLC");
}

}  // namespace
