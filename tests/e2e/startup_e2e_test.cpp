// The library start-up through the harness: the banner in its order with
// the directory, the program's path and the operating system injected, the
// end lines and the exit code, and the run-control state it leaves.
#include <gtest/gtest.h>

#include <filesystem>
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

// Runs the start-up in dir with three threads; the directory and the
// harness's path are shown as <CWD> and <EXE>.
testsupport::run_result run_startup_in(const testsupport::temp_dir& dir, const std::vector<std::string>& options,
                                       const std::string& input = "", const std::string& version = ravlin_version)
{
    std::vector<std::string> argv = {HARNESS_BIN, "zqstrt", "RAVLIN", "56000", version};
    argv.insert(argv.end(), options.begin(), options.end());
    auto r = testsupport::run(argv, dir.path(), input, {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    replace_all(r.out, dir.path().string(), "<CWD>");
    replace_all(r.out, HARNESS_BIN, "<EXE>");
    return r;
}

testsupport::run_result run_startup(const std::vector<std::string>& options, const std::string& input = "",
                                    const std::string& version = ravlin_version)
{
    testsupport::temp_dir dir;
    return run_startup_in(dir, options, input, version);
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

// With -los the run is silent: position 8 is "s" and the banner goes to the
// log file only.
TEST(StartupE2E, SilentLogTakesTheBanner)
{
    testsupport::temp_dir dir;
    const auto r = run_startup_in(dir, {"--show-state", "--", "-los", "silent.log"});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.substr(0, 8), "ZQRCON=|");
    EXPECT_EQ(r.out.substr(8 + 7, 1), "s");
    EXPECT_EQ(r.out.find("Current directory is"), std::string::npos);
    const std::string log = testsupport::read_file(dir / "silent.log");
    EXPECT_NE(log.find(" Modlark source corresponds to revision 500.\n  Operating system is Unix\n"), std::string::npos);
}

struct replay_case {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    bool temporary_log_kept;  // zqxx1.log is still there at the end
};

const replay_case replay_cases[] = {
    // The log key and -sti are replayed, the log first, before the banner;
    // the temporary log is copied into the log file.
    {"replay_sti_log", {"--", "-sti", "in.sti", "-log", "out.log"}, "", false},
    // -sti alone: the temporary log stays open for the program's options.
    {"replay_sti", {"--", "-sti", "in.sti"}, "", true},
    // Forced without keys: the menu, finished by an empty line, and the
    // temporary log finished with it.
    {"force_menu", {"--force"}, "\n", false},
    // Forced with another word on the command line: the temporary log stays.
    {"force_with_word", {"--force", "--", "word"}, "\n", true},
    // Help asked for from the menu, then the menu finished.
    {"force_menu_help", {"--force"}, "?bat\n\n", false},
    // A Report file chosen in the menu: the end of the run reports the
    // program's path and the directory that the start-up found.
    {"force_menu_report", {"--force"}, "rpt\nreport.rpt\n\n", false},
    // The same when the current directory cannot be found: it is reported
    // as not known (the Report file is named from the top directory).
    {"lost_directory_report", {"--force", "--lost-cwd"}, "rpt\n../../../../../../report.rpt\n\n", false},
};

TEST(StartupE2E, BasicOptionsRunBeforeTheBanner)
{
    for (const replay_case& c : replay_cases) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        testsupport::write_file(dir / "in.sti", "bat\n");
        const auto r = run_startup_in(dir, c.options, c.input);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        testsupport::expect_golden(std::string("startup/") + c.name + ".txt", r.out);
        EXPECT_EQ(std::filesystem::exists(dir / "zqxx1.log"), c.temporary_log_kept);
        for (const std::string file : {"out.log", "report.rpt"}) {
            if (!std::filesystem::exists(dir / file)) continue;
            std::string text = testsupport::read_file(dir / file);
            replace_all(text, dir.path().string(), "<CWD>");
            replace_all(text, HARNESS_BIN, "<EXE>");
            testsupport::expect_golden(std::string("startup/") + c.name + "_" + file, text);
        }
    }
}

}  // namespace
