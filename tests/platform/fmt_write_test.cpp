/*
 * Holds the text that write editing gives for integers, reals, logicals and strings against
 * expected text, byte for byte. Most tests are tables of format, values and wanted output, which
 * check_table runs through one compiled format per row. The digits of E and G editing are also
 * checked over large sweeps against text rebuilt from std::to_chars, and the quick route for
 * narrow G fields against the general one. The sweeps come from fixed recurrences, so a mismatch
 * comes back at the same value. The last test covers refused formats and writes into a text
 * variable of fixed length.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <limits>
#include <vector>

#include "platform/fmt.h"
#include "platform/fmt_engine.h"
#include "platform/units.h"

namespace {

using platform::fmt::item;

// One row of a table. There may be fewer or more values than descriptors; rows of the failure
// table leave the expected text empty, and there just the status is compared.
struct write_case {
    const char* format;
    // The C++ type of each literal matters: 1.0e-5f and 1.0e-5 are different items and print
    // different digits under the same descriptor.
    std::vector<item> values;
    const char* expected;   // records separated by '\n'
};

// Reports an error with EXPECT_EQ, since ASSERT_EQ cannot be used in a function that returns a
// value. After an error the text so far is still returned and compared.
std::string written(const write_case& c)
{
    std::string out;
    const int err = platform::fmt::format(c.format).write(out, c.values.data(), c.values.size());
    EXPECT_EQ(err, 0) << c.format;
    return out;
}

void check_table(const std::vector<write_case>& cases)
{
    for (const auto& c : cases) EXPECT_EQ(written(c), c.expected) << c.format;
}

const float f_nan = std::numeric_limits<float>::quiet_NaN();
const float f_inf = std::numeric_limits<float>::infinity();

TEST(FmtWrite, IntegerDescriptors)
{
    // The number after the point is a minimum of digits, filled with zeros, and the sign needs a
    // column besides: -7 under I3.3 takes four and gives stars. I0 uses as many columns as needed.
    // The two minimum values are there because their magnitudes do not fit their own signed types,
    // so plain negation would overflow. Zero under I3.0 has no digits at all and leaves blanks.
    check_table({
        {"(I0)", {0}, "0"},
        {"(I0)", {-45}, "-45"},
        {"(I0)", {1234567}, "1234567"},
        {"(I0)", {std::numeric_limits<std::int32_t>::min()}, "-2147483648"},
        {"(I0)", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"(I4.4)", {7}, "0007"},
        {"(I4.4)", {12}, "0012"},
        {"(I4.4)", {12345}, "****"},
        {"(I6)", {-12}, "   -12"},
        {"(I2)", {123}, "**"},
        {"(I2)", {-12}, "**"},
        {"(I5.3)", {-7}, " -007"},
        {"(I3.3)", {-7}, "***"},
        {"(I3.3)", {5}, "005"},
        {"(I0.3)", {5}, "005"},
        {"(I3.0)", {0}, "   "},
        {"(I10)", {std::int64_t{3000000000}}, "3000000000"},
    });
}

TEST(FmtWrite, FixedPointDescriptors)
{
    // Rounding works on the exact binary value, with ties to even: 2.5 gives 2. and 3.5 gives 4.
    // under F4.0. The zero before the point is dropped when the field is one column short, but not
    // when it is the only digit, hence the star for F1.0. A negative value rounded to zero keeps
    // its sign. The scale factor multiplies what is printed by its power of ten, so 1P shows 1.5
    // as 15.00.
    check_table({
        {"(F12.3)", {0.016}, "       0.016"},
        {"(F13.3)", {1234.5678}, "     1234.568"},
        {"(F5.2)", {0.125f}, " 0.12"},   // a tie on the exact value goes to even
        {"(F5.2)", {0.375f}, " 0.38"},
        {"(F4.0)", {2.5f}, "  2."},
        {"(F4.0)", {3.5f}, "  4."},
        {"(F4.0)", {0.4f}, "  0."},
        {"(F4.0)", {-0.4f}, " -0."},
        {"(F2.0)", {0.4f}, "0."},
        {"(F1.0)", {0.4f}, "*"},
        {"(F6.3)", {-0.0004f}, "-0.000"},
        {"(F8.3)", {-0.0f}, "  -0.000"},
        {"(F4.2)", {0.5f}, "0.50"},
        {"(F3.2)", {0.5f}, ".50"},
        {"(F0.3)", {1.5f}, "1.500"},
        {"(F0.3)", {0.5f}, ".500"},
        {"(F0.1)", {f_inf}, "Inf"},
        {"(-1PF8.2)", {1234.5}, "  123.45"},
        {"(F10.3)", {1.0e20f}, "**********"},
        {"(1X,F8.3,3X,I3)", {1.5f, 7}, "    1.500     7"},
        {"(1PF8.2)", {1.5}, "   15.00"},
    });
}

TEST(FmtWrite, ExponentDescriptors)
{
    // The scale factor moves the point and lowers the exponent to match: 12345.678 is 0.1235E+05,
    // with 2P 12.346E+03 and with -1P 0.0123E+06. Without an exponent width a three-digit exponent
    // drops the letter, as in 0.100+101; with a stated width it must fit, so E1 cannot show -15
    // and fills the field with stars.
    check_table({
        {"(E12.4)", {12345.678f}, "  0.1235E+05"},
        {"(ES12.4)", {12345.678f}, "  1.2346E+04"},
        {"(E12.4E3)", {1.0e-5f}, " 0.1000E-004"},
        {"(2PE12.4)", {12345.678f}, "  12.346E+03"},
        {"(-1PE12.4)", {12345.678f}, "  0.0123E+06"},
        {"(E10.3)", {0.0f}, " 0.000E+00"},
        {"(E12.4)", {-0.0f}, " -0.0000E+00"},
        {"(1PE12.4)", {0.0f}, "  0.0000E+00"},
        {"(1PE12.4E1)", {1.0e-15f}, "************"},
        {"(E9.3)", {1.0e100}, "0.100+101"},
        {"(E10.3)", {1.0e100}, " 0.100+101"},
        {"(E12.4)", {1.0e-38f}, "  0.1000E-37"},
        {"(E8.1)", {-1.0f}, "-0.1E+01"},
        {"(E7.1)", {-1.0f}, "-.1E+01"},
        {"(E6.1)", {-1.0f}, "******"},
        {"(ES10.3E1)", {5.0e5}, "  5.000E+5"},
    });
}

// The digits of E editing against std::to_chars, which rounds the exact
// binary value to nearest with ties to even: powers of ten and their
// neighbours (where the exponent changes), halfway cases and a spread of
// float and double bit patterns over the whole range.
std::vector<double> digit_sweep()
{
    std::vector<double> values;
    // Starts among the subnormal doubles, which begin below about 2.2e-308, and ends at the
    // largest power of ten a double can hold.
    for (int p = -320; p <= 308; ++p) {
        const double ten = std::pow(10.0, p);
        // The neighbour below a power of ten has a decimal exponent one lower but can round up to
        // the power again, depending on the number of digits.
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, std::numeric_limits<double>::infinity())});
        const auto tenf = static_cast<float>(ten);
        // Beyond the float range the cast gives infinity or zero, and neither has a neighbour pair
        // worth sweeping.
        if (std::isfinite(tenf) && tenf > 0) values.insert(values.end(), {tenf, std::nextafter(tenf, 0.0f)});
    }
    for (double v : {0.5, 2.5, 1.25, 9.5, 99.5, 0.125, 1234.5, 5.0e-324, 2.2250738585072014e-308, 1.7976931348623157e308})
        values.push_back(v);
    std::uint64_t state = 12345;
    for (int k = 0; k < 20000; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift clears the sign bit, so what is left to drop is zero, infinity and NaN. The
        // shift by 33 does the same for the 31 bits of the float.
        const double d = std::bit_cast<double>(state >> 1);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 33));
        if (std::isfinite(d) && d > 0) values.push_back(d);
        if (std::isfinite(f) && f > 0) values.push_back(f);
        // An even run from -100000 to about -92600. These values are negative, which is why the
        // test below takes the absolute value.
        values.push_back(static_cast<float>(k) * 0.37f - 1.0e5f);
    }
    return values;
}

TEST(FmtWrite, ExponentDigitsAreTheCorrectlyRoundedDigits)
{
    for (const double v : digit_sweep()) {
        // Doubles need at most 17 significant digits to be told apart; 20 decimals go past that
        // and show the digits of the exact binary value.
        for (const int d : {0, 2, 7, 10, 16, 20}) {
            char buf[80];
            const double av = std::fabs(v);
            const auto end = std::to_chars(buf, buf + sizeof buf, av, std::chars_format::scientific, d).ptr;
            // to_chars writes no terminating zero, so the string is built from its end pointer.
            const std::string text(buf, end);
            const auto epos = text.find('e');
            const int ex = std::stoi(text.substr(epos + 1));
            char exponent[16];
            // to_chars writes at least two exponent digits, E3 always three: e+05 has to become
            // E+005.
            std::snprintf(exponent, sizeof exponent, "E%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
            // With no decimals to_chars leaves out the point, while ES40.0 keeps it: 1e+05 against
            // 1.E+005.
            std::string expected = text.substr(0, epos) + (d == 0 ? "." : "") + exponent;
            // The longest text here has 27 characters (one digit, the point, 20 decimals and five
            // for the exponent), so the subtraction from 40 cannot wrap.
            expected.insert(0, 40 - expected.size(), ' ');
            const std::string format = "(ES40." + std::to_string(d) + "E3)";
            ASSERT_EQ(platform::fmt::write(format, {av}), expected) << format << " of " << text;
        }
    }
}

// The real forms that files and reports use; the first block are the
// examples of the descriptions, the rest what the run-time writes.
TEST(FmtWrite, GeneralDescriptor)
{
    // Values that round to between 0.1 and below 10^d take the F form, followed by blanks in place
    // of the exponent, and the scale factor does not change them. Others take the E form, where 1P
    // prints one digit more. So under 1PG15.7E2 the value 9999999.4 prints as 9999999. but
    // 9999999.5 would round to eight digits before the point and becomes 9.9999995E+06.
    check_table({
        {"(1PG15.7E2)", {1.5f}, "   1.500000    "},
        {"(1PG15.7E2)", {12345.6f}, "   12345.60    "},
        {"(1PG15.7E2)", {1.0e-5}, "  1.0000000E-05"},
        {"(1PG15.7E2)", {2.5e10}, "  2.5000000E+10"},
        {"(1PG15.7E2)", {-1.0e-5}, " -1.0000000E-05"},
        // The nearest 4-byte reals to 1e-5 and 2.5e10 are written from their own value.
        {"(1PG15.7E2)", {1.0e-5f}, "  9.9999997E-06"},
        {"(1PG15.7E2)", {2.5e10f}, "  2.4999999E+10"},
        {"(1PG15.7E2)", {0.0f}, "   0.000000    "},
        {"(1PG15.7E2)", {-1.5f}, "  -1.500000    "},
        {"(1PG15.7E2)", {0.1f}, "  0.1000000    "},
        {"(1PG15.7E2)", {1.0e8f}, "  1.0000000E+08"},
        {"(1PG15.7E2)", {9999999.4}, "   9999999.    "},
        {"(1PG15.7E2)", {9999999.5}, "  9.9999995E+06"},
        {"(1PG15.7E2)", {0.09999999949}, "  0.1000000    "},
        {"(1PG15.7E2)", {-123.456}, "  -123.4560    "},
        {"(1PG15.7E2)", {0.5}, "  0.5000000    "},
        {"(1PG15.7E2)", {1.0e100}, "***************"},
        {"(1PG15.8E2)", {1.5f}, "  1.5000000    "},
        {"(1PG15.8E2)", {12345.6f}, "  12345.600    "},
        {"(1PG15.8E2)", {0.0f}, "  0.0000000    "},
        {"(1PG15.8E2)", {0.1f}, " 0.10000000    "},
        {"(1PG15.8E2)", {99999999.0f}, " 1.00000000E+08"},
        {"(1PG15.8E2)", {3.0e38f}, " 3.00000001E+38"},
        {"(1PG15.8E2)", {1.17549435e-38f}, " 1.17549435E-38"},
        {"(1PG15.8E2)", {1.0e-5f}, " 9.99999975E-06"},
        {"(1PG16.9E2,A)", {1.0f / 3.0f, ";"}, " 0.333333343    ;"},
        {"(1PG20.11E3)", {1.5}, "   1.5000000000     "},
        {"(1PG20.11E3)", {0.1}, "  0.10000000000     "},
        {"(1PG20.11E3)", {1.0e-300}, "  1.00000000000E-300"},
        {"(1PG20.11E3)", {123456789012.0}, "  1.23456789012E+011"},
        {"(1PG20.11E3)", {-0.0}, "  -0.0000000000     "},
        {"(1PG20.11E3)", {2.0 / 3.0}, "  0.66666666667     "},
        {"(1PG20.11E3)", {1.0e100}, "  1.00000000000E+100"},
        {"(G12.4)", {0.0f}, "   0.000    "},
        {"(G12.4)", {-0.0f}, "  -0.000    "},
        {"(G12.4)", {1.0e-5f}, "  0.1000E-04"},
        {"(G12.4)", {12345.678f}, "  0.1235E+05"},
        {"(G12.4)", {1234.5f}, "   1234.    "},
        {"(G15.7)", {1.0e-5}, "  0.1000000E-04"},
        {"(G10.3)", {100.0f}, "  100.    "},
        {"(G10.3)", {999.5f}, " 0.100E+04"},
        {"(G10.3)", {0.09995f}, " 0.100    "},
        {"(1PE12.4)", {-9.99995}, " -1.0000E+01"},
        {"(ES12.4)", {0.0f}, "  0.0000E+00"},
        {"(ES12.4)", {9.99995e5}, "  1.0000E+06"},
        {"(E12.4)", {9.99995e5}, "  0.1000E+07"},
        {"(G15.7)", {1.0e100}, "  0.1000000+101"},
        {"(1PG12.4)", {0.0f}, "   0.000    "},
    });
}

// G editing of finite values built from first principles: the digits of
// std::to_chars (exact binary value, nearest, ties to even), the F form when
// the value rounded to d digits has its exponent in -1..d-1, else the E form
// with the scale factor, a leading zero dropped when the field is too narrow.
std::string reference_g(double x, int w, int d, int e, int k)
{
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    const bool neg = std::signbit(x);
    const double ax = std::fabs(x);
    // Gives the wanted number of significant digits without the point, and the decimal exponent
    // after rounding. With three digits 999.5 yields 100 and exponent 3, so the choice of form
    // below already sees the carry.
    const auto sci = [&](int digits, std::string& mantissa, int& exponent) {
        char buf[64];
        const std::string t(buf, std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, digits - 1).ptr);
        const auto epos = t.find('e');
        // A single digit comes without a point, as in 9e+05, where e stands at index 1 and there
        // is nothing behind the first digit to take.
        mantissa = t.substr(0, 1) + (epos > 1 ? t.substr(2, epos - 2) : "");
        exponent = std::stoi(t.substr(epos + 1));
    };
    const auto fit = [&](std::string body, bool zero_first, int width) {
        // The zero before the point goes only when the text with its sign would not fit; the sign
        // is put on afterwards so that erase(0, 1) hits the zero.
        if (static_cast<int>(body.size()) + (neg ? 1 : 0) > width && zero_first) body.erase(0, 1);
        if (neg) body.insert(0, "-");
        if (static_cast<int>(body.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
        return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
    };
    // Columns kept for the exponent, which the F form leaves blank: the letter, the sign and e
    // digits, or four when no width is given.
    const int n = e > 0 ? e + 2 : 4;
    std::string digits;
    int x10 = -1;
    // Zero counts as having exponent -1, so it gets the zero before the point and d - 1 decimals:
    // 0.000000 for d = 7.
    if (ax == 0) digits.assign(static_cast<std::size_t>(d - 1), '0');
    else sci(d, digits, x10);
    if (ax == 0 || (x10 >= -1 && x10 <= d - 1)) {
        // Digits in front of the point. For 12345.6 with d = 7 the digits are 1234560 and x10 is
        // 4, so five go in front and the text is 12345.60, set in the first w - n columns.
        const auto before = static_cast<std::size_t>(x10 + 1);
        const std::string ip = before == 0 ? "0" : digits.substr(0, before);
        return fit(ip + "." + digits.substr(before), before == 0, w - n) + std::string(static_cast<std::size_t>(n), ' ');
    }
    std::string m;
    int x_e = 0;
    // A positive scale factor prints d + 1 significant digits. With zero or a negative one, -k of
    // the d decimals are zeros and d + k digits remain.
    sci(k > 0 ? d + 1 : d + k, m, x_e);
    // Moving the point k places must leave the value unchanged: 12345.678 has x_e = 4, so it shows
    // 5 with k = 0 and 4 with k = 1.
    const int shown = x_e + 1 - k;
    const std::string mag = std::to_string(std::abs(shown));
    const int width = e > 0 ? e : (std::abs(shown) <= 99 ? 2 : 3);
    // An exponent too long for its width spoils the whole field, not just the exponent part.
    if (static_cast<int>(mag.size()) > width) return std::string(static_cast<std::size_t>(w), '*');
    const std::string ex = (e > 0 || std::abs(shown) <= 99 ? "E" : "") + std::string(1, shown < 0 ? '-' : '+') +
                           std::string(static_cast<std::size_t>(width) - mag.size(), '0') + mag;
    const std::string body = k > 0 ? m.substr(0, static_cast<std::size_t>(k)) + "." + m.substr(static_cast<std::size_t>(k))
                                   : "0." + std::string(static_cast<std::size_t>(-k), '0') + m;
    return fit(body + ex, k <= 0, w);
}

// Values where G editing is easy to get wrong: the ends of the range, zeros,
// where the rounded value crosses a power of ten (the switch between the F
// and E forms, and carries as 9.99999995 to 10.000000), ties, and spreads of
// float and double bit patterns.
std::vector<double> g_sweep(int d)
{
    std::vector<double> values{0.0, -0.0, 5.0e-324, -5.0e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
                               1.7976931348623157e308, 1.0e10, 1.0e10f, 1.4e-45f, 1.1754942e-38f, 1.17549435e-38f,
                               3.4028235e38f, 0.5, 2.5, 1234.5, 12345678.5, 123456789.5, 0.09,
                               std::nextafter(0.09, 0.0), std::nextafter(0.09, 1.0), 0.09f, 0.095, 0.095f};
    for (int p = -12; p <= 12; ++p) {
        const double ten = std::pow(10.0, p);
        // The value that rounds to ten at d digits, and its neighbours.
        const double edge = ten * (1.0 - 0.5 * std::pow(10.0, -d));
        for (const double v : {ten, edge}) {
            double up = v, down = v;
            for (int step = 0; step < 3; ++step) {
                // The first pass adds the value itself; the later ones move one step of a double
                // away on each side.
                values.insert(values.end(), {up, down, static_cast<float>(up), static_cast<float>(down)});
                up = std::nextafter(up, 1.0e300);
                down = std::nextafter(down, 0.0);
            }
            const auto vf = static_cast<float>(v);
            // A step of one double is mostly lost in the cast to float, so the floats next to the
            // border need their own neighbours.
            values.insert(values.end(), {std::nextafter(vf, 0.0f), std::nextafter(vf, 1.0e30f)});
        }
    }
    std::uint64_t state = 977;
    for (int k = 0; k < 15000; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double any = std::bit_cast<double>(state);
        const float anyf = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 32));
        // Bit patterns around the range where G writes the F form.
        const double near = std::bit_cast<double>((state & 0x800fffffffffffffULL) | ((0x3e0ULL + (state >> 52) % 0x60) << 52));
        for (const double v : {any, static_cast<double>(anyf), near, static_cast<double>(static_cast<float>(near))})
            if (std::isfinite(v)) values.push_back(v);
        // Eighths from 0 to 999.875. They are exact in binary, so decimals such as 0.125 and 2.5
        // are true ties when a digit is cut off.
        values.push_back(static_cast<double>(static_cast<std::int32_t>(state >> 40) % 8000) / 8.0);
    }
    return values;
}

TEST(FmtWrite, GeneralDescriptorMatchesItsDefinition)
{
    struct descriptor {
        int w, d, e, k;
    };
    for (const descriptor g : {descriptor{15, 8, 2, 1}, {16, 9, 2, 1}, {15, 7, 2, 1}, {20, 11, 3, 1}, {12, 4, -1, 0},
                               {10, 3, -1, 0}, {14, 6, 2, 0}, {9, 3, 1, 1}, {26, 17, 3, 1}}) {
        std::string text = "(" + std::to_string(g.k) + "PG" + std::to_string(g.w) + "." + std::to_string(g.d);
        // An e of -1 stands for a descriptor without an exponent part; reference_g treats it the
        // same way.
        if (g.e > 0) text += "E" + std::to_string(g.e);
        // One compiled format serves the whole sweep, so a write that left something behind in it
        // would show in a later value.
        const platform::fmt::format f(text + ")");
        std::string out;
        for (const double v : g_sweep(g.d)) {
            out.clear();
            // A value that a float holds exactly is written through both item types. The expected
            // text is the same, since it depends on the value alone.
            if (static_cast<double>(static_cast<float>(v)) == v || std::isnan(v)) {
                f.write(out, {static_cast<float>(v)});
                ASSERT_EQ(out, reference_g(v, g.w, g.d, g.e, g.k)) << text << ") of float " << v;
                out.clear();
            }
            f.write(out, {v});
            ASSERT_EQ(out, reference_g(v, g.w, g.d, g.e, g.k)) << text << ") of " << v;
        }
    }
}

// The fast path of narrow F-form fields against the general layout, over
// widths around its limits, every exponent width and scale factor.
TEST(FmtWrite, NarrowGeneralFieldsMatchTheGeneralLayout)
{
    std::string fast;
    std::string general;
    for (const int d : {1, 3, 8, 9, 17}) {
        const std::vector<double> values = g_sweep(d);
        for (const int w : {1, 5, 9, 12, 15, 16, 24, 47, 48, 49}) {
            for (const int e : {-1, 1, 2, 3, 7}) {
                for (const int k : {0, 1, 2}) {
                    // There are 750 combinations of d, w, e and k, so each takes every 53rd value
                    // of the sweep.
                    for (std::size_t i = 0; i < values.size(); i += 53) {
                        // The x in front shows that both functions append to the string and leave
                        // what was there.
                        fast.assign("x");
                        general.assign("x");
                        platform::fmt::edit_g(fast, values[i], w, d, e, k);
                        platform::fmt::edit_g_general(general, values[i], w, d, e, k);
                        ASSERT_EQ(fast, general) << "G" << w << "." << d << "E" << e << " " << k << "P of " << values[i];
                    }
                }
            }
        }
    }
}

TEST(FmtWrite, NotANumberAndInfinity)
{
    // These words are set right in the whole field, without the blanks that G puts after a number
    // in F form. The long form appears where it has room, as -Infinity just does in nine columns;
    // five columns get -Inf, and three cannot hold even that and turn to stars.
    check_table({
        {"(1PG15.7E2)", {f_nan}, "            NaN"},
        {"(1PG15.7E2)", {f_inf}, "       Infinity"},
        {"(1PG15.7E2)", {-f_inf}, "      -Infinity"},
        {"(F5.1)", {f_nan}, "  NaN"},
        {"(F5.1)", {f_inf}, "  Inf"},
        {"(F5.1)", {-f_inf}, " -Inf"},
        {"(F3.1)", {-f_inf}, "***"},
        {"(F2.1)", {-f_inf}, "**"},
        {"(F9.1)", {-f_inf}, "-Infinity"},
        {"(F9.1)", {f_inf}, " Infinity"},
        {"(E12.4)", {f_nan}, "         NaN"},
    });
}

TEST(FmtWrite, TextsLiteralsAndPositions)
{
    // A field wider than its text pads on the left, a narrower one keeps the left end, and a bare
    // A takes the length of the text. A quote doubled inside its own kind of quotes prints once.
    check_table({
        {"(A5)", {"ab"}, "   ab"},
        {"(A1)", {"ab"}, "a"},
        {"(A)", {"ab  "}, "ab  "},
        {"(2X,A)", {"x"}, "  x"},
        {"(A,5X)", {"abc"}, "abc"},   // blanks of X at the end of a record are not written
        {"('it''s',1X,\"q\"\"\")", {}, "it's q\""},
        {"(L3,L1)", {true, false}, "  TF"},
        {"(1X, 2A,1PG16.9E2,A,' ;')", {"a", "b", 2.5f, "c"}, " ab  2.50000000    c ;"},
    });
}

TEST(FmtWrite, ControlRepeatsReversionAndStops)
{
    // When values remain at the end of a format, a new record starts at its last group: the sixth
    // value of the 1PG15.8E2 row gets the blank of 1X, which the first did not. When values run
    // out, output goes on up to the next descriptor that needs one, so (2(I2,',')) still writes
    // the comma after 3. A colon stops it earlier, as after the 1 in "x 1".
    check_table({
        {"(3I5)", {1, 2, 3, 4}, "    1    2    3\n    4"},
        {"(A,1X,A,1X,'1',1X,I6)", {"ab", "cd"}, "ab cd 1"},
        {"(A, 1X, A, 1X, '1', 1X, I6)", {"XPOR", "xpor           "}, "XPOR xpor            1"},
        {"(A, 1X, A, 10(1X,I6))", {"XPOR", "xpor           ", 2, 10, 3}, "XPOR xpor                 2     10      3"},
        {"(A,1X,A,1X,A,I6)", {"yes", " ", "y", 3}, "yes   y     3"},
        {"(4I5)", {1, 0, 2, 1}, "    1    0    2    1"},
        {"(A,2(I2,:,','))", {"x", 1}, "x 1"},
        {"(2(I2,','))", {1, 2, 3}, " 1, 2,\n 3,"},
        {"(A/A)", {"a", "b"}, "a\nb"},
        {"(I3/)", {1}, "  1\n"},
        {"(/I3)", {1}, "\n  1"},
        {"('x',I3)", {}, "x"},
        {"(10A)", {"a", "b"}, "ab"},
        {"(I3)", {1, 2}, "  1\n  2"},
        {"(I3,I3)", {1}, "  1"},
        {"(40A)", {"s", "x", "B"}, "sxB"},
        {"(1PG15.8E2,4(1X,1PG15.8E2))",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f},
         "  1.0000000       2.0000000       3.0000000       4.0000000       5.0000000    \n"
         "   6.0000000       7.0000000    "},
        {"(1X,2A,5(1PG15.8E2,A))", {"AGR", ",", 1.5f, ",", -2.0f, ","}, " AGR,  1.5000000    , -2.0000000    ,"},
        {"(2I9)", {0, 0}, "        0        0"},
    });
}

TEST(FmtWrite, ListDirected)
{
    using platform::fmt::list_write;
    EXPECT_EQ(list_write({1, std::numeric_limits<std::int32_t>::min(), std::int64_t{12}, 1.5f, "text", true}),
              "           1 -2147483648                   12   1.50000000     text T");
    // Two texts in a row join without a blank; next to a number the blank comes back.
    EXPECT_EQ(list_write({"a", "b", 1, "c", 2.0f}), " ab           1 c   2.00000000    ");
    // Floats get nine significant digits, so 100000000 still fits the F form and 1.0e9 does not.
    // 123456789 prints as 123456792, the nearest value a float can hold.
    const std::vector<std::pair<float, const char*>> floats = {
        {1.5f, "   1.50000000    "},      {12345.6f, "   12345.5996    "}, {1.0e-5f, "   9.99999975E-06"},
        {0.0f, "   0.00000000    "},      {-1.5f, "  -1.50000000    "},  {0.1f, "  0.100000001    "},
        {1.0e8f, "   100000000.    "},    {3.0e38f, "   3.00000001E+38"}, {123456789.0f, "   123456792.    "},
        {1.0e9f, "   1.00000000E+09"},    {0.09999999f, "   9.99999866E-02"}, {f_nan, "              NaN"},
        {f_inf, "         Infinity"},     {-f_inf, "        -Infinity"},
    };
    for (const auto& [v, want] : floats) EXPECT_EQ(list_write({v}), want) << v;
    // Doubles get 17 digits and a three-digit exponent, which moves the change of form to between
    // 1.0e16 and 1.0e17.
    const std::vector<std::pair<double, const char*>> doubles = {
        {1.5, "   1.5000000000000000     "},        {0.1, "  0.10000000000000001     "},
        {1.0e-300, "   1.0000000000000000E-300"},   {123456789012.0, "   123456789012.00000     "},
        {-0.0, "  -0.0000000000000000     "},       {2.0 / 3.0, "  0.66666666666666663     "},
        {1.0e-5, "   1.0000000000000001E-005"},     {1.0e16, "   10000000000000000.     "},
        {1.0e17, "   1.0000000000000000E+017"},
    };
    for (const auto& [v, want] : doubles) EXPECT_EQ(list_write({v}), want) << v;
}

TEST(FmtWrite, FailuresAndInternalWrites)
{
    // Missing parentheses, an F without decimals, an unknown letter, and descriptors that do not
    // suit the type of the value. ('x') has nothing that could take the value, so starting the
    // format over would never use it up.
    const std::vector<write_case> bad = {
        {"I5", {1}, ""},   {"(I5", {1}, ""},     {"(F5)", {1.0f}, ""}, {"(Q5)", {1}, ""},
        {"(I5)", {1.0f}, ""}, {"(F5.1)", {1}, ""}, {"('x')", {1}, ""},  {"(A)", {1}, ""},
    };
    for (const auto& c : bad) {
        std::string out;
        EXPECT_EQ(platform::fmt::format(c.format).write(out, c.values.data(), c.values.size()),
                  platform::units::ios_bad_format)
            << c.format;
    }
    platform::ftext name(4);
    // E007 fills the four characters exactly. The next two writes fail on the size of the
    // variable: one needs five columns, the other a second record, and a text variable is a single
    // record.
    EXPECT_EQ(platform::fmt::write(name, "('E',I3.3)", {7}), 0);
    EXPECT_EQ(name.full(), "E007");
    EXPECT_EQ(platform::fmt::write(name, "(I5)", {7}), platform::units::ios_end_of_record);
    EXPECT_EQ(platform::fmt::write(name, "(I1/I1)", {1, 2}), platform::units::ios_end_of_record);
    EXPECT_EQ(platform::fmt::write("(I3)", {5}), "  5");
}

}  // namespace
