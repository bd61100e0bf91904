#include "realtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using telvorn::RealToText;

struct real_case {
    float value;
    const char* text;
};

TEST(RealToText, GivesTheTextOfEachKindOfValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    const real_case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {-3.0f, "-3"},
        {100000000.0f, "100000000"},
        {2.5f, "2.5"},
        {0.1f, "0.10000000149"},
        {0.005f, "4.99999988824129E-0003"},
        {1e10f, "1.00000000000000E+0010"},
        {1e-10f, "1.00000001335143E-0010"},
        {-1e10f, "-1.00000000000000E+0010"},
        {inf, "+Inf"},
        {-inf, "-Inf"},
        // The single nearest to 0.01 lies below it: scientific form.
        {0.01f, "9.99999977648258E-0003"},
        {123456789.0f, "1.23456792000000E+0008"},
        {3.4e38f, "3.39999995214436E+0038"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-0045"},
        // One value for each number of decimals, 12 down to 3.
        {0.05f, "0.050000000745"},
        {0.5f, "0.5"},
        {5.3f, "5.3000001907"},
        {53.7f, "53.700000763"},
        {537.1f, "537.09997559"},
        {5371.3f, "5371.2998047"},
        {53713.7f, "53713.699219"},
        {537137.3f, "537137.3125"},
        {5371373.1f, "5371373"},
        {53713731.0f, "53713732"},
        {-53713.7f, "-53713.699219"},
    };
    for (const auto& c : cases) EXPECT_EQ(RealToText(c.value), c.text) << c.text;
}

TEST(RealToText, RoundsATieAwayFromZero)
{
    // 76347.3203125 is exact in a single; to 6 decimals it is a tie.
    EXPECT_EQ(RealToText(76347.3203125f), "76347.320313");
    EXPECT_EQ(RealToText(-76347.3203125f), "-76347.320313");
    // 265 / 2^18 = 0.001010894775390625: a tie at the 15th significant digit
    // whose last kept digit is even (a tie to even would keep ...062).
    EXPECT_EQ(RealToText(std::ldexp(265.0f, -18)), "1.01089477539063E-0003");
    EXPECT_EQ(RealToText(std::ldexp(-269.0f, -18)), "-1.02615356445313E-0003");
}

// Away from ties (tested above) the fixed notation must give the correctly rounded digits of
// the exact value, which std::to_chars gives as well.
TEST(RealToText, FixedNotationAgreesWithAnExactConversion)
{
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> exponent(-2.0, 8.0);
    for (int i = 0; i < 200000; ++i) {
        const float x = static_cast<float>(std::pow(10.0, exponent(gen)));
        const double a = x;
        if (a < 0.01 || a > 1e8) continue;
        int decimals = 12;
        for (double limit = 0.1; decimals > 3 && a >= limit; limit *= 10) --decimals;
        char exact[96];
        const auto all = std::to_chars(exact, exact + sizeof exact, a, std::chars_format::fixed, 40);
        const std::string tail(std::find(exact, all.ptr, '.') + 1 + decimals, all.ptr);
        if (tail.find_first_not_of('0', 1) == std::string::npos && tail[0] == '5') continue;  // a tie
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
        const std::string expected = telvorn::StripTrailingZeros(std::string(buf, res.ptr));
        ASSERT_EQ(RealToText(x), expected) << a;
    }
}

TEST(RealToText, TrimmingSteps)
{
    EXPECT_EQ(telvorn::StripTrailingZeros("2.500"), "2.5");
    EXPECT_EQ(telvorn::StripTrailingZeros("100.000"), "100");
    EXPECT_EQ(telvorn::StripTrailingZeros("100"), "100");
    EXPECT_EQ(telvorn::StripTrailingZeros(" 1.00000000000000E+0010"), " 1.00000000000000E+0010");
    EXPECT_EQ(telvorn::TrimCtl(" \t1.5E+0001\r\n"), "1.5E+0001");
    EXPECT_EQ(telvorn::TrimCtl("   "), "");
}

}  // namespace
