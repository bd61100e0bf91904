/*
 * Keeps a debug log per program, computer and day, in a folder per month. DebugInfoStartup notes
 * the start time, fills the shared DebugInfoConfig and writes the start entry; DebugInfoShutdown
 * writes the end entry and then releases the strings. Between them WriteDebugEntry appends entries
 * for as long as UseDebugInfo is set. Clock, host, user and network questions go through a table
 * of replaceable functions. Dates travel as TDateTime, a count of days whose fraction is the time
 * of day.
 */
#include "zqdebuginfo.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "CommonFunc.h"
#include "rtl.h"
#include "zqSysUtils.h"
#include "zqUtil.h"

#ifndef TELVORN_VERSION
// Stands in when the build defines no version; it ends up in the EXEVER line of the header.
#define TELVORN_VERSION "0.0.0"
#endif

namespace telvorn {

TDebugInfoCofig DebugInfoConfig;
std::atomic<std::int32_t> CopyCancelFlag{-1};

// ---- dates and times ----

namespace {

using namespace std::chrono;

constexpr long long msec_per_day = 86400000LL;
// Day 0 of TDateTime; encoding and decoding must both count from here.
constexpr sys_days day_zero = sys_days{year{1899} / December / 30};

struct TTimeParts {
    int year, month, day, hour, min, sec, msec;
};

// Rounds to whole milliseconds first, so that a fraction just below a second does not lose a
// millisecond. The remainder is then made non-negative: -0.25 is -21600000 ms, which becomes day
// -1 and 64800000 ms, 18:00 on the day before day zero.
TTimeParts decode(TDateTime When)
{
    const long long total = std::llround(When * static_cast<double>(msec_per_day));
    long long days = total / msec_per_day;
    long long rest = total % msec_per_day;
    if (rest < 0) {
        rest += msec_per_day;
        --days;
    }
    const year_month_day ymd{day_zero + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(rest / 3600000),
            static_cast<int>(rest / 60000 % 60), static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000)};
}

// The seconds are UTC, the result is local time; the milliseconds pass through unchanged, since
// they do not depend on the zone.
TDateTime local_time(std::time_t secs, int msec)
{
    std::tm t{};
    localtime_r(&secs, &t);
    return EncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, msec);
}

std::string year_month(TDateTime When)
{
    const TTimeParts p = decode(When);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", p.year, p.month);
    return text;
}

std::string year_month_day_text(TDateTime When)
{
    const TTimeParts p = decode(When);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", p.year, p.month, p.day);
    return text;
}

}  // namespace

// The time is added forward from midnight even for days before day zero, which matches decode.
// Noon on 1 January 1900 lies two days after day zero and gives 2.5. The parts are not checked for
// range.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec)
{
    const sys_days date{year{Year} / month{static_cast<unsigned>(Month)} / day{static_cast<unsigned>(Day)}};
    const long long ms = ((Hour * 60LL + Min) * 60 + Sec) * 1000 + MSec;
    return static_cast<double>((date - day_zero).count()) + static_cast<double>(ms) / msec_per_day;
}

TDateTime NowLocal()
{
    const auto now = system_clock::now();
    // Seconds and milliseconds come from one clock reading, so they cannot disagree at the turn of
    // a second.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    return local_time(static_cast<std::time_t>(ms / 1000), static_cast<int>(ms % 1000));
}

std::string DateTimeText(TDateTime When, bool WithMSec)
{
    const TTimeParts p = decode(When);
    // Each colon of the time is the time separator of the format settings.
    const char sep = FormatSettings.TimeSeparator;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%c%02d%c%02d", p.year, p.month, p.day, p.hour, sep, p.min,
                  sep, p.sec);
    std::string out = text;
    if (WithMSec) {
        std::snprintf(text, sizeof text, ".%03d", p.msec);
        out += text;
    }
    return out;
}

// ---- the services of the system ----

