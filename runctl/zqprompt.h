// The dialogue routines that ask for one answer on the input (terminal or
// Stored-input file): a line, an integer, an integer within bounds and a
// one-letter choice. The caller writes the prompt first. In recovery mode a
// wrong answer is explained and asked for again; in batch mode it stops the
// run.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// The next answer, its comment removed, blank-padded or cut to chstr.
void zqincs(platform::ftext& chstr, platform::ftext& errmes);
// The next integer.
void zqinnt(std::int32_t& value, platform::ftext& errmes);
// An integer with low <= value <= high.
void zqbet(std::int32_t low, std::int32_t high, std::int32_t& value, platform::ftext& errmes);
// A one-letter choice (choice has length 1) from the characters of chlist; a
// letter of the other case is accepted for the listed form, which is returned.
void ansck(platform::ftext& choice, std::string_view chlist, platform::ftext& errmes);
