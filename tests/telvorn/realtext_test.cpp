#include "harmodel/realtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
    // 3 / 2^22 = 7.152557373046875E-7: the kept digit 7 is odd, so rounding to
    // even already went up; it must not be raised twice.
    EXPECT_EQ(RealToText(std::ldexp(3.0f, -22)), "7.15255737304688E-0007");
    EXPECT_EQ(RealToText(std::ldexp(-3.0f, -22)), "-7.15255737304688E-0007");
    // 1 / 2^22 = 2.384185791015625E-7: kept digit 2, rounding to even went down.
    EXPECT_EQ(RealToText(std::ldexp(1.0f, -22)), "2.38418579101563E-0007");
    EXPECT_EQ(RealToText(std::ldexp(-1.0f, -22)), "-2.38418579101563E-0007");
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

// The exact decimal expansion of a finite positive single: its digits
// without leading zeros, and the power of ten of the last digit.
struct exact_decimal {
    std::string digits;
    int last_exp10 = 0;
};

exact_decimal expand(float x)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t field = (bits >> 23) & 0xFFu;
    std::uint32_t mant = bits & 0x7FFFFFu;
    int exp2 = -149;
    if (field != 0) {
        mant |= 0x800000u;
        exp2 = static_cast<int>(field) - 150;
    }
    // Little-endian limbs of base 10^9: mant * 2^exp2, or mant * 5^-exp2 with
    // the decimal point -exp2 digits from the right.
    std::vector<std::uint64_t> limbs{mant};
    const auto times = [&limbs](std::uint64_t f) {
        std::uint64_t carry = 0;
        for (auto& l : limbs) {
            const std::uint64_t t = l * f + carry;
            l = t % 1000000000u;
            carry = t / 1000000000u;
        }
        while (carry != 0) {
            limbs.push_back(carry % 1000000000u);
            carry /= 1000000000u;
        }
    };
    for (int i = 0; i < std::abs(exp2); ++i) times(exp2 > 0 ? 2 : 5);
    exact_decimal d;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
        std::string part = std::to_string(*it);
        if (it != limbs.rbegin()) part.insert(0, 9 - part.size(), '0');
        d.digits += part;
    }
    d.last_exp10 = exp2 < 0 ? exp2 : 0;
    return d;
}

// Keeps the first n digits of a digit text, rounding half away from zero;
// returns true when the carry added a digit in front.
bool round_digits(std::string& digits, std::size_t n)
{
    const bool up = digits.size() > n && digits[n] >= '5';
    digits.resize(std::min(n, digits.size()), '0');
    digits.resize(n, '0');
    if (!up) return false;
    for (std::size_t i = n; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

// The scientific text of a positive single from its exact expansion.
std::string exact_scientific(float x)
{
    exact_decimal d = expand(x);
    int e10 = d.last_exp10 + static_cast<int>(d.digits.size()) - 1;
    if (round_digits(d.digits, 15)) ++e10;
    char exp[16];
    std::snprintf(exp, sizeof exp, "%c%04d", e10 < 0 ? '-' : '+', std::abs(e10));
    return d.digits.substr(0, 1) + "." + d.digits.substr(1) + "E" + exp;
}

void expect_exact_scientific(float x)
{
    ASSERT_EQ(RealToText(x), exact_scientific(x)) << std::hexfloat << x;
    ASSERT_EQ(RealToText(-x), "-" + exact_scientific(x)) << std::hexfloat << x;
}

// Every single whose exact value is a tie at the 15th significant digit:
// mant / 2^n with mant odd and mant * 5^n exactly 16 digits long (a single of
// 2^e with e >= 0 has too few significant digits to be one).
std::vector<float> all_ties(std::uint32_t mant_below)
{
    std::vector<float> ties;
    std::uint64_t five = 1;
    for (int n = 1; n <= 27; ++n) {
        five *= 5;
        const std::uint64_t lo = (1000000000000000ull + five - 1) / five;
        const std::uint64_t hi = std::min<std::uint64_t>((10000000000000000ull - 1) / five, mant_below - 1);
        for (std::uint64_t m = lo | 1; m <= hi; m += 2) ties.push_back(std::ldexp(static_cast<float>(m), -n));
    }
    return ties;
}

TEST(RealToText, ScientificFormAgreesWithAnExactConversion)
{
    std::mt19937 gen(29);
    std::uniform_int_distribution<std::uint32_t> any_bits(1, 0x7F7FFFFFu);
    int small = 0;
    int large = 0;
    while (small < 100000 || large < 100000) {
        const float x = std::bit_cast<float>(any_bits(gen));
        if (x < 0.01f && small < 100000) {
            ++small;
            expect_exact_scientific(x);
        } else if (static_cast<double>(x) > 1e8 && large < 100000) {
            ++large;
            expect_exact_scientific(x);
        }
    }
}

TEST(RealToText, EveryScientificTieRoundsAwayFromZero)
{
    // The ties with an odd mantissa below 4096, then all of them.
    for (const std::uint32_t below : {4096u, 1u << 24}) {
        int checked = 0;
        bool carried = false;
        for (const float x : all_ties(below)) {
            if (static_cast<double>(x) >= 0.01) continue;  // fixed notation
            expect_exact_scientific(x);
            carried = carried || expand(x).digits.starts_with("999999999999999");
            ++checked;
        }
        EXPECT_GT(checked, 0);
        // No single is a tie whose rounding carries into the exponent (fifteen
        // 9s before the 5); the search above would have found one.
        EXPECT_FALSE(carried);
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
