// The marker header and the closing of new header-array files, run through
// the library harness: a new file carries its marker and opens again as a
// header-array file; duplicate headers of a sequential file are reported and
// handled by the duplicate-header policy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::run_result;
using testsupport::temp_dir;

run_result har4b_run(const temp_dir& dir, const std::vector<std::string>& steps)
{
    std::vector<std::string> argv{HARNESS_BIN, "har4b"};
    argv.insert(argv.end(), steps.begin(), steps.end());
    return testsupport::run(argv, dir.path());
}

TEST(Har4bE2E, ANewFileWithItsMarkerOpensAgainAsAHeaderArrayFile)
{
    temp_dir dir;
    const run_result r = har4b_run(dir, {"open|out.har|new|header", "marker|ha", "putcv|ABCD|hello", "close|keep|ha",
                                         "open|out.har|old|unformatted", "form", "close|keep|ha",
                                         "open|bare.har|new|header", "putcv|ABCD|hello", "close|keep|ha",
                                         "open|bare.har|old|unformatted", "form", "close|keep|4b"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    testsupport::expect_golden("har4b/marker_reopened.txt", r.out);
}

TEST(Har4bE2E, DuplicateHeadersUnderEachPolicy)
{
    struct policy_case {
        std::string policy;
        int exit_code;
        std::string golden;
    };
    const std::vector<policy_case> cases{
        {"w", 0, "har4b/close_duplicates_go_on.txt"},
        {"i", 0, "har4b/close_duplicates_go_on.txt"},
        {"d", 1, "har4b/close_duplicates_fatal.txt"},
        {"k", 1, "har4b/close_duplicates_fatal.txt"},
    };
    for (const policy_case& c : cases) {
        temp_dir dir;
        const run_result r = har4b_run(dir, {"policy|" + c.policy, "write4b|dup.4b|ABCD|XYZ1|abcd|ABCD",
                                             "open|dup.4b|old|unformatted", "form", "close|keep|4b"});
        EXPECT_EQ(r.exit_code, c.exit_code) << c.policy << "\n" << r.out << r.err;
        testsupport::expect_golden(c.golden, r.out);
        EXPECT_TRUE(std::filesystem::exists(dir / "dup.4b"));
    }
}

}  // namespace
