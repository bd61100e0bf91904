/*
 * Runs the harness binary in a fresh temporary directory and checks its exit code with the text it
 * printed or the file it left.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace {

TEST(PlatformE2E, StandardInputIsReadLineByLine)
{
    testsupport::temp_dir dir;
    const auto r = testsupport::run({HARNESS_BIN, "sum-stdin"}, dir.path(), "1 2\r\n3,4\n5\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "sum=15\n           5\n");
    EXPECT_EQ(r.err, "");
}

TEST(PlatformE2E, FilesLeftOpenAreCompleteWhenTheRunEnds)
{
    testsupport::temp_dir dir;
    const auto r = testsupport::run({HARNESS_BIN, "write-open", "out.txt", "200000", "3"}, dir.path());
    EXPECT_EQ(r.exit_code, 3);
    const std::string text = testsupport::read_file(dir / "out.txt");
    // Each line has 13 bytes: "line", the number right-aligned in eight columns, and the newline.
    EXPECT_EQ(text.size(), 200000u * 13);
    EXPECT_EQ(text.substr(text.size() - 13), "line  200000\n");
}

}  // namespace
