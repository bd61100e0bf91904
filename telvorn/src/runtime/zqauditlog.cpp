/*
 * Turns failed assertions into tagged log lines and appends them to a daily text file.
 * StartAuditLog picks the path and puts AuditAssertHandler in the assertion hook; the handler
 * formats a line and passes it to QueueAuditLine, which batches it or writes it at once. The path,
 * the switches and the buffer are plain globals shared by these functions, with no locking.
 * StopAuditLog gives the hook back and writes what is still buffered.
 */
#include "zqauditlog.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "CommonFunc.h"
#include "rtl.h"
#include "rtl_encoding.h"
#include "zqSysUtils.h"
#include "zqdebuginfo.h"

namespace telvorn {

std::string AuditLogFile;
bool AuditEnabled = false;
std::int32_t AuditBufferLimit = 0;
std::int32_t AuditKind = 0;

namespace {

// Null before StartAuditLog and after StopAuditLog; QueueAuditLine then writes directly whatever
// the limit says.
std::unique_ptr<std::vector<std::string>> audit_lines;
TAssertErrorProc previous_handler = nullptr;
// Needed beside previous_handler, because a null handler may itself be the saved value.
bool handler_saved = false;

std::string env_dir(const char* name)
{
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : DirPathNoDelimiter(v);
}

bool writable_dir(const std::string& d)
{
    return !d.empty() && SafeDirectoryExists(d, true) && DirectoryWritable(d, true);
}

// The result may be a folder that does not exist or cannot be written; audit_dir tests that. When
// ZQKEEP and ZQDIR name the same folder, a ZQKEEP folder inside it is used, so /opt/app becomes
// /opt/app/ZQKEEP. A failed creation is left in ec and shows up in the caller's test.
std::string keep_dir()
{
    std::string d = env_dir("ZQKEEP");
    if (d.empty() || !SafeDirectoryExists(d, true)) return d;
    if (SameTextLoc(d, env_dir("ZQDIR"))) {
        d = NormDirPath(d) + "ZQKEEP";
        std::error_code ec;
        if (!SafeDirectoryExists(d, true)) std::filesystem::create_directories(d, ec);
    }
    return d;
}

std::string audit_dir()
{
    std::string d = keep_dir();
    if (!writable_dir(d)) d = env_dir("ZQTEMP");
    // TEMP is the last variable tried and is taken without a write test; if the file cannot be
    // opened there, AppendAuditLine drops the line.
    if (!writable_dir(d)) d = env_dir("TEMP");
    // With no variable set, the debug log's base folder, never the current
    // directory.
    if (d.empty()) d = DebugInfoBaseDir();
    return d;
}

std::string program_title(std::string_view path)
{
    std::string name = std::filesystem::path(std::string(path)).filename().string();
    const auto dot = name.rfind('.');
    // Only the last extension goes, so a.b.c gives a.b; a dot in first place is kept, so .tool
    // stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Subtracts the load base of the module holding the address, so the logged number does not change
// with where the module was loaded. An address in no known module is kept as it is, and only the
// low 32 bits are returned; null gives 0.
std::uint32_t program_offset(const void* addr)
{
    Dl_info info{};
    auto a = reinterpret_cast<std::uintptr_t>(addr);
    if (addr != nullptr && dladdr(addr, &info) != 0 && info.dli_fbase != nullptr)
        a -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return static_cast<std::uint32_t>(a);
}

int open_append(const std::string& path)
{
    int fd = -1;
    // At most five tries, 10 ms apart, and only for errors that can pass; other errors end the
    // loop with -1.
    for (int attempt = 0; attempt < 5; ++attempt) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EINTR && errno != EAGAIN && errno != EBUSY)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fd;
}

}  // namespace

std::string_view AuditKindName(std::int32_t Kind)
{
    static constexpr std::string_view names[] = {"Assert", "Audit", "Info", "Warning", "Error", "Debug"};
    return (Kind >= 0 && Kind < 6) ? names[Kind] : std::string_view("Assert");
}

std::string AuditLogPathFor(std::string_view ProgramPath, const std::tm& Today)
{
    char day[48];
    // tm counts years from 1900 and months from 0: tm_year 100, tm_mon 0 and tm_mday 5 give
    // 20000105.
    std::snprintf(day, sizeof day, "%04d%02d%02d", Today.tm_year + 1900, Today.tm_mon + 1, Today.tm_mday);
    return NormDirPath(audit_dir()) + program_title(ProgramPath) + "_" + day + "_Audit.log";
}

std::string AuditLineText(std::int32_t Kind, const std::tm& When, int Millis, std::string_view Message,
                          std::string_view FileName, std::int32_t LineNumber, std::uint32_t Addr)
{
    char stamp[96];
    const char sep = FormatSettings.TimeSeparator;
    std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d%c%02d%c%02d.%03d] ", When.tm_year + 1900, When.tm_mday,
                  When.tm_mon + 1, When.tm_hour, sep, When.tm_min, sep, When.tm_sec, Millis);
    char addr[16];
    std::snprintf(addr, sizeof addr, "%08X", Addr);
    std::string line = stamp;
    line += "[" + std::string(AuditKindName(Kind)) + "]";
    line += "[Msg]" + std::string(Message) + "[/Msg]";
    line += "[File]" + std::string(FileName) + "[/File]";
    line += "[Line]" + std::to_string(LineNumber) + "[/Line]";
    line += "[Addr]" + std::string(addr) + "[/Addr]";
    return line;
}

