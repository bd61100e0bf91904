/*
 * Checks how the arguments of a variable are turned into component numbers. zqparg folds the
 * positions and sizes of a tuple into one number, clcma1 carries a position from a smaller set up
 * to a larger one through a chain of subset maps, and clcmpa lists the numbers for a whole
 * argument specification. The chain tests start from the consistent tables of chain_model and
 * change a few entries to reach a particular branch or stop. Positions and record numbers in these
 * tables count from 1.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "runctl/zqrcon.h"
#include "solution/choice/clcmpa.h"
#include "solution/lists/zqparg.h"

namespace {

using platform::ftext;

class component_arguments : public hartext_tests::fresh_state {};

struct parg_case {
    // "f" lets the first argument run fastest and "l" the last. For sizes 2 and 3 and the tuple
    // (1, 2), "f" gives 1 + (2 - 1) * 2 = 3, while "l" gives (1 - 1) * 3 + 2 = 2.
    const char* fastin;
    std::vector<std::int32_t> argsz;
    std::vector<std::int32_t> args;
    std::int32_t number;
};

// Without arguments the answer is 1, the single component of a scalar.
TEST_F(component_arguments, component_numbers_of_tuples)
{
    const std::vector<parg_case> cases = {
        {"f", {}, {}, 1},
        {"f", {5}, {4}, 4},
        {"f", {2, 3}, {1, 2}, 3},
        {"f", {2, 3}, {2, 2}, 4},
        {"f", {2, 3, 4}, {2, 3, 4}, 24},
        {"f", {2, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, 3},
        {"l", {2, 3}, {1, 2}, 2},
        {"l", {2, 3}, {2, 1}, 4},
        {"l", {}, {}, 1},
    };
    for (const auto& c : cases) {
        ftext errmes(40);
        const auto narg = static_cast<std::int32_t>(c.args.size());
        EXPECT_EQ(zqparg(c.fastin, 15, narg, c.argsz, c.args, errmes), c.number) << c.fastin << narg;
    }
    // Sizes and positions of 1 are valid, so the stops come from the number of arguments or from
    // the order letter. For "f" the table above still works with ten arguments, and eleven stop.
    const std::vector<std::int32_t> ones(11, 1);
    ftext errmes(40);
    hartext_tests::expect_stop([&] { zqparg("f", 2, 3, ones, ones, errmes); }, "E-MMARG is not large enough", "ZQPARG");
    hartext_tests::expect_stop([&] { zqparg("f", 15, 11, ones, ones, errmes); }, "E-Not implemented", "ZQPARG");
    hartext_tests::expect_stop([&] { zqparg("l", 15, 8, ones, ones, errmes); }, "E-Not implemented", "ZQPARG");
    hartext_tests::expect_stop([&] { zqparg("x", 15, 1, ones, ones, errmes); }, "E-Unexpected FASTIN", "ZQPARG");
}

// Sets 1 BIG (5 elements), 2 MID (3), 3 SMALL (2). Record 1: MID in BIG,
// offset 1, map (2, 4, 5); record 2: SMALL in MID, map (3, 1). Arguments:
// SMALL (chain: records 2, 1), MID (chain: record 1), a fixed element at 4.
struct chain_model {
    // Where the map of each record begins in ssmp: record 1 has entries 1 to 3 and record 2 has
    // entries 4 and 5.
    std::vector<std::int32_t> ssmpst{1, 4};
    std::vector<char> sttp{'n', 'n', 'n'};
    std::vector<std::int32_t> ssios{1, 0};
    std::vector<std::int32_t> ssmp{2, 4, 5, 3, 1};
    // A set number, or -1 for a fixed element whose position is in the same place of xarg.
    std::vector<std::int32_t> arg{3, 2, -1};
    std::vector<std::int32_t> xarg{0, 0, 4};
    // How many entries of ssmaps come before the chain of each argument. A chain ends where the
    // next begins, the last one at nsmap: argument 1 has entries 1 and 2, argument 2 has entry 3
    // and argument 3 has none.
    std::vector<std::int32_t> smapsk{0, 2, 3};
    std::vector<std::int32_t> ssmaps{2, 1, 1};
    std::int32_t nsmap = 3;
    std::int32_t narg = 3;

    // Returns what clcma1 makes of position indval in the set of argument indno; the result starts
    // at -1, which is no valid position.
    std::int32_t carry(std::int32_t indval, std::int32_t indno)
    {
        std::int32_t xelt = -1;
        ftext errmes(40);
        choice_support::set_tables sets;
        sets.numst = 3;
        sets.ssmpst = ssmpst;
        sets.sttp = sttp;
        sets.mmnss = 2;
        sets.numss = 2;
        sets.ssios = ssios;
        sets.ssmp = {ssmp, 5, "DSSMP"};
        sets.nssmp = 5;
        clcma1(indval, indno, sets, {arg, 15, "MMARG"}, narg, xarg, {smapsk, {ssmaps, 200, "DSMAP"}, nsmap}, xelt,
               errmes);
        return xelt;
    }
};

TEST_F(component_arguments, positions_carried_up_the_chain)
{
    chain_model m;
    // Record 2 starts at entry 4, so SMALL 1 reads ssmp(4) = 3; record 1 starts at entry 1, so MID
    // 3 reads ssmp(3) = 5.
    EXPECT_EQ(m.carry(1, 1), 5);   // SMALL 1 -> MID 3 -> BIG 5
    EXPECT_EQ(m.carry(2, 1), 2);   // SMALL 2 -> MID 1 -> BIG 2
    EXPECT_EQ(m.carry(3, 2), 5);
    EXPECT_EQ(m.carry(7, 3), 4);   // the fixed position
    EXPECT_EQ(m.carry(7, 4), 1);   // beyond narg
    m.sttp = {'n', 'i', 'i'};      // a set of type "i" adds the offsets of its chain
    // The offset of record 1 replaces the map: 3 + 1 = 4. The next check adds both offsets of its
    // chain, 2 + 0 + 1 = 3.
    EXPECT_EQ(m.carry(3, 2), 4);
    EXPECT_EQ(m.carry(2, 1), 3);
    m.smapsk = {0, 2, 2};          // an empty chain keeps the position
    m.nsmap = 2;
    EXPECT_EQ(m.carry(3, 2), 3);
}

TEST_F(component_arguments, bad_chains_stop)
{
    const auto stop = [](chain_model m, std::int32_t indno, const char* message) {
        hartext_tests::expect_stop([&] { m.carry(1, indno); }, message, "CLCMA1");
    };
    chain_model m;
    // Record 9 does not exist, as there are only two.
    m.ssmaps[0] = 9;
    stop(m, 1, "E-Bad POS1");
    // The bad record number is still in place; with type "i" it is met when the offset is looked
    // up, which gives the other message.
    m.sttp[2] = 'i';
    stop(m, 1, "E-Bad SSIOS POS");
    m = chain_model();
    m.ssmpst[1] = 5;               // SMALL 1 would be ssmp(5), SMALL 2 ssmp(6)
    // Called directly because the helper above passes position 1, which would still lie inside
    // ssmp.
    hartext_tests::expect_stop([&] { m.carry(2, 1); }, "E-Bad SSMP POS", "CLCMA1");
    m = chain_model();
    // The chain of argument 1 would begin after entry 2 and end at entry 1, a negative length.
    m.smapsk = {2, 1, 3};
    stop(m, 1, "E-Bad LEVEL");
}

// Set 1 REG (NSW, VIC); variable X(REG).
TEST_F(component_arguments, numbers_after_a_skip_stay_inside_the_array)
{
    const std::vector<ftext> stnam{ftext(12, "REG")};
    const std::vector<std::int32_t> ssz{2};
    const std::vector<char> stelst{'k'};
    const std::vector<char> sttp{'n'};
    const std::vector<std::int32_t> elad{1};
    const std::vector<ftext> stel{ftext(12, "NSW"), ftext(12, "VIC")};
    const std::vector<ftext> vcnam{ftext(15, "X")};
    const std::vector<std::int32_t> vcnind{1};
    const std::vector<std::int32_t> vcstn{1};
    const std::vector<std::int32_t> none{0};
    const std::vector<std::int32_t> arg{1};
    const std::vector<ftext> arge{ftext(12)};
    // Filled with -1 so that the skipped entries can be seen to stay untouched.
    std::vector<std::int32_t> comps(5, -1);
    std::int32_t ncmp = 0;
    bool argok = false, isinc = false;
    ftext errmes(80);
    const auto call = [&](std::int32_t skcomp, std::span<std::int32_t> into) {
        const choice_support::set_tables sets{true,   {stnam, 1, "MMNST"}, 1,    {vcnind, 1, "DVCNIN"},
                                              {vcstn, 1, "DVCSTN"},        true, ssz,
                                              stelst, sttp,                elad, {stel, 2, "MMEL"},
                                              1,      0,                   none, none,
                                              none,   none,                {none, 1, "DSSMP"}, 0};
        // The size passed is 100 in both calls below, so the limit of 4 reported by the second
        // comes from the length of the span.
        clcmpa("X", {{arg, 7, "MMARG"}, 1, arge}, sets, {1, vcnam, false, vcnam}, {into, 100, "MMNCPS"}, skcomp,
               {ncmp, argok, isinc}, errmes);
    };
    call(3, comps);
    EXPECT_TRUE(argok);
    EXPECT_TRUE(isinc);
    EXPECT_EQ(comps, (std::vector<std::int32_t>{-1, -1, -1, 1, 2}));
    // The skip of 3 and the two elements of REG need 5 entries, one more than this span has.
    const auto r = hartext_tests::run([&] { call(3, std::span<std::int32_t>(comps).first(4)); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("(Parameter problem with 'MMNCPS'.)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(Current value is 4 but should be at least 5.)"), std::string::npos) << r.out;
}

}  // namespace
