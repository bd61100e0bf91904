// telvorn's run-time layer: the process end, the exit code, and the run-time
// errors that the program's operations raise instead of reporting them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace telvorn {

// The end of the process with an exit code. It is not an Exception: the
// program block lets it pass to the process entry, which returns the code.
struct EHalt {
    int Code;
};

// The exit code the process will end with when it halts without a code.
extern int ExitCode;

// Ends the process with the given exit code (throws EHalt).
[[noreturn]] void Halt(int ACode);

// The Exception family: what the program block catches and reports as
// "ERROR: " + the message. An exception made while stack tracking is on
// keeps the call stack of the thread that made it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& AMsg);
    // Return addresses of the calls that led to the exception, innermost
    // first; empty when tracking was off.
    const std::vector<void*>& StackFrames() const { return FStackFrames; }

private:
    std::vector<void*> FStackFrames;
};

// The silent exception: it ends an operation without an error report.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// An error reported by the operating system during a read, seek, write or close.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// An integer result that does not fit its type (cursor arithmetic, budgets).
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Integer overflow") {}
};

// A value outside the range of its type (sizes, quotients).
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
};

// Raises EInOutError for the current errno, naming what was being done.
[[noreturn]] void RaiseInOutError(const std::string& AWhat);

// The process's command-line words: word 0 is the program as started.
void SetParams(int argc, char** argv);
int ParamCount();
// Word i, or empty when there is none.
std::string ParamStr(int i);

// The assertion-failure hook: called with the message, source file, line and
// code address of a failed assertion. With no hook installed, Assert raises
// EAssertionFailed.
using TAssertErrorProc = void (*)(const std::string& Message, const std::string& FileName,
                                  std::int32_t LineNumber, const void* ErrorAddr);
extern TAssertErrorProc AssertErrorProc;

class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Checks Cond; a failure goes to the hook when one is installed, else raises
// EAssertionFailed with "Message (File, line N)".
void Assert(bool Cond, const std::string& Message, const std::string& FileName,
            std::int32_t LineNumber);

// Stack tracking: while it is on, every Exception records its call stack.
// Stopping is allowed when it was never started.
void StartStackTracking();
void StopStackTracking();
bool StackTrackingActive();
// The frames as text, one line per frame: module, offset in the module and,
// where known, the function; load addresses are not shown.
std::string StackTraceText(const std::vector<void*>& Frames);

// The class name of a type as the source names it, without namespaces.
std::string ClassNameOf(const std::type_info& Type);

// True when the process is being traced (started under a debugger).
bool DebuggerPresent();

// Set by the program block of a console program.
extern bool IsConsole;

// The default open mode of typed and untyped files: 0 read-only, 1 write-only,
// 2 read and write (the mode at load).
extern int FileMode;

// The format settings that number and time texts follow. Numbers use "." and
// times ":" whatever the locale says, so every machine gives the same text.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char TimeSeparator = ':';
    char DateSeparator = '-';
};
extern TFormatSettings FormatSettings;
// The settings of the user's locale.
TFormatSettings LocaleFormatSettings();

// S without leading and trailing blanks and control characters (codes up
// to 32).
std::string Trim(std::string_view S);

// The substring search for 8-bit, UTF-16 and wide text: the 1-based position
// of the first occurrence of SubStr in S that starts at Offset or later; 0
// when there is none, when either text is empty or when Offset < 1. A routine
// set in PosRoutes answers in place of the plain search.
int Pos(std::string_view SubStr, std::string_view S, int Offset = 1);
int64_t Pos(std::u16string_view SubStr, std::u16string_view S, int64_t Offset = 1);
int64_t Pos(std::wstring_view SubStr, std::wstring_view S, int64_t Offset = 1);

struct TPosRoutes {
    int (*Ansi)(std::string_view, std::string_view, int) = nullptr;
    int64_t (*Unicode)(std::u16string_view, std::u16string_view, int64_t) = nullptr;
    int64_t (*Wide)(std::wstring_view, std::wstring_view, int64_t) = nullptr;
};
extern TPosRoutes PosRoutes;

}  // namespace telvorn
