// Printing component numbers handed over one at a time: runs of consecutive
// numbers as "first-last" (already for two numbers), pieces separated by
// ", ", in lines of the caller's width; a continued line ends with ",".
// Example: 1 2 3 5 7 8 gives " 1-3, 5, 7-8". Numbers are not sorted: a number
// that does not extend the open run starts a new one, so 5 then 5 gives
// " 5, 5". Lines go in mode "u" to lunit (0: terminal and log).
#pragma once

#include <cstdint>

#include "platform/ftext.h"

// isnew true hands over the number new; isnew false ends the list and prints
// what is left. islast (a run is open), last (its last number), rngst (its
// first number) and curend (the used length of line) are the caller's,
// kept between calls. The width used is the smaller of llwid and the length
// of line.
void zqlstc(std::int32_t lunit, std::int32_t llwid, platform::ftext& line, bool isnew, std::int32_t new_,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, platform::ftext& errmes);
// Appends the run rngst..rngend to line (actwid wide), printing the line
// first when the run does not fit; with mustpr prints the line afterwards and
// empties it. A piece too long for an empty line is printed whole on a line
// of its own.
void zqlspr(std::int32_t lunit, platform::ftext& line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, platform::ftext& errmes);
