/*
 * Checks run-time floating-point flags, range-checked conversions and a replaceable clock. The
 * flag tests share the state of the floating-point environment, where a flag stays raised until
 * cleared, so they clear before they measure. The clock test installs a local source, lets the
 * sleeps move it forward, reads the time back and then returns to the system clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/clock.h"
#include "platform/fp_flags.h"

namespace {

namespace fp = platform::fp;

// Volatile makes the compiler do the arithmetic at run time; folded at compile time it would raise
// no flag.
volatile double big = 1.0e308;
volatile double zero = 0.0;

TEST(FpFlags, ArithmeticRaisesAndClearClears)
{
    fp::clear_flags();
    EXPECT_FALSE(fp::read_flags().any());
    // 1.0e308 times 10 is past the largest double, about 1.8e308, so the product overflows to
    // infinity.
    volatile double r = big * 10.0;
    EXPECT_TRUE(fp::read_flags().overflow);
    r = 1.0 / zero;
    EXPECT_TRUE(fp::read_flags().divide_by_zero);
    r = zero / zero;
    EXPECT_TRUE(fp::read_flags().invalid);
    (void)r;
    fp::clear_flags();
    EXPECT_FALSE(fp::read_flags().any());
}

// A real, its truncation and rounding to a 4-byte integer, and whether each raises invalid.
struct conversion_case {
    double x;
    std::int32_t truncated;
    bool truncation_invalid;
    std::int32_t rounded;
    bool rounding_invalid;
};

// Halves round away from zero, and a result that does not fit gives the lowest integer and raises
// invalid. The range test applies to the result, not to the input: 2147483647.6 truncates to
// 2147483647, which fits, but rounds to 2147483648, which does not.
TEST(FpFlags, ConversionsToIntegerAreRangeChecked)
{
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::vector<conversion_case> cases = {
        {2.5, 2, false, 3, false},
        {-2.5, -2, false, -3, false},
        {2147483647.4, 2147483647, false, 2147483647, false},
        {2147483647.6, 2147483647, false, lowest, true},
        {-2147483648.4, lowest, false, lowest, false},
        {-2147483648.6, lowest, false, lowest, true},
        {2147483648.0, lowest, true, lowest, true},
        {1.0e20, lowest, true, lowest, true},
        {std::numeric_limits<double>::quiet_NaN(), lowest, true, lowest, true},
        {-std::numeric_limits<double>::infinity(), lowest, true, lowest, true},
    };
    for (const auto& c : cases) {
        fp::clear_flags();
        EXPECT_EQ(fp::to_int32(c.x), c.truncated) << c.x;
        EXPECT_EQ(fp::read_flags().invalid, c.truncation_invalid) << c.x;
        // Without this second clear, an invalid raised by the truncation would be counted against
        // the rounding.
        fp::clear_flags();
        EXPECT_EQ(fp::nint32(c.x), c.rounded) << c.x;
        EXPECT_EQ(fp::read_flags().invalid, c.rounding_invalid) << c.x;
    }
    fp::clear_flags();
    EXPECT_EQ(fp::to_int64(9.3e18), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(fp::read_flags().invalid);
    EXPECT_EQ(fp::nint64(-3.5), -4);
}

TEST(FpFlags, NarrowingToFloat)
{
    fp::clear_flags();
    EXPECT_EQ(fp::to_float(0.1), 0.1f);
    EXPECT_FALSE(fp::read_flags().overflow);
    // This value lies slightly above the largest float but nearer to it than to the next step, so
    // it rounds down to it.
    EXPECT_EQ(fp::to_float(3.4028235e38), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isinf(fp::to_float(1.0e39)));
    EXPECT_TRUE(fp::read_flags().overflow);
    EXPECT_LT(fp::to_float(-1.0e300), 0.0f);
    EXPECT_TRUE(std::isnan(fp::to_float(std::nan(""))));
}

TEST(Clock, ManualSourceReplacesTheSystemClock)
{
    platform::clock::manual_source fake;
    fake.time = {2026, 12, 21, 10, 59, 58, 0};
    platform::clock::use_source(&fake);
    // Two sleeps of one second carry 10:59:58 over the minute and the hour to 11:00:00, and the
    // count reads 2000, a thousand per second slept.
    platform::clock::sleep_seconds(1);
    platform::clock::sleep_seconds(1);
    const auto t = platform::clock::now();
    EXPECT_EQ(fake.slept, 2);
    EXPECT_EQ(platform::clock::count(), 2000);
    EXPECT_EQ(t.hour, 11);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    // The clock was given the address of a local, so it must let go before the test returns.
    platform::clock::use_source(nullptr);
    const auto real = platform::clock::now();
    EXPECT_GE(real.year, 2024);
    EXPECT_GE(platform::clock::cpu_seconds(), 0.0);
}

}  // namespace

TEST(Clock, OnlyTheWordOffSwitchesTheSystemsWaitsOff)
{
    const struct {
        const char* value;
        bool off;
    } cases[] = {{nullptr, false}, {"off", true}, {"", false}, {"OFF", false}, {"off ", false}, {"on", false}};
    // Streaming a null char pointer is not allowed, hence the word printed for the unset case.
    for (const auto& c : cases) EXPECT_EQ(platform::clock::waits_off(c.value), c.off) << (c.value ? c.value : "unset");
}
