// telvorn's number text: the text of a 4-byte real in CSV and text output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace telvorn {

// Longest text RealToTextBuf writes ("-1.00000000000000E+0010" is 22 characters).
inline constexpr std::size_t RealTextMax = 32;

// The number text of x: "0" for zero and not-a-number; fixed notation with
// 12 down to 3 decimals from 0.01 to 100000000 (trailing zeros and a trailing
// "." removed); otherwise the scientific form "d.ddddddddddddddE+dddd" with a
// leading "-" for a negative value, and "+Inf" or "-Inf". The exact binary
// value is rounded, a tie away from zero.
std::string RealToText(float x);

// The same text written to out (at least RealTextMax bytes); returns its length.
std::size_t RealToTextBuf(float x, char* out);

// Removes trailing "0" characters and then trailing "." characters from a
// text in fixed notation (one holding "." and no "E"); others are returned as they are.
std::string StripTrailingZeros(std::string_view text);

// Removes leading and trailing characters with codes up to 32.
std::string TrimCtl(std::string_view text);

}  // namespace telvorn
