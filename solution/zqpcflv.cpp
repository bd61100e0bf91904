#include "solution/zqpcflv.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/zq_callinfo.h"
#include "solution/sl4_records.h"

namespace {

// A result of real(4) operands computed exactly enough in double, then
// rounded to real(4); nothing when it would overflow. Rounding through double
// gives the same bits as the real(4) operation for +, -, * and /.
std::optional<float> to_real4(double x)
{
    if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(x);
}

float percent_change(float pre, float post)
{
    if (std::isnan(pre) || std::isnan(post)) return sl4_records::undefined;
    if (pre == 0) return post == 0 ? 0.0F : sl4_records::undefined;
    if (std::fabs(pre) < 1 && std::fabs(post) >= std::fabs(pre) * 1.0E30F) return sl4_records::undefined;
    const auto diff = to_real4(static_cast<double>(post) - static_cast<double>(pre));
    if (!diff) return sl4_records::undefined;
    const auto hundredth = to_real4(static_cast<double>(pre) / 100.0);
    std::optional<float> result;
    if (*hundredth != 0) {
        result = to_real4(static_cast<double>(*diff) / static_cast<double>(*hundredth));
    } else {
        const auto scaled = to_real4(static_cast<double>(*diff) * 100.0);
        if (scaled) result = to_real4(static_cast<double>(*scaled) / static_cast<double>(pre));
    }
    return result.value_or(sl4_records::undefined);
}

}  // namespace

void zqpcflv(float presimvalue, float postsimvalue, float& percentchangevalue, platform::ftext&)
{
    static constexpr std::string_view name = "ZQPCFLV";
    const zq_callinfo::scope trace(name);
    percentchangevalue = percent_change(presimvalue, postsimvalue);
}
