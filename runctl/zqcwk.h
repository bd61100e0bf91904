// Work lines of 1024 characters that other subsystems fill and read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ftext.h"

namespace zqcwk {

// Absent until allocated.
extern std::optional<std::vector<platform::ftext>> cwork;
// The size last asked for.
extern std::int32_t dcwork;

// Allocates cwork with n1 lines (none when n1 <= 0); an array still
// allocated stops the run with kind et_allocate.
void zqacw(std::int32_t n1, platform::ftext& errmes);
// Frees cwork; stops with kind et_deallocate when it is not allocated.
void zqdcw(platform::ftext& errmes);
// Back to the start state.
void reset();

}  // namespace zqcwk
