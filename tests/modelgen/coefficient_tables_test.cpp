// Coefficient and variable tables, their size checks and the simulation
// program's work arrays.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/krkxcom1.h"
#include "modelgen/kxbas1.h"
#include "modelgen/kxcvsiz.h"
#include "modelgen/modelgen_test_util.h"
#include "runctl/zqrcon.h"

namespace {

namespace k = krkxcom1;
using modelgen_tests::expect_no_stop;
using modelgen_tests::expect_stop;
using modelgen_tests::stop_kind;
using platform::ftext;

// Describes one coefficient in the short form the tests use, which make_coefficients spreads over
// the k:: tables. The set numbers of successive coefficients go into one shared list, and a table
// row keeps just their count and the position of the first. The type is 'r', 'i' or 's', with 'q'
// used where an unknown type must be refused. chlen enters the size of 's' coefficients as a
// further factor.
struct coefficient {
    const char* name;
    char type;
    std::int32_t chlen;
    std::vector<std::int32_t> sets;  // set numbers of the arguments
};
// The counterpart of coefficient for make_variables. It has no type, since values of variables
// count 4 bytes each in the size checks. The status decides whether setupvcwkst gives the variable
// a place in the work vector.
struct variable {
    const char* name;
    char status;
    std::vector<std::int32_t> sets;
};

// Builds the global k:: tables from short descriptions. A test that builds them a second time
// calls k::reset() first.
class model_fixture : public modelgen_tests::fresh_tables {
protected:
    ftext errmes{80};

    // Tests switch kxbas1::usedoublec, which is global, so it is reset here. TearDown also runs
    // after a failed assertion, which keeps the switch from reaching the next test.
    void TearDown() override
    {
        kxbas1::reset();
        fresh_tables::TearDown();
    }

