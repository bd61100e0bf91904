// The library's machine- and system-dependent constants, by text key.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// Integer constants ("tab", "ctrlz", "max read length", "mxrecl", "dirsep", ...).
// The key is compared exactly, trailing blanks aside.
void zqbnf1(std::string_view key, std::int32_t& value, platform::ftext& errmes);

// Text constants ("npch", "max real", "min real", "max int", "min int"):
// chst receives the text blank-padded or cut, length its full length.
void zqbnfc(std::string_view key, platform::ftext& chst, std::int32_t& length, platform::ftext& errmes);
