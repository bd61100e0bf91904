// The shock values of the components of a component list, gathered from the
// shock list of a solution file (the shocked components per variable, their
// flat list in the layout of any component list, and one shock value per
// shocked component, variable after variable).
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// len: the sizes of the nvar variables; comp/list (totlis entries, capacity
// mmlist): the component list; shockc, shockl (totshl entries, capacity
// mmaxsh) and shock (totsho values): the shocks. compsh(1..totcom) receives
// the shock of each listed component in list order (capacity dcmpsh).
// A listed component that is not shocked, also one of a variable without
// shocks, stops the run with "E-N5 not in right part of SHOCKLIST"; a read or
// write outside a table stops it as an internal error.
void fillsh(std::int32_t nvar, std::span<const std::int32_t> len, std::span<const std::int32_t> comp,
            std::int32_t mmlist, std::int32_t totlis, std::span<const std::int32_t> list,
            std::span<const std::int32_t> shockc, std::int32_t totshl, std::span<const std::int32_t> shockl,
            std::int32_t mmaxsh, std::int32_t totsho, std::span<const float> shock, std::int32_t dcmpsh,
            std::int32_t& totcom, std::span<float> compsh, platform::ftext& errmes);
