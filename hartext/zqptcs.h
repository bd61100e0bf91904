// Field texts: a text placed in a field of fixed width (the field's declared
// length), left-justified, centred or right-justified when it fits, and
// shortened with two dots when it does not. Only the text up to its last
// non-blank counts (at least one character). Every failure stops the run.
//
//   ftext field(12);
//   zqptcs("c", "1.5", field, errmes);      // "    1.5     "
//   zqptcs("l", "A_NAME_OF_15_CH", field, errmes);   // "A_NAME_OF_..": dots at the right
#pragma once

#include <string_view>

#include "platform/ftext.h"

// posch: "l", "c" or "r" when the text fits; posellipsis: where the dots go
// when it does not: "l" left end, "c" middle, "d" before the first decimal
// point, "r" right end. A field of width 2 or less stops the run.
void zqptcs2(std::string_view posch, std::string_view incs, platform::ftext& outcs, std::string_view posellipsis,
             platform::ftext& errmes);

// zqptcs2 with the dots at the right end.
void zqptcs(std::string_view posch, std::string_view incs, platform::ftext& outcs, platform::ftext& errmes);
