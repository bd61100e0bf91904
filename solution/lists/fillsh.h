// The shock values of the components of a component list, gathered from the
// shock list of a solution file (the shocked components per variable, their
// flat list in the layout of any component list, and one shock value per
// shocked component, variable after variable).
#pragma once

#include <cstdint>
#include <span>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/lists/component_lists.h"

// len: the sizes of the nvar variables; listed (its list of totlis entries
// read up to mmlist): the component list; shocked (its list read up to
// mmaxsh) and shock (totsho values): the shocks. compsh(1..totcom) receives
// the shock of each listed component in list order (capacity dcmpsh).
// A listed component that is not shocked, also one of a variable without
// shocks, stops the run with "E-N5 not in right part of SHOCKLIST"; a read or
// write outside a table stops it as an internal error.
//
// Classic arguments, in their classic order, and what carries each now:
//   nvar len                              nvar, len
//   comp mmlist totlis list               listed (counts, total, list), mmlist
//   shockc totshl shockl mmaxsh           shocked (counts, total, list), mmaxsh
//   totsho shock                          totsho, shock
//   dcmpsh                                capacity of compsh
//   totcom compsh                         totcom, compsh
//   errmes                                errmes
void fillsh(std::int32_t nvar, std::span<const std::int32_t> len, const component_lists::list_view& listed,
            std::int32_t mmlist, const component_lists::list_view& shocked, std::int32_t mmaxsh, std::int32_t totsho,
            std::span<const float> shock, std::int32_t& totcom, sized_table<float> compsh, platform::ftext& errmes);
