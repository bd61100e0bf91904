// The debug log: the entries of two runs in their exact layout, the levels
// and the remote-folder rule, the names, and the folder and file safety.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "debuginfo_support.h"

namespace {

using namespace telvorn;
using telvorn_test::DebugInfoTest;
using telvorn_test::env_guard;
namespace fs = std::filesystem;

// Runs the debug log's start, entry writing and shutdown in the fixture's fixed world and checks
// the configuration, the text and what lies on disk. The table tests call restart() for a case,
// set the environment and services, start the log and compare the results. The environment guards
// are local to a loop round, so the old values are back before the next case. File modes are read
// with lstat, so a link would be judged itself and not its target.
unsigned mode_of(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// A run writes one entry at the start and one at the end. The clock is not set back between the
// runs, so the second run's stamps continue from the first. The modes checked afterwards keep the
// folders and the log to their owner.
TEST_F(DebugInfoTest, TwoRunsAppendFourEntries)
{
    for (int run = 0; run < 2; ++run) {
        DebugInfoStartup();
        DebugInfoShutdown();
    }
    testsupport::expect_golden("telvorn/debuglog/two_runs.log", read_log_neutral());
    EXPECT_EQ(mode_of(dir_ / "ZQDebugInfo"), 0700u);
    EXPECT_EQ(mode_of(month_dir()), 0700u);
    EXPECT_EQ(mode_of(log_path()), 0600u);
}

TEST_F(DebugInfoTest, FactLinesByLevel)
{
    DebugInfoStartup();
    EXPECT_EQ(DebugHeaderText(0), "");
    // Level 1 gives five facts joined by four line breaks, with none after the last. Level 2 has
    // 14 breaks, and -1 yields as many.
    EXPECT_EQ(DebugHeaderText(1),
              "EXEVER:1.0.0\r\nEXDATE:2026-12-01 09:00:00\r\nSTDATE:2026-12-20 14:10:03.042\r\nPID:4242\r\n"
              "HINST:00000000");
    EXPECT_EQ(count_of(DebugHeaderText(2), "\r\n"), 14);
    EXPECT_EQ(count_of(DebugHeaderText(-1), "\r\n"), 14);
    // FormatSettings is shared by the whole program, so the separator is put back before anything
    // else formats a time.
    const char separator = FormatSettings.TimeSeparator;
    FormatSettings.TimeSeparator = '.';
    EXPECT_EQ(DateTimeText(start_, true), "2026-12-20 14.10.03.042");
    FormatSettings.TimeSeparator = separator;
    // This moment lies before day zero of TDateTime, 1899-12-30, where the value is negative.
    // Without milliseconds, the .999 is cut off and does not round up to midnight.
    EXPECT_EQ(DateTimeText(EncodeDateTime(1899, 12, 29, 23, 59, 59, 999), false), "1899-12-29 23:59:59");
    DebugInfoServices().ProgramFileTime = [] { return std::optional<TDateTime>(); };
    EXPECT_EQ(DebugHeaderText(1).substr(0, 23), "EXEVER:1.0.0\r\nEXDATE:\r\n");
}

// The level and the remote folder from the environment; the remote folder is
// used only at level 1 for a folder on a network drive whose server answers.
TEST_F(DebugInfoTest, LevelAndRemoteFolder)
{
    const std::string share = (dir_ / "share").string();
    struct Case {
        const char* name;
        std::optional<std::string> level, remote;
        bool network, reachable;
        bool log;
        std::int32_t want_level;
        std::string remote_dir;  // "" = the local folder
        int probes;
    };
    // Reading the rows: text that is not wholly a number, such as "2x", counts as level 1, while 0
    // and -1 are kept as levels that write no log. The word NONE switches the remote folder off in
    // any mix of case. The server is probed only after the other conditions hold, hence 0 probes
    // without a network drive, 1 when the server is silent and 2 when it answers.
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, true, true, true, 1, "", 0},
        {"empty", "", std::nullopt, false, false, true, 1, "", 0},
        {"not a number", "abc", std::nullopt, false, false, true, 1, "", 0},
        {"trailing text", "2x", std::nullopt, false, false, true, 1, "", 0},
        {"zero", "0", share, true, true, false, 0, "", 0},
        {"negative", "-1", share, true, true, false, -1, "", 0},
        {"two never copies", "2", share, true, true, true, 2, "", 0},
        {"remote on a network drive", "1", share, true, true, true, 1, share + "/2026-12", 2},
        {"server silent", "1", share, true, false, true, 1, "", 1},
        {"no network drive, no probe", "1", share, false, true, true, 1, "", 0},
        {"NONE", "1", "NONE", true, true, true, 1, "", 0},
        {"none in lower case", "1", "none", true, true, true, 1, "", 0},
        {"NoNe mixed", "1", "NoNe", true, true, true, 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the last case's folder and sets the probe counter to zero; the checks on
        // existence and probes below would otherwise see earlier cases.
        restart();
        env_guard env({{"ZQDEBUGINFOLEVEL", c.level}, {"ZQDEBUGREMOTEDIR", c.remote}});
        DebugInfoServices().OnNetworkDrive = [&c](const std::string&) { return c.network; };
        const bool reachable = c.reachable;
        DebugInfoServices().ServerReachable = [this, reachable] {
            ++server_probes_;
            return reachable;
        };
        DebugInfoStartup();
        EXPECT_EQ(DebugInfoConfig.DebugInfoLevel, c.want_level);
        EXPECT_EQ(DebugInfoConfig.UseDebugInfo, c.log);
        EXPECT_EQ(fs::exists(log_path()), c.log);
        EXPECT_EQ(fs::exists(dir_ / "ZQDebugInfo"), c.log);
        // RemoteDir is compared only when a log is written. Without a usable remote folder it
        // equals the local month folder instead of being empty.
        if (c.log) {
            EXPECT_EQ(DebugInfoConfig.RemoteDir, c.remote_dir.empty() ? month_dir().string() : c.remote_dir);
        }
        // Counted before the shutdown, so the numbers in the table cover the start alone.
        EXPECT_EQ(server_probes_, c.probes);
        // The function it replaces refers to an element of cases, which is gone by the time the
        // fixture's destructor runs.
        DebugInfoServices().OnNetworkDrive = [](const std::string&) { return false; };
        DebugInfoShutdown();
    }
}

TEST_F(DebugInfoTest, NamesOfTheLog)
{
    struct Case {
        const char* name;
        std::optional<std::string> computer;
        std::string host, program, file;
    };
    // The program part loses its folder and its extension, so "./telvorn.bin" gives "telvorn". An
    // empty COMPUTERNAME is treated like an unset one. Slashes and control characters turn into
    // "_", while "*" stays. With no computer name at all the part is empty and two underscores
    // meet.
    const Case cases[] = {
        {"computer name", "PC7", "host7", "/opt/modlark/telvorn", "DEBUG_telvorn_PC7_20261220.log"},
        {"host name when unset", std::nullopt, "host7", "telvorn", "DEBUG_telvorn_host7_20261220.log"},
        {"host name when empty", "", "box", "./telvorn.bin", "DEBUG_telvorn_box_20261220.log"},
        {"no name at all", std::nullopt, "", "telvorn", "DEBUG_telvorn__20261220.log"},
        {"slash and control characters", "a/b\tc", "h", "x*y", "DEBUG_x*y_a_b_c_20261220.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        env_guard env({{"COMPUTERNAME", c.computer}});
        const std::string host = c.host;
        DebugInfoServices().HostName = [host] { return host; };
        set_params({c.program});
        // Builds the configuration without starting the log, which is enough to see the file name.
        InitDebugInfoConfig(false);
        EXPECT_EQ(DebugInfoConfig.DebugFile, (month_dir() / c.file).string());
    }
}

// Where the log folder lies: TEMP when absolute, else the cache folders;
// never the current directory.
TEST_F(DebugInfoTest, BaseFolder)
{
    const std::string temp = dir_.path().string();
    struct Case {
        const char* name;
        std::optional<std::string> temp, cache, home;
        std::string base;
    };
    // The folders are tried in the order TEMP, XDG_CACHE_HOME, HOME, and a relative path is passed
    // over. A slash at the end of TEMP is dropped, and HOME gets "/.cache" added. If none is
    // absolute the result is empty.
    const Case cases[] = {
        {"TEMP", temp + "/", "/c", "/h", temp},
        {"relative TEMP", "tmp", temp + "/cache", "/h", temp + "/cache"},
        {"relative cache", "tmp", "cache", temp, temp + "/.cache"},
        {"nothing absolute", "tmp", std::nullopt, "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env_guard env({{"TEMP", c.temp}, {"XDG_CACHE_HOME", c.cache}, {"HOME", c.home}});
        EXPECT_EQ(DebugInfoBaseDir(), c.base);
    }
    restart();
    env_guard env({{"TEMP", "tmp"}, {"XDG_CACHE_HOME", std::nullopt}, {"HOME", std::nullopt}});
    DebugInfoStartup();
    EXPECT_FALSE(DebugInfoConfig.UseDebugInfo);
    // The relative path is looked up in the test process's real current directory, where a log
    // with no base folder might otherwise land.
    EXPECT_FALSE(fs::exists("ZQDebugInfo"));
    DebugInfoShutdown();
}

// A log folder that is not this user's own writable folder turns the log
// off; a link in place of the log file is not followed.
TEST_F(DebugInfoTest, UnsafePlacesTurnTheLogOff)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the setups capture nothing and receive the
        // temporary folder as their argument.
        void (*setup)(const fs::path& temp);
    };
    const Case cases[] = {
        {"read-only month folder",
         [](const fs::path& t) {
             fs::create_directories(t / "ZQDebugInfo" / "2026-12");
             ::chmod((t / "ZQDebugInfo" / "2026-12").c_str(), 0500);
         }},
        {"read-only log folder",
         [](const fs::path& t) {
             fs::create_directories(t / "ZQDebugInfo");
             ::chmod((t / "ZQDebugInfo").c_str(), 0500);
         }},
        {"log folder is a link",
         [](const fs::path& t) {
             fs::create_directories(t / "elsewhere" / "2026-12");
             fs::create_directory_symlink(t / "elsewhere", t / "ZQDebugInfo");
         }},
        {"month folder is a file",
         [](const fs::path& t) {
             fs::create_directories(t / "ZQDebugInfo");
             testsupport::write_file(t / "ZQDebugInfo" / "2026-12", "x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the log folder the last case left, which is why the loop ends by giving the
        // folders back their write permission.
        restart();
        // When the log folder is a link, restart() removes the link and not its target, so the
        // target needs its own removal.
        fs::remove_all(dir_ / "elsewhere");
        c.setup(dir_.path());
        DebugInfoStartup();
        EXPECT_FALSE(DebugInfoConfig.UseDebugInfo);
        DebugInfoShutdown();
        EXPECT_FALSE(fs::exists(log_path()));
        // Looks behind the link as well: a log written through it would appear here.
        EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "2026-12" / log_path().filename()));
        ::chmod((dir_ / "ZQDebugInfo").c_str(), 0700);
        ::chmod(month_dir().c_str(), 0700);
    }
}

TEST_F(DebugInfoTest, ForeignFolderTurnsTheLogOff)
{
    fs::create_directories(month_dir());
    // Giving a folder to another user normally needs root's rights, so for an ordinary user the
    // test is skipped and does not fail.
    if (::chown(month_dir().c_str(), 4321, 4321) != 0) GTEST_SKIP() << "cannot give a folder to another user";
    DebugInfoStartup();
    EXPECT_FALSE(DebugInfoConfig.UseDebugInfo);
    DebugInfoShutdown();
    EXPECT_FALSE(fs::exists(log_path()));
}

TEST_F(DebugInfoTest, LinkInPlaceOfTheLogIsNotFollowed)
{
    // The folders are made in advance and set to 0700 whatever the umask, so that the link is the
    // one unusual thing the log meets.
    fs::create_directories(month_dir());
    ::chmod((dir_ / "ZQDebugInfo").c_str(), 0700);
    ::chmod(month_dir().c_str(), 0700);
    testsupport::write_file(dir_ / "target.txt", "keep");
    fs::create_symlink(dir_ / "target.txt", log_path());
    DebugInfoStartup();
    DebugInfoShutdown();
    EXPECT_EQ(testsupport::read_file(dir_ / "target.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(log_path()));
}

TEST_F(DebugInfoTest, EntryLayoutWithTraceAndLineBreaks)
{
    DebugInfoStartup();
    // Drops the entry written at the start, so the expected text begins with the next one. Writing
    // creates the file again.
    fs::remove(log_path());
    // The start has taken four clock readings, .042 to .045, so this entry opens at .046 and
    // closes at .047. A last argument of 1 gives DEBUG_MSG_ERROR and 0 gives DEBUG_MSG. The trace
    // section appears only when there is a trace, and a line break inside the message is kept.
    WriteDebugEntry("two\r\nlines", "", "#0 frame", 1);
    WriteDebugEntry("plain", "", "", 0);
    // With the flag off an entry is dropped without an error, and the text below ends with
    // "plain".
    DebugInfoConfig.UseDebugInfo = false;
    WriteDebugEntry("dropped", "", "", 0);
    EXPECT_EQ(read_log(),
              "DEBUG_START [2026-12-20 14:10:03.046]\r\nDEBUG_MSG_ERROR\r\ntwo\r\nlines\r\nDEBUG_TRACE\r\n"
              "#0 frame\r\nDEBUG_END [2026-12-20 14:10:03.047]\r\n\r\n"
              "DEBUG_START [2026-12-20 14:10:03.048]\r\nDEBUG_MSG\r\nplain\r\n"
              "DEBUG_END [2026-12-20 14:10:03.049]\r\n\r\n");
}

}  // namespace
