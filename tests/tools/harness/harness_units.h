// Harness scripts name their units by number; a unit a script opens is first
// taken in the unit table, as a caller of the opener takes its unit, so that
// the closing routines find it handed out and not a temporary copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/zq_unit_table.h"

namespace harness {

inline void take_unit(std::int32_t unit, std::string_view description = "")
{
    namespace v = zqbas1_variables;
    const std::int32_t slot = unit - v::first_unit_offset - 1;
    if (slot < 0 || slot >= v::unit_slots) return;
    const auto i = static_cast<std::size_t>(slot);
    v::unitalloc[i] = true;
    v::undsc[i] = description;
    v::unitwidth[i] = 132;
    v::istempcopyopen[i] = 'n';
    v::zqishafile[i] = false;
}

}  // namespace harness
