// Copies a component list (count per variable, total, flat list):
// newnum(1..nvar) = oldnum, totnew = totold, newlis(1..totold) = oldlis.
// A list that does not fit the arrays (totold outside 0..mmlist, or beyond
// either flat list) stops the run as an internal error before anything is
// written. Does not push its name. eqptr_counts makes the same checks and
// copies the counts and the total only, for a new list that shares the old
// one's entries.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

void eqptr(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t mmlist, std::int32_t totold,
           std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
           std::span<std::int32_t> newlis, platform::ftext& errmes);
void eqptr_counts(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t mmlist, std::int32_t totold,
                  std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
                  std::span<const std::int32_t> newlis, platform::ftext& errmes);
