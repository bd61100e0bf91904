/*
 * Tests the search through subset records, each saying that one set lies inside a bigger one.
 * krsmis answers whether a chain of records leads from one set to another, while krsmns steps
 * through the chains that start at a set, one for each call. Both give a chain as record numbers
 * counted from 1, smallest set first. krsmns keeps its place in curlev and ssdecn, which the
 * caller must hand back untouched. The marker table, the set names and the echo flag are shared
 * state, so the fixture clears them between tests.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/zqbas1_variables.h"
#include "hartext/text_test_util.h"
#include "modelgen/krkxcom1.h"
#include "solution/choice/krsmis.h"

namespace {

using platform::ftext;

constexpr std::int32_t A = 1, B = 2, C = 3, D = 4;

class subset_chains : public hartext_tests::fresh_state {
protected:
    void SetUp() override
    {
        hartext_tests::fresh_state::SetUp();
        krkxcom1::reset();
    }
    void TearDown() override
    {
        // Cleared here so that it goes off even when an assertion fails; left on, it would add
        // echo lines to the output of later calls.
        zqbas1_variables::echokrsmislevel = false;
        krkxcom1::reset();
        hartext_tests::fresh_state::TearDown();
    }
};

using records = std::vector<std::pair<std::int32_t, std::int32_t>>;   // (smaller, bigger)

struct chain_case {
    const char* name;
    records subsets;
    std::int32_t smaller, bigger;
    // Needed beside the chain, because an empty chain goes with both answers: true for a set
    // compared with itself, false when nothing is found.
    bool answer;
    std::vector<std::int32_t> chain;   // record numbers, smallest first
};

TEST_F(subset_chains, chains_found_in_depth_first_order)
{
    // A direct record wins over a longer chain; otherwise records are tried in order and dead ends
    // are dropped. In the back-tracking case records 1 and 2 lead from A through B to D and no
    // further, so the answer is records 3 and 4, A-C and C-5. In the first cycle case record 2
    // leads back to A and is passed over for record 3.
    const std::vector<chain_case> cases = {
        {"direct", {{A, B}}, A, B, true, {1}},
        {"two levels", {{A, B}, {B, C}}, A, C, true, {1, 2}},
        {"not upwards", {{A, B}, {B, C}}, C, A, false, {}},
        {"same set", {{A, B}, {B, C}}, A, A, true, {}},
        {"diamond takes the first record", {{A, B}, {A, C}, {B, D}, {C, D}}, A, D, true, {1, 3}},
        {"diamond through the second", {{A, C}, {A, B}, {B, D}, {C, D}}, A, D, true, {1, 4}},
        {"cycle passed over", {{A, B}, {B, A}, {B, C}}, A, C, true, {1, 3}},
        {"cycle without a way out", {{A, B}, {B, A}}, A, C, false, {}},
        {"bigger set 0 never used", {{A, 0}, {A, B}}, A, B, true, {2}},
        {"no records", {}, A, B, false, {}},
        {"self-record skipped", {{A, A}, {A, B}, {B, B}, {B, C}}, A, C, true, {2, 4}},
        {"direct preferred to a longer chain", {{A, B}, {B, C}, {A, C}}, A, C, true, {3}},
        {"back-tracking", {{A, B}, {B, D}, {A, C}, {C, 5}}, A, 5, true, {3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> smaller, bigger;
        for (const auto& [s, b] : c.subsets) {
            smaller.push_back(s);
            bigger.push_back(b);
        }
        const auto numss = static_cast<std::int32_t>(c.subsets.size());
        std::vector<std::int32_t> ssdecn(8, -7);
        // Starts as the wrong answer, and level as -1, so a call that sets neither fails.
        bool answer = !c.answer;
        std::int32_t level = -1;
        ftext errmes(80);
        // The declared size 6 includes the 2 entries skipped, which leaves 4 for the chain.
        // std::max gives 1 in place of 0 when there are no records.
        krsmis(c.smaller, c.bigger, true, std::max(numss, 1), numss, smaller, bigger, answer, level, 6, "DSSDC", 2,
               ssdecn, errmes);
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(level, static_cast<std::int32_t>(c.chain.size())) << c.name;
        if (c.answer) {
            EXPECT_EQ(std::vector<std::int32_t>(ssdecn.begin() + 2, ssdecn.begin() + 2 + level), c.chain) << c.name;
        }
        EXPECT_EQ(ssdecn[0], -7) << c.name;   // nothing before the skip
        EXPECT_TRUE(errmes.is_blank());
    }
}

TEST_F(subset_chains, enumeration_step_by_step)
{
    // From A: A-B, A-B-D, A-C, A-C-D, then none.
    const std::vector<std::int32_t> smaller{A, A, B, C};
    const std::vector<std::int32_t> bigger{B, C, D, D};
    std::vector<std::int32_t> ssdecn(4, 0);
    // Level 0 starts the enumeration, and it is also the level left when no chain remains.
    std::int32_t curlev = 0;
    bool found = false;
    ftext errmes(80);
    std::vector<std::vector<std::int32_t>> seen;
    // Four chains and the call that finds none take five steps. The limit of 6 keeps a search that
    // never ends from hanging the test, and the check on found then fails.
    for (int step = 0; step < 6; ++step) {
        krsmns(A, curlev, true, 4, 4, smaller, bigger, 4, "DSSDC", 0, ssdecn, found, errmes);
        if (!found) break;
        // Copied out, because the next call extends or replaces the chain in place.
        seen.emplace_back(ssdecn.begin(), ssdecn.begin() + curlev);
    }
    EXPECT_FALSE(found);
    EXPECT_EQ(curlev, 0);
    EXPECT_EQ(seen, (std::vector<std::vector<std::int32_t>>{{1}, {1, 3}, {2}, {2, 4}}));
    // The marker table was made for the records, all 'n', and grows with a later call.
    EXPECT_EQ(krkxcom1::sspostsim, std::vector<char>(4, 'n'));
    const std::vector<std::int32_t> more_smaller{A, A, B, C, D, D};
    const std::vector<std::int32_t> more_bigger{B, C, D, D, 5, 6};
    // curlev is back at 0, so this call starts afresh, now with six records.
    krsmns(A, curlev, true, 6, 6, more_smaller, more_bigger, 4, "DSSDC", 0, ssdecn, found, errmes);
    EXPECT_EQ(krkxcom1::sspostsim, std::vector<char>(6, 'n'));
    ftext psimch(3, "xyz");
    // Fetches the marker of record 2 into a text of width 3; blanks replace the old "yz".
    krsssp(2, psimch, errmes);
    EXPECT_EQ(psimch.full(), "n  ");
}

TEST_F(subset_chains, echo_line_and_stops)
{
    const std::vector<std::int32_t> smaller{A, B};
    const std::vector<std::int32_t> bigger{B, C};
    std::vector<std::int32_t> ssdecn(4, 0);
    bool answer = false;
    std::int32_t level = 0;
    ftext errmes(80);
    zqbas1_variables::echokrsmislevel = true;
    auto r = hartext_tests::run([&] {
        krsmis(A, C, true, 2, 2, smaller, bigger, answer, level, 4, "DSSDC", 0, ssdecn, errmes);
    });
    EXPECT_EQ(r.out, " KRSMIS. LEVEL=2, sets \"\" \"\"\n");   // no set names held here
    krkxcom1::stnam = {ftext(12, "SMALL"), ftext(12, "MID"), ftext(12, "TOP")};
    r = hartext_tests::run([&] {
        // Two calls but one echo line: the chain A to C has level 2, while the direct record A-B
        // gives level 1 and prints nothing.
        krsmis(A, C, true, 2, 2, smaller, bigger, answer, level, 4, "DSSDC", 0, ssdecn, errmes);
        krsmis(A, B, true, 2, 2, smaller, bigger, answer, level, 4, "DSSDC", 0, ssdecn, errmes);
    });
    EXPECT_EQ(r.out, " KRSMIS. LEVEL=2, sets \"SMALL\" \"TOP\"\n");

    // A chain table one entry short.
    r = hartext_tests::run([&] {
        // One entry skipped and two for the chain make 3, against a declared size of 2. ssdecn
        // itself holds four, so the declared size decides.
        krsmis(A, C, true, 2, 2, smaller, bigger, answer, level, 2, "DSSDC", 1, ssdecn, errmes);
    });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("(Parameter problem with 'DSSDC'.)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(Current value is 2 but should be at least 3.)"), std::string::npos) << r.out;
    // The direct record needs its one entry too.
    r = hartext_tests::run([&] {
        // The skip of 2 already uses up the declared size.
        krsmis(A, B, true, 2, 2, smaller, bigger, answer, level, 2, "DSSDC", 2, ssdecn, errmes);
    });
    EXPECT_NE(r.out.find("(Parameter problem with 'DSSDC'.)"), std::string::npos) << r.out;
    std::int32_t curlev = -1;
    bool found = true;
    hartext_tests::expect_stop(
        [&] { krsmns(A, curlev, true, 2, 2, smaller, bigger, 4, "DSSDC", 0, ssdecn, found, errmes); },
        "E-CURLEV must not be negative", "KRSMNS", 1);
}

}  // namespace
