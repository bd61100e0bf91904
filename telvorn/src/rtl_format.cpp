#include "rtl_format.h"

#include <cstdio>

namespace telvorn {

namespace {

[[noreturn]] void format_error(std::string_view Fmt)
{
    throw EConvertError("Format '" + std::string(Fmt) + "' invalid or incompatible with argument");
}

// printf of one directive (spec holds flags, width, precision and the
// conversion letter) with one value.
template <typename T>
std::string print_one(const std::string& spec, T value)
{
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n < 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A text with the width and precision of its directive (kept whole, NUL
// characters included, where printf would stop at the first NUL).
std::string pad_text(const std::string& spec, const std::string& text)
{
    std::size_t k = 1;
    bool left = false;
    while (k < spec.size() && std::string_view("-+ #0").find(spec[k]) != std::string_view::npos) left |= spec[k++] == '-';
    std::size_t width = 0;
    while (k < spec.size() && is_digit(spec[k])) width = width * 10 + static_cast<std::size_t>(spec[k++] - '0');
    std::string out = text;
    if (k < spec.size() && spec[k] == '.') {
        std::size_t prec = 0;
        while (++k < spec.size() && is_digit(spec[k])) prec = prec * 10 + static_cast<std::size_t>(spec[k] - '0');
        if (prec < out.size()) out.resize(prec);
    }
    if (out.size() < width) out.insert(left ? out.size() : 0, width - out.size(), ' ');
    return out;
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
        std::string spec = "%";
        std::size_t j = i + 1;
        while (j < Fmt.size() && std::string_view("-+ #0").find(Fmt[j]) != std::string_view::npos) spec += Fmt[j++];
        // Width and precision are digits only: no "*", so no argument can
        // change the layout of another.
        while (j < Fmt.size() && is_digit(Fmt[j])) spec += Fmt[j++];
        if (j < Fmt.size() && Fmt[j] == '.') {
            spec += Fmt[j++];
            while (j < Fmt.size() && is_digit(Fmt[j])) spec += Fmt[j++];
        }
        while (j < Fmt.size() && std::string_view("hljztL").find(Fmt[j]) != std::string_view::npos) ++j;
        if (j >= Fmt.size()) format_error(Fmt);
        const char conv = Fmt[j];
        i = j;
        if (conv == '%') {
            if (spec != "%") format_error(Fmt);
            out += '%';
            continue;
        }
        if (next_arg >= Args.Items.size()) format_error(Fmt);
        const auto& value = Args.Items[next_arg++].Value;
        if (std::string_view("diuoxX").find(conv) != std::string_view::npos) {
            const bool is_signed = conv == 'd' || conv == 'i';
            if (const auto* v = std::get_if<int64_t>(&value))
                out += is_signed ? print_one(spec + "lld", static_cast<long long>(*v))
                                 : print_one(spec + "ll" + conv, static_cast<unsigned long long>(*v));
            else if (const auto* u = std::get_if<uint64_t>(&value))
                out += print_one(spec + "ll" + (is_signed ? 'u' : conv), static_cast<unsigned long long>(*u));
            else
                format_error(Fmt);
        } else if (std::string_view("eEfFgGaA").find(conv) != std::string_view::npos) {
            const auto* v = std::get_if<double>(&value);
            if (v == nullptr) format_error(Fmt);
            out += print_one(spec + conv, *v);
        } else if (conv == 'c') {
            const auto* v = std::get_if<char>(&value);
            if (v == nullptr) format_error(Fmt);
            out += print_one(spec + 'c', static_cast<int>(static_cast<unsigned char>(*v)));
        } else if (conv == 's') {
            const auto* v = std::get_if<std::string>(&value);
            if (v == nullptr) format_error(Fmt);
            out += pad_text(spec, *v);
        } else if (conv == 'p') {
            const auto* v = std::get_if<const void*>(&value);
            if (v == nullptr) format_error(Fmt);
            out += print_one(spec + 'p', *v);
        } else {
            format_error(Fmt);
        }
    }
    return out;
}

}  // namespace telvorn
