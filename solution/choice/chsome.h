// The choice "s" of the variable choice: for each variable of the old list
// (orignu, totino, origli) the user says whether all, some or none of its
// available components are wanted, or asks which are available. The pick is
// marked in the subset sset and counted in finaln; comps(skcomp+1..mmcomp)
// takes the component numbers typed for one variable.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// Classic arguments, in their classic order, and what carries each now:
//   olddes newdes nvar var vectle colbf   t (bsdesc, ssdesc, nvar, vnam, ncomp, colbf)
//   orignu mmlist totino origli           orig (counts, total, list), mmlist
//   dbset bset dsset sset                 t (no skips)
//   llinew finaln                         llinew, finaln
//   mmcomp dname skcomp comps             comps (capacity, name, values), skcomp
//   doneok errmes                         doneok, errmes
void chsome(const choice_support::pick_tables& t, const choice_support::list_view& orig, std::int32_t mmlist,
            std::int32_t llinew, std::span<std::int32_t> finaln, sized_table<std::int32_t> comps, std::int32_t skcomp,
            bool& doneok, platform::ftext& errmes);
