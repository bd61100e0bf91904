#include "rtl_format.h"

#include <cstdio>
#include <optional>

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
    const std::string_view d = directive;
    std::size_t k = 1;
    bool left = false;
    for (; k < d.size() && std::string_view("-+ #0").find(d[k]) != std::string_view::npos; ++k) left |= d[k] == '-';
    std::size_t width = 0;
    for (; k < d.size() && is_digit(d[k]); ++k) width = width * 10 + static_cast<std::size_t>(d[k] - '0');
    std::string out = text;
    if (k < d.size() && d[k] == '.') {
        std::size_t prec = 0;
        for (++k; k < d.size() && is_digit(d[k]); ++k) prec = prec * 10 + static_cast<std::size_t>(d[k] - '0');
        if (prec < out.size()) out.resize(prec);
    }
    if (out.size() < width) out.insert(left ? out.size() : 0, width - out.size(), ' ');
    return out;
}

// Reads the directive that starts at Fmt[i] (a "%"): its flags, width and
// precision into directive, the conversion letter into conv; i moves to the
// letter. False when the text ends first.
bool read_directive(std::string_view Fmt, std::size_t& i, std::string& directive, char& conv)
{
    directive = "%";
    std::size_t j = i + 1;
    auto take_while = [&](auto accept) {
        while (j < Fmt.size() && accept(Fmt[j])) directive += Fmt[j++];
    };
    take_while([](char c) { return std::string_view("-+ #0").find(c) != std::string_view::npos; });
    // Width and precision are digits only: no "*", so no argument can
    // change the layout of another.
    take_while(is_digit);
    if (j < Fmt.size() && Fmt[j] == '.') {
        directive += Fmt[j++];
        take_while(is_digit);
    }
    while (j < Fmt.size() && std::string_view("hljztL").find(Fmt[j]) != std::string_view::npos) ++j;
    if (j >= Fmt.size()) return false;
    conv = Fmt[j];
    i = j;
    return true;
}

// One value by its directive; empty optional when the value's kind does not
// fit the conversion letter.
std::optional<std::string> format_value(const std::string& directive, char conv, const TVarRec& arg)
{
    const auto& value = arg.Value;
    if (std::string_view("diuoxX").find(conv) != std::string_view::npos) {
        const bool is_signed = conv == 'd' || conv == 'i';
        if (const auto* v = std::get_if<int64_t>(&value))
            return is_signed ? print_one(directive + "lld", static_cast<long long>(*v))
                             : print_one(directive + "ll" + conv, static_cast<unsigned long long>(*v));
        if (const auto* u = std::get_if<uint64_t>(&value))
            return print_one(directive + "ll" + (is_signed ? 'u' : conv), static_cast<unsigned long long>(*u));
        return std::nullopt;
    }
    if (std::string_view("eEfFgGaA").find(conv) != std::string_view::npos) {
        if (const auto* v = std::get_if<double>(&value)) return print_one(directive + conv, *v);
        return std::nullopt;
    }
    if (conv == 'c') {
        if (const auto* v = std::get_if<char>(&value))
            return print_one(directive + 'c', static_cast<int>(static_cast<unsigned char>(*v)));
        return std::nullopt;
    }
    if (conv == 's') {
        if (const auto* v = std::get_if<std::string>(&value)) return pad_text(directive, *v);
        return std::nullopt;
    }
    if (conv == 'p') {
        if (const auto* v = std::get_if<const void*>(&value)) return print_one(directive + 'p', *v);
    }
    return std::nullopt;
}

}  // namespace

std::string Format(std::string_view Fmt, const TFormatArgs& Args)
{
    std::string out;
    std::size_t next_arg = 0;
    for (std::size_t i = 0; i < Fmt.size(); ++i) {
        if (Fmt[i] != '%') {
            out += Fmt[i];
            continue;
        }
        std::string directive;
        char conv = 0;
        if (!read_directive(Fmt, i, directive, conv)) format_error(Fmt);
        if (conv == '%' && directive == "%") {
            out += '%';
            continue;
        }
        if (conv == '%' || next_arg >= Args.Items.size()) format_error(Fmt);
        const auto text = format_value(directive, conv, Args.Items[next_arg++]);
        if (!text) format_error(Fmt);
        out += *text;
    }
    return out;
}

}  // namespace telvorn
