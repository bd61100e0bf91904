// The library's text value `str`: a variable-length run of bytes that is
// either unbuilt (no storage yet, or destroyed) or built (possibly empty).
// Construction and assignment always copy; two values never share storage.
// Equality is case-blind over ASCII letters (lengths must agree, trailing
// blanks count); ordering is by unsigned byte value and case-sensitive.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/ftext.h"

namespace m_str {

// Case-fold tables indexed by character code 0..255. Only ASCII letters are
// folded; NUL and codes 128..255 fold to themselves.
extern const std::array<std::int32_t, 256> lower_map;
extern const std::array<std::int32_t, 256> upper_map;

class str {
public:
    // A declared value: unbuilt, length 0.
    str() = default;
    str(std::string_view text) : chars_(text), built_(true) {}
    str(const char* text) : str(std::string_view(text)) {}
    str(const std::string& text) : str(std::string_view(text)) {}
    str(std::string&& text) : chars_(std::move(text)), built_(true) {}

    // Copies are deep; the target's count is 1 afterwards.
    str(const str& other) : chars_(other.chars_), built_(other.built_) {}
    str(str&& other) noexcept : chars_(std::move(other.chars_)), built_(other.built_) {}
    str& operator=(const str& other)
    {
        if (this != &other) { chars_ = other.chars_; built_ = other.built_; ref_count_ = 1; }
        return *this;
    }
    str& operator=(str&& other) noexcept
    {
        chars_ = std::move(other.chars_);
        built_ = other.built_;
        ref_count_ = 1;
        return *this;
    }
    ~str() = default;

    std::string_view view() const { return chars_; }
    const std::string& chars() const { return chars_; }
    bool built() const { return built_; }
    std::int32_t length() const { return static_cast<std::int32_t>(chars_.size()); }
    std::int32_t ref_count() const { return ref_count_; }
    // 1-based character access.
    char at(std::int32_t pos) const { return chars_[static_cast<std::size_t>(pos - 1)]; }

    // Frees the characters: the value becomes unbuilt.
    void destroy()
    {
        std::string().swap(chars_);
        built_ = false;
    }

