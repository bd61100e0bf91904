// Printing a whole array of component numbers compactly: runs of three or
// more consecutive numbers as "first - last", other numbers one by one,
// pieces separated by ", ", in lines of at most maxwid characters (200 at
// most). A line that is continued ends with ",". Example: 1 2 3 5 7 8 gives
// "1 - 3, 5, 7, 8".
//
// chleft is the number of columns still free on the line being built, whose
// used part starts at column 1; one column always stays free for a trailing
// comma. Numbers must not be negative. None of these push their names.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// Prints comp(nignor+1 .. nignor+total) (comp has ndim entries) in mode "u"
// on unit, each line one blank and its used part. Not even one number
// fitting on an empty line stops the run with "E-No room to write next part".
void prcmp(std::int32_t unit, std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total,
           std::int32_t nignor, std::int32_t maxwid, platform::ftext& errmes);
// Fills line (at least maxwid long) from comp(nignor+1 ..): actwid its used
// width, ndone the count of numbers placed.
void prcmpc(std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total, std::int32_t nignor,
            std::int32_t maxwid, platform::ftext& line, std::int32_t& actwid, std::int32_t& ndone,
            platform::ftext& errmes);
// Writes the run comp(stseq..endseq) (1-based); newdn numbers placed; isroom
// false when not all of it fitted.
void prseqc(std::span<const std::int32_t> comp, std::int32_t stseq, std::int32_t endseq, std::int32_t width,
            std::int32_t& chleft, platform::ftext& line, std::int32_t& newdn, bool& isroom, platform::ftext& errmes);
// Writes the range "num1 - num2", or a "," and isroom false when it does not fit.
void prdshc(std::int32_t num1, std::int32_t num2, std::int32_t width, std::int32_t& chleft, platform::ftext& line,
            bool& isroom, platform::ftext& errmes);
// Writes one number; which 1 puts ", " (or "," with one column left) first
// when the line is not empty, which 2 writes the number alone.
void prnumc(std::int32_t number, std::int32_t which, std::int32_t width, std::int32_t& chleft, platform::ftext& line,
            bool& isroom, platform::ftext& errmes);
