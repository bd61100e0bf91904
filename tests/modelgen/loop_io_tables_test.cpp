// Loop-index group tables and their lookups; read, write, display, file and
// transfer tables.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "modelgen/krkxcom1.h"
#include "modelgen/modelgen_test_util.h"

namespace {

namespace k = krkxcom1;
using modelgen_tests::expect_no_stop;
using modelgen_tests::expect_stop;
using platform::ftext;

// Exercises krkxcom1 by filling its global arrays and counts directly, calling a lookup or an
// allocator, and reading the globals back. The loop tests cover the search for enclosing groups
// and open indices, including counts larger than the tables. The allocation tests cover start
// values, growth and refusals. Many tests call k::reset() between cases, because an array left
// over from one case would make a first allocation in the next stop the run.
class loop_tables : public modelgen_tests::fresh_tables {
protected:
    ftext errmes{40};
};

struct loop {
    std::int32_t begin, end;
};

// Loop records in ascending order of group number.
void set_loops(const std::vector<loop>& loops)
{
    std::vector<k::tploopig> records;
    for (const auto& l : loops) {
        k::tploopig b;
        // Each loop gives two records that name each other: {5, 9} becomes a 'b' record at 5
        // matching 9 and an 'e' record at 9 matching 5.
        b.igno = l.begin;
        b.beginendtype = 'b';
        b.matchingigno = l.end;
        k::tploopig e;
        e.igno = l.end;
        e.beginendtype = 'e';
        e.matchingigno = l.begin;
        records.push_back(b);
        records.push_back(e);
    }
    // Sorting interleaves nested loops: {2, 20} and {5, 9} end up as records 2, 5, 9, 20.
    std::ranges::sort(records, {}, &k::tploopig::igno);
    // Only the leading records are overwritten, and numloopig says how many count. The table has
    // 600 records, so the caller may pass at most 300 loops.
    for (std::size_t i = 0; i < records.size(); ++i) k::loopigarray[i] = records[i];
    k::numloopig = static_cast<std::int32_t>(records.size());
}

TEST_F(loop_tables, enclosing_loop_start)
{
    struct start_case {
        const char* name;
        std::vector<loop> loops;
        std::vector<std::pair<std::int32_t, std::int32_t>> answers;  // igno, start
    };
    // The answer is the start of the outermost loop around a group, or the group itself when there
    // is none. A loop's begin counts as inside and its end as outside: with {5, 9}, group 8 gives
    // 5 but group 9 gives 9. In the nested case group 7 gives 2, not 5.
    const std::vector<start_case> cases = {
        {"no loops", {}, {{4, 4}}},
        {"one loop", {{5, 9}}, {{6, 5}, {7, 5}, {8, 5}, {5, 5}, {9, 9}, {12, 12}, {1, 1}}},
        {"nested", {{2, 20}, {5, 9}}, {{7, 2}, {12, 2}, {5, 2}, {20, 20}}},
        {"side by side", {{2, 4}, {6, 8}}, {{5, 5}, {3, 2}, {7, 6}}},
    };
    for (const auto& c : cases) {
        k::reset();
        set_loops(c.loops);
        for (const auto& [igno, start] : c.answers)
            EXPECT_EQ(k::enclosing_loop_start_igno(igno), start) << c.name << " group " << igno;
    }
    // A count beyond the table reads no further than its 600 records.
    k::reset();
    set_loops({{5, 9}});
    // Group 7 is answered from the real records, while 700 lies in no loop and so must come back
    // unchanged despite the huge count.
    k::numloopig = 100000;
    EXPECT_EQ(k::enclosing_loop_start_igno(7), 5);
    EXPECT_EQ(k::enclosing_loop_start_igno(700), 700);
    // A negative count acts as an empty table, so group 7 is its own start even though the records
    // for {5, 9} are still there.
    k::numloopig = -3;
    EXPECT_EQ(k::enclosing_loop_start_igno(7), 7);
}

TEST_F(loop_tables, loop_records_start_blank)
{
    EXPECT_EQ(k::loopigarray[599].loopname.full(), std::string(32, ' '));
    EXPECT_EQ(k::loopigstack[499].loopname.full(), std::string(32, ' '));
    EXPECT_EQ(k::loopigstack[0].beginendtype, '\0');
    EXPECT_EQ(k::cvwritetable.size(), 10000u);
}

TEST_F(loop_tables, index_is_loop_index)
{
    // Index numbers on the stack are 1-based positions in this list. Entries 1 and 4 differ only
    // in case, which lets one name match two different stack entries.
    const std::vector<ftext> innam = {ftext(20, "REG"), ftext(20, "COMMODITYGROUPS"), ftext(20, "IND"),
                                      ftext(20, "reg")};
    struct stack_entry {
        std::int32_t indexnumber, setnumber;
    };
    struct index_case {
        const char* name;
        std::vector<stack_entry> stack;
        const char* index;
        bool is;
        std::int32_t indexnumber, setnumber, loopnumber;
    };
    // The stack is searched from the bottom, and loopnumber is the 1-based position of the match.
    // For the stack {3, 30}, {1, 10} and "reg", entry 1 names "IND" and entry 2 names "REG",
    // giving index 1, set 10, loop 2. Entries whose index number falls outside the four names are
    // skipped but still counted, so the last case answers loop 4. Without a match all three
    // numbers are -1.
    const std::vector<index_case> cases = {
        {"empty stack", {}, "REG", false, -1, -1, -1},
        {"lower case matches", {{3, 30}, {1, 10}}, "reg", true, 1, 10, 2},
        {"first 12 characters only", {{2, 20}}, "COMMODITYGROXX", true, 2, 20, 1},
        {"twelve characters against twenty", {{2, 20}}, "COMMODITYGRO", true, 2, 20, 1},
        {"nearest the bottom wins", {{4, 40}, {1, 10}}, "REG", true, 4, 40, 1},
        {"not open", {{3, 30}}, "REG", false, -1, -1, -1},
        {"index numbers outside innam", {{0, 1}, {5, 2}, {-1, 3}, {1, 10}}, "REG", true, 1, 10, 4},
    };
    for (const auto& c : cases) {
        k::reset();
        for (std::size_t i = 0; i < c.stack.size(); ++i) {
            k::loopigstack[i].indexnumber = c.stack[i].indexnumber;
            k::loopigstack[i].setnumber = c.stack[i].setnumber;
        }
        k::toploopigstack = static_cast<std::int32_t>(c.stack.size());
        // Starting from the opposite of the expected answer makes the check fail if the call
        // leaves the flag untouched.
        bool is = !c.is;
        std::int32_t indexnumber = 0, setnumber = 0, loopnumber = 0;
        k::indexisloopindex2(c.index, 4, innam, is, indexnumber, setnumber, loopnumber, errmes);
        EXPECT_EQ(is, c.is) << c.name;
        EXPECT_EQ(indexnumber, c.indexnumber) << c.name;
        EXPECT_EQ(setnumber, c.setnumber) << c.name;
        EXPECT_EQ(loopnumber, c.loopnumber) << c.name;
        is = !c.is;
        // The shorter form must agree with indexisloopindex2; it only lacks the loop number.
        k::indexisloopindex(c.index, 4, innam, is, indexnumber, setnumber, errmes);
        EXPECT_EQ(is, c.is) << c.name;
        EXPECT_EQ(indexnumber, c.indexnumber) << c.name;
    }
    // A stack count beyond its 500 records reads no further.
    k::reset();
    k::toploopigstack = 1 << 30;
    bool is = true;
    std::int32_t indexnumber = 0, setnumber = 0, loopnumber = 0;
    k::indexisloopindex2("REG", 4, innam, is, indexnumber, setnumber, loopnumber, errmes);
    EXPECT_FALSE(is);
    // innam shorter than mmnin claims: only its entries are read.
    k::loopigstack[0].indexnumber = 4;
    k::toploopigstack = 1;
    // Entry 4, "reg", would match and is within the claimed count of 9, but the span holds two
    // names, so the lookup must answer false.
    k::indexisloopindex2("reg", 9, std::span(innam).first(2), is, indexnumber, setnumber, loopnumber, errmes);
    EXPECT_FALSE(is);
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(loop_tables, group_allocators)
{
    expect_no_stop([&] { k::allig(3, errmes); });
    EXPECT_EQ(k::mmnig, 3);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(k::igdone(i), 0);
    EXPECT_EQ(k::igtp.width(), 2);
    // kralig after allig finds its group only partly there.
    expect_stop([&] { k::kralig("d", 5, 5, errmes); }, modelgen_tests::not_allocated, "KRALIG");

    k::reset();
    k::kralig("p", 3, 3, errmes);
    // doig is allocated by hand to show that kralig leaves it alone: it keeps its size of 3 and
    // its 'y' while the group grows to 6. The assertion ends the test before doig(1) could be
    // written without storage.
    ASSERT_TRUE(k::doig.allocate(3));
    k::doig(1) = 'y';
    for (std::int32_t i = 1; i <= 3; ++i) {
        k::igtp.set(i, "g" + std::to_string(i));
        k::igelineqn(i) = i;
        k::ncsrig(i) = 10 + i;
    }
    // Here "d" grows the group and keeps its contents: entries 1 to 3 survive and the new ones
    // start at zero.
    expect_no_stop([&] { k::kralig("d", 6, 6, errmes); });
    EXPECT_EQ(k::mmnig, 6);
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(std::string(k::igtp(i)), "g" + std::to_string(i));
        EXPECT_EQ(k::igelineqn(i), i);
        EXPECT_EQ(k::ncsrig(i), 10 + i);
    }
    EXPECT_EQ(k::igelineqn(6), 0);
    EXPECT_EQ(k::doig.size(), 3);
    EXPECT_EQ(k::doig(1), 'y');
    EXPECT_FALSE(k::igdone.allocated());

    k::allrig(4, errmes);
    EXPECT_EQ(k::dcsrig, 4);
    k::csrig(4) = 44;
    expect_no_stop([&] { k::kracrg("d", 9, 9, errmes); });
    EXPECT_EQ(k::dcsrig, 9);
    EXPECT_EQ(k::csrig(4), 44);
    // The size equals the present capacity of 9, and the unknown word is still refused.
    expect_stop([&] { k::kracrg("x", 9, 9, errmes); }, modelgen_tests::unexpected_action, "KRACRG");
    // csrig still exists from the first allrig, so this counts as a failed allocation and not as a
    // wrong action.
    expect_stop([&] { k::allrig(2, errmes); }, modelgen_tests::no_memory, "ALLRIG");
}

class io_tables : public loop_tables {};

TEST_F(io_tables, sizes_and_initial_values)
{
    // A size of zero or less is accepted. The capacity variable keeps the number as given, even
    // -3, while the arrays become allocated with no elements, so "allocated" must not be read as
    // "has entries".
    for (std::int32_t n : {0, -3}) {
        k::reset();
        expect_no_stop([&] {
            k::alltr(n, errmes);
            k::kxalds(n, errmes);
            k::kxalwr(n, errmes);
            k::kxalrd(n, errmes);
            k::allfl(n, errmes);
        });
        for (const std::int32_t capacity : {k::mmntr, k::mmnds, k::mmnwr, k::mmnrd, k::mmnfl})
            EXPECT_EQ(capacity, n);
        EXPECT_TRUE(k::afn.allocated());
        EXPECT_EQ(k::afn.size(), 0);
        EXPECT_TRUE(k::trifheaderexists.allocated());
    }
    k::reset();
    k::kxalrd(3, errmes);
    k::allfl(2, errmes);
    k::kralwr("p", 2, errmes);
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(k::rdlnm(i), std::string(70, ' '));
        EXPECT_EQ(k::rddrls(i), 0);
    }
    EXPECT_EQ(k::rdarg.extent2(), 11);
    EXPECT_EQ(k::afs.extent2(), 9);
    for (std::int32_t i = 1; i <= 2; ++i) {
        EXPECT_EQ(k::flrls(i), 0);
        EXPECT_EQ(k::fltempcopy(i), 'n');
        EXPECT_EQ(k::afn(i, 9), std::string(512, ' '));
    }
    // Writing opposite corners of the table would expose swapped subscripts or overlapping
    // entries; (2, 1) must stay blank.
    k::afn.set(2, 9, "/data/last.har");
    k::afn.set(1, 1, "first");
    EXPECT_EQ(ftext::trim_right(k::afn(2, 9)), "/data/last.har");
    EXPECT_EQ(ftext::trim_right(k::afn(1, 1)), "first");
    EXPECT_EQ(ftext::trim_right(k::afn(2, 1)), "");
    EXPECT_EQ(k::wrsm.size(), 2);
    EXPECT_EQ(k::wrseteltisin.extent2(), 11);
}

