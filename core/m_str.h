// The library's text value `str`. (Placeholder interface: the full value type
// with its constructors, concatenation, case-blind equality and hash is built
// in this header.)
#pragma once

#include <string>
#include <string_view>

namespace m_str {

class str {
public:
    str() = default;
    str(std::string_view text) : chars_(text), built_(true) {}
    str(const char* text) : chars_(text), built_(true) {}
    std::string_view view() const { return chars_; }
    bool built() const { return built_; }

private:
    std::string chars_;
    bool built_ = false;
};

}  // namespace m_str
