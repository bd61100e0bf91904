/*
 * Parses the variable once, on the first operation checked, and counts matching operations against
 * it. That first call also settles IOFaultState, so with nothing armed later checks end at the
 * flag.
 */
#include "iofault.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace telvorn {

namespace {

struct TFault {
    std::string Op;
    std::string File;
    int64_t Nth = 0;   // 0: nothing armed
    int64_t Seen = 0;
};

TFault read_fault()
{
    TFault f;
    const char* text = std::getenv("TELVORN_IO_FAULT");
    if (text == nullptr) return f;
    const std::string_view s(text);
    const std::size_t a = s.find(':');
    // The last colon ends the file name, which may hold colons itself: "write:a:b:3" gives
    // "write", "a:b" and 3.
    const std::size_t b = a == std::string_view::npos ? a : s.rfind(':');
    if (a == std::string_view::npos || b <= a + 1) return f;
    int64_t n = 0;
    const auto [end, err] = std::from_chars(s.data() + b + 1, s.data() + s.size(), n);
    if (err != std::errc() || end != s.data() + s.size() || n < 1) return f;
    f.Op = std::string(s.substr(0, a));
    f.File = std::string(s.substr(a + 1, b - a - 1));
    f.Nth = n;
    return f;
}

bool same_file(const std::string& Wanted, const std::string& Name)
{
    if (Name == Wanted) return true;
    // The slash keeps "out.txt" from matching "/tmp/layout.txt".
    return Name.size() > Wanted.size() && Name.ends_with(Wanted) && Name[Name.size() - Wanted.size() - 1] == '/';
}

}  // namespace

std::atomic<signed char> IOFaultState{-1};

bool IOFaultCounted(std::string_view Op, const std::string& FileName)
{
    static TFault fault = read_fault();
    IOFaultState.store(fault.Nth == 0 ? 0 : 1, std::memory_order_relaxed);
    if (fault.Nth == 0 || Op != fault.Op || !same_file(fault.File, FileName)) return false;
    // Seen goes on past Nth, so just one operation fails.
    return ++fault.Seen == fault.Nth;
}

}  // namespace telvorn
