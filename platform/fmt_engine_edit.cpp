// Number editing for output: the characters of I, F, E, ES, G and the
// list-directed real field. Digits come from the exact binary value, rounded
// to nearest with ties to even (std::to_chars with a precision does exactly
// that); the layout around them is built here.
#include "platform/fmt_engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform::fmt {
namespace {

// The significant digits of ax > 0 rounded to nsig >= 1 digits, and the
// decimal exponent x of the first one (ax is about d.ddd times 10^x).
struct digits {
    char text[64] = {};
    int count = 0;
    int x = 0;
};

using wide = unsigned __int128;

// 10^n for n <= 38.
constexpr std::array<wide, 39> powers_of_ten = [] {
    std::array<wide, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

wide power_of_ten(int n) { return powers_of_ten[static_cast<std::size_t>(n)]; }

// "00" to "99", for two digits per division.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// The 8 decimal digits of n < 10^8 into text: four independent pairs.
void put_8_digits(std::uint32_t n, char* text)
{
    const std::uint32_t hi = n / 10000;
    const std::uint32_t lo = n % 10000;
    std::memcpy(text, &digit_pairs[(hi / 100) * 2], 2);
    std::memcpy(text + 2, &digit_pairs[(hi % 100) * 2], 2);
    std::memcpy(text + 4, &digit_pairs[(lo / 100) * 2], 2);
    std::memcpy(text + 6, &digit_pairs[(lo % 100) * 2], 2);
}

// The count decimal digits of n (leading zeros included) into text.
void put_decimal(std::uint64_t n, char* text, int count)
{
    for (; count >= 8; count -= 8, n /= 100000000) put_8_digits(static_cast<std::uint32_t>(n % 100000000), text + count - 8);
    for (; count >= 2; count -= 2, n /= 100) std::memcpy(text + count - 2, &digit_pairs[(n % 100) * 2], 2);
    if (count == 1) text[0] = static_cast<char>('0' + n % 10);
}

// floor(num / den) and whether the rest is zero, below, at or above half of
// den (2, -1, 0, 1), for num = m 2^max(e,0) 10^max(p,0) and den = 2^max(-e,0)
// 10^max(-p,0), in the unsigned type U that holds both.
struct quotient {
    std::uint64_t q = 0;  // valid below 10^18 only
    int rest = 2;
};

// 10^n for n <= 22, each exact as a double.
constexpr std::array<double, 23> exact_powers_of_ten = [] {
    std::array<double, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// 10^n for n <= 19.
constexpr std::array<std::uint64_t, 20> powers_of_ten_64 = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

template <class U>
quotient exact_quotient(std::uint64_t m, int e, int p)
{
    const int twos = std::max(-e, 0);
    const U num = (U{m} << std::max(e, 0)) * static_cast<U>(power_of_ten(std::max(p, 0)));
    const U den = (U{1} << twos) * static_cast<U>(power_of_ten(std::max(-p, 0)));
    // A power of two as the divisor (the usual case) divides by a shift.
    const U q = p >= 0 ? num >> twos : num / den;
    const U r = p >= 0 ? num & (den - 1) : num % den;
    quotient out;
    // A quotient of 10^18 or more is refused by the caller.
    out.q = q >= U{powers_of_ten_64[18]} ? powers_of_ten_64[19] : static_cast<std::uint64_t>(q);
    if (r != 0) out.rest = r * 2 < den ? -1 : r * 2 == den ? 0 : 1;
    return out;
}

// ax = m * 2^e rounded to nsig digits with exact integer arithmetic, the
// rounding to nearest with ties to even that std::to_chars applies. False
// when the numbers would not fit in 128 bits (then std::to_chars does it).
bool significant_exact(double ax, int nsig, digits& out)
{
    if (nsig < 1 || nsig > 17) return false;
    // ax = m * 2^e from its bits (a subnormal has no hidden bit).
    const auto bits = std::bit_cast<std::uint64_t>(ax);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0) m |= std::uint64_t{1} << 52;
    // exp2 such that 2^(exp2 - 1) <= ax < 2^exp2.
    const int exp2 = e + static_cast<int>(std::bit_width(m));
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    // floor((exp2 - 1) * log10(2)): the decimal exponent of ax or one below
    // it. Taking the digits at this exponent gives nsig or nsig + 1 of them
    // before rounding, so one division serves both cases.
    int x = ((exp2 - 1) * 78913) >> 18;
    const int p = nsig - 1 - x;
    const int num_bits = static_cast<int>(std::bit_width(m)) + std::max(e, 0) + 4 * std::max(p, 0);
    const int den_bits = std::max(-e, 0) + 4 * std::max(-p, 0) + 1;
    if (num_bits > 124 || den_bits > 124) return false;
    const quotient d = num_bits <= 63 && den_bits <= 62 ? exact_quotient<std::uint64_t>(m, e, p) : exact_quotient<wide>(m, e, p);
    const auto* const p10 = powers_of_ten_64.data();
    if (d.q >= p10[nsig + 1] || d.q < p10[nsig - 1]) return false;
    std::uint64_t q = d.q;
    int rest = d.rest;
    const std::uint64_t limit = p10[nsig];
    if (q >= limit) {
        // One digit too many: the dropped digit and the rest decide the rounding.
        const auto dropped = static_cast<int>(q % 10);
        q /= 10;
        rest = dropped > 5 ? 1 : dropped < 5 ? -1 : (rest == 2 ? 0 : 1);
        ++x;
    }
    if (rest == 1 || (rest == 0 && (q & 1) != 0)) ++q;
    if (q == limit) {
        // 9.99999995 rounds up to 10.000000: one more digit before the point.
        q /= 10;
        ++x;
    }
    out.count = nsig;
    out.x = x;
    put_decimal(q, out.text, nsig);
    return true;
}

digits significant(double ax, int nsig)
{
    digits out;
    if (significant_exact(ax, nsig, out)) return out;
    if (nsig > 38) nsig = 38;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, nsig - 1);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') out.text[out.count++] = *p;
    const char* e = p + 1;
    if (e < res.ptr && *e == '+') ++e;
    std::from_chars(e, res.ptr, out.x);
    return out;
}

void pad_left(std::string& out, std::size_t used, int w)
{
    if (w > 0 && static_cast<int>(used) < w) out.append(static_cast<std::size_t>(w) - used, ' ');
}

// Writes the field body right-justified in w, or asterisks when it does not fit.
void place(std::string& out, std::string_view body, int w)
{
    if (w > 0 && static_cast<int>(body.size()) > w) return stars(out, w);
    pad_left(out, body.size(), w);
    out += body;
}

bool put_inf_nan(std::string& out, double x, int w)
{
    if (std::isfinite(x)) return false;
    if (std::isnan(x)) {
        if (w > 0 && w < 3) stars(out, w);
        else place(out, "NaN", w);
        return true;
    }
    const bool neg = std::signbit(x);
    if (w > 0 && (w < 3 || (neg && w < 4))) {
        stars(out, w);
        return true;
    }
    const bool room = w >= (neg ? 9 : 8);
    place(out, neg ? (room ? "-Infinity" : "-Inf") : (room ? "Infinity" : "Inf"), w);
    return true;
}

// Room for n more characters at the end of out, filled by the caller: one
// resize per field instead of one append per piece.
char* grow(std::string& out, std::size_t n)
{
    const std::size_t at = out.size();
    out.resize(at + n);
    return out.data() + at;
}

char* put_blanks(char* p, std::size_t n)
{
    std::memset(p, ' ', n);
    return p + n;
}

char* put_text(char* p, std::string_view s)
{
    // An empty view may have no data pointer, which memcpy must not get.
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// A fixed-point field from its integer digits (empty for a zero integer part)
// and its d fraction digits, then trail blanks. The zero before the point
// goes when the field is too narrow (or minimal, w == 0), unless it is the
// only digit.
void put_fixed(std::string& out, bool neg, std::string_view ip, std::string_view fp, int w, int trail = 0)
{
    const bool zero_int = ip.empty();
    std::size_t len = (neg ? 1 : 0) + (zero_int ? 1 : ip.size()) + 1 + fp.size();
    const bool drop_zero = zero_int && !fp.empty() && (w == 0 || static_cast<int>(len) > w);
    if (drop_zero) --len;
    if (w > 0 && static_cast<int>(len) > w) {
        stars(out, w);
        out.append(static_cast<std::size_t>(trail), ' ');
        return;
    }
    const std::size_t pad = w > 0 ? static_cast<std::size_t>(w) - len : 0;
    char* p = put_blanks(grow(out, pad + len + static_cast<std::size_t>(trail)), pad);
    if (neg) *p++ = '-';
    if (!zero_int) p = put_text(p, ip);
    else if (!drop_zero) *p++ = '0';
    *p++ = '.';
    p = put_text(p, fp);
    put_blanks(p, static_cast<std::size_t>(trail));
}

std::string_view strip_zeros(std::string_view ip)
{
    const auto first = ip.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : ip.substr(first);
}

// F editing with a scale factor: the value times 10^k rounded to d decimals.
void put_scaled_fixed(std::string& out, double ax, bool neg, int w, int d, int k)
{
    const int precision = d + k > 0 ? d + k : 0;
    std::string buf(330 + static_cast<std::size_t>(precision), '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, precision);
    std::string all(buf.data(), res.ptr);
    const auto dot = all.find('.');
    std::string ip = dot == std::string::npos ? all : all.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : all.substr(dot + 1);
    if (k > 0) {
        ip += fp.substr(0, static_cast<std::size_t>(k));
        fp.erase(0, static_cast<std::size_t>(k));
    } else {
        const auto shift = static_cast<std::size_t>(-k);
        if (ip.size() <= shift) ip.insert(0, shift - ip.size() + 1, '0');
        fp.insert(0, ip.substr(ip.size() - shift));
        ip.erase(ip.size() - shift);
        fp.resize(static_cast<std::size_t>(d), '0');
    }
    put_fixed(out, neg, strip_zeros(ip), fp, w);
}

// The F form of G editing and of list-directed reals, from the digits of the
// value rounded to its significant digits: x >= 0 puts x + 1 of them before
// the point, x == -1 none. The trail blanks stand for the exponent.
void put_fixed_digits(std::string& out, bool neg, const digits& dg, int w, int trail)
{
    const std::string_view all(dg.text, static_cast<std::size_t>(dg.count));
    const std::size_t before = dg.x >= 0 ? static_cast<std::size_t>(dg.x + 1) : 0;
    put_fixed(out, neg, all.substr(0, before), all.substr(before), w, trail);
}

// The digits of a zero, laid out like a value below 1 (x == -1).
digits zero_digits(int count)
{
    digits dg;
    dg.count = count < 38 ? count : 38;
    dg.x = -1;
    for (int i = 0; i < dg.count; ++i) dg.text[i] = '0';
    return dg;
}

// The exponent part into buf; its length, or 0 when its digits do not fit.
std::size_t exponent_text(int exp, int e, char* buf)
{
    const int mag = std::abs(exp);
    char num[12];
    const auto n = static_cast<int>(std::to_chars(num, num + sizeof num, mag).ptr - num);
    const char sign = exp < 0 ? '-' : '+';
    int width = e;
    std::size_t len = 0;
    if (e <= 0) width = mag <= 99 ? 2 : 3;
    if (n > width) return 0;
    if (e > 0 || mag <= 99) buf[len++] = 'E';
    buf[len++] = sign;
    for (int i = n; i < width; ++i) buf[len++] = '0';
    for (int i = 0; i < n; ++i) buf[len++] = num[i];
    return len;
}

}  // namespace

void stars(std::string& out, int w)
{
    out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

void edit_integer(std::string& out, std::int64_t v, int w, int m)
{
    const bool neg = v < 0;
    const std::uint64_t mag = neg ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char num[24];
    std::size_t n = static_cast<std::size_t>(std::to_chars(num, num + sizeof num, mag).ptr - num);
    if (m == 0 && v == 0) n = 0;
    const std::size_t zeros = m > static_cast<int>(n) ? static_cast<std::size_t>(m) - n : 0;
    std::size_t len = (neg ? 1 : 0) + zeros + n;
    if (w == 0 && len == 0) {
        out += '0';
        return;
    }
    if (w > 0 && static_cast<int>(len) > w) return stars(out, w);
    pad_left(out, len, w);
    if (neg) out += '-';
    out.append(zeros, '0');
    out.append(num, n);
}

void edit_f(std::string& out, double x, int w, int d, int k)
{
    if (put_inf_nan(out, x, w)) return;
    const bool neg = std::signbit(x);
    const double ax = std::fabs(x);
    if (k != 0 || d > 60) return put_scaled_fixed(out, ax, neg, w, d, k);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, d);
    const std::string_view all(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto dot = all.find('.');
    const std::string_view ip = dot == std::string_view::npos ? all : all.substr(0, dot);
    const std::string_view fp = dot == std::string_view::npos ? std::string_view() : all.substr(dot + 1);
    put_fixed(out, neg, strip_zeros(ip), fp, w);
}

namespace {

// The E form from the value's digits dg (count d + 1 for k > 0, d + k for
// k <= 0) and its exponent: k > 0 puts k digits before the point, k <= 0
// "0." and -k zeros before the digits.
void put_exponent_form(std::string& out, bool neg, const digits& dg, int exp, int w, int e, int k)
{
    char ex[16];
    const std::size_t ex_len = exponent_text(exp, e, ex);
    if (ex_len == 0) return stars(out, w);
    const std::string_view all(dg.text, static_cast<std::size_t>(dg.count));
    const std::size_t lead = k > 0 ? static_cast<std::size_t>(k) : 0;
    const std::size_t zeros = k > 0 ? 0 : static_cast<std::size_t>(-k);
    std::size_t len = (neg ? 1 : 0) + (k > 0 ? lead : 1) + 1 + zeros + (all.size() - lead) + ex_len;
    const bool drop_zero = k <= 0 && static_cast<int>(len) > w;
    if (drop_zero) --len;
    if (static_cast<int>(len) > w) return stars(out, w);
    const std::size_t pad = static_cast<std::size_t>(w) - len;
    char* p = put_blanks(grow(out, pad + len), pad);
    if (neg) *p++ = '-';
    if (k > 0) p = put_text(p, all.substr(0, lead));
    else if (!drop_zero) *p++ = '0';
    *p++ = '.';
    p = static_cast<char*>(std::memset(p, '0', zeros)) + zeros;
    p = put_text(p, all.substr(lead));
    put_text(p, std::string_view(ex, ex_len));
}

}  // namespace

void edit_e(std::string& out, double x, int w, int d, int e, int k)
{
    if (put_inf_nan(out, x, w)) return;
    if (k <= -d || k >= d + 2) return stars(out, w);
    const double ax = std::fabs(x);
    const int nsig = k > 0 ? d + 1 : d + k;
    const digits dg = ax == 0 ? zero_digits(nsig) : significant(ax, nsig);
    put_exponent_form(out, std::signbit(x), dg, ax == 0 ? 0 : dg.x + 1 - k, w, e, k);
}

void edit_es(std::string& out, double x, int w, int d, int e) { edit_e(out, x, w, d, e, 1); }

namespace {

// The F form of G editing for fields of at most 48 columns, composed in a
// local buffer with fixed-size copies and appended once: the spreadsheet and
// text outputs write millions of these. False when the field is wider or its
// value does not fit (then put_fixed_digits writes it, or its asterisks).
bool put_fixed_narrow(std::string& out, bool neg, const digits& dg, int w, int trail)
{
    const int field = w - trail;
    if (w > 48 || trail > 8 || field <= 0 || dg.count > 24) return false;
    const int before = dg.x >= 0 ? dg.x + 1 : 0;
    const int after = dg.count - before;
    int len = (neg ? 1 : 0) + (before > 0 ? before : 1) + 1 + after;
    const bool drop_zero = before == 0 && after > 0 && len > field;
    if (drop_zero) --len;
    if (len > field) return false;
    // Room for a 24-character copy starting anywhere in the field.
    char buf[48 + 24];
    std::memset(buf, ' ', 48);
    char* p = buf + (field - len);
    if (neg) *p++ = '-';
    if (before > 0) {
        std::memcpy(p, dg.text, 24);
        p += before;
    } else if (!drop_zero) {
        *p++ = '0';
    }
    *p++ = '.';
    std::memcpy(p, dg.text + before, 24);
    std::memset(buf + field, ' ', 8);
    out.append(buf, static_cast<std::size_t>(w));
    return true;
}

// 5^n for n <= 27, each below 2^63.
constexpr std::array<std::uint64_t, 28> powers_of_five = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
}();

// A value truncated to 11 significant digits: t = floor(ax 10^p) in
// [10^10, 10^11), the decimal exponent x of its first digit, and whether
// anything was cut off. Rounding it to at most 10 digits gives what rounding
// the exact value gives, so both digit counts of G editing come from one
// truncation.
struct truncated {
    std::uint64_t t = 0;
    int x = 0;
    bool inexact = false;
};

// The truncation of ax > 0 when a float holds it exactly and it lies in
// [1e-17, 1e37): then ax = m 2^e with m < 2^24 and |p| <= 27, so m 5^p and
// m 2^(e+p) fit in 128 bits and 5^|p| in 64. False for any other value.
[[gnu::always_inline]] inline bool float_truncated(double ax, truncated& out)
{
    const auto bits = std::bit_cast<std::uint64_t>(ax);
    const auto biased = static_cast<int>(bits >> 52);
    constexpr std::uint64_t beyond_float = (std::uint64_t{1} << 29) - 1;
    if (biased == 0 || biased == 2047 || (bits & beyond_float) != 0) return false;
    const std::uint64_t m = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) >> 29;
    const int e = biased - 1046;
    // 2^(e + 23) <= ax < 2^(e + 24), so 10^x <= ax < 10^(x + 2).
    const int x = ((e + 23) * 78913) >> 18;
    const int p = 10 - x;
    if (p > 27 || p < -27) return false;
    wide t = 0;
    bool inexact = false;
    if (p >= 0) {
        const wide n = wide{m} * powers_of_five[static_cast<std::size_t>(p)];
        const int shift = -(e + p);
        if (shift <= 0) {
            t = n << -shift;
        } else {
            t = n >> shift;
            // 5^p is odd: the zero bits at the bottom of n are those of m.
            inexact = shift > std::countr_zero(m);
        }
    } else {
        // ax >= 10^11 here, so e + p > 0.
        const wide n = wide{m} << (e + p);
        const std::uint64_t five = powers_of_five[static_cast<std::size_t>(-p)];
        t = n / five;
        inexact = n % five != 0;
    }
    auto t64 = static_cast<std::uint64_t>(t);
    out.x = x;
    if (t64 >= powers_of_ten_64[11]) {
        inexact = inexact || t64 % 10 != 0;
        t64 /= 10;
        ++out.x;
    }
    out.t = t64;
    out.inexact = inexact;
    return true;
}

// t / 10^k and its rest for 1 <= k <= 10, each divisor a constant (a
// multiplication, not a division instruction).
template <std::size_t... K>
std::uint64_t divide_by_power_of_ten(std::uint64_t t, int k, std::uint64_t& rest, std::index_sequence<K...>)
{
    std::uint64_t q = 0;
    (void)((k == static_cast<int>(K) + 1 &&
            (q = t / powers_of_ten_64[K + 1], rest = t % powers_of_ten_64[K + 1], true)) ||
           ...);
    return q;
}

// The digits of a value rounded to n of them: q < 10^n, the first digit at
// decimal exponent x.
struct rounded {
    std::uint64_t q = 0;
    int x = 0;
};

// The truncated value rounded to 1 <= n <= 10 digits, to nearest with ties
// to even.
[[gnu::always_inline]] inline rounded round_truncated(const truncated& tr, int n)
{
    std::uint64_t r = 0;
    rounded out{divide_by_power_of_ten(tr.t, 11 - n, r, std::make_index_sequence<10>()), tr.x};
    const std::uint64_t half = powers_of_ten_64[static_cast<std::size_t>(11 - n)] / 2;
    if (r > half || (r == half && (tr.inexact || (out.q & 1) != 0))) ++out.q;
    if (out.q == powers_of_ten_64[static_cast<std::size_t>(n)]) {
        out.q /= 10;
        ++out.x;
    }
    return out;
}

digits as_digits(const rounded& r, int n)
{
    digits dg;
    dg.count = n;
    dg.x = r.x;
    put_decimal(r.q, dg.text, n);
    return dg;
}

// The digits of G editing's F form for 1 <= d <= 8 from double arithmetic
// alone, for ax > 0 that a float holds: ax = m 2^e with m < 2^24, so
// ax 10^p = m 5^p 2^(e+p) holds exactly in a double for p <= 12, and so do
// its integer part and the rest. With p = d - 1 - x for the decimal exponent
// x of ax (between -2 and d - 1 here), the integer part has d digits, and
// the rest against one half rounds it to nearest with ties to even. False
// when the value, so rounded, is not of the F form (or x is out of reach):
// then the exact truncation decides.
[[gnu::always_inline]] inline bool fixed_digits(double ax, int d, rounded& out)
{
    const auto bits = std::bit_cast<std::uint64_t>(ax);
    const int e2 = static_cast<int>(bits >> 52) - 1023;
    // 2^e2 <= ax < 2^(e2 + 1): the decimal exponent is x0 or x0 + 1.
    const int x0 = (e2 * 78913) >> 18;
    const int p0 = d - 1 - x0;
    if (p0 < 1 || p0 > d + 1) return false;
    const double top = exact_powers_of_ten[static_cast<std::size_t>(d)];
    const double low = ax * exact_powers_of_ten[static_cast<std::size_t>(p0 - 1)];
    const double high = ax * exact_powers_of_ten[static_cast<std::size_t>(p0)];
    const bool above = high >= top;
    const double y = above ? low : high;
    if (y >= top || y * 10 < top) return false;
    int x = above ? x0 + 1 : x0;
    auto q = static_cast<std::uint64_t>(y);
    const double rest = y - static_cast<double>(q);
    if (rest > 0.5 || (rest == 0.5 && (q & 1) != 0)) ++q;
    if (q == powers_of_ten_64[static_cast<std::size_t>(d)]) {
        q = powers_of_ten_64[static_cast<std::size_t>(d - 1)];
        ++x;
    }
    if (x < -1 || x > d - 1) return false;
    out = {q, x};
    return true;
}

// Fields of at most 16 characters composed in one 128-bit value, character
// i in byte i, and copied out as whole words: a field put together in memory
// piece by piece stalls the load that copies it out.
using lane = wide;

constexpr lane all_blanks = ~lane{0} / 0xff * static_cast<unsigned char>(' ');

lane low_bytes(int n) { return n >= 16 ? ~lane{0} : (lane{1} << (8 * n)) - 1; }

lane char_lane(char c) { return lane{static_cast<unsigned char>(c)}; }

// The 8 decimal digits of n < 10^8, leading zeros included, the first in
// byte 0: halves, quarters and single digits split across the bytes of one
// word. x / 100 is (x * 10486) >> 20 and x / 10 is (x * 103) >> 10, exact
// for x below 10^4 and 10^2.
[[gnu::always_inline]] inline std::uint64_t digit_word(std::uint32_t n)
{
    std::uint64_t v = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007FULL;
    v = hundreds | ((v - hundreds * 100) << 16);
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000FULL;
    v = tens | ((v - tens * 10) << 8);
    return v | 0x3030303030303030ULL;
}

// The n <= 10 decimal digits of q < 10^n, the first in byte 0.
lane digit_lane(std::uint64_t q, int n)
{
    const auto top = static_cast<std::size_t>(q / 100000000);
    const lane pair = char_lane(digit_pairs[2 * top]) | char_lane(digit_pairs[2 * top + 1]) << 8;
    return (pair | lane{digit_word(static_cast<std::uint32_t>(q % 100000000))} << 16) >> (8 * (10 - n));
}

// Where a field composed in a lane goes: appended to a string, or stored
// whole, 16 bytes, at a place with room for them (the bytes after the
// field's w are left for what follows it to overwrite).
struct string_sink {
    std::string& out;
    static constexpr bool raw = false;
    [[gnu::always_inline]] void put(lane text, int w) const
    {
        // Copied out in its two words one at a time: a load that spans two
        // stores waits for both to complete.
        char buf[16];
        std::memcpy(buf, &text, sizeof buf);
        if (w <= 8) return void(out.append(buf, static_cast<std::size_t>(w)));
        out.append(buf, 8);
        out.append(buf + 8, static_cast<std::size_t>(w - 8));
    }
};

struct raw_sink {
    char* dst;
    static constexpr bool raw = true;
    [[gnu::always_inline]] void put(lane text, int) const { std::memcpy(dst, &text, sizeof text); }
};

// The body of len characters right-justified in a field of w <= 16 with
// blanks around it.
template <class Sink>
[[gnu::always_inline]] inline void put_lane(const Sink& out, lane body, int len, int w, int field)
{
    const int pad = field - len;
    const lane text = (all_blanks & ~(low_bytes(len) << (8 * pad))) | body << (8 * pad);
    out.put(text, w);
}

// The F form of G editing as put_fixed_narrow lays it out, for w <= 16 and
// 1 <= count <= 8 digits with room for a sign and a zero before them (the
// zero is then never dropped); false otherwise. The point goes after the
// digits before it, the sign and the zero into the two places in front.
template <class Sink>
[[gnu::always_inline]] inline bool put_fixed_lane(const Sink& out, bool neg, const rounded& r, int count, int w, int trail)
{
    const int field = w - trail;
    if (w > 16 || count < 1 || count > 8 || field < count + 3) return false;
    const int before = r.x + 1;
    const std::uint64_t all = digit_word(static_cast<std::uint32_t>(r.q)) >> (8 * (8 - count));
    const std::uint64_t ip = before >= 8 ? all : all & ((std::uint64_t{1} << (8 * before)) - 1);
    const lane body = lane{ip} | lane{all ^ ip} << 8 | char_lane('.') << (8 * before);
    const char sign = neg ? '-' : ' ';
    const lane lead = before == 0 ? char_lane(sign) | char_lane('0') << 8 : char_lane(' ') | char_lane(sign) << 8;
    put_lane(out, lead | body << 16, count + 3, w, field);
    return true;
}

// The E form of 1PGw.dE2 as put_exponent_form lays it out, for w <= 16;
// false when it does not fit.
template <class Sink>
[[gnu::always_inline]] inline bool put_exponent_lane(const Sink& out, bool neg, const rounded& r, int count, int w)
{
    const int len = (neg ? 1 : 0) + count + 5;
    const int mag = std::abs(r.x);
    if (len > w || mag > 99) return false;
    const lane all = digit_lane(r.q, count);
    const auto m = static_cast<std::size_t>(mag);
    const lane ex = char_lane('E') | char_lane(r.x < 0 ? '-' : '+') << 8 | char_lane(digit_pairs[2 * m]) << 16 |
                    char_lane(digit_pairs[2 * m + 1]) << 24;
    lane body = (all & 0xff) | char_lane('.') << 8 | (all >> 8) << 16 | ex << (8 * (count + 1));
    if (neg) body = body << 8 | char_lane('-');
    put_lane(out, body, len, w, w);
    return true;
}

// G editing of a value that a float holds exactly (and of zero), for
// 1 <= d <= 9: the form and its digits from one exact truncation. False for
// any other value or descriptor, which the general path takes, and, into a
// raw sink, for every field that is not composed in a lane.
template <class Sink>
[[gnu::always_inline]] inline bool edit_g_float(const Sink& out, double x, int w, int d, int e, int k)
{
    if (d < 1 || d > 9 || w < 1) return false;
    const double ax = std::fabs(x);
    const bool neg = std::signbit(x);
    const int n = e > 0 ? e + 2 : 4;
    // A float's F form for d <= 8 (the usual field) from double arithmetic.
    const auto bits = std::bit_cast<std::uint64_t>(ax);
    constexpr std::uint64_t beyond_float = (std::uint64_t{1} << 29) - 1;
    rounded fixed;
    if (d <= 8 && ax != 0 && (bits & beyond_float) == 0 && (bits >> 52) != 0 && (bits >> 52) != 2047 &&
        fixed_digits(ax, d, fixed) && put_fixed_lane(out, neg, fixed, d, w, n))
        return true;
    truncated tr;
    if (ax != 0 && !float_truncated(ax, tr)) return false;
    // A zero is written as d - 1 zeros after the point.
    const rounded f = ax == 0 ? rounded{0, -1} : round_truncated(tr, d);
    const int count_f = ax == 0 ? d - 1 : d;
    if (ax == 0 || (f.x >= -1 && f.x <= d - 1)) {
        if (put_fixed_lane(out, neg, f, count_f, w, n)) return true;
        if constexpr (Sink::raw) {
            return false;
        } else {
            const digits dg = as_digits(f, count_f);
            if (!put_fixed_narrow(out.out, neg, dg, w, n)) put_fixed_digits(out.out, neg, dg, w - n, n);
            return true;
        }
    }
    if (k <= -d || k >= d + 2) {
        if constexpr (Sink::raw) {
            return false;
        } else {
            stars(out.out, w);
            return true;
        }
    }
    const int count_e = k > 0 ? d + 1 : d + k;
    const rounded r = round_truncated(tr, count_e);
    if (k == 1 && e == 2 && w <= 16 && put_exponent_lane(out, neg, r, count_e, w)) return true;
    if constexpr (Sink::raw) {
        return false;
    } else {
        put_exponent_form(out.out, neg, as_digits(r, count_e), r.x + 1 - k, w, e, k);
        return true;
    }
}

void edit_g_with(std::string& out, double x, int w, int d, int e, int k, bool narrow_path)
{
    if (put_inf_nan(out, x, w)) return;
    if (d <= 0) return edit_e(out, x, w, d, e, k);
    const int n = e > 0 ? e + 2 : 4;
    const double ax = std::fabs(x);
    // The form is chosen on the value rounded to d significant digits. Values
    // at or above 10^d, or below 0.09, round to the E form whatever their
    // digits (as 1.0E10, the undefined value): no digits are made for them.
    if (ax != 0 && (ax < 0.09 || (d <= 22 && ax >= exact_powers_of_ten[static_cast<std::size_t>(d)])))
        return edit_e(out, x, w, d, e, k);
    const digits dg = ax == 0 ? zero_digits(d - 1) : significant(ax, d);
    if (ax != 0 && (dg.x < -1 || dg.x > d - 1)) return edit_e(out, x, w, d, e, k);
    if (narrow_path && put_fixed_narrow(out, std::signbit(x), dg, w, n)) return;
    put_fixed_digits(out, std::signbit(x), dg, w - n, n);
}

}  // namespace

void edit_g(std::string& out, double x, int w, int d, int e, int k)
{
    // The spreadsheet and text array field 1PG15.8E2 with its sizes known to
    // the compiler: the layout folds to constant shifts.
    const string_sink sink{out};
    if (w == 15 && d == 8 && e == 2 && k == 1) {
        if (edit_g_float(sink, x, 15, 8, 2, 1)) return;
    } else if (edit_g_float(sink, x, w, d, e, k)) {
        return;
    }
    edit_g_with(out, x, w, d, e, k, true);
}

namespace {

// The F form of 1PG15.8E2 for a value of 8 rounded digits (0.1 <= |value|
// < 10^8) put at dst as put_fixed_lane lays it out, in overlapping word
// stores: the digits, the digits after the point one place further on, the
// point, the trailing blanks, then the sign and the leading blank or zero in
// front. Writes 19 bytes from dst.
[[gnu::always_inline]] inline void put_fixed_15_8(char* dst, bool neg, const rounded& r)
{
    const int before = r.x + 1;
    const std::uint64_t all = digit_word(static_cast<std::uint32_t>(r.q));
    std::memcpy(dst + 2, &all, 8);
    if (before < 8) {
        const std::uint64_t after = all >> (8 * before);
        std::memcpy(dst + 3 + before, &after, 8);
    }
    dst[2 + before] = '.';
    constexpr std::uint64_t blanks = 0x2020202020202020ULL;
    std::memcpy(dst + 11, &blanks, 8);
    const char sign = neg ? '-' : ' ';
    dst[0] = before == 0 ? sign : ' ';
    dst[1] = before == 0 ? '0' : sign;
}

template <int W, int D, int E, int K>
char* put_g_values(char* p, const float* values, std::ptrdiff_t stride, std::size_t count, char after, int w, int d,
                   int e, int k)
{
    constexpr bool fixed = W > 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[static_cast<std::ptrdiff_t>(i) * stride];
        if constexpr (W == 15 && D == 8 && E == 2 && K == 1) {
            // A value of the F form, the usual case, in word stores.
            const double ax = std::fabs(v);
            const auto bits = std::bit_cast<std::uint64_t>(ax);
            constexpr std::uint64_t beyond_float = (std::uint64_t{1} << 29) - 1;
            rounded f;
            if (ax != 0 && (bits & beyond_float) == 0 && (bits >> 52) != 0 && (bits >> 52) != 2047 &&
                fixed_digits(ax, 8, f)) {
                put_fixed_15_8(p, std::signbit(v), f);
                p += 15;
                *p++ = after;
                continue;
            }
        }
        if (!edit_g_float(raw_sink{p}, v, fixed ? W : w, fixed ? D : d, fixed ? E : e, fixed ? K : k)) {
            put_g(p, v, w, d, e, k);
        }
        p += fixed ? W : w;
        *p++ = after;
    }
    return p;
}

}  // namespace

