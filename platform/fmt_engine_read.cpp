// Number texts as formatted and list-directed input read them: integers
// within bounds and reals with an implied decimal point.
#include "platform/fmt_engine.h"

#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/units.h"

namespace platform::fmt {
namespace {

constexpr int bad_value = units::ios_bad_value;
constexpr int bad_format = units::ios_bad_format;

bool same_word(std::string_view a, std::string_view word)
{
    if (a.size() != word.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != word[i]) return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A real number text taken apart: "[sign]digits[.digits][exponent]".
struct real_text {
    bool neg = false;
    std::string mantissa;   // digits with at most one point
    bool has_point = false;
    long exponent = 0;
    bool special = false;   // infinity or NaN
    double special_value = 0;
};

bool split_exponent(std::string_view s, std::size_t i, long& exponent)
{
    if (i == s.size()) return true;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == 'E' || c == 'D') ++i;
    else if (c != '+' && c != '-') return false;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        if (v < 100000) v = v * 10 + (s[i] - '0');
    }
    exponent = neg ? -v : v;
    return true;
}

bool split_real(std::string_view s, real_text& r)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.neg = s[i++] == '-';
    const std::string_view rest = s.substr(i);
    if (same_word(rest, "inf") || same_word(rest, "infinity") || same_word(rest, "nan")) {
        r.special = true;
        r.special_value = rest[0] == 'n' || rest[0] == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                                          : std::numeric_limits<double>::infinity();
        return true;
    }
    bool any_digit = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            any_digit = true;
        } else if (s[i] == '.' && !r.has_point) {
            r.has_point = true;
        } else {
            break;
        }
        r.mantissa += s[i];
    }
    return any_digit && split_exponent(s, i, r.exponent);
}

template <class T>
int convert_real(const real_text& r, int implied_decimals, T& v)
{
    if (r.special) {
        v = static_cast<T>(r.neg ? -r.special_value : r.special_value);
        return 0;
    }
    long exponent = r.exponent;
    if (!r.has_point && implied_decimals > 0) exponent -= implied_decimals;
    const std::string text = r.mantissa + "e" + std::to_string(exponent);
    T value{};
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range: an infinity for a large magnitude, zero for a tiny one.
        const auto point = r.mantissa.find('.');
        const long int_digits = static_cast<long>(point == std::string::npos ? r.mantissa.size() : point);
        value = exponent + int_digits > 0 ? std::numeric_limits<T>::infinity() : T{0};
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return bad_value;
    }
    v = r.neg ? -value : value;
    return 0;
}

std::string without_blanks(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Numbers from this length on go to the full reader, which caps the value of
// a long exponent: below it no exponent that gives a value in range is capped.
constexpr std::size_t plain_length_limit = 4096;

// A plain number taken apart in one pass: the value is w * 10^e10 when fits.
struct plain_parts {
    std::uint64_t w = 0;
    int e10 = 0;
    bool fits = true;     // at most 19 significant digits and a short exponent
    std::size_t end = 0;  // where the number stops
};

// The end of the run of digits of text from i, accumulated into w (which
// wraps past 19 digits: the caller counts them).
std::size_t digit_run(const char* text, std::size_t i, std::size_t n, std::uint64_t& w)
{
    std::uint64_t v = w;
    const char* p = text + i;
    const char* const end = text + n;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
        if (digit > 9) break;
        v = v * 10 + digit;
    }
    w = v;
    return static_cast<std::size_t>(p - text);
}

std::size_t zero_run(const char* text, std::size_t i, std::size_t n)
{
    while (i < n && text[i] == '0') ++i;
    return i;
}

// Digits with at most one point from s[i], then an exponent when its letter
// is followed by digits (as the conversion reads the text). False without a
// digit. Inlined into its one caller: a call costs a good part of the
// conversion of a short number.
[[gnu::always_inline]] inline bool take_plain_apart(std::string_view s, std::size_t i, plain_parts& p)
{
    const char* const text = s.data();
    const std::size_t n = s.size();
    const std::size_t start = i;
    std::uint64_t w = 0;
    const std::size_t integer = zero_run(text, i, n);   // leading zeros do not count
    i = digit_run(text, integer, n, w);
    std::size_t significant = i - integer;
    bool any_digit = i > start;
    int e10 = 0;
    if (i < n && text[i] == '.') {
        const std::size_t fraction = i + 1;
        const std::size_t first = significant == 0 ? zero_run(text, fraction, n) : fraction;
        i = digit_run(text, first, n, w);
        significant += i - first;
        any_digit = any_digit || i > fraction;
        e10 = -static_cast<int>(std::min<std::size_t>(i - fraction, plain_length_limit));
    }
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const bool neg = j < n && text[j] == '-';
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        int exponent = 0;
        const std::size_t digits = j;
        for (; j < n && is_digit(text[j]); ++j)
            if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
        if (j > digits) {
            e10 += neg ? -exponent : exponent;
            end = j;
        }
    }
    p.w = w;
    p.e10 = e10;
    p.fits = significant <= 19;
    p.end = end;
    return any_digit;
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> exact_powers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// w * 10^e10 by one operation on exact doubles, so correctly rounded to a
// double; a float is rounded from that double, which is its correct rounding
// unless the double lies exactly halfway between two floats (then the exact
// value may lie on either side). False where this does not hold.
template <class T>
bool exact_product(std::uint64_t w, int e10, T& value)
{
    if (w > (std::uint64_t{1} << 53) || e10 < -22 || e10 > 22) return false;
    const double x = static_cast<double>(w);
    const double d = e10 < 0 ? x / exact_powers[static_cast<std::size_t>(-e10)]
                             : x * exact_powers[static_cast<std::size_t>(e10)];
    if constexpr (std::is_same_v<T, float>) {
        // Results lie within the normal floats: 29 bits below a float's precision.
        constexpr std::uint64_t low = (std::uint64_t{1} << 29) - 1;
        if ((std::bit_cast<std::uint64_t>(d) & low) == std::uint64_t{1} << 28) return false;
    }
    value = static_cast<T>(d);
    return true;
}

