/*
 * Builds text from a printf-like pattern and a list of typed arguments. Format copies plain
 * characters, collects each directive, takes the next argument and checks that its stored type
 * suits the conversion letter before anything is printed. Numbers, characters and pointers go
 * through snprintf, while strings are padded by the code here. A mismatch raises EConvertError
 * instead of reading a wrong type.
 */
#include "rtl_format.h"

#include <cstdio>

namespace telvorn {

namespace {

[[noreturn]] void format_error(std::string_view Fmt)
{
    throw EConvertError("Format '" + std::string(Fmt) + "' invalid or incompatible with argument");
}

// printf of one directive (its flags, width, precision and the
// conversion letter) with one value.
template <typename T>
std::string print_one(const std::string& directive, T value)
{
    // The first call only measures. The buffer needs one more byte for the closing NUL, which the
    // resize then drops: 3.14159 with %5.2f measures 5, uses 6 bytes and returns " 3.14".
    const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (n < 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A text with the width and precision of its directive (kept whole, NUL
// characters included, where printf would stop at the first NUL).
std::string pad_text(const std::string& directive, const std::string& text)
{
    // Skips the "%" that begins the directive.
    std::size_t k = 1;
    // Only "-" has an effect on text. A "0" is consumed as a flag, so %05s still pads with blanks.
    bool left = false;
    while (k < directive.size() && std::string_view("-+ #0").find(directive[k]) != std::string_view::npos) left |= directive[k++] == '-';
    std::size_t width = 0;
    while (k < directive.size() && is_digit(directive[k])) width = width * 10 + static_cast<std::size_t>(directive[k++] - '0');
    std::string out = text;
    // The cut comes before the padding: "header" with %-6.3s becomes "hea" and then three blanks
    // are added. A dot without digits means precision 0 and gives empty text.
    if (k < directive.size() && directive[k] == '.') {
        std::size_t prec = 0;
        while (++k < directive.size() && is_digit(directive[k])) prec = prec * 10 + static_cast<std::size_t>(directive[k] - '0');
        if (prec < out.size()) out.resize(prec);
    }
    if (out.size() < width) out.insert(left ? out.size() : 0, width - out.size(), ' ');
    return out;
}

}  // namespace

std::string Format(std::string_view Fmt, const TFormatArgs& Args)
{
    std::string out;
    // Arguments are used strictly in order; those left over at the end are ignored.
    std::size_t next_arg = 0;
    for (std::size_t i = 0; i < Fmt.size(); ++i) {
        if (Fmt[i] != '%') {
            out += Fmt[i];
            continue;
        }
        std::string directive = "%";
        std::size_t j = i + 1;
        while (j < Fmt.size() && std::string_view("-+ #0").find(Fmt[j]) != std::string_view::npos) directive += Fmt[j++];
        // Width and precision are digits only: no "*", so no argument can
        // change the layout of another.
        while (j < Fmt.size() && is_digit(Fmt[j])) directive += Fmt[j++];
        if (j < Fmt.size() && Fmt[j] == '.') {
            directive += Fmt[j++];
            while (j < Fmt.size() && is_digit(Fmt[j])) directive += Fmt[j++];
        }
        while (j < Fmt.size() && std::string_view("hljztL").find(Fmt[j]) != std::string_view::npos) ++j;
        // Length letters were skipped above, since the stored type decides the size and "ll" is
        // added when an integer is printed. A pattern that ends inside a directive is an error.
        if (j >= Fmt.size()) format_error(Fmt);
        const char conv = Fmt[j];
        // Moves to the conversion letter; the loop's own step then goes past it.
        i = j;
        if (conv == '%') {
            // A literal percent sign takes no argument and accepts no flags, width or precision,
            // so %5% is refused.
            if (directive != "%") format_error(Fmt);
            out += '%';
            continue;
        }
        if (next_arg >= Args.Items.size()) format_error(Fmt);
        const auto& value = Args.Items[next_arg++].Value;
        if (std::string_view("diuoxX").find(conv) != std::string_view::npos) {
            // The stored type outranks the letter for unsigned values: a uint64_t under %d prints
            // as unsigned, so large values do not turn negative. An int64_t under %x shows its bit
            // pattern, so -1 gives sixteen f digits.
            const bool is_signed = conv == 'd' || conv == 'i';
            if (const auto* v = std::get_if<int64_t>(&value))
                out += is_signed ? print_one(directive + "lld", static_cast<long long>(*v))
                                 : print_one(directive + "ll" + conv, static_cast<unsigned long long>(*v));
            else if (const auto* u = std::get_if<uint64_t>(&value))
                out += print_one(directive + "ll" + (is_signed ? 'u' : conv), static_cast<unsigned long long>(*u));
            else
                format_error(Fmt);
        } else if (std::string_view("eEfFgGaA").find(conv) != std::string_view::npos) {
            const auto* v = std::get_if<double>(&value);
            if (v == nullptr) format_error(Fmt);
            out += print_one(directive + conv, *v);
        } else if (conv == 'c') {
            const auto* v = std::get_if<char>(&value);
            if (v == nullptr) format_error(Fmt);
            // Going through unsigned char keeps codes above 127 from becoming negative ints.
            out += print_one(directive + 'c', static_cast<int>(static_cast<unsigned char>(*v)));
        } else if (conv == 's') {
            const auto* v = std::get_if<std::string>(&value);
            if (v == nullptr) format_error(Fmt);
            out += pad_text(directive, *v);
        } else if (conv == 'p') {
            const auto* v = std::get_if<const void*>(&value);
            if (v == nullptr) format_error(Fmt);
            out += print_one(directive + 'p', *v);
        } else {
            format_error(Fmt);
        }
    }
    return out;
}

}  // namespace telvorn
