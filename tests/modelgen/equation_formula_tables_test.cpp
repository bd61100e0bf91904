// Equation, update, submatrix, formula and mapping tables: allocators and lookups.
#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/krkxcom1.h"
#include "modelgen/modelgen_test_util.h"

namespace {

namespace k = krkxcom1;
using modelgen_tests::expect_no_stop;
using modelgen_tests::expect_stop;
using platform::ftext;

class equation_tables : public modelgen_tests::fresh_tables {
protected:
    // This one errmes goes to the routines under test in both fixtures here, since formula_tables
    // derives from this class.
    ftext errmes{40};
};

// Copies the zero-based vector into the one-based sminfo table. numsm is set apart from the table
// size so that a case can make the two disagree. A failed ASSERT_TRUE leaves just this helper, not
// the calling test.
void set_submatrices(const std::vector<k::tpsubmatinfo>& entries, std::int32_t numsm)
{
    ASSERT_TRUE(k::sminfo.allocate(static_cast<std::int32_t>(entries.size())));
    for (std::size_t i = 0; i < entries.size(); ++i) k::sminfo(static_cast<std::int32_t>(i + 1)) = entries[i];
    k::numsm = numsm;
}

TEST_F(equation_tables, findsmno)
{
    struct find_case {
        const char* name;
        std::vector<k::tpsubmatinfo> entries;  // {vcno, eqno}
        std::int32_t numsm, eqno, vcno, smno;  // smno 0: stops
    };
    // Entries hold the variable first, but the search values that follow numsm give the equation
    // first. In the case "found", equation 2 and variable 5 pass over {4, 2}, which shares only
    // the equation, and match entry 3.
    const std::vector<find_case> cases = {
        {"no entries", {}, 0, 1, 1, 0},
        {"found", {{3, 1}, {4, 2}, {5, 2}}, 3, 2, 5, 3},
        {"duplicates give the lower", {{4, 2}, {4, 2}}, 2, 2, 4, 1},
        {"right equation, wrong variable", {{4, 2}}, 1, 2, 5, 0},
        {"beyond numsm not searched", {{3, 1}, {4, 2}}, 1, 2, 4, 0},
        {"numsm beyond the table", {{3, 1}}, 50, 9, 9, 0},
    };
    // The search is bounded by numsm and by the table size. With numsm 1 a match at entry 2 is not
    // seen, and with numsm 50 over one entry it ends in the ordinary not-found stop.
    for (const auto& c : cases) {
        k::reset();
        set_submatrices(c.entries, c.numsm);
        // No entry has number -7, so finding it again after a stop proves that smno was left
        // unwritten.
        std::int32_t smno = -7;
        if (c.smno == 0) {
            expect_stop([&] { k::findsmno(c.eqno, c.vcno, smno, errmes); },
                        modelgen_tests::stop_kind{4, " (E-Did not find SMNO)\n"}, "FindSMNo", c.name);
            EXPECT_EQ(smno, -7) << c.name;
        } else {
            expect_no_stop([&] { k::findsmno(c.eqno, c.vcno, smno, errmes); }, c.name);
            EXPECT_EQ(smno, c.smno) << c.name;
        }
    }
}

TEST_F(equation_tables, equation_allocators)
{
    // A size of zero still allocates eqnam, with no elements. That is why the second alleq call
    // stops with no_memory, though the first table holds nothing.
    expect_no_stop([&] { k::alleq(0, errmes); });
    EXPECT_EQ(k::mmneq, 0);
    EXPECT_TRUE(k::eqnam.allocated());
    EXPECT_EQ(k::eqnam.size(), 0);
    EXPECT_FALSE(k::eqign.allocated());
    expect_stop([&] { k::alleq(3, errmes); }, modelgen_tests::no_memory, "ALLEQ");

    k::reset();
    expect_no_stop([&] { k::kraleq("x", 4, errmes); });
    EXPECT_EQ(k::mmneq, 4);
    EXPECT_EQ(k::eqhomotopycsno.size(), 4);
    EXPECT_EQ(k::eqorig.width(), 6);
    EXPECT_FALSE(k::neq.allocated());
    // The 9 is a marker. Since eqnind(2) reads 0 after the "d" call, kraleq remakes the array
    // without carrying its contents over.
    k::eqnind(2) = 9;
    expect_no_stop([&] { k::kraleq("d", 6, errmes); });
    EXPECT_EQ(k::eqnind(2), 0);
    EXPECT_EQ(k::eqnam.size(), 6);
    k::reset();
    // After the reset there is no table for "d" to replace, so the same word that worked above now
    // stops.
    expect_stop([&] { k::kraleq("d", 4, errmes); }, modelgen_tests::not_allocated, "KRALEQ");
}

TEST_F(equation_tables, update_allocators_and_pools)
{
    expect_no_stop([&] { k::kralud("p", 3, errmes); });
    k::udlscn(1) = 5;
    k::udlscs.set(2, "COEF");
    // The size stays at 3, yet the markers are gone afterwards: "d" clears the update tables even
    // when no growth is asked for.
    expect_no_stop([&] { k::kralud("d", 3, errmes); });
    EXPECT_EQ(k::udlscn(1), 0);
    EXPECT_EQ(ftext::trim_right(k::udlscs(2)), "");

    expect_no_stop([&] { k::kracvu("p", 10, 10, errmes); });
    for (std::int32_t i = 1; i <= 10; ++i) k::udcvi(i) = i;
    // Unlike kralud, kracvu keeps the old values under "d". Growing from 10 to 20 leaves 1 to 10
    // in place and sets entry 11 to zero.
    expect_no_stop([&] { k::kracvu("d", 20, 20, errmes); });
    EXPECT_EQ(k::mmncvu, 20);
    EXPECT_EQ(k::udcvi.size(), 20);
    for (std::int32_t i = 1; i <= 10; ++i) EXPECT_EQ(k::udcvi(i), i);
    EXPECT_EQ(k::udcvi(11), 0);
    // The allocation of desval fails, minval succeeds.
    alloc_family::fail_allocation_after(0);
    // The request for 1000 falls back to 6, so mmncvu must report 6, and the values 1 to 6 survive
    // while 7 to 10 are cut off.
    expect_no_stop([&] { k::kracvu("d", 1000, 6, errmes); });
    EXPECT_EQ(k::mmncvu, 6);
    for (std::int32_t i = 1; i <= 6; ++i) EXPECT_EQ(k::udcvi(i), i);
    expect_stop([&] { k::kracvu("q", 8, 8, errmes); }, modelgen_tests::unexpected_action, "KRACVU");
    // kracvu records its size in mmncvu; dimudcvi is 0 even though udcvi has been allocated.
    EXPECT_EQ(k::dimudcvi, 0);

    // The two sizes of each pool are separate.
    k::reset();
    k::alludcvi(7, errmes);
    EXPECT_EQ(k::dimudcvi, 7);
    EXPECT_EQ(k::mmncvu, 0);
    k::alleqs(10, errmes);
    for (std::int32_t i = 1; i <= 10; ++i) k::eqstn(i) = i;
    EXPECT_EQ(k::deqstn, 10);
    // kraest carries over as many values as mmestn says, not as many as eqstn holds. alleqs had
    // set deqstn alone, so the values 1 to 10 are lost and deqstn still reads 10 beside the new
    // size of 12.
    expect_no_stop([&] { k::kraest("d", 12, 12, errmes); });
    EXPECT_EQ(k::mmestn, 12);
    EXPECT_EQ(k::deqstn, 10);
    EXPECT_EQ(k::eqstn(1), 0);  // nothing kept: mmestn was 0
    expect_stop([&] { k::alleqs(3, errmes); }, modelgen_tests::no_memory, "ALLEQS");
    k::reset();
    k::allud(2, errmes);
    // A table made by allud is not enough for "d" in kralud, which stops with not_allocated.
    expect_stop([&] { k::kralud("d", 4, errmes); }, modelgen_tests::not_allocated, "KRALUD");
}

TEST_F(equation_tables, fixed_submatrix_arrays_start_zero)
{
    EXPECT_EQ(k::smthreadgroups.size(), 500u);
    EXPECT_EQ(k::sizesmthreadgroups.size(), 50u);
    EXPECT_EQ(k::smtopcpuinfo.size(), 10u);
    // These fixed arrays are indexed from 0, so [9] and [499] are the last elements of 10 and 500.
    EXPECT_EQ(k::smtopcpuinfo[9].cputime, 0.0f);
    EXPECT_EQ(k::smthreadgroups[499].eqno, 0);
}

class formula_tables : public equation_tables {};

TEST_F(formula_tables, findmfnumber)
{
    struct mapping {
        std::int32_t domain, codomain;
        char code;
    };
    struct find_case {
        const char* name;
        std::vector<mapping> entries;
        std::int32_t nummf, domain, codomain;
        const char* neededfor;
        std::int32_t mfno;  // 0: not found
    };
    // The stored code is a single character and the needed word is compared without its trailing
    // blanks. "k   " therefore passes over {3, 4, 'q'} and matches entry 2, while "kx" cannot
    // equal any stored code.
    const std::vector<find_case> cases = {
        {"no mappings", {}, 0, 1, 2, "k", 0},
        {"first of two", {{1, 2, 'k'}, {1, 2, 'k'}}, 2, 1, 2, "k", 1},
        {"another code", {{1, 2, 'k'}}, 1, 1, 2, "q", 0},
        {"code with trailing blanks", {{3, 4, 'q'}, {1, 2, 'k'}}, 2, 1, 2, "k   ", 2},
        {"blank code", {{1, 2, ' '}}, 1, 1, 2, "  ", 1},
        {"longer word never matches", {{1, 2, 'k'}}, 1, 1, 2, "kx", 0},
        {"reversed sets", {{2, 1, 'k'}}, 1, 1, 2, "k", 0},
        {"nummf beyond the table", {{5, 6, 'k'}}, 40, 1, 2, "k", 0},
    };
    for (const auto& c : cases) {
        k::reset();
        // With no entries the mapping arrays stay unallocated, so the first case also shows that
        // the lookup copes with that.
        if (!c.entries.empty()) k::kralmf("p", static_cast<std::int32_t>(c.entries.size()), 1, errmes);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const auto n = static_cast<std::int32_t>(i + 1);
            k::mfdomain(n) = c.entries[i].domain;
            k::mfcodomain(n) = c.entries[i].codomain;
            k::mfneededforkxorqr(n) = c.entries[i].code;
        }
        k::nummf = c.nummf;
        // Both outputs start with values that a failed lookup must replace, with false and 0.
        // Unlike findsmno, findmfnumber reports a miss through them and does not stop.
        bool found = true;
        std::int32_t mfno = -1;
        expect_no_stop([&] { k::findmfnumber(c.domain, c.codomain, c.neededfor, found, mfno, errmes); }, c.name);
        EXPECT_EQ(found, c.mfno != 0) << c.name;
        EXPECT_EQ(mfno, c.mfno) << c.name;
    }
}

