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

#include "core/sized_table.h"
#include "platform/ftext.h"

// The parse's outcome, in the caller's variables (kept from call to call).
struct clas_outcome {
    bool& syntok;
    bool& argok;
    bool& fndend;
    std::int32_t& endpos;
};

// stnam(1..numst): the set names (capacity MMNST); argeok: element arguments
// are allowed; arg and arge take the arguments (room: arg's capacity, MMARG).
//
// Classic arguments, in their classic order, and what carries each now:
//   action line                           action, line
//   mmnst numst stnam                     stnam (capacity, values), numst
//   argeok                                argeok
//   mmarg narg arg arge                   arg's capacity, narg, arg, arge
//   syntok argok fndend endpos            outcome
//   cfchk errmes                          cfchk, errmes
void clas(std::string_view action, std::string_view line, sized_table<const platform::ftext> stnam,
          std::int32_t numst, bool argeok, std::int32_t& narg, sized_table<std::int32_t> arg,
          std::span<platform::ftext> arge, const clas_outcome& outcome, bool cfchk, platform::ftext& errmes);
