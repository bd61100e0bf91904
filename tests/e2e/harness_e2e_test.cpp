/*
 * Checks that the exit code asked for, and a stop's own code and message, reach the calling
 * process unchanged.
 */
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

TEST(HarnessE2E, ExitAndImmediateStop)
{
    testsupport::temp_dir dir;
    auto r = testsupport::run({HARNESS_BIN, "exit", "2"}, dir.path());
    EXPECT_EQ(r.exit_code, 2);
    r = testsupport::run({HARNESS_BIN, "stop", "bad mode"}, dir.path());
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.err, "STOP bad mode\n");
}

}  // namespace
