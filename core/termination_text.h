// Small text helpers shared by the call-information stack, the registered
// files and the error path.
#pragma once

#include <string>
#include <string_view>

namespace termination_text {

// The text without trailing blanks.
inline std::string_view trim_right(std::string_view s)
{
    const auto pos = s.find_last_not_of(' ');
    return pos == std::string_view::npos ? std::string_view() : s.substr(0, pos + 1);
}

inline char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal length and equal characters, ASCII letter case not counting.
inline bool equals_case_blind(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (fold(a[k]) != fold(b[k])) return false;
    return true;
}

inline std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = fold(c);
    return out;
}

}  // namespace termination_text
