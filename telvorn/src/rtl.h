// telvorn's run-time layer: the process end, the exit code, and the run-time
// errors that the program's operations raise instead of reporting them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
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
// "ERROR: " + the message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& AMsg) : std::runtime_error(AMsg) {}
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

// True when the process is being traced (started under a debugger).
bool DebuggerPresent();

}  // namespace telvorn
