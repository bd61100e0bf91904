// Consistency checks: case-blind text comparison, case conversion, and the
// assertions that stop the run as an internal error when a fact about the
// library's own integers or texts does not hold.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// True when the texts have the same length and agree at every position up
// to the case of ASCII letters.
void iccheq(std::string_view name1, std::string_view name2, bool& answer, platform::ftext& errmes);
// iccheq over the texts without their trailing blanks.
void icceq2(std::string_view name1, std::string_view name2, bool& answer, platform::ftext& errmes);
// Converts text in place: type "UPPER"/"upper" or "LOWER"/"lower".
void krtrcs(platform::ftext& text, std::string_view type, platform::ftext& errmes);

// Assertions; errval is an assertion code such as "E 1 110".
void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes);
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, platform::ftext& errmes);
void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, platform::ftext& errmes);
// Asserts parval >= testva for the parameter parnam.
void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, platform::ftext& errmes);
// total = intarr(1) + ... + intarr(n), with wrap-around; n must not be negative.
void inttot(std::int32_t dimarr, std::int32_t n, std::span<const std::int32_t> intarr, std::int32_t& total,
            platform::ftext& errmes);
// Decodes an assertion code into the error text ("E 1 110" gives
// "E--TYPE: 1  POSITION: 110").
void dcdev(std::string_view errval, platform::ftext& errmes);
