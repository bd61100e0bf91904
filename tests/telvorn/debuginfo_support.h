// A fixed world for the debug log's tests: TEMP in a fresh temporary
// directory, the computer PC7, a clock that starts at 2026-12-20 14:10:03.042
// and moves one millisecond per reading, a fixed process and program.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "env_guard.h"
#include "runtime/rtl.h"
#include "support/process.h"
#include "runtime/zqdebuginfo.h"

namespace telvorn_test {

// Gives the debug log's tests a world they control: the constructor sets the environment, resets
// the log's state and replaces the service functions, and the destructor undoes this after the
// test. The clock and the server probe write to ticks_ and server_probes_, so a test can predict
// time stamps and count probes. Tests may replace a service again, then run the log's start and
// shutdown and read the file through the path helpers. restart() lets one test run several cases.
class DebugInfoTest : public ::testing::Test {
protected:
    DebugInfoTest()
        : env_({{"TEMP", dir_.path().string()},
                {"COMPUTERNAME", "PC7"},
                {"USERNAME", "tester"},
                {"ZQDEBUGINFOLEVEL", std::nullopt},
                {"ZQDEBUGREMOTEDIR", std::nullopt},
                {"LOGONSERVER", std::nullopt}})
    {
        previous_terminate_ = std::get_terminate();
        telvorn::ResetDebugInfo();
        set_params({"/opt/modlark/telvorn", "in.har", "out.csv"});
        telvorn::TDebugInfoServices& s = telvorn::DebugInfoServices();
        // A TDateTime counts days, so a tick is divided by the 86400000 milliseconds of a day. The
        // first reading is 14:10:03.042 and the fifth 14:10:03.046.
        s.Now = [this] { return start_ + static_cast<double>(ticks_++) / 86400000.0; };
        s.ProcessId = [] { return 4242u; };
        s.TickCount = [] { return std::uint64_t{777}; };
        s.HostName = [] { return std::string("host7"); };
        s.LoginName = [] { return std::string("login7"); };
        s.CurrentDir = [] { return std::string("/work/start"); };
        s.ModuleName = [] { return std::string("/opt/modlark/telvorn"); };
        s.ProgramVersion = [] { return std::string("1.0.0"); };
        s.ProgramFileTime = [] { return std::optional<telvorn::TDateTime>(telvorn::EncodeDateTime(2026, 12, 1, 9, 0, 0, 0)); };
        s.OSVersion = [] { return std::string("Linux 6.1.0"); };
        s.CpuCount = [] { return 8; };
        s.OnNetworkDrive = [](const std::string&) { return false; };
        s.ServerReachable = [this] {
            ++server_probes_;
            return false;
        };
        // Runs the task inside the call, so its effects are there when StartTask returns and no
        // test has to wait for a thread.
        s.StartTask = [](std::function<void()> task) { task(); };
    }
    ~DebugInfoTest() override
    {
        // The reset comes while the test's services are still in place; the default ones return
        // after it. The environment and the folder follow when the members are destroyed.
        telvorn::ResetDebugInfo();
        telvorn::DebugInfoServices() = telvorn::DefaultDebugInfoServices();
        std::set_terminate(previous_terminate_);
    }

    void set_params(std::vector<std::string> words)
    {
        // argv_ holds pointers into the strings of words_, so the words are stored first and must
        // stay unchanged while the parameters are in use.
        words_ = std::move(words);
        argv_.clear();
        for (auto& w : words_) argv_.push_back(w.data());
        telvorn::SetParams(static_cast<int>(argv_.size()), argv_.data());
    }

    // Starts the log afresh: no record, no log folder.
    void restart()
    {
        telvorn::ResetDebugInfo();
        std::filesystem::remove_all(dir_.path() / "ZQDebugInfo");
        ticks_ = 0;
        server_probes_ = 0;
    }

    std::filesystem::path month_dir() const { return dir_.path() / "ZQDebugInfo" / "2026-12"; }
    std::filesystem::path log_path() const { return month_dir() / "DEBUG_telvorn_PC7_20261220.log"; }
    std::string read_log() const
    {
        return std::filesystem::exists(log_path()) ? testsupport::read_file(log_path()) : std::string();
    }
    // The log with the temporary directory's path written as <TEMP>.
    std::string read_log_neutral() const
    {
        std::string text = read_log();
        const std::string temp = dir_.path().string();
        for (std::size_t pos = text.find(temp); pos != std::string::npos; pos = text.find(temp, pos))
            text.replace(pos, temp.size(), "<TEMP>");
        return text;
    }
public:
    static int count_of(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The search goes on one character after the last hit, so overlapping hits count too: "aa"
        // is found twice in "aaa".
        for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
        return n;
    }

protected:
    // Must be declared before env_, whose initialiser reads this path for TEMP. Destruction runs
    // the other way: the environment is restored first, then the folder goes.
    testsupport::temp_dir dir_;
    env_guard env_;
    telvorn::TDateTime start_ = telvorn::EncodeDateTime(2026, 12, 20, 14, 10, 3, 42);
    long long ticks_ = 0;
    int server_probes_ = 0;

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
    std::terminate_handler previous_terminate_ = nullptr;
};

}  // namespace telvorn_test