TEST_F(formula_tables, mapping_table_growth)
{
    k::kralmf("p", 4, 4, errmes);
    k::mfdomain(3) = 33;
    // Not above the capacity: nothing changes, even for an unknown word.
    expect_no_stop([&] { k::kralmf("d", 4, 4, errmes); });
    expect_no_stop([&] { k::kralmf("x", 2, 2, errmes); });
    EXPECT_EQ(k::mmnmf, 4);
    EXPECT_EQ(k::mfdomain(3), 33);
    // The action word matters once the request exceeds the capacity: "x" passed with 2 against 4
    // but stops with 5.
    expect_stop([&] { k::kralmf("x", 5, 5, errmes); }, modelgen_tests::unexpected_action, "KRALMF");

    k::reset();
    // A request for 0 is raised to 1, so mfskippos has one element, filled with -1.
    expect_no_stop([&] { k::kxallmf("p", 0, errmes); });
    EXPECT_EQ(k::mmnmf, 1);
    ASSERT_EQ(k::mfskippos.size(), 1);
    EXPECT_EQ(k::mfskippos(1), -1);
    k::mfskippos(1) = 9;
    // "d" within the capacity still remakes mfskippos.
    expect_no_stop([&] { k::kxallmf("d", 1, errmes); });
    EXPECT_EQ(k::mfskippos(1), -1);
    expect_stop([&] { k::kxallmf("dnc", 3, errmes); }, modelgen_tests::unexpected_action, "KXALLMF");
    // The word is refused late. By the time kxallmf stops on "dnc", mmnmf has already gone from 1
    // to 3, so a stop does not mean that the sizes are unchanged.
    EXPECT_EQ(k::mmnmf, 3);
    k::reset();
    // The stop names KRALMF because kxallmf leaves the mapping arrays to that routine.
    expect_stop([&] { k::kxallmf("d", 3, errmes); }, modelgen_tests::not_allocated, "KRALMF");
}

