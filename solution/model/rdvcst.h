// The closure status of a solution file's variables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// Fills vcstat for numvc variables; found false when the file holds no
// closure status (the caller then sets every status to '?').
void rdvcst(const sl4_file::handle& file, std::int32_t numvc, std::span<char> vcstat, bool& found,
            platform::ftext& errmes);
