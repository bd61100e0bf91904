/*
 * Draws pseudo-random numbers from two shared 64-bit words, which each draw replaces. seed_random
 * must run first: from the initial zeros every draw gives 0 and leaves the state at zero.
 */
#include "runctl/nd_random_number.h"

#include <cstdio>
#include <memory>

#include "platform/clock.h"

namespace nd_random_number {

std::array<std::int64_t, 2> s{};

namespace {

// Absolute value with wrap-around: the most negative value stays as it is.
std::uint64_t wrapping_abs(std::uint64_t v)
{
    // Negates in unsigned arithmetic, where wrap-around is defined; for 2^63, ~v is 2^63 - 1 and
    // adding 1 gives 2^63 again.
    return static_cast<std::int64_t>(v) < 0 ? ~v + 1 : v;
}

}  // namespace

std::int64_t next_random_i8()
{
    std::uint64_t x = static_cast<std::uint64_t>(s[0]);
    const std::uint64_t y = static_cast<std::uint64_t>(s[1]);
    s[0] = static_cast<std::int64_t>(y);
    x ^= x << 23;
    const std::uint64_t t = x ^ y ^ (x >> 17) ^ (y >> 26);
    const std::uint64_t next = wrapping_abs(t);
    s[1] = static_cast<std::int64_t>(next);
    // Both terms may be near 2^63, so their sum can set the sign bit and needs its own absolute
    // value.
    return static_cast<std::int64_t>(wrapping_abs(next + y));
}

void seed_random()
{
    // Allocated only for its address, whose low 32 bits become the high half of s[0].
    const auto block = std::make_unique<std::int64_t>(0);
    const auto address = reinterpret_cast<std::uintptr_t>(block.get());
    const auto count = static_cast<std::uint64_t>(platform::clock::count());
    s[0] = static_cast<std::int64_t>((static_cast<std::uint64_t>(address) & 0xffffffffULL) << 32);
    s[1] = static_cast<std::int64_t>(count);
    // This draw also replaces s[1], so neither word keeps its plain seed.
    const std::uint64_t r = static_cast<std::uint64_t>(next_random_i8());
    s[0] = static_cast<std::int64_t>(count ^ r);
}

platform::ftext random_str_ch19()
{
    const std::int64_t value = next_random_i8();
    // A minus sign and 19 digits would need 20 characters; the largest positive value has exactly
    // 19.
    if (value < 0) return platform::ftext(19, "*******************");
    char digits[24];
    std::snprintf(digits, sizeof digits, "%019lld", static_cast<long long>(value));
    return platform::ftext(19, digits);
}

}  // namespace nd_random_number
