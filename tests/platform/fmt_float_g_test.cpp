// G editing of values that floats hold exactly: the digits from one exact
// truncation or from double arithmetic, appended (edit_g), composed in place
// one at a time (put_g) and a row at a time (put_g_row, format::write_reals),
// against the general path (edit_g_general), byte for byte, over every float
// exponent, the borders where G switches between the F and E forms, the
// exact ties of the printed digits and the special values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/fmt.h"
#include "platform/fmt_engine.h"

namespace {

struct descriptor {
    int w, d, e, k;
};

// The descriptors of the spreadsheet outputs, taken with every value.
const std::vector<descriptor> used = {{15, 8, 2, 1}, {16, 9, 2, 1}};

// Others in reach of the fast path (d <= 9), taken with a sample of them:
// narrow and wide fields, every exponent width, scale factors around 1.
std::vector<descriptor> others()
{
    std::vector<descriptor> list;
    for (int d = 1; d <= 9; ++d)
        for (const int e : {-1, 1, 2, 3})
            for (const int k : {-1, 0, 1, 2})
                for (const int w : {1, 7, d + 7, 49}) list.push_back({w, d, e, k});
    return list;
}

struct lcg {
    std::uint64_t state = 4711;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 32);
    }
};

void push_signed(std::vector<double>& values, float v)
{
    values.push_back(v);
    values.push_back(-v);
}

// The float v and its neighbours up to three ulps away on both sides.
void push_around(std::vector<double>& values, float v)
{
    float up = v;
    float down = v;
    for (int step = 0; step <= 3; ++step) {
        push_signed(values, up);
        push_signed(values, down);
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, 0.0f);
    }
}

// Every biased exponent of a float (subnormals included) with random mantissas.
void every_exponent(std::vector<double>& values, lcg& random)
{
    for (std::uint32_t biased = 0; biased < 255; ++biased)
        for (int i = 0; i < 60; ++i)
            push_signed(values, std::bit_cast<float>((biased << 23) | (random.next() >> 9)));
}

// The values where the rounded digits reach the next power of ten, for
// every digit count G writes (n = d for the F form, d + 1 for the E form of
// 1P): 10^j (1 - 0.5 10^-n); among them 0.1 - 0.5 10^(-d-1) and 10^d - 0.5,
// the borders of the F form. Also 10^j itself and the ends of the range of
// the fast digits.
void borders(std::vector<double>& values)
{
    for (int n = 1; n <= 10; ++n)
        for (int j = -46; j <= 39; ++j) {
            const long double ten = std::pow(10.0L, j);
            push_around(values, static_cast<float>(ten * (1.0L - 0.5L * std::pow(10.0L, -n))));
            push_around(values, static_cast<float>(ten));
        }
    for (const float v : {1e-17f, 1e11f, 1e37f, 0.09f, 0.095f}) push_around(values, v);
}

// The number of decimal digits of n > 0.
int decimal_digits(std::uint64_t n)
{
    int count = 0;
    for (; n > 0; n /= 10) ++count;
    return count;
}

// Exact ties: a float r 2^-s with r odd times 10^s is r 5^s, whose last digit
// is 5, so it lies halfway between two values of digits(r 5^s) - 1 digits.
// Larger ties are odd multiples of 5 times 10^u that floats hold (q 5^u
// below 2^24). Both kinds for every digit count from 1 to 10.
void ties(std::vector<double>& values, lcg& random)
{
    for (int n = 1; n <= 10; ++n) {
        const std::uint64_t low = std::uint64_t{1} * static_cast<std::uint64_t>(std::pow(10.0, n));
        for (int s = 1; s <= 15; ++s) {
            const auto five = static_cast<std::uint64_t>(std::pow(5.0, s));
            // r 5^s of n + 1 digits: r in [10^n / 5^s, 10^(n+1) / 5^s), r < 2^24.
            const std::uint64_t r_low = (low + five - 1) / five;
            const std::uint64_t r_high = std::min<std::uint64_t>(low * 10 / five, std::uint64_t{1} << 24);
            if (r_low >= r_high) continue;
            for (int i = 0; i < 20; ++i) {
                const std::uint64_t r = (r_low + random.next() % (r_high - r_low)) | 1;
                if (r >= r_high || decimal_digits(r * five) != n + 1) continue;
                push_signed(values, std::ldexp(static_cast<float>(r), -s));
            }
        }
        for (int u = 0; u <= 10; ++u) {
            const auto five = static_cast<std::uint64_t>(std::pow(5.0, u));
            for (int i = 0; i < 20; ++i) {
                // An odd multiple of 5 of n + 1 digits.
                const std::uint64_t q = (low + random.next() % (9 * low)) / 10 * 10 + 5;
                if (q * five >= (std::uint64_t{1} << 24)) continue;
                push_signed(values, static_cast<float>(static_cast<double>(q) * std::pow(10.0, u)));
            }
        }
    }
}

