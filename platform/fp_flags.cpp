#include "platform/fp_flags.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace platform::fp {
namespace {

template <class I>
I checked(double t)
{
    // Both bounds are powers of two, exact in a double: -2^(n-1) <= t < 2^(n-1).
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    if (!(t >= lo && t < -lo)) {
        std::feraiseexcept(FE_INVALID);
        return std::numeric_limits<I>::min();
    }
    return static_cast<I>(t);
}

}  // namespace

flags read_flags()
{
    flags f;
    f.overflow = std::fetestexcept(FE_OVERFLOW) != 0;
    f.divide_by_zero = std::fetestexcept(FE_DIVBYZERO) != 0;
    f.invalid = std::fetestexcept(FE_INVALID) != 0;
    return f;
}

void clear_flags() { std::feclearexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID); }

std::int32_t to_int32(double x) { return checked<std::int32_t>(std::trunc(x)); }
std::int64_t to_int64(double x) { return checked<std::int64_t>(std::trunc(x)); }
std::int32_t nint32(double x) { return checked<std::int32_t>(std::round(x)); }
std::int64_t nint64(double x) { return checked<std::int64_t>(std::round(x)); }

float to_float(double x)
{
    constexpr double top = static_cast<double>(std::numeric_limits<float>::max());
    if (std::isnan(x) || std::fabs(x) <= top) return static_cast<float>(x);
    const float sign = std::signbit(x) ? -1.0f : 1.0f;
    // Below the midpoint to the next power of two a value still rounds to the largest float.
    const double half_spacing = std::ldexp(1.0, 103);
    if (std::fabs(x) < top + half_spacing) return sign * std::numeric_limits<float>::max();
    std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
    return sign * std::numeric_limits<float>::infinity();
}

}  // namespace platform::fp
