/*
 * Checks that the solution fixture offers at least one model name.
 */
#include <gtest/gtest.h>
#include "tools/solution_fixture/solution_fixture.h"
TEST(SolutionFixture, Placeholder) { EXPECT_FALSE(solution_fixture::model_names().empty()); }
