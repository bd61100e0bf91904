/*
 * Copies the log to a remote folder and deletes old logs on background tasks, and probes the logon
 * server. CopyLogToRemote stops a running copy, checks its conditions and calls ThreadCopyFile,
 * which takes a number from BeginLogCopy and starts CopyLogTask. They share two atomics:
 * CopyCancelFlag, 0 while a copy runs, and copy_number, which tells the newest copy from older
 * ones. BeginLogCopy has to come before its CopyLogTask, since copy_file gives up once the flag is
 * not 0 or the number differs. ClearOldLogs uses neither.
 */
#include "zqdebuginfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "CommonFunc.h"
#include "rtl.h"
#include "zqSysUtils.h"
#include "zqUtil.h"
#include "zqasyncsocket.h"

namespace telvorn {

namespace {

// The number of the copy task that runs now. A task that ends marks the
// copy as finished only when no later copy has begun, so that an old task
// never clears the flag of a new one.
std::atomic<std::uint32_t> copy_number{0};

bool copy_cancelled(std::uint32_t Copy)
{
    return CopyCancelFlag.load() != 0 || copy_number.load() != Copy;
}

void end_copy(std::uint32_t Copy)
{
    std::int32_t running = 0;
    if (copy_number.load() == Copy) CopyCancelFlag.compare_exchange_strong(running, -1);
}

std::string folder_of(const std::string& Path)
{
    const auto slash = Path.rfind('/');
    return slash == std::string::npos ? std::string() : Path.substr(0, slash);
}

// Copies From to To in chunks, testing between chunks whether the copy was
// cancelled. To is created exclusively when Exclusive, else replaced; it is
// never reached through a link, and a copy that fails or is cancelled
// leaves no To behind.
bool copy_file(const std::string& From, const std::string& To, bool Exclusive, std::uint32_t Copy)
{
    const int in = ::open(From.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (Exclusive ? O_EXCL : O_TRUNC);
    const int out = ::open(To.c_str(), flags, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        if (copy_cancelled(Copy)) {
            ok = false;
            break;
        }
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than asked: when it takes 40000 of 65536, the next turn
        // writes the remaining 25536 from offset 40000.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    // close can report a write error that came late, so its result decides too.
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(To.c_str());
    return ok;
}

bool log_name_matches(const std::string& Name, const std::string& Head)
{
    static const std::string tail = ".log";
    // The length test keeps head and tail from sharing characters: a Head of 13 characters needs a
    // Name of at least 17.
    return Name.size() >= Head.size() + tail.size() && Name.compare(0, Head.size(), Head) == 0 &&
           Name.compare(Name.size() - tail.size(), tail.size(), tail) == 0;
}

TDateTime last_write_time(const struct stat& st)
{
    std::tm t{};
    localtime_r(&st.st_mtim.tv_sec, &t);
    // tm counts years from 1900 and months from 0; nanoseconds are cut to whole milliseconds, so
    // 42999999 gives 42.
    return EncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                          static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

}  // namespace

std::uint32_t BeginLogCopy()
{
    // The number goes up before the flag is cleared: in the other order, an older task told to
    // stop could see 0 with its own number still current and go on copying.
    const std::uint32_t copy = copy_number.fetch_add(1) + 1;
    CopyCancelFlag = 0;
    return copy;
}

bool CopyLogTask(const std::string& Src, const std::string& Dest, const std::string& TempTag, std::uint32_t Copy)
{
    bool copied = false;
    const std::string temp = Src + ".COPY_" + TempTag;
    try {
        const std::string folder = folder_of(Dest);
        if (SafeFileExists(Src, true) && !folder.empty()) {
            if (!SafeDirectoryExists(folder, true)) MakeOwnerFolders(folder);
            if (SafeDirectoryExists(folder, true)) {
                // copy_file creates temp exclusively and would fail on a leftover of the same
                // name.
                if (SafeFileExists(temp, false)) RemoveFile(temp);
                // The copy goes in two steps, so that what is sent to Dest is a snapshot to which
                // no log entry is being added.
                if (copy_file(Src, temp, true, Copy) && copy_file(temp, Dest, false, Copy)) {
                    DebugInfoConfig.LastRemoteUpdate = NowLocal();
                    copied = true;
                }
                if (SafeFileExists(temp, false)) RemoveFile(temp);
            }
        }
    } catch (...) {
        // An exception that left the body of a thread would end the process; here it counts as a
        // failed copy, and end_copy still runs.
        copied = false;
    }
    // The task has ended, whatever its outcome: no copy runs any more.
    end_copy(Copy);
    return copied;
}

int ClearOldLogsTask(const std::string& Dir, const std::string& Prefix, TDateTime CutOff)
{
    int deleted = 0;
    try {
        DIR* dir = ::opendir(Dir.c_str());
        if (dir == nullptr) return 0;
        const std::string head = Prefix + "_";
        while (deleted < 100) {
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) break;
            const std::string name = entry->d_name;
            // Names beginning with a point are hidden.
            if (name.empty() || name[0] == '.' || !log_name_matches(name, head)) continue;
            const std::string path = NormDirPath(Dir) + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (last_write_time(st) < CutOff && RemoveFile(path)) ++deleted;
        }
        ::closedir(dir);
    } catch (...) {
    }
    return deleted;
}

void ThreadCopyFile(const std::string& Src, const std::string& Dest)
{
    TDebugInfoServices& s = DebugInfoServices();
    if (Src.empty() || !s.OnNetworkDrive(Src) || Dest.empty() || !s.OnNetworkDrive(Dest)) return;
    // The copy counts as running before its thread starts, so a WaitForLogCopy called right after
    // this already waits for it.
    const std::uint32_t copy = BeginLogCopy();
    const std::string tag = std::to_string(s.ProcessId()) + "_" + std::to_string(s.TickCount());
    s.StartTask([Src, Dest, tag, copy] { CopyLogTask(Src, Dest, tag, copy); });
}

void CopyLogToRemote()
{
    if (CopyCancelFlag == 0) {
        // The running copy sees the flag at its next chunk; the pause gives it time to stop and
        // remove its partial files.
        CopyCancelFlag = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const TDebugInfoCofig& c = DebugInfoConfig;
    TDebugInfoServices& s = DebugInfoServices();
    // The local tests stand first, so ServerReachable, which can wait on the network, is asked
    // only when they have passed.
    if (!c.UseDebugInfo || c.RemoteDir.empty() || SameTextLoc(c.RemoteDir, c.DebugDir) ||
        !SafeFileExists(c.DebugFile, false) || c.DebugDir.empty() || !s.OnNetworkDrive(c.DebugDir) ||
        !s.ServerReachable() || !s.OnNetworkDrive(c.RemoteDir))
        return;
    const auto slash = c.DebugFile.rfind('/');
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    ThreadCopyFile(c.DebugFile, NormDirPath(c.RemoteDir) + c.DebugFile.substr(slash + 1));
}

void ClearOldLogs()
{
    const TDebugInfoCofig& c = DebugInfoConfig;
    TDebugInfoServices& s = DebugInfoServices();
    if (c.DebugDir.empty() || !s.OnNetworkDrive(c.DebugDir)) return;
    // Midnight 30 days back: a clock of 46000.6 gives 45970, so a log last written at 45970.0
    // stays and one at 45969.9 goes.
    const TDateTime cut_off = std::floor(s.Now()) - 30;
    s.StartTask([dir = c.DebugDir, prefix = DebugFilePrefix(), cut_off] { ClearOldLogsTask(dir, prefix, cut_off); });
}

void WaitForLogCopy()
{
    for (int i = 0; i < 300 && CopyCancelFlag == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (CopyCancelFlag != 0) return;
    std::cout.flush();
    std::cerr.flush();
    // _Exit skips the destructors of static objects that the copy task may still be using.
    std::_Exit(ExitCode);
}

bool LogonServerReachable()
{
    try {
        std::string server = Trim(RemoveChars(GetEnvDef("LOGONSERVER", ""), "\\", 1));
        const std::string domain = Trim(GetEnvDef("USERDNSDOMAIN", ""));
        if (server.empty()) return false;
        if (!domain.empty() && !SameTextLoc(server, domain) && server.find('.') == std::string::npos)
            server += "." + domain;
        TAsyncSocket socket;
        socket.AsyncConnect = true;
        socket.Open(server, 445);
        const bool answered = socket.CheckConnRes(2000) == TWaitResult::wrSignaled;
        socket.Close();
        return answered;
    } catch (...) {
        return false;
    }
}

}  // namespace telvorn
