/*
 * Compares sized_table with the plain parameter check incpar and tests how a table views its
 * caller's storage. Each case runs both checks with the same figures and requires the same exit
 * code and terminal text. The storage belongs to the test and must outlive the tables made over
 * it.
 */
#include "core/sized_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "conv_test_util.h"

namespace {

using platform::ftext;

// The table's check and the parameter check it stands for, called with the
// same figures, end the same way and print the same text.
struct require_case {
    const char* label;
    std::int32_t needed;
    std::int32_t capacity;
    const char* name;
    int code;  // -1: returns
};

// GoogleTest finds this function by its name and argument type and then shows the label in place
// of the raw bytes.
void PrintTo(const require_case& c, std::ostream* os) { *os << c.label; }

// A need equal to the capacity still passes; one more ends the run with code 4. A negative need
// passes even with no capacity.
const require_case require_cases[] = {
    {"below", 3, 5, "MMAXLI", -1},
    {"equal", 5, 5, "MMAXLI", -1},
    {"negative_need", -2, 0, "DCOMP", -1},
    {"one_over", 6, 5, "MMAXLI", 4},
    {"blank_padded_name", 11, 10, "MMNCPS  ", 4},
    {"zero_capacity", 1, 0, "DVORD", 4},
};

class SizedTableRequire : public testing::TestWithParam<require_case> {};

TEST_P(SizedTableRequire, PrintsAndEndsAsTheParameterCheck)
{
    const require_case& c = GetParam();
    // A capacity of 0 still gets one element, so the limit comes from the capacity argument and
    // not from the storage size.
    std::vector<std::int32_t> storage(static_cast<std::size_t>(std::max(c.capacity, 1)));
    const sized_table<std::int32_t> table(storage, c.capacity, c.name);
    ftext errmes(40);
    int table_code = 0;
    int direct_code = 0;
    // The order of nesting matters: end_code must catch the end of the run inside terminal_text,
    // which would otherwise swallow it and lose the code.
    const std::string by_table =
        conv_test::terminal_text([&] { table_code = conv_test::end_code([&] { table.require(c.needed, errmes); }); });
    const std::string direct = conv_test::terminal_text(
        [&] { direct_code = conv_test::end_code([&] { incpar(c.needed, c.capacity, c.name, errmes); }); });
    EXPECT_EQ(table_code, c.code);
    EXPECT_EQ(direct_code, c.code);
    EXPECT_EQ(by_table, direct);
    if (c.code != -1) {
        // The name is printed without its padding, so "MMNCPS  " must appear as 'MMNCPS'.
        const std::string named = "(Parameter problem with '" + std::string(ftext::trim_right(c.name)) + "'.)";
        EXPECT_NE(by_table.find(named), std::string::npos) << by_table;
    }
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
std::string case_name(const testing::TestParamInfo<require_case>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(Cases, SizedTableRequire, testing::ValuesIn(require_cases), case_name);

// Elements count from 1 into the caller's storage, and a read-only view of a
// writable table keeps its capacity and name and sees later writes.
TEST(SizedTable, OneBasedViewOfTheCallersStorage)
{
    // Six elements under a capacity of 4 show that values() spans the whole storage whatever the
    // capacity.
    std::vector<std::int32_t> storage(6, 0);
    const sized_table<std::int32_t> table(storage, 4, "MMLIST");
    table(1) = 10;
    table(4) = 40;
    EXPECT_EQ(storage[0], 10);
    EXPECT_EQ(storage[3], 40);
    EXPECT_EQ(table.values().size(), 6U);

    const sized_table<const std::int32_t> view = table;
    EXPECT_EQ(view.capacity(), 4);
    EXPECT_EQ(view.name(), "MMLIST");
    table(2) = 20;
    EXPECT_EQ(view(2), 20);
    EXPECT_EQ(view.values().data(), storage.data());

    const sized_table<const char> empty;
    EXPECT_EQ(empty.capacity(), 0);
    EXPECT_TRUE(empty.values().empty());
}

}  // namespace
