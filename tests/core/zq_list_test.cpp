/*
 * Checks the three growable lists: one of strings, one of integers and one of references to
 * fixed-width texts. Positions count from 1, a full list doubles its capacity, and deleting never
 * shrinks it. The lists differ in how they treat misuse: the string list names itself and the
 * position on standard output, the others stop with a short message. A list that was never created
 * or has been destroyed has size -1 in the string and integer lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/zq_list_ch32.h"
#include "core/zq_list_int.h"
#include "core/zq_list_str.h"
#include "stop_capture.h"

namespace {

using m_str::str;
using namespace zq_list_str;
using namespace zq_list_int;
using namespace zq_list_ch32;

// The extra separator at the end closes the last entry too, so an empty list would give ";".
std::string entries(const list_str& list) { return std::string(join_list_str(list, ';').view()) + ";"; }

TEST(GrowableLists, GrowthOrderAndCopies)
{
    list_str list = create_list_str();
    EXPECT_EQ(list.capacity(), 20);
    EXPECT_EQ(list_str_size(list), 0);
    EXPECT_EQ(list.list_name.view(), "UKNOWN");
    for (int i = 1; i <= 21; ++i) {
        list_str_append(list, m_str::str_from_int(i));
        // The 21st entry is the first that does not fit into the default 20.
        EXPECT_EQ(list.capacity(), i <= 20 ? 20 : 40);
    }
    EXPECT_EQ(list_str_get(list, 1).view(), "1");
    EXPECT_EQ(list_str_get(list, 20).view(), "20");
    EXPECT_EQ(list_str_get(list, 21).view(), "21");

    list_str small = create_list_str(3, "names");
    str value("a");
    list_str_append(small, value);
    // Changing the source after the append must not reach the list, which holds its own copy.
    m_str::char_to_str(value, "changed");
    list_str_append(small, str("c"));
    list_str_insert(small, str("b"), 2);
    // Position 4 is size + 1, the last one insert accepts, and acts as an append. The list is full
    // with 3 entries, so the capacity doubles to 6.
    list_str_insert(small, str("d"), 4);
    EXPECT_EQ(entries(small), "a;b;c;d;");
    EXPECT_EQ(small.capacity(), 6);
    list_str_delete(small, 2);
    EXPECT_EQ(entries(small), "a;c;d;");
    EXPECT_EQ(small.capacity(), 6);
    list_str_set(small, str("C"), 2);
    EXPECT_EQ(join_list_str(small, ',').view(), "a,C,d");
    EXPECT_EQ(list_str_top(small).view(), "d");
    EXPECT_EQ(list_str_pop(small).view(), "d");
    EXPECT_EQ(list_str_size(small), 2);
    list_str_clear(small);
    EXPECT_EQ(list_str_size(small), 0);
    EXPECT_EQ(small.list_name.view(), "names");
    EXPECT_EQ(join_list_str(small, ',').view(), "");
    // On an empty string list, top and pop give an empty but usable string; the other two lists
    // stop on pop.
    EXPECT_TRUE(list_str_top(small).built());
    EXPECT_EQ(list_str_pop(small).view(), "");
    list_str_append(small, str("only"));
    EXPECT_EQ(join_list_str(small, ',').view(), "only");

    // Doubling 0 stays 0, so growth from an empty capacity needs its own step.
    list_str zero = create_list_str(0);
    list_str_append(zero, str("x"));
    list_str_append(zero, str("y"));
    EXPECT_EQ(entries(zero), "x;y;");

    list_str_destroy(small);
    EXPECT_EQ(list_str_size(small), -1);
    // A second destroy is harmless for this list and prints nothing.
    list_str_destroy(small);
    EXPECT_EQ(list_str_size(small), -1);
}

TEST(GrowableLists, OutOfBoundsReportsOfTheStringList)
{
    list_str list = create_list_str(20, "abc");
    for (const char* v : {"a", "b", "c"}) list_str_append(list, str(v));
    const std::string tail = "  size=           3\n";
    struct bounds_case { const char* name; std::function<void()> call; std::string line; const char* err; };
    // With 3 entries, insert accepts positions up to 4 and the other calls up to 3, so 5 and 4 are
    // the first refused. All five cases stop with code 4, but only set adds a text on standard
    // error.
    const bounds_case cases[] = {
        {"delete 4", [&] { list_str_delete(list, 4); }, " Delete List 'abc' out of bounds at pos            4" + tail, ""},
        {"insert 5", [&] { list_str_insert(list, str("x"), 5); }, " Insert List 'abc' out of bounds at pos            5" + tail, ""},
        {"get 0", [&] { (void)list_str_get(list, 0); }, " Get List 'abc' out of bounds at pos            0" + tail, ""},
        {"set 4", [&] { list_str_set(list, str("x"), 4); }, " Set List 'abc' out of bounds at pos            4" + tail,
         "STOP entry out of bounds\n"},
        {"set -1", [&] { list_str_set(list, str("x"), -1); }, " Set List 'abc' out of bounds at pos           -1" + tail,
         "STOP entry out of bounds\n"},
    };
    for (const auto& c : cases) {
        const auto r = core_tests::capture_run(c.call);
        EXPECT_EQ(r.code, 4) << c.name;
        EXPECT_EQ(r.out, c.line) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
    // The refused calls must leave the entries untouched.
    EXPECT_EQ(entries(list), "a;b;c;");
    list_str never;
    EXPECT_EQ(list_str_size(never), -1);
    core_tests::expect_stop([&] { list_str_append(never, str("x")); }, "list is not initialized");
    const auto quiet = core_tests::capture_run([&] { list_str_destroy(never); });
    EXPECT_EQ(quiet.code, -1);
    EXPECT_EQ(quiet.out, "");
}

TEST(GrowableLists, IntegerList)
{
    // Capacity 2 doubles to 4 on the third append, and the insert then fills it. The entries go
    // from 5,6,7 to 4,5,6,7, then 4,5,7 after the delete and 4,5,9 after the set.
    list_int list = create_list_int(2, "ints");
    for (int v : {5, 6, 7}) list_int_append(list, v);
    list_int_insert(list, 4, 1);
    list_int_delete(list, 3);
    list_int_set(list, 9, 3);
    EXPECT_EQ(list_int_get(list, 1), 4);
    EXPECT_EQ(list_int_get(list, 2), 5);
    EXPECT_EQ(list_int_top(list), 9);
    EXPECT_EQ(list_int_pop(list), 9);
    EXPECT_EQ(list_int_size(list), 2);
    EXPECT_EQ(list.capacity(), 4);

    struct stop_case { const char* name; std::function<void()> call; const char* text; };
    list_int empty = create_list_int();
    list_int never;
    // The cases rely on the list still holding two entries, since the lambdas refer to it and do
    // not copy it. Position 3 is thus past the end, and 4 is one more than insert allows.
    const stop_case stops[] = {
        {"get 3", [&] { (void)list_int_get(list, 3); }, "list_get out of bounds"},
        {"get 0", [&] { (void)list_int_get(list, 0); }, "list_get out of bounds"},
        {"set 3", [&] { list_int_set(list, 1, 3); }, "entry out of bounds"},
        {"insert 4", [&] { list_int_insert(list, 1, 4); }, "entry out of bounds"},
        {"delete 3", [&] { list_int_delete(list, 3); }, "entry out of bounds"},
        {"pop empty", [&] { (void)list_int_pop(empty); }, "list out of bounds"},
        {"top empty", [&] { (void)list_int_top(empty); }, "list out of bounds"},
        {"never created", [&] { list_int_append(never, 1); }, "list is not initialized"},
    };
    for (const auto& c : stops) core_tests::expect_stop(c.call, c.text);
    const auto warned = core_tests::capture_run([&] { list_int_destroy(never); });
    // Unlike the string list, which stays silent, this one warns when it is not in use, but still
    // returns.
    EXPECT_EQ(warned.out, " WARNING: list is not in use check code for destructor \n");
    list_int_destroy(list);
    EXPECT_EQ(list_int_size(list), -1);
}

TEST(GrowableLists, ListOfTextReferences)
{
    // The list refers to these objects and does not copy them, so they have to outlive its use of
    // them.
    platform::ftext first(32, "first"), second(32, "second");
    list_ch32 list = create_list_ch32(1);
    list_ch32_append(list, first);
    list_ch32_append(list, second);
    first = "changed";
    // The assignment made after the append shows through the list, the opposite of the string list
    // above.
    EXPECT_EQ(list_ch32_get(list, 1).trimmed(), "changed");
    EXPECT_EQ(list_ch32_get(list, 1).len(), 32u);
    EXPECT_EQ(list_ch32_pop(list).trimmed(), "second");
    EXPECT_EQ(list_ch32_top(list).trimmed(), "changed");
    // The pop left one entry, so position 2 no longer exists even though it was valid before.
    core_tests::expect_stop([&] { (void)list_ch32_get(list, 2); }, "list_get out of bounds");
    list_ch32_clear(list);
    core_tests::expect_stop([&] { (void)list_ch32_pop(list); }, "list out of bounds");
}

}  // namespace
