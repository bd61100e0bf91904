// Size checks of the coefficients and variables of the model tables: the
// element count of one (the product of its argument sets' sizes, times the
// string length for a coefficient of type "s"), its byte size, and the
// refusal of arrays too large for a 4-byte count or for the compiler's limit.
//
// csvctp is "cs" for coefficient csvcno or "vc" for variable csvcno. Every
// failure stops the run through the error stop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

// The element count in 8 bytes.
void kxcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, platform::ftext& errmes);
// The element count times the element width (4, 8 for reals held double, 1 for strings).
void kxcvsizbytes(std::string_view csvctp, std::int32_t csvcno, std::int64_t& sizebytes, platform::ftext& errmes);
// The element count in 4 bytes, checked through kxtarsz for coefficients and
// for variables of status "b", "c" or "B".
void kxcvsiz(std::string_view csvctp, std::int32_t csvcno, std::int32_t& size, platform::ftext& errmes);
// totalsize = dimsizes(1) x ... x dimsizes(ndim) (low 32 bits); a product that
// does not fit 4 bytes stops the run with a message and a manual reference.
void kxtarsz(std::int32_t ndim, std::span<const std::int32_t> dimsizes, std::string_view arraydescstring,
             std::int32_t& totalsize, platform::ftext& errmes);
// Stops the run when the byte size of the coefficient or variable exceeds the
// compiler's limit.
void kxtarsz2(std::string_view csvctp, std::int32_t csvcno, platform::ftext& errmes);
// The compiler's byte limit of one array (1800000000 for "LF95", "IF32",
// "GF32"; 0, no limit, otherwise) and whether totalsizebytes exceeds it.
void zqtoobigtoa(std::int64_t totalsizebytes, std::string_view datatp1, bool& sizetoobig,
                 std::int64_t& maxsizeallowed, platform::ftext& errmes);

// Sizes of the argument sets of a coefficient ("cs") or variable ("vc"),
// checked as kxcvsizi8 checks them, stopping under caller's name.
std::vector<std::int32_t> argument_set_sizes(std::string_view caller, std::string_view csvctp, std::int32_t csvcno);

// kxtarsz's refusal of an array too large for a 4-byte count: its message,
// the manual reference and the stop.
[[noreturn]] void kxtarsz_refuse(std::string_view arraydescstring, platform::ftext& errmes);