// The argument is ignored. The day is fixed at the time of the call, so a run that passes midnight
// keeps its file until this is called again.
void SetAuditLogFile(const std::string& /*FileName*/)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    AuditLogFile = AuditLogPathFor(ParamStr(0), today);
}

void AppendAuditLine(const std::string& Line)
{
    if (AuditLogFile.empty()) return;
    const int fd = open_append(AuditLogFile);
    if (fd < 0) return;
    // The file is text in the ANSI code page with CR LF line ends.
    const std::vector<uint8_t> bytes = TEncoding::ANSI()->GetBytes(AnsiToUnicode(Line + "\r\n"));
    [[maybe_unused]] const auto written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

void FlushAuditLines()
{
    if (!audit_lines) return;
    for (const std::string& line : *audit_lines) AppendAuditLine(line);
    audit_lines->clear();
}

void QueueAuditLine(const std::string& Line)
{
    if (!AuditEnabled) return;
    // With a limit of 3, two lines are held back and the third sends all three to the file.
    if (AuditBufferLimit > 0 && audit_lines) {
        audit_lines->push_back(Line);
        if (audit_lines->size() >= static_cast<std::size_t>(AuditBufferLimit)) FlushAuditLines();
        return;
    }
    AppendAuditLine(Line);
}

void AuditAssertHandler(const std::string& Message, const std::string& FileName, std::int32_t LineNumber,
                        const void* ErrorAddr)
{
    // The destructor runs on each way out, the throw included, so a selected kind covers a single
    // assertion.
    struct reset_kind {
        ~reset_kind() { AuditKind = 0; }
    } reset;
    if (AuditKind == 0) {
        // An ordinary assertion failure takes its usual course: the previous
        // hook, or the run-time layer's own error when there was none.
        if (previous_handler != nullptr) {
            previous_handler(Message, FileName, LineNumber, ErrorAddr);
            return;
        }
        throw EAssertionFailed(Message + " (" + FileName + ", line " + std::to_string(LineNumber) + ")");
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm when{};
    localtime_r(&secs, &when);
    QueueAuditLine(AuditLineText(AuditKind, when, static_cast<int>(millis), Message, FileName, LineNumber,
                                 program_offset(ErrorAddr)));
}

void StartAuditLog()
{
    audit_lines = std::make_unique<std::vector<std::string>>();
    SetAuditLogFile("");
    // Without this test a second start would save AuditAssertHandler as its own predecessor, and
    // an ordinary assertion would call itself without end.
    if (!handler_saved) {
        previous_handler = AssertErrorProc;
        handler_saved = true;
        AssertErrorProc = AuditAssertHandler;
    }
}

void StopAuditLog()
{
    if (handler_saved) {
        AssertErrorProc = previous_handler;
        previous_handler = nullptr;
        handler_saved = false;
    }
    // Must come before AuditLogFile is cleared, because AppendAuditLine drops lines when the path
    // is empty.
    FlushAuditLines();
    audit_lines.reset();
    AuditLogFile.clear();
}

}  // namespace telvorn