namespace {

std::string module_name()
{
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::optional<TDateTime> program_file_time()
{
    struct stat st {};
    // stat follows the link to the executable itself, so this is the time of the program file and
    // does not depend on command-line word 0.
    if (::stat("/proc/self/exe", &st) != 0) return std::nullopt;
    return local_time(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

std::string os_version()
{
    utsname u{};
    if (::uname(&u) != 0) return {};
    return std::string(u.sysname) + " " + u.release;
}

std::string host_name()
{
    // The array is zeroed and its last byte withheld from gethostname, so the name ends in a zero
    // even when it was cut short.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

std::string login_name()
{
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    // Asks for the effective user, the same identity own_writable_folder compares folder owners
    // with. An unknown user gives an empty name.
    return (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr)
               ? std::string(found->pw_name)
               : std::string();
}

std::string current_dir()
{
    std::error_code ec;
    const auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

}  // namespace

TDebugInfoServices DefaultDebugInfoServices()
{
    TDebugInfoServices s;
    s.Now = NowLocal;
    s.ProcessId = [] { return static_cast<std::uint32_t>(::getpid()); };
    s.TickCount = [] {
        return static_cast<std::uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    s.HostName = host_name;
    s.LoginName = login_name;
    s.CurrentDir = current_dir;
    s.ModuleName = module_name;
    s.ProgramVersion = [] { return std::string(TELVORN_VERSION); };
    s.ProgramFileTime = program_file_time;
    s.OSVersion = os_version;
    s.CpuCount = LogicalProcessorCount;
    s.OnNetworkDrive = [](const std::string& Path) {
        return GetNetDriveStatus(ExtractDriveLetter(Path), 0) == 0;
    };
    s.ServerReachable = LogonServerReachable;
    // The thread is detached and cannot be joined, so a task must own or outlive whatever it uses.
    s.StartTask = [](std::function<void()> task) { std::thread(std::move(task)).detach(); };
    return s;
}

namespace {

TDebugInfoServices& services()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    // Callers get a reference and can replace single entries; later calls see the replacement.
    static TDebugInfoServices s = DefaultDebugInfoServices();
    return s;
}

void release_strings(TDebugInfoCofig& c)
{
    for (std::string* s : {&c.FullExeName, &c.ExeName, &c.ExePath, &c.CommandLine, &c.CurrentDir, &c.ComputerName,
                           &c.UserName, &c.DebugDir, &c.DebugFile, &c.RemoteDir})
        s->clear();
}

}  // namespace

TDebugInfoServices& DebugInfoServices()
{
    return services();
}

void ResetDebugInfo()
{
    TDebugInfoCofig& c = DebugInfoConfig;
    c.EnableExceptionMessage = true;
    c.UseDebugInfo = false;
    c.ProgStartedAt = 0;
    c.LastRemoteUpdate = 0;
    c.DebugInfoLevel = 0;
    release_strings(c);
    c.AppExceptionEventHandler = nullptr;
    CopyCancelFlag = -1;
    StopStackTracking();
}

// ---- names and folders ----

namespace {

bool absolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// Replaces path separators and control characters, so that a host name such as a/b becomes a_b and
// cannot point into another folder. The cast keeps bytes from 128 up, which a signed char would
// make negative and so less than 32.
std::string file_name_part(std::string text)
{
    for (char& ch : text)
        if (ch == '/' || static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '_';
    return text;
}

std::string without_extension(const std::string& name)
{
    const auto dot = name.rfind('.');
    // A name whose only dot comes first, such as .tool, becomes empty here.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The level read as a decimal integer; 1 when empty or not a whole number.
std::int32_t level_from(const std::string& text)
{
    std::size_t b = 0;
    while (b < text.size() && text[b] == ' ') ++b;
    // from_chars accepts a minus but no plus, so one plus is skipped by hand.
    if (b < text.size() && text[b] == '+') ++b;
    std::int32_t value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole rest must be used up: "+2" gives 2, while "2 ", "2x" and a number too large for 32
    // bits give 1. "0" stays 0 and so turns the log off.
    return (ec != std::errc() || end != last || first == last) ? 1 : value;
}

std::string command_line()
{
    std::string line;
    for (int i = 0; i <= ParamCount(); ++i) {
        const std::string word = ParamStr(i);
        if (i > 0) line += ' ';
        // Quotes keep empty words and words with blanks apart. Quotes inside a word are not
        // escaped, so the line is for reading and not for splitting again.
        line += (word.empty() || word.find(' ') != std::string::npos) ? "\"" + word + "\"" : word;
    }
    return line;
}

// A folder the log may use: a real folder (not a link) of this user that
// it can write to.
bool own_writable_folder(const std::string& Path)
{
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test.
    return ::lstat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & S_IWUSR) != 0 && (st.st_mode & S_IXUSR) != 0 && ::access(Path.c_str(), W_OK | X_OK) == 0;
}

bool prepare_log_folder(const std::string& DebugDir)
{
    if (DebugDir.empty()) return false;
    MakeOwnerFolders(DebugDir);
    const std::string parent = DebugDir.substr(0, DebugDir.rfind('/'));
    // The parent is checked as well, because whoever can write there can rename or replace the
    // month folder. MakeOwnerFolders reports no errors, so this is also where a failed creation is
    // noticed.
    return own_writable_folder(parent) && own_writable_folder(DebugDir);
}

void set_remote_dir(TDebugInfoCofig& c, TDateTime Today)
{
    // A remote folder is used only at level exactly 1; in the other cases RemoteDir equals
    // DebugDir.
    const std::string remote = GetEnvDef("ZQDEBUGREMOTEDIR", "");
    const bool wanted = !remote.empty() && !SameTextLoc(remote, "NONE");
    // The drive is tested first: a folder off a network drive never leads to
    // a connection attempt.
    if (c.DebugInfoLevel == 1 && wanted && services().OnNetworkDrive(remote) && services().ServerReachable())
        c.RemoteDir = NormDirPath(remote) + year_month(Today);
    else
        c.RemoteDir = c.DebugDir;
}

}  // namespace

// Creates each missing level in turn: /a/b tries /a, then /a/b. Starting at 1 passes over the
// root. Existing entries are left as they are, with their owner and mode, and new ones are open to
// the owner alone.
void MakeOwnerFolders(const std::string& Path)
{
    for (std::size_t pos = 1; pos <= Path.size(); ++pos) {
        if (pos < Path.size() && Path[pos] != '/') continue;
        const std::string part = Path.substr(0, pos);
        struct stat st {};
        if (::lstat(part.c_str(), &st) != 0 && errno == ENOENT) ::mkdir(part.c_str(), 0700);
    }
}

// Relative values are passed over, so the log's place does not depend on the current directory.
// With no usable variable the result is empty, and InitDebugInfoConfig then switches the log off.
std::string DebugInfoBaseDir()
{
    const std::string temp = DirPathNoDelimiter(GetEnvDef("TEMP", ""));
    if (absolute(temp)) return temp;
    const std::string cache = DirPathNoDelimiter(GetEnvDef("XDG_CACHE_HOME", ""));
    if (absolute(cache)) return cache;
    const std::string home = DirPathNoDelimiter(GetEnvDef("HOME", ""));
    return absolute(home) ? NormDirPath(home) + ".cache" : std::string();
}

std::string DebugFilePrefix()
{
    const TDebugInfoCofig& c = DebugInfoConfig;
    // Reads ExeName and ComputerName from the shared configuration, so both must be filled in
    // before a log name is built.
    return "DEBUG_" + file_name_part(without_extension(c.ExeName)) + "_" + file_name_part(c.ComputerName);
}

std::string DebugFileName(TDateTime Day)
{
    // Day 0 stands for today. Program tool.bin on computer box gives DEBUG_tool_box_, then eight
    // digits for year, month and day, then .log.
    return DebugFilePrefix() + "_" + year_month_day_text(Day == 0 ? services().Now() : Day) + ".log";
}

// A refresh reads names, level and folders anew but keeps the exception handler, the message
// switch, the last remote update and UseDebugInfo. A changed level therefore does not switch the
// log on or off in a refresh; an unusable folder still switches it off.
void InitDebugInfoConfig(bool Refresh)
{
    TDebugInfoCofig& c = DebugInfoConfig;
    TDebugInfoServices& s = services();
    if (!Refresh) {
        c.AppExceptionEventHandler = nullptr;
        c.EnableExceptionMessage = true;
        c.LastRemoteUpdate = 0;
    }
    c.FullExeName = ParamStr(0);
    const auto slash = c.FullExeName.rfind('/');
    c.ExeName = slash == std::string::npos ? c.FullExeName : c.FullExeName.substr(slash + 1);
    c.ExePath = slash == std::string::npos ? std::string() : c.FullExeName.substr(0, slash + 1);
    c.CommandLine = command_line();
    c.CurrentDir = s.CurrentDir();
    // The environment goes first and the system is asked only when it gives nothing; the user name
    // below follows the same rule.
    c.ComputerName = GetEnvDef("COMPUTERNAME", "");
    if (c.ComputerName.empty()) c.ComputerName = s.HostName();
    c.UserName = GetEnvDef("USERNAME", "");
    if (c.UserName.empty()) c.UserName = s.LoginName();
    c.DebugInfoLevel = level_from(GetEnvDef("ZQDEBUGINFOLEVEL", ""));
    if (!Refresh) c.UseDebugInfo = c.DebugInfoLevel > 0;

    // One reading serves both the month folder and the file name, so they agree even at midnight.
    const TDateTime today = s.Now();
    const std::string base = DebugInfoBaseDir();
    c.DebugDir = base.empty() ? std::string() : NormDirPath(NormDirPath(base) + "ZQDebugInfo") + year_month(today);
    c.RemoteDir.clear();
    // Comes after the names above are set, since DebugFileName takes them from the configuration.
    c.DebugFile = NormDirPath(c.DebugDir) + DebugFileName(today);

    InstallExceptionHooks();
    // The system's error dialogs have no counterpart here: the error mode
    // is not set.
    if (!c.UseDebugInfo) return;
    StartStackTracking();
    // Without a usable folder the whole log is turned off here, so later entries return at once
    // instead of retrying the open. RemoteDir then stays empty.
    if (!prepare_log_folder(c.DebugDir)) {
        c.UseDebugInfo = false;
        return;
    }
    set_remote_dir(c, today);
}

// ---- entries ----

namespace {

bool passing_error(int err)
{
    return err == EINTR || err == EAGAIN || err == EBUSY || err == ETXTBSY || err == EMFILE || err == ENFILE;
}

// Opens the log for appending (made 0600 when new), never through a link and
// never anything but an ordinary file; retries while the error can pass.
int open_debug_log(const std::string& path)
{
    static thread_local std::minstd_rand rng(std::random_device{}());
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Waits a random 100 to 500 ms before each retry, so that runs which collided do not all
        // come back at the same moment. Five waits add up to 2.5 seconds at most, during which the
        // calling thread is held.
        if (attempt > 0)
            std::this_thread::sleep_for(milliseconds(100 * std::uniform_int_distribution<int>(1, 5)(rng)));
        // O_NONBLOCK keeps the open from hanging on a named pipe that nobody reads; for an
        // ordinary file it changes nothing.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat st {};
            // Tests the opened descriptor rather than the path, so the answer holds for the very
            // file that will be written.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
            ::close(fd);
            return -1;
        }
        if (!passing_error(errno)) return -1;
    }
    return -1;
}

// Goes on after a partial write and repeats an interrupted one. On another error it stops without
// a report, and the entry may remain incomplete.
void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string stamp()
{
    return "[" + DateTimeText(services().Now(), true) + "]";
}

std::string fact(const char* label, const std::string& value)
{
    return std::string(label) + value;
}

}  // namespace

// Does nothing while UseDebugInfo is off and drops the entry when the file cannot be opened; the
// caller is not told. Empty Info and Trace leave out their section along with its label. Both
// stamps are taken while the text is built, before anything is written.
void WriteDebugEntry(const std::string& Msg, const std::string& Info, const std::string& Trace, int Kind)
{
    const TDebugInfoCofig& c = DebugInfoConfig;
    if (!c.UseDebugInfo) return;
    const int fd = open_debug_log(c.DebugFile);
    if (fd < 0) return;
    std::string entry = "DEBUG_START " + stamp() + "\r\n";
    entry += (Kind == 1 ? "DEBUG_MSG_ERROR" : "DEBUG_MSG");
    entry += "\r\n" + Msg + "\r\n";
    if (!Info.empty()) entry += "DEBUG_INFO\r\n" + Info + "\r\n";
    if (!Trace.empty()) entry += "DEBUG_TRACE\r\n" + Trace + "\r\n";
    entry += "DEBUG_END " + stamp() + "\r\n\r\n";
    // One write per entry, so that runs writing at the same time do not mix
    // their lines.
    write_all(fd, entry);
    ::close(fd);
}

// Level 0 gives no text, 1 gives the five lines of the first list, and other values, negative ones
// too, give all fifteen.
std::string DebugHeaderText(std::int32_t Level)
{
    if (Level == 0) return {};
    const TDebugInfoCofig& c = DebugInfoConfig;
    TDebugInfoServices& s = services();
    const std::optional<TDateTime> file_time = s.ProgramFileTime();
    std::vector<std::string> lines = {
        fact("EXEVER:", s.ProgramVersion()),
        fact("EXDATE:", file_time ? DateTimeText(*file_time, false) : std::string()),
        fact("STDATE:", DateTimeText(c.ProgStartedAt, true)),
        fact("PID:", std::to_string(s.ProcessId())),
        // No load address is logged.
        fact("HINST:", "00000000"),
    };
    if (Level != 1) {
        lines.push_back(fact("CMDLINE:", c.CommandLine));
        // The directory as it was when the configuration was last filled; the next line asks for
        // the present one, so the pair shows whether the program has moved.
        lines.push_back(fact("STRTDIR:", c.CurrentDir));
        lines.push_back(fact("CURRDIR:", s.CurrentDir()));
        lines.push_back(fact("MODULE:", s.ModuleName()));
        lines.push_back(fact("USER:", c.UserName));
        lines.push_back(fact("COMPUTER:", c.ComputerName));
        lines.push_back(fact("DEBUGDIR:", c.DebugDir));
        lines.push_back(fact("REMOTEDIR:", c.RemoteDir));
        lines.push_back(fact("CPUCNT:", std::to_string(s.CpuCount())));
        lines.push_back(fact("OSVERSION:", s.OSVersion()));
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

void LogProgramStart()
{
    // Written before the copy is asked for, so that the copy can already hold it. INT32_MAX
    // selects the full header.
    WriteDebugEntry("Program Start.", DebugHeaderText(INT32_MAX), "", 0);
    CopyLogToRemote();
    ClearOldLogs();
}

void LogProgramEnd()
{
    WriteDebugEntry("Program End.", DebugHeaderText(1), "", 0);
    CopyLogToRemote();
}

void DebugInfoStartup()
{
    // Set before the start entry is written, because its STDATE line reads this value;
    // InitDebugInfoConfig leaves it alone.
    DebugInfoConfig.ProgStartedAt = services().Now();
    InitDebugInfoConfig(false);
    LogProgramStart();
}

void DebugInfoShutdown()
{
    LogProgramEnd();
    StopStackTracking();
    WaitForLogCopy();
    // Comes last, because the end entry above still needs the log path and the folders held in
    // these strings.
    release_strings(DebugInfoConfig);
}

}  // namespace telvorn