TEST_F(formula_tables, formula_table_growth)
{
    k::kralfm("p", 4, 4, errmes);
    for (std::int32_t i = 1; i <= 4; ++i) {
        k::fmlscn(i) = i;
        k::fminitwrudvlongname.set(i, "long name " + std::to_string(i));
    }
    expect_no_stop([&] { k::kralfm("d", 4, 4, errmes); });
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(k::fmlscn(i), i);
    // Shrinking from 4 to 2 under "d" keeps the entries that still fit, in number and text arrays
    // alike.
    expect_no_stop([&] { k::kralfm("d", 2, 2, errmes); });
    EXPECT_EQ(k::fmlscn.size(), 2);
    EXPECT_EQ(ftext::trim_right(k::fminitwrudvlongname(2)), "long name 2");
    // "dnc" resizes without copying, so fmlscn(1) goes from 1 to 0.
    expect_no_stop([&] { k::kralfm("dnc", 5, 5, errmes); });
    EXPECT_EQ(k::fmlscn(1), 0);
    EXPECT_EQ(k::fmloopcontrolloopigno.size(), 5);
    // Four allocations succeed before one fails, so the attempt at 500 breaks off partway through
    // the tables. mmnfm and fmlb must still agree on the fallback size of 3.
    alloc_family::fail_allocation_after(4);
    expect_no_stop([&] { k::kralfm("dnc", 500, 3, errmes); });
    EXPECT_EQ(k::mmnfm, 3);
    EXPECT_EQ(k::fmlb.size(), 3);
    expect_stop([&] { k::kralfm("p", 3, 3, errmes); }, modelgen_tests::no_memory, "KRALFM");

    // A table made by allfm is only partly there for kralfm.
    k::reset();
    k::allfm(3, errmes);
    EXPECT_FALSE(k::fmlscs.allocated());
    expect_stop([&] { k::allfm(3, errmes); }, modelgen_tests::no_memory, "ALLFM");
    expect_stop([&] { k::kralfm("d", 6, 6, errmes); }, modelgen_tests::not_allocated, "KRALFM");
    // The stop comes before fmlscn is released, so the table from allfm keeps its 3 entries.
    EXPECT_EQ(k::fmlscn.size(), 3);
}

