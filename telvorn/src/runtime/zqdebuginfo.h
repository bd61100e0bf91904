// The debug log: a per-day log of every run in
// <base>/ZQDebugInfo/yyyy-mm/DEBUG_<program>_<computer>_yyyymmdd.log, where
// <base> is TEMP when it is an absolute path, else XDG_CACHE_HOME, else
// ~/.cache. Each run appends a "Program Start." entry with the facts of the
// process and a "Program End." entry; an exception that nothing else caught
// is written there as an error entry with its stack trace, printed, and ends
// the process with exit code 1. A copy to a remote folder and the removal of
// old logs run on background tasks, and only for folders on network drives
// (which this system has none of).
//
// Entry layout (lines end in CR LF):
//   DEBUG_START [2026-12-20 14:10:03.042]
//   DEBUG_MSG                      (DEBUG_MSG_ERROR for an exception)
//   <message>
//   DEBUG_INFO / <fact lines>      (when there are facts)
//   DEBUG_TRACE / <stack trace>    (when there is a trace)
//   DEBUG_END [2026-12-20 14:10:03.043]
//   <empty line>
//
// Folders are made owner-only (0700) and log files 0600; a log file is
// opened without following links. A folder that cannot be made, belongs to
// another user or is not writable turns the log off for the run, silently.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "rtl_classes.h"

namespace telvorn {

// A local date and time: days since 1899-12-30, the fraction the time of day.
using TDateTime = double;
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);
// The local time now, to the millisecond.
TDateTime NowLocal();
// "yyyy-mm-dd hh:nn:ss", with ".zzz" (milliseconds) when WithMSec; the
// colons are the time separator of the format settings.
std::string DateTimeText(TDateTime When, bool WithMSec);

using TAppExceptionEvent =
    std::function<void(const TObject* ASender, const std::exception* AException, const std::string& AMsg)>;

struct TDebugInfoCofig {
    bool EnableExceptionMessage = true;
    bool UseDebugInfo = false;
    TDateTime ProgStartedAt = 0;
    std::atomic<TDateTime> LastRemoteUpdate{0};
    std::int32_t DebugInfoLevel = 0;
    std::string FullExeName;
    std::string ExeName;
    std::string ExePath;
    std::string CommandLine;
    std::string CurrentDir;
    std::string ComputerName;
    std::string UserName;
    std::string DebugDir;
    std::string DebugFile;
    std::string RemoteDir;
    TAppExceptionEvent AppExceptionEventHandler;
};
extern TDebugInfoCofig DebugInfoConfig;

// 0 while a copy task runs; any other value (-1 at load) when none runs.
// Setting it to -1 asks a running copy to stop.
extern std::atomic<std::int32_t> CopyCancelFlag;

// What the log takes from the system; tests replace members to fix the
// clock, the process and the machine.
struct TDebugInfoServices {
    std::function<TDateTime()> Now;
    std::function<std::uint32_t()> ProcessId;
    std::function<std::uint64_t()> TickCount;     // milliseconds
    std::function<std::string()> HostName;        // when COMPUTERNAME is unset
    std::function<std::string()> LoginName;       // when USERNAME is unset
    std::function<std::string()> CurrentDir;
    std::function<std::string()> ModuleName;      // full path of the program file
    std::function<std::string()> ProgramVersion;  // "major.minor.build"
    std::function<std::optional<TDateTime>()> ProgramFileTime;
    std::function<std::string()> OSVersion;
    std::function<std::int32_t()> CpuCount;
    // True when Path lies on a connected network drive.
    std::function<bool(const std::string& Path)> OnNetworkDrive;
    std::function<bool()> ServerReachable;        // LogonServerReachable
    // Runs a background task (a thread of its own, not waited for).
    std::function<void(std::function<void()>)> StartTask;
};
TDebugInfoServices& DebugInfoServices();
TDebugInfoServices DefaultDebugInfoServices();
// The record and the copy flag as at load; stack tracking off.
void ResetDebugInfo();

// The folder below which the log folder lies: TEMP when absolute, else
// XDG_CACHE_HOME when absolute, else ~/.cache; empty when there is none.
std::string DebugInfoBaseDir();
// Makes each missing folder of Path, owner-only (0700).
void MakeOwnerFolders(const std::string& Path);
// "DEBUG_" + program name without extension + "_" + computer name, with "/"
// and control characters made "_".
std::string DebugFilePrefix();
// Prefix + "_" + the day as yyyymmdd + ".log"; today when Day is 0.
std::string DebugFileName(TDateTime Day);

void DebugInfoStartup();
void DebugInfoShutdown();
void InitDebugInfoConfig(bool Refresh);
// Appends one entry (Kind 0 DEBUG_MSG, 1 DEBUG_MSG_ERROR); nothing when the
// log is off or the file cannot be opened.
void WriteDebugEntry(const std::string& Msg, const std::string& Info, const std::string& Trace, int Kind);
// The fact lines: none for level 0, the first five for level 1, all fifteen
// for any other level.
std::string DebugHeaderText(std::int32_t Level);
void LogProgramStart();
void LogProgramEnd();

// The exception handler: logs and shows an exception (EAbort excepted) and
// ends the process with exit code 1.
void HandleAppException(const TObject* Sender, const std::exception* E, const std::string& AMsg);
// Writes Text on standard output, logs "Program End." and ends the process
// at once with exit code 1 (no further close-down).
[[noreturn]] void ShowExceptionAndTerminate(const std::string& Text);
// The stack trace that E recorded; empty for other exceptions.
std::string ExceptionStackTrace(const std::exception* E);

// The hooks: an exception that nothing caught (also through the terminate
// handler), the exception being handled on behalf of Sender, an exception
// to show.
void InstallExceptionHooks();
void OnUnhandledException(const std::exception_ptr& X);
void OnHandleException(const TObject* Sender);
void OnShowException(const std::exception_ptr& E);
// The exception of the family that X holds; null for any other object. The
// pointer is valid while X lives.
const std::exception* AsException(const std::exception_ptr& X);
// Runs Body; an exception that leaves it goes to OnUnhandledException, and
// when that returns the result is exit code 1.
int RunInLastChanceFrame(const std::function<int()>& Body);

// The background copy and clean-up.
void CopyLogToRemote();
void ThreadCopyFile(const std::string& Src, const std::string& Dest);
void ClearOldLogs();
// Waits at most 300 ms for a running copy; when it still runs, ends the
// process at once with the current exit code.
void WaitForLogCopy();
// True when the logon server answers on its file-sharing port within 2 s.
bool LogonServerReachable();

// The task bodies. BeginLogCopy marks a copy as running and gives its
// number; CopyLogTask copies Src to Dest through a temporary beside Src
// (named with TempTag) and stops between chunks when the copy is cancelled;
// ClearOldLogsTask deletes at most 100 ordinary files named
// Prefix + "_" + any text + ".log" in Dir last written before CutOff and
// gives how many it deleted.
std::uint32_t BeginLogCopy();
bool CopyLogTask(const std::string& Src, const std::string& Dest, const std::string& TempTag,
                 std::uint32_t Copy);
int ClearOldLogsTask(const std::string& Dir, const std::string& Prefix, TDateTime CutOff);

}  // namespace telvorn
