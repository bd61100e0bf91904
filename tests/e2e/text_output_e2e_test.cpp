/*
 * Runs the harness program in a temporary directory and checks its output and exit code against
 * texts held in the code, with no golden files. Successful calls come first in each test, then
 * calls that must stop with exit code 4. Each run is a new process, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

TEST(TextOutputE2E, TerminalLinesAndImmediateStops)
{
    testsupport::temp_dir dir;
    // The raw string passes two backslashes before each n. A line break is expected for each such
    // mark, and the empty piece after the last one still prints as a line of blanks.
    auto r = testsupport::run({HARNESS_BIN, "say", "t", "0", R"(first\\nsecond\\n)"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, " first\n second\n  \n");

    r = testsupport::run({HARNESS_BIN, "int_text", "-12", "I6"}, dir.path());
    EXPECT_EQ(r.out, " [   -12]\n");

    struct stop_case { std::vector<std::string> argv; const char* err; };
    const stop_case stops[] = {
        {{HARNESS_BIN, "say", "f", "0", "x"}, "STOP unit 0 and output type f causes fatal error\n"},
        {{HARNESS_BIN, "say", "q", "7", "x"}, "STOP ERROR: unknown output mode in zq_output\n"},
        {{HARNESS_BIN, "int_text", "123", "I2"}, "STOP too short for int\n"},
    };
    for (const auto& c : stops) {
        r = testsupport::run(c.argv, dir.path());
        EXPECT_EQ(r.exit_code, 4) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(TextOutputE2E, ListAndDictionaryStops)
{
    testsupport::temp_dir dir;
    auto r = testsupport::run({HARNESS_BIN, "list_get", "2"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, " b\n");
    // One position past the three-element list: the message goes to standard output and standard
    // error stays empty, unlike the missing key below, which writes to both.
    r = testsupport::run({HARNESS_BIN, "list_get", "4"}, dir.path());
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.out, " Get List 'abc' out of bounds at pos            4  size=           3\n");
    EXPECT_EQ(r.err, "");

    r = testsupport::run({HARNESS_BIN, "dict_get", "KNOWN"}, dir.path());
    EXPECT_EQ(r.out, " 7\n");
    r = testsupport::run({HARNESS_BIN, "dict_get", "unknown"}, dir.path());
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.out, " KEY ERROR: unknown\n");
    EXPECT_EQ(r.err, "STOP ERROR: key not in dict, check before use with the haskey function or provide default\n");
}

}  // namespace