void special(std::vector<double>& values)
{
    using limits = std::numeric_limits<float>;
    for (const float v : {0.0f, limits::denorm_min(), limits::min(), std::nextafter(limits::min(), 0.0f), limits::max(),
                          limits::infinity(), limits::quiet_NaN(), limits::signaling_NaN(), 1.0f, 0.1f})
        push_signed(values, v);
}

std::vector<double> float_values()
{
    std::vector<double> values;
    lcg random;
    every_exponent(values, random);
    borders(values);
    ties(values, random);
    special(values);
    return values;
}

std::string name(const descriptor& g)
{
    return std::to_string(g.k) + "PG" + std::to_string(g.w) + "." + std::to_string(g.d) + "E" + std::to_string(g.e);
}

void expect_same(const descriptor& g, const std::vector<double>& values, std::size_t step)
{
    std::string fast;
    std::string general;
    for (std::size_t i = 0; i < values.size(); i += step) {
        fast.clear();
        general.clear();
        platform::fmt::edit_g(fast, values[i], g.w, g.d, g.e, g.k);
        platform::fmt::edit_g_general(general, values[i], g.w, g.d, g.e, g.k);
        ASSERT_EQ(fast, general) << name(g) << " of float " << std::bit_cast<std::uint32_t>(static_cast<float>(values[i]))
                                 << " (" << values[i] << ")";
        char placed[64 + 16];
        const char* end = platform::fmt::put_g(placed, values[i], g.w, g.d, g.e, g.k);
        ASSERT_EQ(std::string(static_cast<const char*>(placed), end), general)
            << name(g) << " in place, of float " << std::bit_cast<std::uint32_t>(static_cast<float>(values[i]));
    }
}

// The values as floats written in rows of every length up to 9, each value
// taken from every second place (the stride of a column-major array), with
// a separator after each: the same fields as one at a time.
void expect_same_rows(const descriptor& g, const std::vector<double>& values)
{
    std::vector<float> spread(2 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) spread[2 * i] = static_cast<float>(values[i]);
    std::string expected;
    std::vector<char> row;
    std::string through_format;
    const std::string shown = g.e > 0 ? name(g) : name(g).substr(0, name(g).find('E'));
    const platform::fmt::format f("(" + shown + ")");
    ASSERT_EQ(f.status(), 0) << name(g);
    for (std::size_t i = 0, count = 1; i < values.size(); i += count, count = count % 9 + 1) {
        const std::size_t n = std::min(count, values.size() - i);
        expected.clear();
        for (std::size_t j = 0; j < n; ++j) {
            platform::fmt::edit_g_general(expected, spread[2 * (i + j)], g.w, g.d, g.e, g.k);
            expected += ',';
        }
        row.assign(n * static_cast<std::size_t>(g.w + 1) + 16, '\0');
        const char* end = platform::fmt::put_g_row(row.data(), &spread[2 * i], 2, n, ',', g.w, g.d, g.e, g.k);
        ASSERT_EQ(std::string(static_cast<const char*>(row.data()), end), expected) << name(g) << " row at " << i;
        through_format = "x";
        ASSERT_EQ(f.write_reals(through_format, &spread[2 * i], 2, n, ','), 0);
        ASSERT_EQ(through_format, "x" + expected) << name(g) << " row at " << i;
    }
}

TEST(FmtFloatG, FastDigitsMatchTheGeneralPath)
{
    const std::vector<double> values = float_values();
    for (const descriptor& g : used) expect_same(g, values, 1);
    for (const descriptor& g : others()) expect_same(g, values, 7);
}

TEST(FmtFloatG, RowsComposedInPlaceMatchTheGeneralPath)
{
    const std::vector<double> values = float_values();
    for (const descriptor& g : used) expect_same_rows(g, values);
    for (const descriptor& g : {descriptor{12, 5, 2, 0}, descriptor{10, 3, -1, 1}, descriptor{20, 8, 3, 2}})
        expect_same_rows(g, values);
}

// A few texts of the spreadsheet descriptor, so that both paths are seen to
// give the expected form and not merely the same one.
TEST(FmtFloatG, SpreadsheetDescriptorTexts)
{
    struct text_case {
        float value;
        const char* expected;
    };
    const text_case cases[] = {
        {0.0f, "  0.0000000    "},          {-0.0f, " -0.0000000    "},
        {0.1f, " 0.10000000    "},          {0.09f, " 9.00000036E-02"},
        {9999999.0f, "  9999999.0    "},   {1.0e8f, " 1.00000000E+08"},
        {-1.5f, " -1.5000000    "},         {3.4028235e38f, " 3.40282347E+38"},
        {1.4e-45f, " 1.40129846E-45"},      {0.125f, " 0.12500000    "},
    };
    for (const text_case& c : cases) {
        std::string out;
        platform::fmt::edit_g(out, c.value, 15, 8, 2, 1);
        EXPECT_EQ(out, c.expected) << c.value;
    }
}

}  // namespace
