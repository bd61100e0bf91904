// The data-type check: compares the one-letter data type found on a file
// ("r" real, "d" double precision, "i" integer, "c" character) with the one
// expected. A mismatch is explained on the terminal and returned as dtok
// false; only a letter outside the known set stops the run.
#pragma once

#include <string_view>

#include "platform/ftext.h"

// needexact false lets "r" and "d" accept each other.
void zqcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, platform::ftext& errmes);

// zqcdt2 with needexact true, for an expected type "r", "i" or "c".
void zqcdt(std::string_view extp, std::string_view newtp, bool& dtok, platform::ftext& errmes);
