// The debug log's background work: the copy to the remote folder (done,
// cancelled, started only for network drives), the wait for it at the end,
// and the removal of old logs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "debuginfo_support.h"

namespace {

using namespace telvorn;
using telvorn_test::DebugInfoTest;
using telvorn_test::env_guard;
namespace fs = std::filesystem;

TEST_F(DebugInfoTest, CopyTaskCopiesThroughATemporary)
{
    const fs::path src = dir_ / "local" / "a.log", dest = dir_ / "remote" / "2026-12" / "a.log";
    fs::create_directories(src.parent_path());
    testsupport::write_file(src, std::string(200000, 'x') + "end");
    const std::uint32_t copy = BeginLogCopy();
    EXPECT_EQ(CopyCancelFlag, 0);
    EXPECT_TRUE(CopyLogTask(src, dest, "4242_777", copy));
    EXPECT_EQ(testsupport::read_file(dest), testsupport::read_file(src));
    EXPECT_FALSE(fs::exists(src.string() + ".COPY_4242_777"));
    EXPECT_EQ(CopyCancelFlag, -1);
    EXPECT_GT(DebugInfoConfig.LastRemoteUpdate.load(), 0.0);
    struct stat st {};
    ASSERT_EQ(::stat(dest.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(dest.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugInfoTest, CancelledOrFailedCopiesLeaveNothing)
{
    const fs::path src = dir_ / "a.log", dest = dir_ / "remote" / "a.log";
    testsupport::write_file(src, "log");
    // Cancelled before its first chunk.
    std::uint32_t copy = BeginLogCopy();
    CopyCancelFlag = -1;
    EXPECT_FALSE(CopyLogTask(src, dest, "1_2", copy));
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(fs::exists(src.string() + ".COPY_1_2"));
    EXPECT_EQ(DebugInfoConfig.LastRemoteUpdate.load(), 0.0);
    // A task overtaken by a later copy stops and leaves the later one running.
    copy = BeginLogCopy();
    const std::uint32_t later = BeginLogCopy();
    EXPECT_FALSE(CopyLogTask(src, dest, "1_3", copy));
    EXPECT_EQ(CopyCancelFlag, 0);
    // A missing source: the task ends and no copy runs any more.
    EXPECT_FALSE(CopyLogTask(dir_ / "missing.log", dest, "1_4", later));
    EXPECT_EQ(CopyCancelFlag, -1);
    // A link in place of the destination is not followed.
    fs::create_directories(dest.parent_path());
    testsupport::write_file(dir_ / "target", "keep");
    fs::create_symlink(dir_ / "target", dest);
    EXPECT_FALSE(CopyLogTask(src, dest, "1_5", BeginLogCopy()));
    EXPECT_EQ(testsupport::read_file(dir_ / "target"), "keep");
}

// The copy starts only when both the local and the remote folder lie on
// network drives and the server answers; every run here has none.
TEST_F(DebugInfoTest, RemoteCopyOfTheLog)
{
    env_guard env({{"ZQDEBUGREMOTEDIR", (dir_ / "remote").string()}});
    bool network = false;
    DebugInfoServices().OnNetworkDrive = [&network](const std::string&) { return network; };
    DebugInfoServices().ServerReachable = [&network] { return network; };
    DebugInfoStartup();
    EXPECT_EQ(DebugInfoConfig.RemoteDir, month_dir().string());
    DebugInfoShutdown();
    EXPECT_FALSE(fs::exists(dir_ / "remote"));

    restart();
    network = true;
    DebugInfoStartup();
    EXPECT_EQ(DebugInfoConfig.RemoteDir, (dir_ / "remote" / "2026-12").string());
    const fs::path copy = dir_ / "remote" / "2026-12" / log_path().filename();
    EXPECT_EQ(testsupport::read_file(copy), read_log());
    DebugInfoShutdown();
    EXPECT_EQ(testsupport::read_file(copy), read_log());
    EXPECT_EQ(count_of(testsupport::read_file(copy), "Program End."), 1);
    EXPECT_EQ(CopyCancelFlag, -1);
}

TEST_F(DebugInfoTest, WaitForLogCopyEndsTheProcessWhenTheCopyHangs)
{
    CopyCancelFlag = -1;
    WaitForLogCopy();  // returns at once
    BeginLogCopy();
    ExitCode = 3;
    EXPECT_EXIT(WaitForLogCopy(), ::testing::ExitedWithCode(3), "");
    ExitCode = 0;
    CopyCancelFlag = -1;
}

void make_file(const fs::path& p, std::time_t mtime)
{
    testsupport::write_file(p, "x");
    const utimbuf times{mtime, mtime};
    ::utime(p.c_str(), &times);
}

TEST_F(DebugInfoTest, ClearOldLogsDeletesAtMostHundredOldFiles)
{
    const fs::path d = dir_ / "logs";
    fs::create_directories(d);
    const std::time_t old = std::time(nullptr) - 40 * 86400;
    const std::time_t fresh = std::time(nullptr);
    const std::string prefix = "DEBUG_a*b_PC7";
    for (int i = 0; i < 105; ++i) make_file(d / (prefix + "_" + std::to_string(i) + ".log"), old);
    make_file(d / (prefix + "_new.log"), fresh);
    make_file(d / (prefix + "_.log"), old);
    make_file(d / "DEBUG_aXb_PC7_1.log", old);     // "*" is no wildcard
    make_file(d / (prefix + "_1.txt"), old);
    make_file(d / ("." + prefix + "_1.log"), old);
    fs::create_directory(d / (prefix + "_dir.log"));
    fs::create_symlink(d / "DEBUG_aXb_PC7_1.log", d / (prefix + "_link.log"));
    const TDateTime cut_off = std::floor(NowLocal()) - 30;

    EXPECT_EQ(ClearOldLogsTask(d.string(), prefix, cut_off), 100);
    int left = fs::exists(d / (prefix + "_.log")) ? 1 : 0;
    for (int i = 0; i < 105; ++i) left += fs::exists(d / (prefix + "_" + std::to_string(i) + ".log")) ? 1 : 0;
    EXPECT_EQ(left, 6);
    for (const std::string& kept : {prefix + "_new.log", std::string("DEBUG_aXb_PC7_1.log"), prefix + "_1.txt",
                                   "." + prefix + "_1.log", prefix + "_dir.log", prefix + "_link.log"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(d / kept))) << kept;
    EXPECT_EQ(ClearOldLogsTask(d.string(), prefix, cut_off), 6);
    EXPECT_EQ(ClearOldLogsTask(d.string(), prefix, cut_off), 0);
}

TEST_F(DebugInfoTest, ClearOldLogsRunsOnlyForANetworkFolder)
{
    DebugInfoStartup();
    const std::string old_log = (month_dir() / "DEBUG_telvorn_PC7_20261101.log").string();
    make_file(old_log, std::time(nullptr) - 60 * 86400);
    ClearOldLogs();
    EXPECT_TRUE(fs::exists(old_log));
    DebugInfoServices().Now = NowLocal;
    DebugInfoServices().OnNetworkDrive = [](const std::string&) { return true; };
    ClearOldLogs();
    EXPECT_FALSE(fs::exists(old_log));
    DebugInfoServices().OnNetworkDrive = [](const std::string&) { return false; };
    DebugInfoShutdown();
}

}  // namespace

namespace {

// The server's name loses its backslashes; a name with a point gets no
// domain. The loopback address answers at once, accepting or refusing.
TEST(LogonServer, ReachableOnlyWhenNamedAndAnswering)
{
    using telvorn::LogonServerReachable;
    {
        env_guard env({{"LOGONSERVER", std::nullopt}, {"USERDNSDOMAIN", "corp.example"}});
        EXPECT_FALSE(LogonServerReachable());
    }
    {
        env_guard env({{"LOGONSERVER", " \\\\ "}, {"USERDNSDOMAIN", "corp.example"}});
        EXPECT_FALSE(LogonServerReachable());
    }
    env_guard env({{"LOGONSERVER", "\\\\127.0.0.1"}, {"USERDNSDOMAIN", "corp.example"}});
    EXPECT_TRUE(LogonServerReachable());
}

}  // namespace
