// The component number of a tuple of element positions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// args(1..narg): element positions in sets of sizes argsz(1..narg). fastin
// "f": the first argument varies fastest, 1 + (args(1) - 1) + argsz(1) *
// (args(2) - 1) + ... (narg 0..10); "l": the last one fastest (narg 0..7).
// narg 0 gives 1. Other counts, another fastin or narg above mmarg stop the
// run.
std::int32_t zqparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg,
                    std::span<const std::int32_t> argsz, std::span<const std::int32_t> args, platform::ftext& errmes);
