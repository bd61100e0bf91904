// The allocation family on one small group: an integer array, a text array
// and a two-column character array.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modelgen/alloc_family.h"
#include "modelgen/modelgen_test_util.h"

namespace {

using alloc_family::array;
using alloc_family::text_array;
using modelgen_tests::expect_stop;
using modelgen_tests::stop_kind;

// Holds three arrays of different kinds that share one capacity, as the object the allocation
// calls work on. Calls such as grow update capacity in place, and it can differ from the array
// sizes: a capacity of -4 goes with arrays of size 0. The pointers in all refer to this same
// object's members, so a copied group would still hand out the arrays of the group it came from.
// The tests therefore build each group in place.
struct small_group {
    array<std::int32_t> numbers;
    text_array names{4};
    array<char> codes{2};
    std::int32_t capacity = 0;
    alloc_family::slot* const all[3] = {&numbers, &names, &codes};

    // Indexes from 1 and does not allocate, so the arrays must already have at least n entries.
    // The letters start one past the first: entry 1 gets 'b' and 'B', entry 3 gets 'd' and 'D'.
    // Neighbouring entries differ, which lets expect_entries notice a value that ended up in
    // another place.
    void fill(std::int32_t n)
    {
        for (std::int32_t i = 1; i <= n; ++i) {
            numbers(i) = 10 * i;
            names.set(i, "n" + std::to_string(i));
            codes(i, 1) = static_cast<char>('a' + i);
            codes(i, 2) = static_cast<char>('A' + i);
        }
    }
    // Entries 1..kept hold fill's values, the rest zero or blanks.
    void expect_entries(std::int32_t kept, const std::string& context) const
    {
        // A negative capacity must go with empty arrays. The sizes are asserted first because the
        // loop below indexes all three arrays by the size of numbers. A failure here leaves this
        // function, not the calling test.
        ASSERT_EQ(numbers.size(), capacity > 0 ? capacity : 0) << context;
        ASSERT_EQ(names.size(), numbers.size()) << context;
        ASSERT_EQ(codes.size(), numbers.size()) << context;
        for (std::int32_t i = 1; i <= numbers.size(); ++i) {
            const bool old = i <= kept;
            EXPECT_EQ(numbers(i), old ? 10 * i : 0) << context << " entry " << i;
            // Names are 4 characters wide and padded with blanks. Entry 3 gives "n3" plus two
            // blanks, exactly four characters; entry 10 would give five, which substr cuts back to
            // four.
            EXPECT_EQ(std::string(names(i)), old ? ("n" + std::to_string(i) + "  ").substr(0, 4) : "    ")
                << context << " entry " << i;
            EXPECT_EQ(codes(i, 1), old ? 'a' + i : ' ') << context << " entry " << i;
            EXPECT_EQ(codes(i, 2), old ? 'A' + i : ' ') << context << " entry " << i;
        }
    }
};

// One call of grow and what it must lead to. Rows that expect a stop carry 0 in capacity and kept,
// and the loop does not read those two for them.
struct grow_case {
    const char* name;
    std::int32_t start;  // capacity allocated and filled first; -1: never allocated
    const char* action;
    std::int32_t desval, minval;
    alloc_family::growth_rules rules;
    std::int32_t fail_after;  // allocations that succeed before the seam fails; -1: none
    // How many allocations fail once fail_after of them have succeeded. With 1 the retry at minval
    // can succeed; with 2 it fails as well.
    std::int32_t failures;
    std::int32_t capacity;    // expected when it returns
    std::int32_t kept;
    const stop_kind* stop;    // expected stop, or none
};

// With early, a desval at or below the capacity returns before anything else is done. With plain,
// a failed "d" or "dnc" is tried again at minval, while no_fallback stops at the first failure.
const alloc_family::growth_rules early = alloc_family::with_early_return;
const alloc_family::growth_rules plain = alloc_family::plain;
const alloc_family::growth_rules no_fallback = alloc_family::without_fallback;

class allocation_family : public modelgen_tests::fresh_tables {};

TEST_F(allocation_family, growing_form)
{
    using modelgen_tests::no_memory;
    using modelgen_tests::not_allocated;
    using modelgen_tests::unexpected_action;
    // The early rows show that size is tested before the word: "x" with 3 against a capacity of 5
    // returns, with 9 it stops. In "fallback to minval keeps entries" one allocation succeeds and
    // the next fails, yet the group ends with 7 entries and the first 5 intact, so old values must
    // outlive a failed attempt.
    const std::vector<grow_case> cases = {
        {"p allocates", -1, "p", 5, 5, plain, -1, 0, 5, 0, nullptr},
        {"p with trailing blanks", -1, "p  ", 3, 3, plain, -1, 0, 3, 0, nullptr},
        {"p with 0 gives empty arrays", -1, "p", 0, 0, plain, -1, 0, 0, 0, nullptr},
        {"p with a negative size", -1, "p", -4, 0, plain, -1, 0, -4, 0, nullptr},
        {"d grows keeping entries", 5, "d", 8, 8, plain, -1, 0, 8, 5, nullptr},
        {"d shrinks keeping the first", 5, "d", 3, 3, plain, -1, 0, 3, 3, nullptr},
        {"d at the same size", 5, "d", 5, 5, plain, -1, 0, 5, 5, nullptr},
        {"dnc drops entries", 5, "dnc", 8, 8, plain, -1, 0, 8, 0, nullptr},
        {"early return on d", 5, "d", 3, 3, early, -1, 0, 5, 5, nullptr},
        {"early return passes an unknown word", 5, "x", 3, 3, early, -1, 0, 5, 5, nullptr},
        {"early return on dnc", 5, "dnc", 5, 5, early, -1, 0, 5, 5, nullptr},
        {"unknown word above the capacity", 5, "x", 9, 9, early, -1, 0, 0, 0, &unexpected_action},
        {"unknown word without early return", 5, "x", 3, 3, plain, -1, 0, 0, 0, &unexpected_action},
        {"upper-case D is unknown", 5, "D", 8, 8, plain, -1, 0, 0, 0, &unexpected_action},
        {"fallback to minval keeps entries", 5, "d", 100, 7, plain, 1, 1, 7, 5, nullptr},
        {"fallback below the old capacity", 5, "d", 100, 2, plain, 0, 1, 2, 2, nullptr},
        {"fallback on dnc", 5, "dnc", 100, 7, plain, 2, 1, 7, 0, nullptr},
        {"fallback fails too", 5, "d", 100, 7, plain, 1, 2, 0, 0, &no_memory},
        {"no fallback", 5, "d", 100, 7, no_fallback, 0, 1, 0, 0, &no_memory},
        {"no fallback for p", -1, "p", 100, 7, plain, 0, 1, 0, 0, &no_memory},
        {"p twice", 5, "p", 8, 8, plain, -1, 0, 0, 0, &no_memory},
        {"d before p", -1, "d", 8, 8, plain, -1, 0, 0, 0, &not_allocated},
        {"dnc before p", -1, "dnc", 8, 8, plain, -1, 0, 0, 0, &not_allocated},
        {"early return does nothing before p", -1, "d", 0, 0, early, -1, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        small_group g;
        if (c.start >= 0) {
            // This setup runs before the failures are arranged, so fail_after counts from the call
            // under test. A first allocation reports 0 as the old capacity.
            ASSERT_EQ(alloc_family::grow({"KRALXX", "E-text"}, g.all, g.capacity, "p", c.start, c.start, plain).oldval,
                      0);
            g.fill(c.start);
        }
        alloc_family::fail_allocation_after(c.fail_after, c.failures);
        const auto call = [&] {
            alloc_family::grow({"KRALXX", "E-text"}, g.all, g.capacity, c.action, c.desval, c.minval, c.rules);
        };
        // A stopped call ends the case here; the state of its arrays is not compared.
        if (c.stop) {
            expect_stop(call, *c.stop, "KRALXX", c.name);
            continue;
        }
        modelgen_tests::expect_no_stop(call, c.name);
        EXPECT_EQ(g.capacity, c.capacity) << c.name;
        g.expect_entries(c.kept, c.name);
    }
}

TEST_F(allocation_family, partly_allocated_group_stops_before_copying)
{
    small_group g;
    ASSERT_TRUE(g.numbers.allocate(3));
    // Allocating one array directly does not touch the group's capacity, so it is set by hand to
    // look like a group of 3.
    g.capacity = 3;
    for (const char* action : {"d", "dnc"}) {
        expect_stop([&] { alloc_family::grow({"KRALXX", "E-text"}, g.all, g.capacity, action, 8, 8, plain); },
                    modelgen_tests::not_allocated, "KRALXX", action);
        // The "dnc" round reuses the same group, so it relies on the "d" round having left numbers
        // as it was.
        EXPECT_EQ(g.numbers.size(), 3) << action;
    }
}

TEST_F(allocation_family, reallocating_one_size_and_front_end_forms)
{
    small_group g;
    const alloc_family::member m{"KRALYY", "E-text"};
    // Any word but "d" allocates; "d" releases first and keeps nothing.
    modelgen_tests::expect_no_stop([&] { alloc_family::reallocate(m, g.all, g.capacity, "x", 4); });
    g.fill(4);
    modelgen_tests::expect_no_stop([&] { alloc_family::reallocate(m, g.all, g.capacity, "d", 6); });
    EXPECT_EQ(g.capacity, 6);
    g.expect_entries(0, "reallocated");
    // Allocating over arrays that are already allocated is reported as a lack of memory, not as a
    // wrong action.
    expect_stop([&] { alloc_family::reallocate(m, g.all, g.capacity, "p", 6); }, modelgen_tests::no_memory, "KRALYY");

    small_group once;
    modelgen_tests::expect_no_stop([&] { alloc_family::allocate_once(m, once.all, once.capacity, -2); });
    EXPECT_EQ(once.capacity, -2);
    // Allocated with no entries is not the same as never allocated. That is why the second
    // allocate_once below stops although the size is 0.
    EXPECT_TRUE(once.numbers.allocated());
    EXPECT_EQ(once.numbers.size(), 0);
    expect_stop([&] { alloc_family::allocate_once(m, once.all, once.capacity, 2); }, modelgen_tests::no_memory,
                "KRALYY");

    small_group own;
    expect_stop([&] { alloc_family::remake_own(m, own.all, "d", 3); }, modelgen_tests::not_allocated, "KRALYY");
    // The group is still unallocated here, yet "dnc" is reported as an unexpected action, so the
    // word is judged before the arrays are.
    expect_stop([&] { alloc_family::remake_own(m, own.all, "dnc", 3); }, modelgen_tests::unexpected_action, "KRALYY");
    EXPECT_EQ(alloc_family::front_end_size(0), 1);
    EXPECT_EQ(alloc_family::front_end_size(-3), 1);
    EXPECT_EQ(alloc_family::front_end_size(7), 7);
}

TEST_F(allocation_family, byte_counts_are_formed_in_64_bits)
{
    EXPECT_EQ(alloc_family::byte_count(10, 9, 512), 46080);
    EXPECT_EQ(alloc_family::byte_count(0, 9, 512), 0);
    EXPECT_EQ(alloc_family::byte_count(-5, 9, 512), 0);
    // 2147483647 * 9 * 512 is about 9.9e12 and would fit in 64 bits, but is still refused with -1.
    // The next product, about 3.7e19, would not fit. The last line shows that 2^40 bytes are
    // accepted.
    EXPECT_EQ(alloc_family::byte_count(INT32_MAX, 9, 512), -1);
    EXPECT_EQ(alloc_family::byte_count(INT32_MAX, INT32_MAX, 8), -1);
    EXPECT_EQ(alloc_family::byte_count(std::int64_t{1} << 28, 1, 4096), std::int64_t{1} << 40);
    // A file-name array of the largest capacity is refused before memory is asked for.
    text_array file_names(512, 9);
    // Width 512 and 9 columns repeat the refused product above. The single array answers false and
    // stays unallocated; allocate_group turns the same refusal into a stop.
    EXPECT_FALSE(file_names.allocate(INT32_MAX));
    EXPECT_FALSE(file_names.allocated());
    alloc_family::slot* const group[] = {&file_names};
    expect_stop([&] { alloc_family::allocate_group({"ALLXX", "E-text"}, group, INT32_MAX); },
                modelgen_tests::no_memory, "ALLXX");
}

TEST_F(allocation_family, report_and_exit_code_of_each_stop)
{
    const std::string fatal_box =
        "   %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%\n"
        "   A fatal error has occurred while running this program.\n"
        "  This is probably the result of an internal program error.\n"
        "  Please report this error to the suppliers of this program\n"
        "  by e-mail, using the support address given in the\n"
        "  documentation that came with it, and say what you were\n"
        "  doing when the error occurred.\n"
        "  Please keep a copy of all relevant files EXACTLY as they\n"
        "   are now in case they are needed to reproduce the error.\n"
        "   (Ideally ZIP them into a single ZIP file now\n"
        "    and attach that ZIP file to your email.)\n"
        "   %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%\n"
        " \n"
        " \n";
    const std::string end = " \n  (The program terminated with an error.)\n";
    struct report_case {
        const char* name;
        const char* action;
        std::int32_t start;
        int code;
        std::string report;
    };
    // Releasing an unallocated array reports ZQDERR as the routine, although grow was called for
    // KRALXX. The fatal box belongs to the two cases that end with code 4, not to the one that
    // ends with code 1.
    const std::vector<report_case> cases = {
        {"allocation", "p", 2, 1,
         " \n  %% Unable to allocate sufficient memory.\n  (IOSTAT value is 5014.)\n \n"
         " (ERROR RETURN FROM ROUTINE:KRALXX)\n (E-Insufficient memory)\n" + end},
        {"release", "d", -1, 4,
         " \n  %% Trying to deallocate something not allocated.\n  (IOSTAT value is 1.)\n \n" + fatal_box +
             " (ERROR RETURN FROM ROUTINE:ZQDERR)\n (E-Trying to deallocate something not allocated)\n" + end},
        {"action", "q", 2, 4, " \n" + fatal_box + " (ERROR RETURN FROM ROUTINE:KRALXX)\n (E-Unexpected ACTION)\n" + end},
    };
    for (const auto& c : cases) {
        small_group g;
        // A start of -1 leaves the arrays unallocated, which the release case needs to fail at
        // "d".
        if (c.start >= 0) {
            ASSERT_TRUE(g.numbers.allocate(c.start) && g.names.allocate(c.start) && g.codes.allocate(c.start));
        }
        g.capacity = c.start;
        const platform::ftext errmes(40);
        const auto r = modelgen_tests::run(
            [&] { alloc_family::grow({"KRALXX", errmes.full()}, g.all, g.capacity, c.action, 4, 4, plain); });
        EXPECT_EQ(r.code, c.code) << c.name;
        // The report is compared as a whole, so a changed blank or line break fails the test. The
        // time is taken out first because the expected texts hold none.
        EXPECT_EQ(modelgen_tests::report_without_time(r.out), c.report) << c.name;
    }
}

}  // namespace
