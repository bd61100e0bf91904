#include "solution/lists/bounds.h"

#include <algorithm>

#include "core/zq_checks.h"

namespace {

std::int32_t clamp32(std::int64_t n)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace bounds {

void le_failed(std::int64_t n1, std::int64_t n2, std::string_view errval, platform::ftext& errmes)
{
    // Values beyond 32 bits are shown as the nearest 32-bit value; the
    // check must still fail when both clamp to the same value.
    const std::int32_t a = clamp32(n1);
    const std::int32_t b = clamp32(n2);
    tstlei(a > b ? a : b, a > b ? b : a - 1, errval, errmes);
}

void room_failed(std::int64_t need, std::int64_t capacity, std::string_view parnam, platform::ftext& errmes)
{
    const std::int32_t a = clamp32(need);
    const std::int32_t b = clamp32(capacity);
    incpar(a > b ? a : b, a > b ? b : a - 1, parnam, errmes);
}

}  // namespace bounds