TEST_F(io_tables, refusals)
{
    struct refusal {
        const char* name;
        std::function<void(ftext&)> setup, call;
        // This is a pointer because expect_stop compares the address of the kind with that of
        // not_allocated to decide whether to look for the caller's name. A copy would have another
        // address and turn that check on.
        const modelgen_tests::stop_kind* stop;
        const char* caller;
    };
    const auto none = [](ftext&) {};
    const std::vector<refusal> cases = {
        {"second alltr", [](ftext& e) { k::alltr(2, e); }, [](ftext& e) { k::alltr(2, e); },
         &modelgen_tests::no_memory, "KRALTR"},
        {"p on an existing read table", [](ftext& e) { k::kralrd("p", 2, e); }, [](ftext& e) { k::kralrd("x", 2, e); },
         &modelgen_tests::no_memory, "KRKXALRD"},
        {"d on a write table never made", none, [](ftext& e) { k::kralwr("d", 2, e); }, &modelgen_tests::not_allocated,
         "KRKXALWR"},
        {"kralds d after kxalds", [](ftext& e) { k::kxalds(2, e); }, [](ftext& e) { k::kralds("d", 3, e); },
         &modelgen_tests::not_allocated, "KRALDS"},
        {"second allfl", [](ftext& e) { k::allfl(2, e); }, [](ftext& e) { k::allfl(2, e); },
         &modelgen_tests::no_memory, "KRALFL"},
        {"kxalrd after kralrd", [](ftext& e) { k::kralrd("p", 2, e); }, [](ftext& e) { k::kxalrd(2, e); },
         &modelgen_tests::no_memory, "KRKXALRD"},
    };
    for (const auto& c : cases) {
        // Setup must start from unallocated tables, since the arrays made by the case before would
        // cause a refusal of their own.
        k::reset();
        c.setup(errmes);
        expect_stop([&] { c.call(errmes); }, *c.stop, c.caller, c.name);
    }
    // kralds "d" released dslb and dscsn before it stopped at dsastp.
    k::reset();
    k::kxalds(2, errmes);
    // The result is ignored because the table above already checks this refusal; only the arrays
    // left behind matter here. They show that a stopped call is not rolled back.
    modelgen_tests::run([&] { k::kralds("d", 3, errmes); });
    EXPECT_FALSE(k::dslb.allocated());
    EXPECT_FALSE(k::dscsn.allocated());
    EXPECT_TRUE(k::dsarg.allocated());
}

TEST_F(io_tables, d_remakes_the_arrays)
{
    k::kralwr("p", 2, errmes);
    k::wrcsn(1) = 5;
    k::wrastp(2) = 'a';
    // For the write table "d" does not keep contents, unlike kralig: the 5 and the 'a' are gone
    // and the entries have their start values again.
    expect_no_stop([&] { k::kralwr("d", 4, errmes); });
    EXPECT_EQ(k::mmnwr, 4);
    EXPECT_EQ(k::wrcsn(1), 0);
    EXPECT_EQ(k::wrastp(2), ' ');
    EXPECT_EQ(k::numcvwritetable.size(), 4);
    expect_stop([&] { k::kraltr("d", 0, errmes); }, modelgen_tests::not_allocated, "KRALTR");
}

}  // namespace
