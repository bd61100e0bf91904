// The parser of typed argument lists, such as (REG,"food") after a variable
// name: a set name runs through all elements of that set, an element name in
// double quotes fixes the argument to one element. With the colon form
// (cfchk) every quoted element is followed by ":" and the name of its set,
// as in ("food":COM).
//
// Results per argument i (1..narg): arg(i) = s > 0 and arge(i) blank for set
// number s; arg(i) = 0 and arge(i) the element name for an element; arg(i) =
// -s and arge(i) the element name for an element of set s in the colon form.
//
// A mistake in the text never stops the run: it is explained in three lines
// (the line, a "?" under the offending word, the reason) and gives syntok
// false (the parse ends) or argok false (the parse goes on). fndend tells
// that the closing ")" was found, at position endpos.
//
// The parse may run over several lines: action "s" starts a list, "c"
// continues it with the next line, "w" starts it and requires it to end on
// this line. The parser's state is kept from one call to the next.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// stnam(1..numst): the set names (mmnst declared); argeok: element arguments
// are allowed; mmarg: the room in arg and arge.
void clas(std::string_view action, std::string_view line, std::int32_t mmnst, std::int32_t numst,
          std::span<const platform::ftext> stnam, bool argeok, std::int32_t mmarg, std::int32_t& narg,
          std::span<std::int32_t> arg, std::span<platform::ftext> arge, bool& syntok, bool& argok, bool& fndend,
          std::int32_t& endpos, bool cfchk, platform::ftext& errmes);