    // Sets 1..n with the given sizes.
    void make_sets(const std::vector<std::int32_t>& sizes)
    {
        k::allst("p", static_cast<std::int32_t>(sizes.size()), errmes);
        for (std::size_t i = 0; i < sizes.size(); ++i) k::ssz(static_cast<std::int32_t>(i + 1)) = sizes[i];
        // numst is the number of sets in use and is kept apart from the allocated capacity; a
        // later test allocates 4 sets and uses 3.
        k::numst = static_cast<std::int32_t>(sizes.size());
    }
    // Needs coefficient tables that are not yet allocated, because allcs stops on a second call.
    // The set numbers are not checked here, so a test can name a set that does not exist and watch
    // the size checks refuse it.
    void make_coefficients(const std::vector<coefficient>& cs)
    {
        const auto n = static_cast<std::int32_t>(cs.size());
        k::allcs(n, errmes);
        k::numcs = n;
        std::vector<std::int32_t> pool;
        for (std::int32_t c = 1; c <= n; ++c) {
            const auto& d = cs[static_cast<std::size_t>(c - 1)];
            k::csnam.set(c, d.name);
            k::cstp(c) = d.type;
            k::cschlen(c) = d.chlen;
            k::csnind(c) = static_cast<std::int32_t>(d.sets.size());
            // Positions count from 1. For argument lists {}, {1} and {1, 2, 3} the pool becomes 1,
            // 1, 2, 3 and the starts are 1, 1 and 2. A coefficient without arguments shares its
            // start with the next one, and its count of 0 tells them apart.
            k::csstnp(c) = static_cast<std::int32_t>(pool.size()) + 1;
            pool.insert(pool.end(), d.sets.begin(), d.sets.end());
        }
        fill_pool(k::csstn, pool);
    }
    void make_variables(const std::vector<variable>& vs)
    {
        const auto n = static_cast<std::int32_t>(vs.size());
        k::allvc(n, errmes);
        k::numvc = n;
        std::vector<std::int32_t> pool;
        for (std::int32_t v = 1; v <= n; ++v) {
            const auto& d = vs[static_cast<std::size_t>(v - 1)];
            k::vcnam.set(v, d.name);
            k::vcstat(v) = d.status;
            k::vcnind(v) = static_cast<std::int32_t>(d.sets.size());
            // Same scheme as for coefficients, but with a separate list, so these positions count
            // within vcstn alone.
            k::vcstnp(v) = static_cast<std::int32_t>(pool.size()) + 1;
            pool.insert(pool.end(), d.sets.begin(), d.sets.end());
        }
        fill_pool(k::vcstn, pool);
    }
    static void fill_pool(k::array<std::int32_t>& stn, const std::vector<std::int32_t>& pool)
    {
        // The release makes way for a list of exactly the pool's length, since allocating over an
        // allocated array fails. The exact length matters to the test that sets a start of 40 and
        // expects it to be outside the list. An empty pool gives an allocated array of size 0.
        stn.release();
        ASSERT_TRUE(stn.allocate(static_cast<std::int32_t>(pool.size())));
        for (std::size_t i = 0; i < pool.size(); ++i) stn(static_cast<std::int32_t>(i + 1)) = pool[i];
    }
};

class coefficient_tables : public model_fixture {};

TEST_F(coefficient_tables, element_positions)
{
    make_coefficients({{"C0", 'r', 0, {}}, {"C1", 'r', 0, {1}}, {"C3", 'r', 0, {1, 2, 3}}});
    const std::array<std::int64_t, 3> mult = {1, 2, 10};
    // Multipliers for dimensions 2, 5 and 4: each is the product of the dimensions before it. C1
    // gets none, because a single argument is itself the position.
    for (std::int32_t i = 1; i <= 3; ++i) k::csmult(3, i) = mult[static_cast<std::size_t>(i - 1)];
    struct position_case {
        const char* name;
        std::int32_t csno;
        std::array<std::int32_t, 11> args;
        std::int64_t position;
    };
    // The position is 1 plus the sum of (argument - 1) * multiplier. For {2, 3, 4} that is 1 + 1*1
    // + 2*2 + 3*10 = 36, and the last element {2, 5, 4} gives 1 + 1 + 8 + 30 = 40. With no
    // arguments the 7s are ignored and the position is 1.
    const std::vector<position_case> cases = {
        {"no arguments", 1, {7, 7, 7}, 1},
        {"one argument", 2, {4}, 4},
        {"inner element", 3, {2, 3, 4}, 36},
        {"first element", 3, {1, 1, 1}, 1},
        {"last element", 3, {2, 5, 4}, 40},
    };
    for (const auto& c : cases) {
        std::int64_t position = 0;
        k::csarrpos(c.csno, c.args, position, errmes);
        EXPECT_EQ(position, c.position) << c.name;
    }
    // A variable of one argument reads no multiplier.
    make_sets({3});
    make_variables({{"v", 'b', {1}}});
    // The 99 is bait: if the second argument were read, the 5 passed below would add 4 * 99 to the
    // position.
    k::vcmult(1, 2) = 99;
    std::int64_t position = 0;
    k::vcarrpos(1, std::array<std::int32_t, 7>{3, 5}, position, errmes);
    EXPECT_EQ(position, 3);
}

TEST_F(coefficient_tables, positions_refuse_numbers_outside_the_tables)
{
    // Eleven arguments are the most a coefficient may have. The same row is accepted here and
    // refused once its count is raised to 12.
    make_coefficients({{"C12", 'r', 0, std::vector<std::int32_t>(11, 1)}});
    std::array<std::int32_t, 11> args{};
    args.fill(1);
    std::int64_t position = 0;
    expect_no_stop([&] { k::csarrpos(1, args, position, errmes); });
    k::csnind(1) = 12;
    expect_stop([&] { k::csarrpos(1, args, position, errmes); }, stop_kind{4, "is not supported"}, "CSARRPOS");
    // The table has one row, so 0 and 2 are the nearest numbers on either side of it.
    for (std::int32_t csno : {0, 2})
        expect_stop([&] { k::csarrpos(csno, args, position, errmes); }, stop_kind{4, "is outside its table"},
                    "CSARRPOS");
    // Variables take at most 7 arguments, so a count of 8 is refused.
    make_variables({{"v", 'b', std::vector<std::int32_t>(8, 1)}});
    expect_stop([&] { k::vcarrpos(1, std::array<std::int32_t, 7>{}, position, errmes); },
                stop_kind{4, "is not supported"}, "VCARRPOS");
}

TEST_F(coefficient_tables, work_vector_layout)
{
    struct layout_case {
        const char* name;
        std::vector<variable> variables;
        // Start positions in the work vector, counted from 1, with 0 for a variable that gets no
        // place. The entry after the last variable is the next free position.
        std::vector<std::int32_t> vcwkst;  // 1..numvc + 1
    };
    // Set sizes: 1 -> 6, 2 -> 4, 3 -> 10, 4 -> 2, 5 -> 5.
    const std::vector<layout_case> cases = {
        {"statuses b x c B", {{"a", 'b', {1}}, {"b", 'x', {2}}, {"c", 'c', {3}}, {"d", 'B', {}}}, {1, 0, 7, 17, 18}},
        {"two arguments", {{"a", 'c', {4, 5}}, {"b", 'b', {1}}}, {1, 11, 17}},
        {"none laid out", {{"a", 'x', {1}}, {"b", 'n', {2}}}, {0, 0, 1}},
        {"no variables", {}, {1}},
    };
    for (const auto& c : cases) {
        k::reset();
        make_sets({6, 4, 10, 2, 5});
        make_variables(c.variables);
        expect_no_stop([&] { k::setupvcwkst(errmes); }, c.name);
        std::vector<std::int32_t> got;
        // Reads one entry beyond numvc on purpose, as vcwkst is one longer than the variable
        // tables.
        for (std::int32_t v = 1; v <= k::numvc + 1; ++v) got.push_back(k::vcwkst(v));
        EXPECT_EQ(got, c.vcwkst) << c.name;
    }
}

TEST_F(coefficient_tables, work_vector_beyond_four_bytes_is_refused)
{
    // The last position, plus 1, just fits.
    make_sets({2147483646, 1});
    make_variables({{"big", 'b', {1}}});
    expect_no_stop([&] { k::setupvcwkst(errmes); });
    EXPECT_EQ(k::vcwkst(2), 2147483647);
    k::reset();
    make_sets({2147483646, 1});
    // One more entry would move the next free position to 2147483648, which a 4-byte integer
    // cannot hold.
    make_variables({{"big", 'b', {1}}, {"one", 'c', {2}}});
    // The run is captured so that two separate pieces of the report can be searched for.
    const auto r = modelgen_tests::run([&] { k::setupvcwkst(errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("  %% It seems that the array for Variable work vector has size\n    larger than 2147483647."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" (E-One array too large)\n"), std::string::npos) << r.out;
}

TEST_F(coefficient_tables, coefficient_allocation)
{
    // Writes three columns as samples of the group: a text, a number that differs by row, and a
    // flag. The matching check below trims the names, which come back padded with blanks.
    const auto fill = [](std::int32_t n) {
        for (std::int32_t c = 1; c <= n; ++c) {
            k::csnam.set(c, "C" + std::to_string(c));
            k::csdif(c) = c;
            k::csow(c) = 1;
        }
    };
    const auto kept = [](std::int32_t n, const std::string& context) {
        for (std::int32_t c = 1; c <= n; ++c) {
            EXPECT_EQ(ftext::trim_right(k::csnam(c)), "C" + std::to_string(c)) << context;
            EXPECT_EQ(k::csdif(c), c) << context;
            EXPECT_EQ(k::csow(c), 1) << context;
        }
    };
    k::krkxalcs("p", 5, errmes);
    fill(5);
    expect_no_stop([&] { k::krkxalcs("d", 8, errmes); });
    EXPECT_EQ(k::mmncs, 8);
    kept(5, "5 to 8");
    // Rows added by growing start at zero.
    for (std::int32_t c = 6; c <= 8; ++c) EXPECT_EQ(k::csow(c), 0);
    fill(8);
    // Trailing blanks after the action word are ignored. The size is read from csvpqtype, an array
    // fill never touches, to show that the rest of the group shrinks too.
    expect_no_stop([&] { k::krkxalcs("d  ", 5, errmes); });
    EXPECT_EQ(k::csvpqtype.size(), 5);
    kept(5, "8 to 5");
    // "dnc" changes the size and drops the values, so even the rows that existed before read zero.
    expect_no_stop([&] { k::krkxalcs("dnc", 6, errmes); });
    for (std::int32_t c = 1; c <= 6; ++c) EXPECT_EQ(k::csow(c), 0);
    for (const char* action : {"x", "D"})
        expect_stop([&] { k::kralcs(action, 9, 9, errmes); }, modelgen_tests::unexpected_action, "KRKXALCS", action);
    EXPECT_EQ(k::csnam.size(), 6);

    // kralcs keeps its own three arrays too.
    k::reset();
    k::kralcs("p", 5, 0, errmes);
    // cssm is one of the arrays kralcs handles itself, while csow belongs to the group it passes
    // on. Both must keep rows 1..5 and start rows 6..8 at zero.
    for (std::int32_t c = 1; c <= 5; ++c) k::cssm(c) = k::csow(c) = 1;
    expect_no_stop([&] { k::kralcs("d", 8, 0, errmes); });
    for (std::int32_t c = 1; c <= 8; ++c) {
        EXPECT_EQ(k::cssm(c), c <= 5 ? 1 : 0);
        EXPECT_EQ(k::csow(c), c <= 5 ? 1 : 0);
    }
    // No fallback: a failed allocation stops.
    alloc_family::fail_allocation_after(0);
    // The very first allocation fails, and the smaller size 5 is not tried in its place.
    expect_stop([&] { k::kralcs("d", 100, 5, errmes); }, modelgen_tests::no_memory, "KRKXALCS");

    // allcs: initial values, one more ucwkst, a second call refused.
    k::reset();
    expect_no_stop([&] { k::allcs(4, errmes); });
    EXPECT_EQ(k::ucwkst.size(), 5);
    EXPECT_EQ(k::csmult.extent2(), 11);
    for (std::int32_t c = 1; c <= 4; ++c) {
        // -1 marks a coefficient whose size has not been worked out, which keeps it apart from a
        // real size of 0.
        EXPECT_EQ(k::cssize(c), -1);
        EXPECT_EQ(k::cschwkst(c), 0);
        EXPECT_EQ(k::csisallocated(c), 0);
        EXPECT_EQ(k::csucisallocated(c), 0);
        EXPECT_FALSE(k::qrsinglevectargetarr(c).vector.allocated());
    }
    expect_stop([&] { k::allcs(4, errmes); }, modelgen_tests::no_memory, "KRKXALCS");
    k::reset();
    // After k::reset() the tables are unallocated again, so "d" has nothing to release.
    expect_stop([&] { k::krkxalcs("d", 4, errmes); }, modelgen_tests::not_allocated, "KRKXALCS");
    // desval 0: empty arrays but for the one-more ones.
    k::reset();
    k::allcs(0, errmes);
    k::allvc(0, errmes);
    EXPECT_EQ(k::csnam.size(), 0);
    EXPECT_EQ(k::ucwkst.size(), 1);
    EXPECT_EQ(k::vcnind.size(), 1);
    EXPECT_EQ(k::vcwkst.size(), 1);
    EXPECT_EQ(k::vcmult.size(), 0);
}

TEST_F(coefficient_tables, variable_allocation)
{
    k::kralvc("p", 3, errmes);
    k::vcstat(1) = 'b';
    k::vcbseq(2) = 7;
    expect_no_stop([&] { k::kralvc("d", 4, errmes); });
    EXPECT_EQ(k::mmnvc, 4);
    // For variables "d" keeps nothing: the status set above is blank again and the number is 0.
    // This differs from "d" on the coefficient tables, which keeps the rows that fit.
    EXPECT_EQ(k::vcstat(1), ' ');
    EXPECT_EQ(k::vcbseq(2), 0);
    EXPECT_EQ(k::vcnind.size(), 5);
    EXPECT_EQ(k::vclevc.width(), 16);
    for (const char* action : {"dnc", "D"})
        expect_stop([&] { k::krkxalvc(action, 4, errmes); }, modelgen_tests::no_memory, "KRKXALVC", action);
    k::reset();
    expect_stop([&] { k::kralvc("d", 4, errmes); }, modelgen_tests::not_allocated, "KRKXALVC");
    k::reset();
    k::allvc(2, errmes);
    EXPECT_FALSE(k::vclsbn.allocated());
    EXPECT_TRUE(k::smnd.allocated());
    // allvc makes the shared tables but not vclsbn, so "d" fails under the name KRALVC. With no
    // tables at all, as above, the stop comes earlier and names KRKXALVC.
    expect_stop([&] { k::kralvc("d", 4, errmes); }, modelgen_tests::not_allocated, "KRALVC");
}

class size_checks : public model_fixture {
protected:
    // Writes the code into ZQRCON starting at character 27, which is where the size limit takes
    // the compiler from.
    void set_compiler(std::string_view code) { ZQRCON.set_sub(27, code); }
};

TEST_F(size_checks, counts_and_byte_sizes)
{
    make_sets({3, 4, 0, 500000000});
    make_coefficients({{"STR", 's', 8, {1, 2}},
                       {"REAL", 'r', 0, {1, 2}},
                       {"INT", 'i', 0, {1, 2}},
                       {"NOARGS", 's', 5, {}},
                       {"EMPTY", 'r', 0, {1, 3}},
                       {"ODD", 'q', 0, {1}}});
    make_variables({{"v", 'b', {1, 2}}, {"big", 'b', {4}}});
    struct count_case {
        const char* name;
        const char* csvctp;
        std::int32_t number;
        bool doublec;
        std::int64_t count, bytes;
    };
    // Counts are products of set sizes: 3 * 4 = 12 values, at 4 bytes each for 'r' and 'i' and 8
    // for 'r' when usedoublec is set. Strings count characters, so STR gives 12 * 8 = 96 for both
    // figures. The variable stays at 48 bytes with usedoublec on.
    const std::vector<count_case> cases = {
        {"strings", "cs", 1, false, 96, 96},       {"reals", "cs", 2, false, 12, 48},
        {"reals held double", "cs", 2, true, 12, 96}, {"integers", "cs", 3, false, 12, 48},
        {"no arguments", "cs", 4, false, 5, 5},   {"a set of size 0", "cs", 5, false, 0, 0},
        {"variable", "vc", 1, true, 12, 48},      {"large variable", "vc", 2, false, 500000000, 2000000000},
    };
    for (const auto& c : cases) {
        kxbas1::usedoublec = c.doublec;
        // Starting from -1 exposes a call that returns without setting its result, even where the
        // right answer is 0.
        std::int64_t count = -1, bytes = -1;
        std::int32_t count4 = -1;
        expect_no_stop([&] {
            kxcvsizi8(c.csvctp, c.number, count, errmes);
            kxcvsizbytes(c.csvctp, c.number, bytes, errmes);
            kxcvsiz(c.csvctp, c.number, count4, errmes);
        }, c.name);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(count4, c.count) << c.name;
    }
    kxbas1::usedoublec = false;
    std::int64_t bytes = 0;
    // An unknown type matters as soon as bytes are wanted, because it has no size per value.
    expect_stop([&] { kxcvsizbytes("cs", 6, bytes, errmes); }, stop_kind{4, " (E-Unexpected CSTP: q)\n"},
                "KXCVSIZBYTES");
    expect_stop([&] { kxtarsz2("cs", 6, errmes); }, stop_kind{4, " (E-Unexpected CSTP: q)\n"}, "KXTARSZ2");
}

TEST_F(size_checks, refusals_of_numbers_and_sets)
{
    make_sets({3, -1});
    make_coefficients({{"A", 'r', 0, {1}}, {"NEG", 'r', 0, {2}}, {"NOSET", 'r', 0, {9}}});
    make_variables({{"v", 'b', {1}}});
    struct refusal {
        const char* name;
        const char* csvctp;
        std::int32_t number;
        const char* message;
    };
    // Three entry points must refuse each of these with the same message, each under its own
    // routine name.
    const std::vector<refusal> cases = {
        {"upper-case CS", "CS", 1, "E-bad csvctp (cs/vc)"},
        {"coefficient 0", "cs", 0, "E - csno out of range"},
        {"coefficient beyond numcs", "cs", 4, "E - csno out of range"},
        {"variable beyond numvc", "vc", 2, "E - vcno out of range"},
        {"negative set size", "cs", 2, "E-Set size should not be negative"},
        {"set number outside the set table", "cs", 3, "E-Set number 9 is outside the set table"},
    };
    for (const auto& c : cases) {
        std::int64_t size8 = 0;
        std::int32_t size4 = 0;
        const stop_kind kind{4, std::string(" (") + c.message + ")\n"};
        expect_stop([&] { kxcvsizi8(c.csvctp, c.number, size8, errmes); }, kind, "KXCVSIZI8", c.name);
        expect_stop([&] { kxcvsiz(c.csvctp, c.number, size4, errmes); }, kind, "KXCVSIZ", c.name);
        expect_stop([&] { kxtarsz2(c.csvctp, c.number, errmes); }, kind, "KXTARSZ2", c.name);
    }
    // numcs beyond the tables is refused as out of range.
    k::numcs = 50;
    std::int64_t size8 = 0;
    expect_stop([&] { kxcvsizi8("cs", 4, size8, errmes); }, stop_kind{4, " (E - csno out of range)\n"}, "KXCVSIZI8");
    // The position of an argument outside csstn.
    k::numcs = 3;
    // The list holds 3 set numbers, so a start of 40 points far outside it.
    k::csstnp(1) = 40;
    expect_stop([&] { kxcvsizi8("cs", 1, size8, errmes); }, stop_kind{4, "outside the set-number list"},
                "KXCVSIZI8");
}

TEST_F(size_checks, kxtarsz)
{
    const std::string reference =
        "   [See Section 51.3.4 of the MODLARK Manual, \"Other size limits\".]\n"
        "   [TopicID:zqd9.4.1.1]\n"
        "   The reference given above is for the version of ZQMANUAL.HTM dated\n"
        "   02 December 2013. A local copy of ZQMANUAL.HTM was not found. Download\n"
        "   the appropriate version at:\n"
        "     https://www.modlark.example/manual/zqmanual.htm.\n";
    const std::string golden = " \n  %% It seems that the array for Coefficient BIG has size\n"
                               "    larger than 2147483647. At present MODLARK does not allow such arrays.\n" +
                               reference +
                               " E-One array too large\n \n (ERROR RETURN FROM ROUTINE:KXTARSZ)\n"
                               " (E-One array too large)\n \n  (The program terminated with an error.)\n";
    struct product_case {
        const char* name;
        std::vector<std::int32_t> dims;
        // A total of -1 in this table means that the run must stop; it is not a value kxtarsz
        // returns.
        std::int32_t total;  // -1: refused
    };
    // 46340 * 46340 = 2147395600 is just below the limit of 2147483647. 50000 * 50000 = 2500000000
    // would turn negative in 32 bits, and 65536 * 65536 * 2 = 2^33 would turn into 0, which could
    // pass for an empty array. A real size of 0 gives 0, even though 70000 * 70000 alone is too
    // large.
    const std::vector<product_case> cases = {
        {"no dimensions", {}, 1},
        {"fits", {46340, 46340}, 2147395600},
        {"negative in 32 bits", {50000, 50000}, -1},
        {"zero in 32 bits, too large", {65536, 65536, 2}, -1},
        {"a size of 0", {0, 70000, 70000}, 0},
    };
    for (const auto& c : cases) {
        std::int32_t total = -5;
        const auto r = modelgen_tests::run([&] {
            kxtarsz(static_cast<std::int32_t>(c.dims.size()), c.dims, "Coefficient BIG", total, errmes);
        });
        if (c.total >= 0) {
            // A code of -1 from run means that the call returned without a stop.
            EXPECT_EQ(r.code, -1) << c.name << r.out;
            EXPECT_EQ(total, c.total) << c.name;
            continue;
        }
        EXPECT_EQ(r.code, 1) << c.name;
        // The total starts at -5, so the 0 found here was stored before the stop.
        EXPECT_EQ(total, 0) << c.name;
        EXPECT_EQ(modelgen_tests::report_without_time(r.out), golden) << c.name;
    }
    std::int32_t total = 0;
    expect_no_stop([&] { kxtarsz(0, {}, "x", total, errmes); });
    EXPECT_EQ(total, 1);
}

TEST_F(size_checks, compiler_limit)
{
    struct limit_case {
        const char* name;
        const char* code;
        std::int64_t bytes;
        bool toobig;
        std::int64_t limit;
    };
    // The limit itself is still allowed and one byte more is not. A limit of 0 means that the
    // compiler has none, so toobig must stay false.
    const std::vector<limit_case> cases = {
        {"GF32 at the limit", "G3", 1800000000, false, 1800000000},
        {"GF32 one byte more", "G3", 1800000001, true, 1800000000},
        {"IF32", "I3", 1800000001, true, 1800000000},
        {"LF95", "L5", 1800000001, true, 1800000000},
        {"GF64 has no limit", "G6", 1800000001, false, 0},
        {"GFUnix has no limit", "GU", 1800000001, false, 0},
    };
    for (const auto& c : cases) {
        // Both results start wrong, toobig as the opposite of the expected value, so the call has
        // to set them.
        bool toobig = !c.toobig;
        std::int64_t limit = -1;
        expect_no_stop([&] {
            // The code is set inside the run. The loop ends with "GU", which has no limit, yet the
            // kxtarsz2 run below is expected to meet the limit again, so a code set here must not
            // be counted on later.
            set_compiler(c.code);
            zqtoobigtoa(c.bytes, "r", toobig, limit, errmes);
        }, c.name);
        EXPECT_EQ(toobig, c.toobig) << c.name;
        EXPECT_EQ(limit, c.limit) << c.name;
    }
    // 500000000 values of 4 bytes make 2000000000 bytes, above the limit of 1800000000.
    make_sets({500000000});
    make_variables({{"BIGVAR", 'x', {1}}});
    const auto r = modelgen_tests::run([&] { kxtarsz2("vc", 1, errmes); });
    EXPECT_EQ(r.code, 1);
    // "Variable BIGVAR" has 15 characters and 65 blanks follow, so the description fills a field
    // of 80 that is printed untrimmed.
    EXPECT_NE(r.out.find("  %% The array for Variable BIGVAR" + std::string(65, ' ') +
                         " has size 2000000000 bytes. The current\n"
                         "    compiler does not allow arrays larger than 1800000000 bytes.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" (ERROR RETURN FROM ROUTINE:KXTARSZ2)\n (E-One array too large)\n"), std::string::npos);
    expect_no_stop([&] {
        set_compiler("G6");
        kxtarsz2("vc", 1, errmes);
    });
}

TEST_F(size_checks, overflow_of_products_is_refused)
{
    make_sets({2147483647, 2147483647, 2147483647});
    make_coefficients({{"HUGE", 'r', 0, {1, 2, 3}}, {"STRS", 's', 2, {1}}});
    make_variables({{"vhuge", 'x', {1, 2, 3}}});
    std::int64_t size8 = 0;
    std::int32_t size4 = 0;
    // The product of the three sizes is about 9.9e27, too large even for 64 bits. It must be
    // refused while it is being formed, since a wrapped result could look valid.
    expect_stop([&] { kxcvsizi8("cs", 1, size8, errmes); }, stop_kind{1, " (E-One array too large)\n"}, "KXTARSZ");
    // The 4-byte count of a variable that no check covers keeps its low bits.
    expect_no_stop([&] { kxcvsiz("vc", 1, size4, errmes); });
    // In 32 bits, 2147483647 squared leaves 1, and multiplying by 2147483647 once more leaves
    // 2147483647. The result looks plausible but is not the real count.
    EXPECT_EQ(size4, 2147483647);
    // The string length counts as one more dimension: 2147483647 * 2 = 4294967294 is over the
    // limit.
    expect_stop([&] { kxcvsiz("cs", 2, size4, errmes); }, stop_kind{1, " (E-One array too large)\n"}, "KXTARSZ");
}

class work_arrays : public model_fixture {};

TEST_F(work_arrays, value_vectors_and_layout)
{
    make_sets({2, 5, 4});
    std::vector<std::int32_t> eleven(11, 1);
    make_coefficients({{"R3", 'r', 0, {1, 2, 3}},
                       {"I0", 'i', 0, {}},
                       {"S1", 's', 3, {2}},
                       {"R11", 'r', 0, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}},
                       {"ODD", 'q', 0, {1}}});
    // The two flags are doalloc and doinit, in that order: make the vector, but do not fill it.
    expect_no_stop([&] { k::all1qrvec("p", true, false, 1, errmes); });
    EXPECT_EQ(k::csisallocated(1), 1);
    EXPECT_EQ(k::cssize(1), 40);
    EXPECT_EQ(k::qrsinglevectargetarr(1).vector.size(), 40);
    const std::vector<std::int32_t> dims = {2, 5, 4, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each multiplier is the product of the dimensions before it, up to the last argument: 1, 2, 2
    // * 5 = 10. The unused places repeat the 10 instead of going on to 40, and their dimensions
    // are 1.
    const std::vector<std::int64_t> mults = {1, 2, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    for (std::int32_t i = 1; i <= 11; ++i) {
        EXPECT_EQ(k::csdim(1, i), dims[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(k::csmult(1, i), mults[static_cast<std::size_t>(i - 1)]) << i;
    }
    // The layout serves the position rule.
    std::int64_t position = 0;
    k::csarrpos(1, std::array<std::int32_t, 11>{2, 5, 4}, position, errmes);
    EXPECT_EQ(position, 40);

    // Without arguments there is still one value, so the vector has size 1.
    expect_no_stop([&] { k::all1qrvec("p", true, false, 2, errmes); });
    EXPECT_EQ(k::qrintvectargetarr(2).vector.size(), 1);
    for (std::int32_t i = 1; i <= 11; ++i) EXPECT_EQ(k::csdim(2, i) * k::csmult(2, i), 1);
    // All eleven places are in use here, so none is padded. The size is 40 * 40 * 40 * 10 =
    // 640000.
    expect_no_stop([&] { k::all1qrvec("p", true, false, 4, errmes); });
    EXPECT_EQ(k::csdim(4, 11), 5);
    EXPECT_EQ(k::cssize(4), 2LL * 5 * 4 * 2 * 5 * 4 * 2 * 5 * 4 * 2 * 5);

    // Strings: layout only; the vector never counts as made.
    expect_no_stop([&] { k::all1qrvec("p", true, false, 3, errmes); });
    EXPECT_EQ(k::csisallocated(3), 0);
    EXPECT_EQ(k::cssize(3), -1);
    EXPECT_EQ(k::csdim(3, 1), 5);
    // With doalloc off the vector must already exist, and for a string coefficient it never does.
    expect_stop([&] { k::all1qrvec("p", false, true, 3, errmes); },
                stop_kind{4, " (E-Expect ThisCSNO to be allocated)\n"}, "ALL1QRVec");
    // Type 'q' has no holder to allocate in, which ends as a failed allocation with code 1 rather
    // than as a fatal error.
    expect_stop([&] { k::all1qrvec("p", true, false, 5, errmes); }, stop_kind{1, "  (IOSTAT value is -1.)\n"},
                "ALL1QRVec");
}

TEST_F(work_arrays, fills_releases_and_refusals)
{
    make_sets({3});
    make_coefficients({{"I", 'i', 0, {1}}, {"R", 'r', 0, {1}}});
    kxincf::incflg = true;
    struct fill_case {
        float incfrl;
        std::int32_t integer;
    };
    // Integer vectors take the fill value cut towards zero, so -2.7 gives -2 and not -3. The first
    // round finds no vector and "d" still makes one; the second releases that vector and fills a
    // new one.
    for (const auto& f : {fill_case{2.7f, 2}, fill_case{-2.7f, -2}}) {
        kxincf::incfrl = f.incfrl;
        expect_no_stop([&] { k::all1qrvec("d", true, true, 1, errmes); });
        for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(k::qrintvectargetarr(1).vector(i), f.integer);
    }
    kxbas1::usedoublec = true;
    kxincf::incfrl = 0.1f;
    expect_no_stop([&] { k::all1qrvec("p", true, true, 2, errmes); });
    // The fill value is held as a float and then widened, so the vector holds the float nearest to
    // 0.1, which differs from the double 0.1.
    EXPECT_EQ(k::qrdoublevectargetarr(2).vector(3), static_cast<double>(0.1f));
    // Already made: nothing changes, no fill.
    kxincf::incfrl = 5;
    expect_no_stop([&] { k::all1qrvec("p", true, true, 2, errmes); });
    EXPECT_EQ(k::qrdoublevectargetarr(2).vector(1), static_cast<double>(0.1f));
    // Fill of an existing vector; doinit without incflg fills nothing.
    expect_no_stop([&] { k::all1qrvec("p", false, true, 2, errmes); });
    EXPECT_EQ(k::qrdoublevectargetarr(2).vector(1), 5.0);
    kxincf::incflg = false;
    kxincf::incfrl = 9;
    expect_no_stop([&] { k::all1qrvec("p", false, true, 2, errmes); });
    EXPECT_EQ(k::qrdoublevectargetarr(2).vector(1), 5.0);
    // A changed usedoublec selects the other holder, which has no vector.
    kxbas1::usedoublec = false;
    // csisallocated still says that coefficient 2 has a vector, but the holder picked by the
    // current usedoublec is empty, so the release fails. The flag must not change between making a
    // vector and releasing it.
    expect_stop([&] { k::all1qrvec("d", true, false, 2, errmes); }, modelgen_tests::not_allocated, "ALL1QRVec");
    kxbas1::usedoublec = true;
    // "d" without doalloc releases, then finds no vector.
    expect_stop([&] { k::all1qrvec("d", false, false, 2, errmes); },
                stop_kind{4, " (E-Expect ThisCSNO to be allocated)\n"}, "ALL1QRVec");
    // The release has already happened when the stop comes, so the vector is gone.
    EXPECT_FALSE(k::qrdoublevectargetarr(2).vector.allocated());
    expect_stop([&] { k::all1qrvec("x ", true, false, 1, errmes); }, stop_kind{4, " (E-Unexpected ACTION: x)\n"},
                "ALL1QRVec");
    for (std::int32_t csno : {0, 3, -1})
        expect_stop([&] { k::all1qrvec("p", true, false, csno, errmes); },
                    stop_kind{4, "is outside the coefficient table"}, "ALL1QRVec");
}

TEST_F(work_arrays, work_string_and_set_addresses)
{
    ASSERT_TRUE(k::qrstrwork.allocate(4));
    k::dimqrstrwork = 4;
    for (std::int32_t i = 1; i <= 4; ++i) k::qrstrwork(i) = static_cast<char>('a' + i - 1);
    // The fill level is 3 of 4 characters. Growing copies those three and blanks the rest, so the
    // 'd' in place 4 does not come along.
    k::topqrstrwork = 3;
    expect_no_stop([&] { k::incsizeqrstrwork(10, errmes); });
    EXPECT_EQ(k::dimqrstrwork, 10);
    EXPECT_EQ(std::string(k::qrstrwork.values().begin(), k::qrstrwork.values().end()), "abc       ");
    // Shrinking to 2 would cut into the 3 characters in use. The refusal comes before the string
    // is touched, so its size stays 10.
    expect_stop([&] { k::incsizeqrstrwork(2, errmes); }, stop_kind{4, "below its fill level"}, "IncSizeQRStrWork");
    EXPECT_EQ(k::qrstrwork.size(), 10);
    k::topqrstrwork = 0;
    // With nothing in use a size of 0 is allowed, and the string stays allocated. This matters
    // because the routine stops on a string that is not allocated.
    expect_no_stop([&] { k::incsizeqrstrwork(0, errmes); });
    EXPECT_EQ(k::dimqrstrwork, 0);
    EXPECT_TRUE(k::qrstrwork.allocated());
    k::qrstrwork.release();
    expect_stop([&] { k::incsizeqrstrwork(5, errmes); }, modelgen_tests::not_allocated, "IncSizeQRStrWork");

    k::allst("p", 4, errmes);
    for (std::int32_t s = 1; s <= 4; ++s) k::stadd(s) = -s * 100;
    // Three of the four sets are in use. eladi8 gets an entry for each allocated set, but the -400
    // of set 4 is not copied and its entry is 0.
    k::numst = 3;
    expect_no_stop([&] { k::setupeladi8(errmes); });
    // A second call must replace the array from the first instead of stopping on it.
    expect_no_stop([&] { k::setupeladi8(errmes); });
    const std::vector<std::int64_t> expected = {-100, -200, -300, 0};
    EXPECT_EQ(std::vector<std::int64_t>(k::eladi8.values().begin(), k::eladi8.values().end()), expected);
    k::dealleladi8(errmes);
    EXPECT_FALSE(k::eladi8.allocated());
    // Releasing twice is allowed here, unlike the "d" action of the table routines.
    expect_no_stop([&] { k::dealleladi8(errmes); });
}

}  // namespace
