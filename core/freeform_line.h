// A free-form terminal line, as the value types write their reports straight
// to standard output (not through the message writer, not to the log): a
// leading blank, texts joined directly, one blank before each number and
// before a text that follows a number; 4-byte numbers right-justified in 11
// characters, 8-byte numbers in 20.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace freeform {

class line {
public:
    line& text(std::string_view t);
    line& number(std::int32_t n);
    line& number8(std::int64_t n);
    // Writes the line to standard output.
    void write() const;
    const std::string& value() const { return text_; }

private:
    line& justified(std::string digits, std::size_t width);
    std::string text_ = " ";
    bool after_number_ = false;
};

}  // namespace freeform
