/*
 * Holds settings shared by the program and small run-time services: parameters, halting,
 * assertions, I/O errors, trimming and substring search. SetParams has to run before the
 * parameters are asked for, as the list is empty until then. Each Pos uses the route set for its
 * kind of text in PosRoutes and falls back on plain_pos.
 */
#include "rtl.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace telvorn {

int ExitCode = 0;
bool IsConsole = false;
int FileMode = 2;
TFormatSettings FormatSettings;
TPosRoutes PosRoutes;

namespace {

std::vector<std::string>& params()
{
    static std::vector<std::string> words;
    return words;
}

}  // namespace

void SetParams(int argc, char** argv)
{
    params().assign(argv, argv + argc);
}

int ParamCount()
{
    // Word 0 is the program's own name and is not counted, so three words give 2.
    return params().empty() ? 0 : static_cast<int>(params().size()) - 1;
}

std::string ParamStr(int i)
{
    return (i >= 0 && static_cast<std::size_t>(i) < params().size()) ? params()[static_cast<std::size_t>(i)]
                                                                      : std::string();
}

void Halt(int ACode)
{
    // Leaves by exception, so locals between here and the handler are destroyed on the way.
    throw EHalt{ACode};
}

TAssertErrorProc AssertErrorProc = nullptr;

void Assert(bool Cond, const std::string& Message, const std::string& FileName, std::int32_t LineNumber)
{
    if (Cond) return;
    // A handler replaces the exception: if it returns, the caller carries on past the failed
    // condition.
    if (AssertErrorProc != nullptr) {
        AssertErrorProc(Message, FileName, LineNumber, __builtin_return_address(0));
        return;
    }
    throw EAssertionFailed(Message + " (" + FileName + ", line " + std::to_string(LineNumber) + ")");
}

void RaiseInOutError(const std::string& AWhat)
{
    // Read first, since building the message may change errno; call this directly after the
    // failing operation.
    const int err = errno;
    throw EInOutError("I/O error " + std::to_string(err) + " (" + std::strerror(err) + ") " + AWhat);
}

// Linux tells whether a tracer is attached through the TracerPid line of
// the process's status file.
bool DebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            const auto value = line.substr(10);
            const auto pos = value.find_first_not_of(" \t");
            // "TracerPid:\t0" leaves "0", meaning no tracer. A file that cannot be read yields no
            // lines and so false.
            return pos != std::string::npos && value.substr(pos) != "0";
        }
    }
    return false;
}

std::string Trim(std::string_view S)
{
    // Control characters go as well as blanks. The unsigned casts keep bytes from 128 up, which
    // could be negative as char, from being cut off.
    std::size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32) --e;
    return std::string(S.substr(b, e - b));
}

TFormatSettings LocaleFormatSettings()
{
    return TFormatSettings{};
}

namespace {

template <typename C>
int64_t plain_pos(std::basic_string_view<C> SubStr, std::basic_string_view<C> S, int64_t Offset)
{
    // Offsets and results count from 1, and 0 means not found: "b" in "abcb" from offset 3 starts
    // at index 2, is found at index 3 and gives 4.
    if (SubStr.empty() || S.empty() || Offset <= 0 || static_cast<uint64_t>(Offset - 1) >= S.size()) return 0;
    const auto pos = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
    return pos == std::basic_string_view<C>::npos ? 0 : static_cast<int64_t>(pos) + 1;
}

}  // namespace

int Pos(std::string_view SubStr, std::string_view S, int Offset)
{
    if (PosRoutes.Ansi != nullptr) return PosRoutes.Ansi(SubStr, S, Offset);
    return static_cast<int>(plain_pos(SubStr, S, Offset));
}

int64_t Pos(std::u16string_view SubStr, std::u16string_view S, int64_t Offset)
{
    if (PosRoutes.Unicode != nullptr) return PosRoutes.Unicode(SubStr, S, Offset);
    return plain_pos(SubStr, S, Offset);
}

int64_t Pos(std::wstring_view SubStr, std::wstring_view S, int64_t Offset)
{
    if (PosRoutes.Wide != nullptr) return PosRoutes.Wide(SubStr, S, Offset);
    return plain_pos(SubStr, S, Offset);
}

}  // namespace telvorn
