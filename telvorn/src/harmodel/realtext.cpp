#include "realtext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace telvorn {

namespace {

using u128 = unsigned __int128;

// A finite non-zero magnitude as mant * 2^exp2 with mant odd.
struct binary_value {
    std::uint64_t mant;
    int exp2;
};

binary_value decompose(float a)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
    const std::uint32_t field = (bits >> 23) & 0xFFu;
    std::uint64_t mant = bits & 0x7FFFFFu;
    int exp2 = -149;
    if (field != 0) {
        mant |= 0x800000u;
        exp2 = static_cast<int>(field) - 150;
    }
    const int zeros = std::countr_zero(mant);
    return {mant >> zeros, exp2 + zeros};
}

constexpr std::uint64_t pow10_table[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull,
    1000000ull, 10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
    1000000000000ull};

// Number of decimals of the fixed notation for a magnitude from 0.01 to 1e8.
int fixed_decimals(double a)
{
    if (a < 1000.0) return a < 1.0 ? (a < 0.1 ? 12 : 11) : a < 10.0 ? 10 : a < 100.0 ? 9 : 8;
    if (a < 100000.0) return a < 10000.0 ? 7 : 6;
    return a < 1000000.0 ? 5 : a < 10000000.0 ? 4 : 3;
}

// "00" .. "99": the digits of a number are made two at a time.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void put_pair(char* p, std::uint32_t v)
{
    std::memcpy(p, digit_pairs + 2 * v, 2);
}

// Writes v (below 10^8) as exactly 8 digits, leading zeros included.
void put_eight(char* p, std::uint32_t v)
{
    const std::uint32_t high = v / 10000;
    const std::uint32_t low = v % 10000;
    put_pair(p, high / 100);
    put_pair(p + 2, high % 100);
    put_pair(p + 4, low / 100);
    put_pair(p + 6, low % 100);
}

// Fixed notation of the magnitude a (0.01 <= a <= 1e8): a * 10^d is formed
// exactly in integers and rounded with a tie away from zero. With a =
// mant * 2^exp2 (mant below 2^24) and d at most 12, mant * 10^d and the
// result fit 64 bits and the shift is below 32. The digits are made once; the
// point goes d digits from the end, and trailing zeros of the fraction are
// left out.
char* write_fixed(char* out, float a)
{
    const int decimals = fixed_decimals(a);
    const binary_value v = decompose(a);
    std::uint64_t scaled = v.mant * pow10_table[decimals];
    if (v.exp2 >= 0) {
        scaled <<= v.exp2;
    } else {
        const int shift = -v.exp2;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        scaled >>= shift;
        if (rest >= (std::uint64_t{1} << (shift - 1))) ++scaled;
    }
    // The result is below 10^12: up to 4 digits above the last 8. The parts
    // are copied in pieces of 16 bytes, so the digits have room behind them.
    char digits[48] = {};
    char* const end = digits + 32;
    put_eight(end - 8, static_cast<std::uint32_t>(scaled % 100000000));
    char* first = end - 8;
    auto high = static_cast<std::uint32_t>(scaled / 100000000);
    if (high >= 100) {
        first -= 2;
        put_pair(first, high % 100);
        high /= 100;
    }
    if (high >= 10) {
        first -= 2;
        put_pair(first, high);
    } else if (high > 0) {
        *--first = static_cast<char>('0' + high);
    }
    while (end - first <= decimals) *--first = '0';
    // Leading zeros of the last 8 digits before the integer part are dropped.
    const char* const point = end - decimals;
    while (point - first > 1 && *first == '0') ++first;
    const char* last = end;
    while (last > point && last[-1] == '0') --last;
    // At most 9 integer digits and 12 decimals: the sign, 16 bytes at the
    // integer part and 16 at the fraction stay within RealTextMax bytes.
    std::memcpy(out, first, 16);
    out += point - first;
    if (last == point) return out;
    *out++ = '.';
    std::memcpy(out, point, 16);
    return out + (last - point);
}

