// The run-time layer's format function: a text with printf-style directives
// filled from a list of typed arguments.
//
//   Format("%s: %5.2f (%d)", TFormatArgs{"x", 3.14159, 7})  ->  "x:  3.14 (7)"
//
// Directives: "%" [flags "-+ #0"] [width] ["." precision] [length h, hh, l,
// ll, j, z, t, L: accepted, no effect] and one of d i u o x X (an integer),
// e E f F g G a A (a real), c (a character), s (a text), p (a pointer) or
// "%" itself. A directive without an argument, an argument of another kind
// (a text for "d", an integer for "f", ...) and an unknown directive raise
// EConvertError; arguments left over are ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "rtl.h"

namespace telvorn {

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// One argument of a format call.
struct TVarRec {
    std::variant<int64_t, uint64_t, double, char, std::string, const void*> Value;

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
    TVarRec(T v) : Value(static_cast<int64_t>(v))
    {
    }
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    TVarRec(T v) : Value(static_cast<uint64_t>(v))
    {
    }
    TVarRec(double v) : Value(v) {}
    TVarRec(char v) : Value(v) {}
    TVarRec(const char* v) : Value(std::string(v)) {}
    TVarRec(std::string_view v) : Value(std::string(v)) {}
    TVarRec(const std::string& v) : Value(v) {}
    TVarRec(const void* v) : Value(v) {}
};

// The argument list of a format call, written TFormatArgs{a, b, ...}.
struct TFormatArgs {
    explicit TFormatArgs(std::initializer_list<TVarRec> AItems) : Items(AItems) {}
    std::vector<TVarRec> Items;
};

std::string Format(std::string_view Fmt, const TFormatArgs& Args);

}  // namespace telvorn
