// Steps of the conversion loop that keep state from one variable to the
// next: the shocks and individual columns grouped by the variable whose
// name they carry, and the summary table's size texts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "ravlin/ravlin_loop.h"

namespace {

using platform::ftext;
using ravlin_program::item;
using ravlin_program::loop_state;

std::vector<ftext> names(const std::vector<std::string>& texts, std::size_t length)
{
    std::vector<ftext> made;
    for (const std::string& text : texts) made.emplace_back(length, text);
    return made;
}

struct grouping_case {
    const char* name;
    std::vector<std::string> variables;
    std::vector<std::string> shocks;  // the table; only the first count count
    std::int32_t count;
    std::vector<std::int32_t> start, entry;
};

std::vector<std::string> numbered(std::int32_t n, bool reversed)
{
    std::vector<std::string> made;
    for (std::int32_t k = 1; k <= n; ++k) made.push_back("v" + std::to_string(reversed ? n + 1 - k : k));
    return made;
}

grouping_case reversed_many()
{
    grouping_case c{"many names listed backwards", numbered(300, false), numbered(300, true), 300, {0}, {}};
    for (std::int32_t k = 1; k <= 300; ++k) {
        c.start.push_back(k);
        c.entry.push_back(300 - k);
    }
    return c;
}

TEST(LoopSteps, EntriesGroupedByVariableInTableOrder)
{
    const grouping_case cases[] = {
        {"repeated and shared names", {"p", "x", "p", "q"}, {"x", "p", "z", "x", "p"}, 5, {0, 2, 4, 6, 6},
         {1, 4, 0, 3, 1, 4}},
        {"entries past the count left out", {"p", "x"}, {"x", "p", "p"}, 2, {0, 1, 2}, {1, 0}},
        {"no entries", {"p", "x"}, {}, 0, {0, 0, 0}, {}},
        {"trailing blanks tell no names apart", {"ab"}, {"ab ", "ab"}, 2, {0, 2}, {0, 1}},
        {"a name with a blank inside is another", {"a b"}, {"ab", "a b"}, 2, {0, 1}, {1}},
        reversed_many(),
    };
    for (const grouping_case& c : cases) {
        SCOPED_TRACE(c.name);
        sl4_model::model t;
        t.nvar = static_cast<std::int32_t>(c.variables.size());
        t.var = names(c.variables, 15);
        t.shknam = names(c.shocks, 15);
        t.tshkd2 = c.count;
        loop_state s;
        ravlin_program::group_by_variable(t, s);
        EXPECT_EQ(s.shocks_of.start, c.start);
        EXPECT_EQ(s.shocks_of.entry, c.entry);
        EXPECT_EQ(s.columns_of.start, std::vector<std::int32_t>(c.variables.size() + 1, 0));
        EXPECT_TRUE(s.columns_of.entry.empty());
    }
}

// The size text follows the dimensions of each variable, whether they are
// those of the variable before or not.
TEST(LoopSteps, SizeTextsFollowTheDimensions)
{
    loop_state s;
    item v;
    const auto text_of = [&](std::array<std::int64_t, 7> dims) {
        v.dims = dims;
        return std::string(s.sizes.of(v));
    };
    const std::string blanks(20, ' ');
    EXPECT_EQ(text_of({3, 2, 1, 1, 1, 1, 1}), "3x2" + blanks.substr(3));
    EXPECT_EQ(text_of({3, 2, 1, 1, 1, 1, 1}), "3x2" + blanks.substr(3));
    EXPECT_EQ(text_of({3, 1, 2, 1, 1, 1, 1}), "3x1x2" + blanks.substr(5));
    EXPECT_EQ(text_of({1, 1, 1, 1, 1, 1, 1}), "1" + blanks.substr(1));
    EXPECT_EQ(text_of({3, 2, 1, 1, 1, 1, 1}), "3x2" + blanks.substr(3));
    EXPECT_EQ(text_of({0, 1, 1, 1, 1, 1, 1}), "0" + blanks.substr(1));
}

// While calls are traced, the trace shows the size routine's call for every
// variable, as it did before the last text was kept.
TEST(LoopSteps, SizeTextsMadeForEveryVariableWhileTracing)
{
    testing::internal::CaptureStdout();
    zq_callinfo::init_callinfo(0.1F, false, 5, {"--trace=1"});
    loop_state s;
    item v;
    v.dims = {3, 2, 1, 1, 1, 1, 1};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(std::string(s.sizes.of(v)), "3x2" + std::string(17, ' '));
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
    const std::string trace = testing::internal::GetCapturedStdout();
    std::size_t calls = 0;
    for (std::size_t at = trace.find(">>>ZQCXSZ2"); at != std::string::npos; at = trace.find(">>>ZQCXSZ2", at + 1))
        ++calls;
    EXPECT_EQ(calls, 3U) << trace;
}

}  // namespace