    friend void str_release(str*& string);
    friend void str_retain(str*& str1, str*& str2);

private:
    std::string chars_;
    bool built_ = false;
    std::int32_t ref_count_ = 1;
};

// Anything that reads as a text but is not itself a `str`.
template <class T>
concept text_like = std::convertible_to<const T&, std::string_view> &&
                    !std::same_as<std::remove_cvref_t<T>, str>;

// ---- constructors --------------------------------------------------------
str str_from_line_char(std::string_view line);
str str_from_str(const str& str1);
// Decimal text of i; asc_form "Iw", "Iw.m", "I.m" (see the implementation).
str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
// Formatted with "I0" (integers) or "1PG15.7E2" (reals) unless a format is
// given; the text is left-adjusted and trimmed.
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form = std::nullopt,
                  std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re(float r, std::optional<std::string_view> asc_form = std::nullopt,
                std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re8(double r, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_bool(bool b);

// ---- assignments ---------------------------------------------------------
void char_to_str(str& target, std::string_view text);
void str_to_str(str& target, const str& source);
void char_vec_to_str(str& target, std::span<const platform::ftext> source);
void str_vec_to_str(str& target, std::span<const str> source);
void str_to_str_vec(std::span<str> target, const str& source);
void char_to_str_vec(std::span<str> target, std::string_view text);
void str_to_char(platform::ftext& target, const str& source);
void str_to_char_vec(std::span<platform::ftext> target, const str& source);

// ---- concatenation (both operands must be built) -------------------------
str concat_str_str(const str& str1, const str& str2);
str concat_str_char(const str& str2, std::string_view chars);
str concat_char_str(std::string_view chars, const str& str2);

inline str operator+(const str& a, const str& b) { return concat_str_str(a, b); }
template <text_like T>
str operator+(const str& a, const T& b) { return concat_str_char(a, std::string_view(b)); }
template <text_like T>
str operator+(const T& a, const str& b) { return concat_char_str(std::string_view(a), b); }

// ---- comparison ----------------------------------------------------------
bool equals(const str& str1, const str& str2);
bool nequals(const str& str1, const str& str2);
bool equals_str_char(const str& str1, std::string_view chars);
bool equals_char_str(std::string_view chars, const str& str1);
bool nequals_str_char(const str& str1, std::string_view chars);
bool nequals_char_str(std::string_view chars, const str& str1);
bool lesser(const str& str1, const str& str2);
bool lesser_eq(const str& str1, const str& str2);
bool greater(const str& str1, const str& str2);
bool greater_eq(const str& str1, const str& str2);
// Case-blind equality of two plain texts (the rule of `equals`).
bool equal_folded(std::string_view a, std::string_view b);

inline bool operator==(const str& a, const str& b) { return equals(a, b); }
template <text_like T>
bool operator==(const str& a, const T& b) { return equals_str_char(a, std::string_view(b)); }
inline bool operator<(const str& a, const str& b) { return lesser(a, b); }
inline bool operator<=(const str& a, const str& b) { return lesser_eq(a, b); }
inline bool operator>(const str& a, const str& b) { return greater(a, b); }
inline bool operator>=(const str& a, const str& b) { return greater_eq(a, b); }

// ---- case, trimming, lengths ---------------------------------------------
str lower(const str& self);
str upper(const str& self);
str str_trim(const str& str1);
// Leading blanks moved to the end; the length stays.
str adj_l(const str& str1);
std::int32_t ilen(const str& str1);
std::int32_t ilen_trim(const str& self);
std::int32_t ilen_str_vec(std::span<const str> self);
platform::ftext s2c(const str& str1);

// ---- hash, destruction, reference counting --------------------------------
// One-at-a-time hash over the lower-cased codes: 0 .. 4294967295.
std::int64_t joaat_hash_str(const str& key);
std::int64_t joaat_hash_text(std::string_view key);
// The steps of the one-at-a-time hash, for keys of other kinds.
constexpr std::uint32_t joaat_add(std::uint32_t h, std::uint32_t value)
{
    h += value;
    h += h << 10;
    return h ^ (h >> 6);
}
constexpr std::int64_t joaat_finish(std::uint32_t h)
{
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return static_cast<std::int64_t>(h);
}
void str_destroy(str& str1);
void str_release(str*& string);
void str_retain(str*& str1, str*& str2);

// ---- search, slicing, repetition, unquoting, replacement -----------------
// Positions are 1-based. The searches compare exact bytes; ic (ignore case)
// is accepted and has no effect.
using bmh_table = std::array<std::int32_t, 256>;

// Leftmost occurrence of pat beginning at or after start_pos, or -1.
std::int32_t lindex_str(const str& self, const str& pat, std::int32_t start_pos = 1, bool ic = false);
std::int32_t lindex_char(const str& self, std::string_view pat, std::int32_t start_pos = 1, bool ic = false);
// Rightmost occurrence of pat beginning at or before start_pos (default the
// length of self), or -1.
std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos = std::nullopt,
                        bool ic = false);
std::int32_t rindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos = std::nullopt,
                         bool ic = false);
void init_bmh_table_forward(bmh_table& table, const str& pat);
void init_bmh_table_backward(bmh_table& table, const str& pat);
// Match position, -1 when nothing is found, 0 when the pattern cannot fit
// after istart.
std::int32_t bmh_search_forward(const str& str1, const str& pat, const bmh_table& table, std::int32_t istart,
                                bool ic);
std::int32_t bmh_search_backward(const str& str1, const str& pat, const bmh_table& table, std::int32_t istart,
                                 bool ic);

// The characters at istart, istart + stride, ... not past iend (default the
// length). Positions outside the text are not taken; a stride of 0 gives an
// empty value.
str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend = std::nullopt,
          std::int32_t stride = 1);
str repeat_str_int(const str& s1, std::int32_t i1);
str repeat_int_str(std::int32_t i1, const str& s1);
inline str operator*(const str& s1, std::int32_t i1) { return repeat_str_int(s1, i1); }
inline str operator*(std::int32_t i1, const str& s1) { return repeat_int_str(i1, s1); }
// str_out = str_in without one pair of enclosing quotes (" or '); unbuilt
// when the first character is a quote and the last is not the same quote.
void unquote_string(const str& str_in, str& str_out);

// A copy of self with up to max_rep occurrences of pat replaced by subs,
// searching from start (1, or the length when reverse) forwards or, when
// reverse, backwards; occurrences do not overlap. An empty pat replaces
// nothing.
str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep = 1, bool reverse = false,
                    std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep = 1,
                      bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);

}  // namespace m_str
