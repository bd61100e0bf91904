// The conversions, assertions, time texts and the unit table run through
// the library harness: whole terminal texts and exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

// Runs one harness command per call and hands back its output and exit code for the tests to
// compare. Each call builds its own temp_dir, so no file passes from one command to the next.
// Short outputs are compared inside the tests, while longer ones go to golden files.
testsupport::run_result harness(const std::vector<std::string>& words)
{
    testsupport::temp_dir dir;
    std::vector<std::string> argv{HARNESS_BIN};
    argv.insert(argv.end(), words.begin(), words.end());
    return testsupport::run(argv, dir.path());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ConvE2E, FailedAssertionIsAnInternalError)
{
    // 5 exceeds the limit 3, so the run ends with 4; the absent "returned" shows that control
    // never came back from the assertion. The second call, 3 against 5, takes the passing path.
    auto r = harness({"conv-tstlei", "5", "3", "E 1 110"});
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_TRUE(has(r.out, "One integer with value 5")) << r.out;
    EXPECT_TRUE(has(r.out, "should not have been greater than 3.")) << r.out;
    EXPECT_TRUE(has(r.out, "E--TYPE: 1  POSITION: 110")) << r.out;
    EXPECT_FALSE(has(r.out, "returned")) << r.out;
    r = harness({"conv-tstlei", "3", "5", "E 1 110"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "returned []\n");
}

TEST(ConvE2E, TextWithoutAnIntegerIsAnErrorNotACrash)
{
    auto r = harness({"conv-int", "abc"});
    EXPECT_EQ(r.exit_code, 1);
    testsupport::expect_golden("conv/int_abc.txt", r.out);
    // The leading blank and the trailing comma must not spoil the number.
    r = harness({"conv-int", " 42,"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "value 42 []\n");
}

TEST(ConvE2E, UnitTableRunsOut)
{
    // 240 requests end at unit 290, so consecutive numbers would start at 51; request 241 finds
    // none left.
    auto r = harness({"conv-units", "240"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "last unit 290\n");
    r = harness({"conv-units", "241"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(has(r.out, "E - No unit numbers left")) << r.out;
    EXPECT_TRUE(has(r.out, "ZQUNI2")) << r.out;
    EXPECT_FALSE(has(r.out, "last unit")) << r.out;
}

TEST(ConvE2E, MissingQuote)
{
    const auto r = harness({"conv-word", "say \"hi", "4"});
    EXPECT_EQ(r.exit_code, 0);
    testsupport::expect_golden("conv/missing_quote.txt", r.out);
}

TEST(ConvE2E, ElapsedTimeReport)
{
    struct row {
        std::vector<std::string> words;
        const char* golden;
    };
    // The first two rows cross a year end, after 365 and 366 days, and share one golden: 30 + 10 =
    // 40 seconds. 90061 is 86400 + 3600 + 60 + 1.
    const row rows[] = {
        {{"2023-12-31T23:59:30", "2024-01-01T00:00:10"}, "conv/elapsed_40.txt"},
        {{"2024-12-31T23:59:30", "2025-01-01T00:00:10"}, "conv/elapsed_40.txt"},
        {{"2026-05-01T10:00:00", "2026-05-02T11:01:01"}, "conv/elapsed_90061.txt"},
        {{"2026-05-01T10:00:00", "2026-05-01T10:00:00"}, "conv/elapsed_0.txt"},
        {{"2026-05-01T10:00:00", "2026-05-01T11:05:03", "Run:", "",
          "Conversion of a long solution file name into its spreadsheet text ends"},
         "conv/elapsed_two_lines.txt"},
    };
    for (const auto& r : rows) {
        std::vector<std::string> words{"conv-elapsed"};
        words.insert(words.end(), r.words.begin(), r.words.end());
        const auto result = harness(words);
        EXPECT_EQ(result.exit_code, 0);
        testsupport::expect_golden(r.golden, result.out);
    }
}

}  // namespace