TEST_F(formula_tables, mapping_value_pool)
{
    expect_no_stop([&] { k::kxallmfval("p", 5, errmes); });
    EXPECT_EQ(k::dimmfvaluesarray, 5);
    EXPECT_EQ(k::topmfvaluesarray, 0);
    for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(k::mfvaluesarray(i), -1);
    for (std::int32_t i = 1; i <= 3; ++i) k::mfvaluesarray(i) = 10 * i;
    // Storing values does not move the fill level, so the test sets it by hand. It must be 3 for
    // the later request for 2 to count as too small.
    k::topmfvaluesarray = 3;
    // Growth from 5 to 8 keeps 10, 20, 30 and the fill level, and the remaining five entries hold
    // -1.
    expect_no_stop([&] { k::kxallmfval("d", 8, errmes); });
    EXPECT_EQ(k::dimmfvaluesarray, 8);
    EXPECT_EQ(k::topmfvaluesarray, 3);
    const std::vector<std::int32_t> expected = {10, 20, 30, -1, -1, -1, -1, -1};
    EXPECT_EQ(std::vector<std::int32_t>(k::mfvaluesarray.values().begin(), k::mfvaluesarray.values().end()), expected);
    // Below the fill level it stops before anything is released.
    expect_stop([&] { k::kxallmfval("d", 2, errmes); },
                modelgen_tests::stop_kind{4, "below their fill level"}, "KXALLMFVAL");
    EXPECT_EQ(k::mfvaluesarray.size(), 8);
}

TEST_F(formula_tables, mapping_value_pool_refusals)
{
    expect_stop([&] { k::kxallmfval("d", 4, errmes); }, modelgen_tests::not_allocated, "KXALLMFVAL");
    // The array is missing here too, yet the stop is about the word, so the word is checked before
    // the allocation.
    expect_stop([&] { k::kxallmfval("dnc", 4, errmes); }, modelgen_tests::unexpected_action, "KXALLMFVAL");
    k::kxallmfval("p", 0, errmes);
    EXPECT_EQ(k::dimmfvaluesarray, 1);
    // The request for 0 made an array of one element, which is enough for a second "p" to be
    // refused.
    expect_stop([&] { k::kxallmfval("p", 4, errmes); }, modelgen_tests::no_memory, "KXALLMFVAL");
}

}  // namespace
