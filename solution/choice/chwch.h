// Lists the components chosen so far, variable by variable: the total, then
// one line for each variable with chosen components and, when only some of
// its components are chosen, their numbers with consecutive numbers joined
// into runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The chosen components are the entries of sset (dsset long, component 1 of
// variable 1 at sksset+1) equal to setch; scomp(v) counts those of variable
// v. Lines go in mode "u" to unit (0: terminal and log), at most linwid (and
// 200) characters wide; setdes describes the chosen set.
void chwch(std::int32_t unit, std::int32_t nvar, std::span<const platform::ftext> vnam,
           std::span<const std::int32_t> ncomp, std::span<const std::int32_t> scomp, std::int32_t dsset,
           std::int32_t sksset, std::span<const char> sset, std::string_view setdes, std::string_view setch,
           std::int32_t linwid, platform::ftext& errmes);
