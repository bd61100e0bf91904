// Chooses all available components of every variable whose arguments are
// exactly the sets arg(1..narg), in order: the form "(REG,COM)" of a
// variable-choice line. narg 0 chooses the variables without arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// The big set and the subset are as for chai1v (t.bsdesc and t.ssdesc
// describe them; marks.bgcomp counts the big set, marks.sscomp the subset,
// chosen components become marks.newval); sets.vcnind and sets.vcstn hold the
// argument sets of the variables, sets.stnam the set names. nfound: the
// number of variables chosen; each is recorded in the order of choice. When
// there is none, the user is told.
//
// Classic arguments, in their classic order, and what carries each now:
//   olddes newdes nvar var vectle colbf   t (bsdesc, ssdesc, nvar, vnam, ncomp, colbf)
//   mmnst stnam                           sets.stnam
//   oldcom newcom                         marks.bgcomp, marks.sscomp
//   llinew                                llinew
//   dbset skbset bset dsset sksset sset   t
//   vcnind dvcstn vcstn                   sets.vcnind, sets.vcstn
//   mmarg narg arg                        arg (capacity MMARG), narg
//   nfound                                nfound
//   remord dvord vord nvch                order
//   chkbig newval                         marks.chkbig, marks.newval
//   errmes                                errmes
void chsvs(const choice_support::pick_tables& t, const choice_support::pick_marks& marks, std::int32_t llinew,
           const choice_support::set_tables& sets, sized_table<const std::int32_t> arg, std::int32_t narg,
           std::int32_t& nfound, choice_support::choice_order& order, platform::ftext& errmes);