char* put_g_row(char* dst, const float* values, std::ptrdiff_t stride, std::size_t count, char after, int w, int d,
                int e, int k)
{
    if (w == 15 && d == 8 && e == 2 && k == 1) return put_g_values<15, 8, 2, 1>(dst, values, stride, count, after, w, d, e, k);
    return put_g_values<0, 0, 0, 0>(dst, values, stride, count, after, w, d, e, k);
}

char* put_g(char* dst, double x, int w, int d, int e, int k)
{
    const raw_sink sink{dst};
    if (w == 15 && d == 8 && e == 2 && k == 1) {
        if (edit_g_float(sink, x, 15, 8, 2, 1)) return dst + 15;
    } else if (w <= 16 && edit_g_float(sink, x, w, d, e, k)) {
        return dst + w;
    }
    // Every other field through the string path, then copied.
    std::string field;
    edit_g(field, x, w, d, e, k);
    std::memcpy(dst, field.data(), field.size());
    return dst + field.size();
}

void edit_g_general(std::string& out, double x, int w, int d, int e, int k) { edit_g_with(out, x, w, d, e, k, false); }

void edit_list_real(std::string& out, double x, int w, int nsig, int e)
{
    if (put_inf_nan(out, x, w)) return;
    const int n = e + 2;
    const double ax = std::fabs(x);
    const digits dg = ax == 0 ? zero_digits(nsig - 1) : significant(ax, nsig);
    if (ax != 0 && (dg.x < -1 || dg.x > nsig - 1)) return edit_e(out, x, w, nsig - 1, e, 1);
    put_fixed_digits(out, std::signbit(x), dg, w - n, n);
}

void edit_text(std::string& out, std::string_view s, int w)
{
    if (w < 0 || w == static_cast<int>(s.size())) {
        out += s;
        return;
    }
    if (static_cast<int>(s.size()) > w) {
        out += s.substr(0, static_cast<std::size_t>(w));
        return;
    }
    out.append(static_cast<std::size_t>(w) - s.size(), ' ');
    out += s;
}

}  // namespace platform::fmt
