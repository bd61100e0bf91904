// The library start-up through the harness: the banner in its order with
// the directory, the program's path and the operating system injected, the
// end lines and the exit code, and the run-control state it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

const std::string ravlin_version = "<RAVLIN   Version 5.60  April 2018>";

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// Runs the start-up in a fresh directory with three threads; the directory
// and the harness's path are shown as <CWD> and <EXE>.
testsupport::run_result run_startup(const std::vector<std::string>& options, const std::string& input = "",
                                    const std::string& version = ravlin_version)
{
    testsupport::temp_dir dir;
    std::vector<std::string> argv = {HARNESS_BIN, "zqstrt", "RAVLIN", "56000", version};
    argv.insert(argv.end(), options.begin(), options.end());
    auto r = testsupport::run(argv, dir.path(), input, {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    replace_all(r.out, dir.path().string(), "<CWD>");
    replace_all(r.out, HARNESS_BIN, "<EXE>");
    return r;
}

struct banner_case {
    const char* name;
    std::vector<std::string> options;
    std::string version = ravlin_version;
};

const banner_case banner_cases[] = {
    {"banner_unix", {}},
    // The other system word: this kernel has no Windows version name, so
    // no operating-system line is written.
    {"banner_windows", {"--os=windows"}},
    {"banner_lost_directory", {"--lost-cwd"}},
    // A version text longer than 70 characters is cut to 70.
    {"banner_long_version", {}, std::string(70, 'v') + "CUT"},
};

TEST(StartupE2E, BannerMatchesGoldens)
{
    for (const banner_case& c : banner_cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_startup(c.options, "", c.version);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        testsupport::expect_golden(std::string("startup/") + c.name + ".txt", r.out);
    }
}

// Position 2 blank, 8 "n" without -los, the positions no start-up step sets
// still "?"; the release, program version and start-date slots filled.
TEST(StartupE2E, RunControlStateAfterStartUp)
{
    const auto r = run_startup({"--show-state"});
    ASSERT_EQ(r.exit_code, 0);
    const auto at = r.out.find("ZQRCON=|");
    ASSERT_NE(at, std::string::npos);
    const std::string zqrcon = r.out.substr(at + 8, 128);
    EXPECT_EQ(zqrcon[1], ' ');
    EXPECT_EQ(zqrcon[7], 'n');
    for (int pos : {4, 6, 14, 24, 26}) EXPECT_EQ(zqrcon[static_cast<std::size_t>(pos - 1)], '?') << pos;
    EXPECT_EQ(zqrcon.substr(28), std::string(100, '?'));
    EXPECT_EQ(zqrcon.substr(26, 2), "G3");
    // The harness's clock stands at 21 December 2026: day 355 of the year.
    EXPECT_NE(r.out.find("slot 14 = 120000\nslot 15 = 56000\nslot 49 = 355\nslot 50 = 2026\n"), std::string::npos);
}

}  // namespace
