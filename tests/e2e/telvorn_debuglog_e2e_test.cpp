// telvorn's debug log as the program writes it: every run appends its
// "Program Start." and "Program End." entries to the day's log under TEMP,
// owner-only; a log folder it may not use changes nothing else in the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "support/process.h"
#include "telvorn_csv_fixture.h"

namespace {

namespace fs = std::filesystem;

// The search moves on by one character, so overlapping matches would count separately; the texts
// sought here cannot overlap themselves.
int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// lstat looks at a symbolic link itself and not at its target, and the mask drops the file type,
// leaving a value to compare with 0700 or 0600.
unsigned mode_of(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Writes the same input each time, so two runs differ only in their directory and in env, which is
// combined with the TEMP setting.
testsupport::run_result run_in(const fs::path& dir, const std::map<std::string, std::string>& env = {})
{
    harfix::file_writer w(false);
    harfix::write_real(w, harfix::abcd_header());
    testsupport::write_file(dir / "in.har", w.out);
    return testsupport::run({TELVORN_BIN, "in.har", "out.csv"}, dir, "", testsupport::temp_in(dir, env));
}

// The log files below dir/ZQDebugInfo.
std::vector<fs::path> logs_in(const fs::path& dir)
{
    std::vector<fs::path> found;
    // A run without a log creates no folder, and iterating over a missing one would throw; an
    // empty list is the answer then.
    if (!fs::exists(dir / "ZQDebugInfo")) return found;
    for (const auto& e : fs::recursive_directory_iterator(dir / "ZQDebugInfo"))
        if (e.is_regular_file()) found.push_back(e.path());
    return found;
}

TEST(TelvornDebugLog, EachRunAppendsItsEntries)
{
    testsupport::temp_dir dir;
    // A fixed computer name makes the log's file name and its COMPUTER line predictable.
    const std::map<std::string, std::string> env{{"COMPUTERNAME", "PC7"}, {"ZQDEBUGINFOLEVEL", ""}};
    const auto first = run_in(dir.path(), env);
    // With the old output in place the second run would print a deletion line, and its text could
    // not equal the first.
    fs::remove(dir / "out.csv");
    const auto second = run_in(dir.path(), env);
    EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(count_of(first.out + first.err, "DEBUG"), 0);

    const auto logs = logs_in(dir.path());
    // The file name carries the day and not the run, so the second run has to append to the first
    // one's file.
    ASSERT_EQ(logs.size(), 1u);
    const fs::path log = logs[0];
    EXPECT_TRUE(std::regex_match(log.filename().string(), std::regex(R"(DEBUG_telvorn_PC7_\d{8}\.log)")));
    EXPECT_TRUE(std::regex_match(log.parent_path().filename().string(), std::regex(R"(\d{4}-\d{2})")));
    // "DEBUG_telvorn_PC7_" is 18 characters long, so the date starts there. Its year and month
    // must equal the folder name without the hyphen: 202405 for 2024-05.
    EXPECT_EQ(log.filename().string().substr(18, 6),
              log.parent_path().filename().string().substr(0, 4) + log.parent_path().filename().string().substr(5, 2));
    EXPECT_EQ(mode_of(dir / "ZQDebugInfo"), 0700u);
    EXPECT_EQ(mode_of(log.parent_path()), 0700u);
    EXPECT_EQ(mode_of(log), 0600u);

    const std::string text = testsupport::read_file(log);
    // Group 1 is the message and group 2 the block of fact lines. Line ends are CR LF, and a blank
    // line closes each entry.
    const std::regex entry(
        "DEBUG_START \\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\r\nDEBUG_MSG\r\n(Program Start\\.|Program End\\.)\r\n"
        "DEBUG_INFO\r\n((?:[A-Z]+:[^\r\n]*\r\n)+)DEBUG_END \\[[^\\]]+\\]\r\n\r\n");
    std::vector<std::string> kinds;
    std::vector<int> fact_lines;
    std::string rest = text;
    std::smatch m;
    // match_continuous ties each match to the start of rest, so stray text between entries ends
    // the loop and shows up in the check that rest is empty.
    while (std::regex_search(rest, m, entry, std::regex_constants::match_continuous)) {
        kinds.push_back(m[1]);
        fact_lines.push_back(count_of(m[2], "\r\n"));
        // m points into rest, so both groups have to be copied out before rest is replaced.
        rest = m.suffix();
    }
    EXPECT_EQ(rest, "") << text;
    EXPECT_EQ(kinds, (std::vector<std::string>{"Program Start.", "Program End.", "Program Start.", "Program End."}));
    EXPECT_EQ(fact_lines, (std::vector<int>{15, 5, 15, 5}));
    // Two runs make four entries: the computer and the folder are logged once in each run, HINST
    // in each entry.
    EXPECT_EQ(count_of(text, "COMPUTER:PC7\r\n"), 2);
    EXPECT_EQ(count_of(text, "HINST:00000000\r\n"), 4);
    EXPECT_EQ(count_of(text, "DEBUGDIR:" + log.parent_path().string() + "\r\n"), 2);
}

// A log folder that is not writable, and level 0: the run is the same, and
// no log is written.
TEST(TelvornDebugLog, UnusableFolderOrLevelZeroChangesNothingElse)
{
    testsupport::temp_dir plain, read_only, off;
    const auto normal = run_in(plain.path());
    fs::create_directory(read_only / "ZQDebugInfo");
    ::chmod((read_only / "ZQDebugInfo").c_str(), 0500);
    // Mode 0500 lets the folder be listed but no file be created in it. Both runs are measured
    // against the normal one, stderr included.
    for (const auto& [dir, env] : {std::pair{read_only.path(), std::map<std::string, std::string>{}},
                                   std::pair{off.path(), std::map<std::string, std::string>{{"ZQDEBUGINFOLEVEL", "0"}}}}) {
        SCOPED_TRACE(dir.string());
        const auto r = run_in(dir, env);
        EXPECT_EQ(r.exit_code, normal.exit_code);
        EXPECT_EQ(r.out, normal.out);
        EXPECT_EQ(r.err, normal.err);
        EXPECT_TRUE(logs_in(dir).empty());
        EXPECT_EQ(testsupport::read_file(dir / "out.csv"), testsupport::read_file(plain / "out.csv"));
    }
    // Level 0 stops the logging before the folder is made, not merely before a file is written.
    EXPECT_FALSE(fs::exists(off / "ZQDebugInfo"));
    ::chmod((read_only / "ZQDebugInfo").c_str(), 0700);
}

}  // namespace
