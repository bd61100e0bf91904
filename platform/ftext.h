// Fixed-length, blank-padded text: the value of a character variable of a
// declared length. Assigning a shorter text pads with blanks, a longer one is
// cut at the length.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

class ftext {
public:
    explicit ftext(std::size_t length = 0) : value_(length, ' ') {}
    ftext(std::size_t length, std::string_view text) : value_(length, ' ') { assign(text); }

    ftext& operator=(std::string_view text) { assign(text); return *this; }
    ftext& operator=(const ftext& other) { assign(other.full()); return *this; }
    ftext(const ftext&) = default;
    ftext(ftext&&) = default;
    ftext& operator=(ftext&& other) { assign(other.full()); return *this; }

    // In place, without the checks of a general replace: the length never
    // changes. The text may be a part of this one (memmove).
    void assign(std::string_view text)
    {
        const std::size_t n = text.size() < value_.size() ? text.size() : value_.size();
        char* const to = value_.data();
        if (n > 0) std::memmove(to, text.data(), n);
        std::memset(to + n, ' ', value_.size() - n);
    }
    void blank() { value_.assign(value_.size(), ' '); }

    // Declared length.
    std::size_t len() const { return value_.size(); }
    // Length without trailing blanks.
    std::size_t len_trim() const { return trimmed_length(value_); }
    std::string_view full() const { return value_; }
    std::string_view trimmed() const { return std::string_view(value_).substr(0, len_trim()); }
    std::string str() const { return std::string(trimmed()); }

    // 0-based character access.
    char& operator[](std::size_t i) { return value_[i]; }
    char operator[](std::size_t i) const { return value_[i]; }
    // First character, or a blank for a text of length 0.
    char first() const { return value_.empty() ? ' ' : value_[0]; }
    bool is_blank() const { return len_trim() == 0; }
    // Text beginning "E": an error by the library's convention.
    bool is_error() const { return first() == 'E'; }

    // Characters i..j, 1-based and inclusive, like a Fortran substring.
    std::string_view sub(std::size_t i, std::size_t j) const
    {
        if (i < 1 || j < i) return {};
        return std::string_view(value_).substr(i - 1, j - i + 1);
    }
    // Overwrites characters from 1-based position i on with text, within the length.
    void set_sub(std::size_t i, std::string_view text)
    {
        if (i < 1 || i > value_.size()) return;
        const std::size_t room = value_.size() - (i - 1);
        value_.replace(i - 1, text.size() < room ? text.size() : room, text.substr(0, room));
    }

    bool operator==(std::string_view other) const { return trimmed() == trim_right(other); }

    static std::string_view trim_right(std::string_view s) { return s.substr(0, trimmed_length(s)); }

    // The length without trailing blanks; long blank tails are skipped eight
    // characters at a time (texts are padded to their declared length).
    static std::size_t trimmed_length(std::string_view s)
    {
        std::size_t n = s.size();
        while (n >= 8 && std::memcmp(s.data() + n - 8, "        ", 8) == 0) n -= 8;
        while (n > 0 && s[n - 1] == ' ') --n;
        return n;
    }

private:
    std::string value_;
};

}  // namespace platform
