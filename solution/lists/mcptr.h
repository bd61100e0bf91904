// The macro variables (exactly one component) of a component list:
// newnum(v) = 1 when vectle(v) = 1 and oldnum(v) = 1, else 0; navmac their
// number; totnew = 0, as a chosen macro variable is chosen whole and has no
// flat-list entry. Does not push its name.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

void mcptr(std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const std::int32_t> oldnum,
           std::span<std::int32_t> newnum, std::int32_t& totnew, std::int32_t& navmac, platform::ftext& errmes);
