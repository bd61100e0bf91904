/*
 * Checks how a program body's outcome becomes an exit code, whether it returns, ends the process
 * or throws, and how fixed-length text pads, cuts and overlaps.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/ftext.h"
#include "platform/process_end.h"

namespace {

TEST(ProcessEnd, CodesReachTheCaller)
{
    EXPECT_EQ(platform::run_program([] { return 3; }), 3);
    // The lambda has no return statement, so its int result must be spelled out.
    EXPECT_EQ(platform::run_program([]() -> int { platform::end_process(2); }), 2);
    EXPECT_EQ(platform::run_program([]() -> int { throw std::bad_alloc(); }), 1);
}

TEST(Ftext, PadsCutsAndTrims)
{
    platform::ftext t(5);
    t = "ab";
    EXPECT_EQ(t.full(), "ab   ");
    EXPECT_EQ(t.len_trim(), 2u);
    t = "abcdefg";
    EXPECT_EQ(t.full(), "abcde");
    // Positions start at 1: X and Y replace the fourth and fifth characters, and Z falls off the
    // end.
    t.set_sub(4, "XYZ");
    EXPECT_EQ(t.full(), "abcXY");
    EXPECT_EQ(t.sub(2, 3), "bc");
    t.blank();
    EXPECT_TRUE(t.is_blank());
    EXPECT_EQ(t.first(), ' ');
}

// A text assigned from a part of its own value: the copy may overlap.
TEST(Ftext, TakesAPartOfItself)
{
    platform::ftext t(6, "abcdef");
    t = t.full().substr(2);
    EXPECT_EQ(t.full(), "cdef  ");
    t = t.full();
    EXPECT_EQ(t.full(), "cdef  ");
    t = t.sub(2, 3);
    EXPECT_EQ(t.full(), "de    ");
    platform::ftext empty(0);
    empty = "abc";
    EXPECT_EQ(empty.full(), "");
}

}  // namespace
