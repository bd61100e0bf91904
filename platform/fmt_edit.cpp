// Number editing for output: the characters of I, F, E, ES, G and the
// list-directed real field. Digits come from the exact binary value, rounded
// to nearest with ties to even (std::to_chars with a precision does exactly
// that); the layout around them is built here.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/fmt_engine.h"

namespace platform::fmt {
namespace {

// The significant digits of ax > 0 rounded to nsig >= 1 digits, and the
// decimal exponent x of the first one (ax is about d.ddd times 10^x).
struct digits {
    char text[40];
    int count = 0;
    int x = 0;
};

digits significant(double ax, int nsig)
{
    digits out;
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
    const std::string body = std::string(neg ? "-" : "") + (room ? "Infinity" : "Inf");
    place(out, body, w);
    return true;
}

// The value scaled by 10^k and rounded to d decimals, as integer and fraction digits.
void fixed_parts(double ax, int d, int k, std::string& int_part, std::string& frac)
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
    } else if (k < 0) {
        const auto shift = static_cast<std::size_t>(-k);
        if (ip.size() <= shift) ip.insert(0, shift - ip.size() + 1, '0');
        fp.insert(0, ip.substr(ip.size() - shift));
        ip.erase(ip.size() - shift);
        fp.resize(static_cast<std::size_t>(d), '0');
    }
    const auto first = ip.find_first_not_of('0');
    int_part = first == std::string::npos ? std::string() : ip.substr(first);
    frac = fp;
}

// The exponent part; false when its digits do not fit.
bool exponent_text(int exp, int e, std::string& out)
{
    const int mag = std::abs(exp);
    std::string num = std::to_string(mag);
    const char sign = exp < 0 ? '-' : '+';
    if (e > 0) {
        if (static_cast<int>(num.size()) > e) return false;
        out = std::string("E") + sign + std::string(static_cast<std::size_t>(e) - num.size(), '0') + num;
        return true;
    }
    if (mag <= 99) {
        out = std::string("E") + sign + (mag < 10 ? "0" : "") + num;
        return true;
    }
    if (mag <= 999) {
        out = std::string(1, sign) + num;
        return true;
    }
    return false;
}

// Mantissa text and exponent for E editing with scale factor k.
void e_mantissa(double ax, int d, int k, std::string& mant, int& exp, bool& optional_zero)
{
    const int nsig = k > 0 ? d + 1 : d + k;
    digits dg;
    if (ax == 0) {
        dg.count = nsig;
        for (int i = 0; i < nsig; ++i) dg.text[i] = '0';
    } else {
        dg = significant(ax, nsig);
    }
    const std::string all(dg.text, static_cast<std::size_t>(dg.count));
    exp = ax == 0 ? 0 : dg.x + 1 - k;
    optional_zero = k <= 0;
    if (k > 0) {
        mant = all.substr(0, static_cast<std::size_t>(k)) + "." + all.substr(static_cast<std::size_t>(k));
    } else {
        mant = "0." + std::string(static_cast<std::size_t>(-k), '0') + all;
    }
}

void assemble_e(std::string& out, bool neg, const std::string& mant, int exp, int w, int e, bool optional_zero)
{
    std::string ex;
    if (!exponent_text(exp, e, ex)) return stars(out, w);
    std::string body = (neg ? "-" : "") + mant + ex;
    if (static_cast<int>(body.size()) > w && optional_zero) body = (neg ? "-" : "") + mant.substr(1) + ex;
    place(out, body, w);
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
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag);
    std::string_view num(buf, static_cast<std::size_t>(res.ptr - buf));
    if (m == 0 && v == 0) num = {};
    std::string body = neg ? "-" : "";
    if (m > static_cast<int>(num.size())) body.append(static_cast<std::size_t>(m) - num.size(), '0');
    body += num;
    if (w == 0 && body.empty()) body = "0";
    place(out, body, w);
}

void edit_f(std::string& out, double x, int w, int d, int k)
{
    if (put_inf_nan(out, x, w)) return;
    const bool neg = std::signbit(x);
    std::string ip, fp;
    fixed_parts(std::fabs(x), d, k, ip, fp);
    const std::string sign = neg ? "-" : "";
    const std::string tail = "." + fp;
    if (!ip.empty()) return place(out, sign + ip + tail, w);
    // A zero integer part: its digit may go when the field is too narrow, unless it is the only digit.
    const std::string with_zero = sign + "0" + tail;
    if (d == 0 || (w > 0 && static_cast<int>(with_zero.size()) <= w)) return place(out, with_zero, w);
    place(out, sign + tail, w);
}

void edit_e(std::string& out, double x, int w, int d, int e, int k)
{
    if (put_inf_nan(out, x, w)) return;
    if (k <= -d || k >= d + 2) return stars(out, w);
    std::string mant;
    int exp = 0;
    bool optional_zero = false;
    e_mantissa(std::fabs(x), d, k, mant, exp, optional_zero);
    assemble_e(out, std::signbit(x), mant, exp, w, e, optional_zero);
}

void edit_es(std::string& out, double x, int w, int d, int e) { edit_e(out, x, w, d, e, 1); }

void edit_g(std::string& out, double x, int w, int d, int e, int k)
{
    if (put_inf_nan(out, x, w)) return;
    const int n = e > 0 ? e + 2 : 4;
    const double ax = std::fabs(x);
    if (ax == 0) {
        edit_f(out, x, w - n, d > 0 ? d - 1 : 0, 0);
        out.append(static_cast<std::size_t>(n), ' ');
        return;
    }
    // The form is chosen on the value rounded to d significant digits.
    const int x10 = d > 0 ? significant(ax, d).x : 0;
    if (d > 0 && x10 >= -1 && x10 <= d - 1) {
        edit_f(out, x, w - n, d - (x10 + 1), 0);
        out.append(static_cast<std::size_t>(n), ' ');
        return;
    }
    edit_e(out, x, w, d, e, k);
}

void edit_list_real(std::string& out, double x, int w, int nsig, int e)
{
    if (put_inf_nan(out, x, w)) return;
    const int n = e + 2;
    const double ax = std::fabs(x);
    const int x10 = ax == 0 ? 0 : significant(ax, nsig).x;
    if (x10 >= -1 && x10 <= nsig - 1) {
        edit_f(out, x, w - n, ax == 0 ? nsig - 1 : nsig - (x10 + 1), 0);
        out.append(static_cast<std::size_t>(n), ' ');
        return;
    }
    edit_e(out, x, w, nsig - 1, e, 1);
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
