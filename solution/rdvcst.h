// The closure status of a solution file's variables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Fills vcstat for numvc variables; found false when the file holds no
// closure status (the caller then sets every status to '?').
void rdvcst(std::int32_t rdunit, bool knowreadtype, std::string_view readtype, std::int32_t numvc,
            std::span<char> vcstat, bool& found, platform::ftext& errmes);
