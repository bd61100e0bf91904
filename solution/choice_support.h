// What the component pickers share: finding a typed variable name and
// keeping the order in which variables were first chosen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace choice_support {

// Finds typed among names(1..nvar) without regard to case (pos its
// position). A name longer than the names held is simply not one of them.
bool find_name(std::string_view typed, std::int32_t nvar, std::span<const platform::ftext> names, std::int32_t& pos,
               platform::ftext& errmes);

// With remord, appends variable v to vord(1..nvch) unless it is there; more
// than dvord variables stop the run with "E-DVORD is too small" under
// routine's name.
void remember(std::string_view routine, std::int32_t v, bool remord, std::int32_t dvord, std::span<std::int32_t> vord,
              std::int32_t& nvch, platform::ftext& errmes);

}  // namespace choice_support
