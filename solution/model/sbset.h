// Keep flags for compacting a result column: the components of a big
// component list in order, each flagged 1 when the sub list also holds it,
// else 0.
#pragma once

#include <cstdint>
#include <span>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/lists/component_lists.h"

// For the number variables (maxnum components each) with bignum(v) != 0,
// in order: fun(tbigse) per component of the big list, 1 when the sub list
// holds it (a component of the sub list only also gets a 1); tbigse the
// number of flags (capacity maxfun), tsubse the number of ones; workin is
// work space of dmwork. The entries of both flat lists are consumed per
// variable as the counts say. Nothing is written outside fun or workin.
// With ones_unwritten, fun is left untouched when every flag is 1 (tsubse
// = tbigse), for a caller that then reads none of them.
// Does not push its name.
//
// Classic arguments, in their classic order, and what carries each now:
//   number maxnum                         number, maxnum
//   bignum mmlist tbigli biglis           big (counts, total, list), mmlist
//   subnum tsubli sublis                  sub (counts, total, list)
//   maxfun dmwork fun                     fun (capacity maxfun), workin
//                                         (capacity dmwork)
//   tbigse tsubse workin errmes           tbigse, tsubse, workin, errmes
void sbset(std::int32_t number, std::span<const std::int32_t> maxnum, const component_lists::list_view& big,
           std::int32_t mmlist, const component_lists::list_view& sub, sized_table<std::int32_t> fun,
           std::int32_t& tbigse, std::int32_t& tsubse, sized_table<std::int32_t> workin, platform::ftext& errmes,
           bool ones_unwritten = false);

// Sets setval (one per component of a variable of ntot components) to value:
// all of them when nset = ntot, the nset listed at list(nlistu+1 ..) when
// nset < ntot (nlistu then moves on by nset), none when nset > ntot. A list
// entry outside 1..ntot or past the list stops the run (internal) first.
// mmlist and totinl are not used. Does not push its name.
void vlset(std::int32_t ntot, std::int32_t nset, std::int32_t value, std::int32_t mmlist, std::int32_t totinl,
           std::span<const std::int32_t> list, std::int32_t& nlistu, std::span<std::int32_t> setval,
           platform::ftext& errmes);
