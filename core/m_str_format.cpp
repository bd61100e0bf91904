/*
 * Writes one integer or real value as a fixed-length record under a Fortran-style edit descriptor.
 * Both write_field overloads parse the format first, build the digits and sign, fit them to the
 * field width, and pad the result with blanks to the record length. Real values branch by
 * descriptor letter, and the G form falls back to the E form when the magnitude is out of its
 * range. A bad format or a text longer than the record ends the program, while a number too wide
 * for its field becomes asterisks.
 */
#include "core/m_str_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/process_end.h"

namespace m_str_format {

namespace {

// A value of -1 marks a part that the format did not give. For "I", d holds the minimum digit
// count.
struct descriptor {
    int scale = 0;
    std::string kind;  // "I", "F", "E", "ES", "G"
    int w = -1;
    int d = -1;
    int e = -1;
};

[[noreturn]] void bad_write() { platform::immediate_stop("Error in the format of a formatted write"); }

int number_at(std::string_view text, std::size_t& p)
{
    // Returning -1 without moving p lets the caller tell an absent number from a written 0.
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return -1;
    int value = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        value = value * 10 + (text[p] - '0');
        // Checked inside the loop, so a long run of digits stops before it can overflow int.
        if (value > 1000) bad_write();
        ++p;
    }
    return value;
}

std::string upper_trimmed(std::string_view format)
{
    std::string text;
    for (char c : format) {
        // Blanks are dropped everywhere, not just at the ends, so "1P G15.7" reads as "1PG15.7".
        if (c == ' ') continue;
        text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return text;
}

// Parses "kP" (optional), the descriptor letters, w, ".d" and "Ee".
descriptor parse(std::string_view format)
{
    // For example, "1PG15.7E2" gives scale 1, kind "G", w 15, d 7 and e 2.
    const std::string text = upper_trimmed(format);
    descriptor desc;
    std::size_t p = 0;
    const bool negative = p < text.size() && text[p] == '-';
    if (negative || (p < text.size() && text[p] == '+')) ++p;
    const int scale = number_at(text, p);
    if (scale >= 0) {
        // A leading number is accepted only as a scale factor, so a repeat count such as "2F8.3"
        // is refused.
        if (p >= text.size() || text[p] != 'P') bad_write();
        desc.scale = negative ? -scale : scale;
        ++p;
    } else if (negative) {
        bad_write();
    }
    // "ES" must be tried before "E"; otherwise "ES12.4" would match "E" and fail on the S where
    // the width is expected.
    for (const char* kind : {"ES", "E", "D", "F", "G", "I"}) {
        const std::string_view k(kind);
        if (text.compare(p, k.size(), k) == 0) {
            desc.kind = k == "D" ? "E" : std::string(k);
            p += k.size();
            break;
        }
    }
    if (desc.kind.empty() || (desc.w = number_at(text, p)) < 0) bad_write();
    if (p < text.size() && text[p] == '.') desc.d = number_at(text, ++p);
    if (p < text.size() && text[p] == 'E') desc.e = number_at(text, ++p);
    // Nothing may be left over, and the real kinds need a digit count; "I" may go without one.
    if (p != text.size() || (desc.kind != "I" && desc.d < 0)) bad_write();
    return desc;
}

// Right-justifies text in a field of width w (w 0: as it is); asterisks when
// it does not fit.
std::string justified(const std::string& text, int w)
{
    if (w == 0) return text;
    if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Drops the optional zero before the decimal point when the field is tight.
std::string fitted(std::string text, int w)
{
    const std::size_t zero = text[0] == '-' ? 1 : 0;
    // -0.123 in a field of 5 is one character too long as "-0.123", so it is written "-.123"
    // instead of asterisks.
    if (w > 0 && static_cast<int>(text.size()) > w && text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
    return justified(text, w);
}

std::string with_sign(double value, std::string magnitude)
{
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
    return std::signbit(value) ? "-" + magnitude : magnitude;
}

std::string fixed(double magnitude, int d)
{
    // The first call only measures, since a large magnitude can need hundreds of digits. The extra
    // character holds the terminating null and is removed afterwards.
    const int n = std::snprintf(nullptr, 0, "%.*f", d, magnitude);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", d, magnitude);
    text.pop_back();
    return text;
}

// Significant digits of a magnitude: magnitude = 0.digits x 10^exponent.
void significant(double magnitude, int count, std::string& digits, int& exponent)
{
    // Zero has no leading digit to scale by, so it gets a row of zeros and exponent 0.
    if (magnitude == 0.0 || count <= 0) {
        digits.assign(static_cast<std::size_t>(count > 0 ? count : 0), '0');
        exponent = 0;
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, magnitude);
    const std::string text(buf);
    const auto e_pos = text.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e_pos; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    // The C form has one digit before the point and this one has none, hence the added 1: 1500
    // with count 3 prints as 1.50e+03 and gives digits "150" with exponent 4.
    exponent = std::atoi(text.c_str() + e_pos + 1) + 1;
}

std::string exponent_text(int exponent, int e)
{
    const std::string digits = std::to_string(std::abs(exponent));
    const std::string sign = exponent < 0 ? "-" : "+";
    const auto padded = [&](std::size_t width) {
        return sign + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
    };
    // An explicit exponent width is binding: 105 with e 2 does not fit, and the empty result tells
    // write_e to fill the field with asterisks.
    if (e > 0) return static_cast<int>(digits.size()) > e ? std::string() : "E" + padded(static_cast<std::size_t>(e));
    if (digits.size() <= 2) return "E" + padded(2);
    // Without an explicit width the exponent part stays four characters long: 5 gives "E+05", and
    // 105 drops the letter to give "+105".
    return digits.size() == 3 ? padded(3) : std::string();
}

std::string write_e(double value, const descriptor& desc, int scale)
{
    // Keeps at least one significant digit when the scale is zero or negative, and keeps the point
    // within the d + 1 digits when it is positive.
    if (scale <= -desc.d || scale >= desc.d + 2) bad_write();
    const double magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0;
    significant(magnitude, scale > 0 ? desc.d + 1 : desc.d + scale, digits, exponent);
    // Moving the point right by scale lowers the exponent by as much. With d 3, 1500 is 1.500E+03
    // at scale 1 and 0.015E+05 at scale -1. Zero always shows exponent 0.
    const std::string exp_text = exponent_text(magnitude == 0.0 ? 0 : exponent - scale, desc.e);
    if (exp_text.empty()) return std::string(static_cast<std::size_t>(desc.w), '*');
    std::string mantissa = scale > 0 ? digits.substr(0, static_cast<std::size_t>(scale)) + "." +
                                           digits.substr(static_cast<std::size_t>(scale))
                                     : "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    return fitted(with_sign(value, mantissa + exp_text), desc.w);
}

std::string write_g(double value, const descriptor& desc)
{
    const double magnitude = std::fabs(value);
    // Blanks stand where the exponent would be, so fixed and exponent forms line up: letter, sign
    // and e digits, or four characters by default.
    const int blanks = desc.e > 0 ? desc.e + 2 : 4;
    std::string digits;
    int exponent = 0;
    significant(magnitude, desc.d, digits, exponent);
    // Zero is treated as having one digit before the point, so it takes the fixed form with d - 1
    // decimals.
    if (magnitude == 0.0) exponent = 1;
    // The exponent comes from the rounded digits: with d 7, 9999999.9 rounds up to 10000000, has
    // exponent 8 and goes to the E form.
    if (exponent < 0 || exponent > desc.d) return write_e(value, desc, desc.scale);
    // Keeps d significant digits in total: 1500 with d 7 has exponent 4, so 3 decimals give
    // "1500.000".
    const std::string number = with_sign(value, fixed(magnitude, desc.d - exponent));
    return fitted(number, desc.w - blanks) + std::string(static_cast<std::size_t>(blanks), ' ');
}

std::string write_special(double value, int w)
{
    if (std::isnan(value)) return justified("NaN", w);
    const bool negative = value < 0;
    // The sign uses a column, so a width of 8 shows "Infinity" but "-Inf".
    const int room = w - (negative ? 1 : 0);
    return justified((negative ? "-" : "") + std::string(room >= 8 || w == 0 ? "Infinity" : "Inf"), w);
}

std::string into_record(const std::string& text, std::size_t record_len)
{
    // Must come before the padding, where the unsigned subtraction would wrap for a longer text.
    if (text.size() > record_len) platform::immediate_stop("End of record in a formatted write");
    return text + std::string(record_len - text.size(), ' ');
}

}  // namespace

std::string write_field(std::string_view format, std::int64_t value, std::size_t record_len)
{
    const descriptor desc = parse(format);
    if (desc.kind != "I") bad_write();
    std::string digits = std::to_string(value);
    // Removing the sign from the text avoids negating the value, which would overflow for the
    // smallest 64-bit integer.
    if (value < 0) digits.erase(0, 1);
    // An absent count is -1 and adds nothing; 7 under "I6.3" becomes "007", then is padded to six
    // characters.
    if (desc.d > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(desc.d) - digits.size(), '0');
    return into_record(justified(value < 0 ? "-" + digits : digits, desc.w), record_len);
}

std::string write_field(std::string_view format, double value, std::size_t record_len)
{
    const descriptor desc = parse(format);
    if (desc.kind == "I") bad_write();
    // Infinities and NaN must leave here, since significant relies on finding an exponent letter
    // in the printed digits.
    if (!std::isfinite(value)) return into_record(write_special(value, desc.w), record_len);
    std::string text;
    // ES shares the E writer with the scale fixed at 1, which puts one digit before the point.
    if (desc.kind == "F") text = fitted(with_sign(value, fixed(std::fabs(value), desc.d)), desc.w);
    else if (desc.kind == "ES") text = write_e(value, desc, 1);
    else if (desc.kind == "E") text = write_e(value, desc, desc.scale);
    else text = write_g(value, desc);
    return into_record(text, record_len);
}

}  // namespace m_str_format