// The common text of a number written by a program, "[sign]digits[.digits]
// [E[sign]digits]", converted in one step at the front of s: short numbers
// by one exact operation, others by the standard conversion, giving the
// correctly rounded value of the same decimal number as the full reader's
// rebuilt text. Gives the characters converted, or 0 for a front that starts
// otherwise (special words among them), a result out of range or a number
// too long; the caller checks that the number ends where the text or the
// item ends (inner blanks, D exponents and an exponent without its letter
// stop the conversion short).
template <class T>
std::size_t plain_front(std::string_view s, T& v)
{
    std::size_t first = 0;
    const bool neg = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) first = 1;
    if (first == s.size() || !(is_digit(s[first]) || s[first] == '.')) return 0;
    plain_parts parts;
    if (!take_plain_apart(s, first, parts) || parts.end >= plain_length_limit) return 0;
    T value{};
    if (!parts.fits || !exact_product(parts.w, parts.e10, value)) {
        const char* const begin = s.data() + first;
        const auto res = std::from_chars(begin, s.data() + s.size(), value, std::chars_format::general);
        if (res.ec != std::errc() || res.ptr != s.data() + parts.end) return 0;
    }
    v = neg ? -value : value;
    return parts.end;
}

// A whole text that is one plain number, with blanks or tabs around it.
template <class T>
bool plain_real(std::string_view s, T& v)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && is_blank(s[first])) ++first;
    while (last > first && is_blank(s[last - 1])) --last;
    s = s.substr(first, last - first);
    T value{};
    if (s.empty() || plain_front(s, value) != s.size()) return false;
    v = value;
    return true;
}

template <class T>
int read_real_taken_apart(std::string_view text, int implied_decimals, T& v)
{
    const std::string s = without_blanks(text);
    if (s.empty()) {
        v = 0;
        return 0;
    }
    real_text r;
    if (!split_real(s, r)) return bad_value;
    return convert_real(r, implied_decimals, v);
}

template <class T>
int read_real_any(std::string_view text, int implied_decimals, T& v)
{
    // A point-less field of an edit descriptor with decimals has its point implied.
    const bool point_known = implied_decimals <= 0 || text.find('.') != std::string_view::npos;
    if (point_known && plain_real(text, v)) return 0;
    return read_real_taken_apart(text, implied_decimals, v);
}

}  // namespace

int read_integer(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& v)
{
    const std::string s = without_blanks(text);
    if (s.empty()) {
        v = 0;
        return 0;
    }
    std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (i == s.size()) return bad_value;
    const bool neg = s[0] == '-';
    std::uint64_t mag = 0;
    const std::uint64_t limit = neg ? std::uint64_t{0} - static_cast<std::uint64_t>(lo) : static_cast<std::uint64_t>(hi);
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return bad_value;
        const auto digit = static_cast<std::uint64_t>(s[i] - '0');
        if (mag > (limit - digit) / 10) return bad_value;
        mag = mag * 10 + digit;
    }
    v = neg ? static_cast<std::int64_t>(std::uint64_t{0} - mag) : static_cast<std::int64_t>(mag);
    return 0;
}

int read_real(std::string_view text, int implied_decimals, double& v) { return read_real_any(text, implied_decimals, v); }
int read_real(std::string_view text, int implied_decimals, float& v) { return read_real_any(text, implied_decimals, v); }

int read_real_full(std::string_view text, int implied_decimals, double& v)
{
    return read_real_taken_apart(text, implied_decimals, v);
}
int read_real_full(std::string_view text, int implied_decimals, float& v)
{
    return read_real_taken_apart(text, implied_decimals, v);
}

bool read_plain_real(std::string_view text, float& v) { return plain_real(text, v); }
bool read_plain_real(std::string_view text, double& v) { return plain_real(text, v); }
std::size_t read_plain_real_front(std::string_view text, float& v) { return plain_front(text, v); }
std::size_t read_plain_real_front(std::string_view text, double& v) { return plain_front(text, v); }

}  // namespace platform::fmt
