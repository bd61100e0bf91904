// The unit table: the one allocator of unit numbers (51 to 290), with each
// unit's description, line width, temporary-copy mark and header-array flag;
// and the two diagnostics that tell what is known about a unit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

namespace zqbas1_procedures {

// Stores the header-array flag of the handed-out unit; a unit not handed out
// stops the run with "E-Unit not allocated".
void setzqishafile(std::int32_t unitnumber, bool ishafile, platform::ftext& errmes);
// Returns the header-array flag of the handed-out unit.
void getzqishafile(std::int32_t unitnumber, bool& ishafile, platform::ftext& errmes);

}  // namespace zqbas1_procedures

// The table itself: actions "begin", "new", "end", "width", "w" + digits,
// "desc", "tempcopy", "nottempc", "tempc?".
void zquni2(std::string_view action, std::int32_t& lunit, platform::ftext& undesc, platform::ftext& errmes);
// The entry for programs: every action but "desc", "tempcopy", "nottempc"
// and "tempc?".
void zqunit(std::string_view action, std::int32_t& lunit, platform::ftext& errmes);
// Prints what is known about a unit.
void zqtun(std::int32_t lunit);
// Is a file connected to thisunit? Reports and stops when none is and
// erroriffail.
void zqflatun(std::int32_t thisunit, bool erroriffail, std::string_view typeerroriffail, bool& isfileattached,
              platform::ftext& errmes);
