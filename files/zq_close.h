// Closing a file, kept or deleted, with its traces (registration, header
// index, header-array flag, temporary-copy mark), and rewinding a unit.
// While a stop is in progress, or when errmes already holds an error, these
// routines never stop the run and tolerate what they would refuse.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// status "keep" or "delete" (lower case); a converted temporary copy is
// deleted even when "keep" is asked.
void clfile(std::int32_t unit, std::string_view status, platform::ftext& errmes);
// The close that programs use: connection check, rewind, header index
// dropped, clfile, header-array flag cleared.
void clseq(std::int32_t unit, std::string_view status, platform::ftext& errmes);
// Rewinds a unit, reporting a failure.
void zqrew(std::int32_t un, platform::ftext& errmes);