// True when a can lie exactly half-way between two texts of 15 significant
// digits: with a = mant * 2^exp2 (mant odd) that needs 2 * a * 10^p to be an
// odd integer for p = -exp2 - 1, the first digit's decimal exponent then being
// exp2 + 15 (checked by the caller). For p < 0, 5^-p must divide mant.
bool may_be_decimal_tie(const binary_value& v)
{
    const int p = -v.exp2 - 1;
    if (p >= 0) return true;
    std::uint64_t five = 1;
    for (int i = 0; i < -p; ++i) {
        five *= 5;
        if (five > v.mant) return false;
    }
    return v.mant % five == 0;
}

// Reads the decimal exponent after the "e" of a text written by to_chars.
int exponent_of(const char* e, const char* end)
{
    int e10 = 0;
    std::from_chars(e + 2, end, e10);
    return e[1] == '-' ? -e10 : e10;
}

// Raises the last of the 15 digits of "d.dddddddddddddd" by one, carrying
// through 9s; a carry out of the first digit gives "1.00000000000000" and
// raises the exponent.
void round_up_last_digit(char* digits, int& e10)
{
    for (int i = 15; i >= 0; --i) {
        if (i == 1) continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    ++e10;
}

// Scientific form of the finite non-zero magnitude a: 15 significant digits
// and a signed exponent of 4 digits. to_chars gives the correctly rounded
// digits; only an exact tie, where it rounds to even, is decided here: a tie
// has exactly 16 significant digits, so its 16-digit text is exact and is
// rounded up by hand.
char* write_scientific(char* out, float a)
{
    char tmp[40];
    const auto res = std::to_chars(tmp, tmp + sizeof tmp, static_cast<double>(a),
                                   std::chars_format::scientific, 14);
    // tmp holds "d.dddddddddddddde+xx" (16 characters before the "e").
    int e10 = exponent_of(tmp + 16, res.ptr);
    const binary_value v = decompose(a);
    const int tie_e10 = v.exp2 + 15;
    // A tie rounded up to even may have carried into the next exponent.
    if ((e10 == tie_e10 || e10 == tie_e10 + 1) && may_be_decimal_tie(v)) {
        char all[40];
        const auto full = std::to_chars(all, all + sizeof all, static_cast<double>(a),
                                        std::chars_format::scientific, 15);
        const int full_e10 = exponent_of(all + 17, full.ptr);
        if (full_e10 == tie_e10) {
            std::memcpy(tmp, all, 16);
            e10 = full_e10;
            round_up_last_digit(tmp, e10);
        }
    }
    std::memcpy(out, tmp, 16);
    out += 16;
    *out++ = 'E';
    *out++ = e10 < 0 ? '-' : '+';
    const int mag = e10 < 0 ? -e10 : e10;
    *out++ = static_cast<char>('0' + mag / 1000 % 10);
    *out++ = static_cast<char>('0' + mag / 100 % 10);
    *out++ = static_cast<char>('0' + mag / 10 % 10);
    *out++ = static_cast<char>('0' + mag % 10);
    return out;
}

}  // namespace

std::size_t RealToTextBuf(float x, char* out)
{
    const float a = std::fabs(x);
    if (a == 0.0f || std::isnan(x)) {
        out[0] = '0';
        return 1;
    }
    char* p = out;
    if (std::isinf(a)) {
        std::memcpy(p, x < 0 ? "-Inf" : "+Inf", 4);
        return 4;
    }
    if (x < 0) *p++ = '-';
    const double ad = a;
    if (ad < 0.01 || ad > 100000000.0) p = write_scientific(p, a);
    else p = write_fixed(p, a);
    return static_cast<std::size_t>(p - out);
}

std::string RealToText(float x)
{
    char buf[RealTextMax];
    return std::string(buf, RealToTextBuf(x, buf));
}

std::string StripTrailingZeros(std::string_view text)
{
    if (text.find('.') == std::string_view::npos || text.find_first_of("Ee") != std::string_view::npos)
        return std::string(text);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '0') --end;
    while (end > 0 && text[end - 1] == '.') --end;
    return std::string(text.substr(0, end));
}

std::string TrimCtl(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace telvorn
