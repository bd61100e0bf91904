// Text and number conversion: integers and reals read from texts in free
// form, non-negative integer tests, integers written left-justified into
// fixed-length texts, and the digit and letter tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftext.h"

// Reads an integer in free form (leading blanks skipped; the value ends at a
// blank, comma or slash). A negative value or a text that holds no integer
// gives "E-Character is not a digit" and the error-return line.
void zqchti(std::string_view char1, std::int32_t& int1, platform::ftext& errmes);
void zqchti8(std::string_view char1, std::int64_t& int8, platform::ftext& errmes);

// Reads a real in free form; isok tells whether a value was read. errmes is
// not changed.
void zqchtr(std::string_view ch, bool& isok, float& value, platform::ftext& errmes);
void zqchtdbl(std::string_view ch, bool& isok, double& value, platform::ftext& errmes);

// Classifies chstr as a non-negative 4-byte integer, with a reason text.
void zqctip2(std::string_view chstr, bool& alldigits, bool& okbuttoolarge, platform::ftext& mess,
             std::int32_t& intval, platform::ftext& errmes);
// isint true and intval set for a non-negative 4-byte integer, else false and -1.
void zqctip(std::string_view chstr, bool& isint, std::int32_t& intval, platform::ftext& errmes);
// isinti8 true and inti8 set when the used part is all digits, else false and 0.
void zqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, platform::ftext& errmes);

// Writes posint (>= 0) left-justified into chr; length is the number of
// characters written.
void zqpitc(std::int32_t posint, platform::ftext& chr, std::int32_t& length, platform::ftext& errmes);
// The same for an 8-byte integer, with thousands commas when usecomma.
void zqpi8tc(std::int64_t posint, bool usecomma, platform::ftext& chr, std::int32_t& length,
             platform::ftext& errmes);
// Writes a signed integer.
void zqaitc(std::int32_t intval, platform::ftext& chr, std::int32_t& length, platform::ftext& errmes);

// True when every character of the used part is a digit (a blank text counts
// as one blank character).
void zqalldg(std::string_view thisstring, bool& arealldigits, platform::ftext& errmes);
void zqisdg(char ch, bool& answer, platform::ftext& errmes);
void zqislt(char ch, bool& answer, platform::ftext& errmes);

// A text taken from a file as a message shows it: each control byte (below
// 32, and 127) as "\r", "\n", "\t" or "\xNN" (two hexadecimal digits), every
// other byte as it stands, so that a damaged file cannot break a terminal line.
std::string shown_text(std::string_view text);
