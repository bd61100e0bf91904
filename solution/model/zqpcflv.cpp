#include "solution/model/zqpcflv.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "core/zq_callinfo.h"
#include "solution/model/sl4_records.h"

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

// Whether some pre or post value of the block lies at or above 2^127 in size
// (infinities and NaNs included), told from the bits so that no flag is
// raised. Below it, |post - pre| cannot pass the largest 4-byte real.
template <std::size_t block>
bool large_in(const float* pre, const float* post)
{
    constexpr std::uint32_t magnitude = 0x7fffffffU;
    constexpr std::uint32_t two_127 = 0x7f000000U;
    std::uint32_t large = 0;
    for (std::size_t j = 0; j < block; ++j) {
        large |= (std::bit_cast<std::uint32_t>(pre[j]) & magnitude) >= two_127 ? 1U : 0U;
        large |= (std::bit_cast<std::uint32_t>(post[j]) & magnitude) >= two_127 ? 1U : 0U;
    }
    return large != 0;
}

}  // namespace

void levels_changes(const float* pre, const float* post, float* change, std::size_t n)
{
    // Blocks of a fixed length, each computed into a local array before it
    // is stored (change may be pre or post), so that the compiler makes
    // vector code of both loops. A block without large values cannot leave
    // the range and takes post - pre directly (the same bits as rounding the
    // difference in double); a block with one goes value by value.
    constexpr std::size_t block = 64;
    std::size_t k = 0;
    for (; k + block <= n; k += block) {
        float values[block];
        if (large_in<block>(pre + k, post + k)) {
            for (std::size_t j = 0; j < block; ++j) values[j] = levels_change(pre[k + j], post[k + j]);
        } else {
            for (std::size_t j = 0; j < block; ++j) values[j] = post[k + j] - pre[k + j];
        }
        std::memcpy(change + k, values, sizeof values);
    }
    for (; k < n; ++k) change[k] = levels_change(pre[k], post[k]);
}

void zqpcflv(float presimvalue, float postsimvalue, float& percentchangevalue, platform::ftext&)
{
    static constexpr std::string_view name = "ZQPCFLV";
    const zq_callinfo::scope trace(name);
    percentchangevalue = percent_change(presimvalue, postsimvalue);
}
