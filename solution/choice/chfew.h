// The choices "1" and "f" of the variable choice: the user names variables,
// one per line, and every available component of each is chosen. The pick
// is marked in the subset sset and counted in newcom; the big set bset
// marks the available components (oldcom counts them) and colbf holds each
// variable's component offset.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// numcho 1 asks for one name, 0 first asks how many. doneok is false after
// a refused name (recovery mode; batch mode stops), and the caller asks for
// the whole choice again.
// Classic arguments, in their classic order, and what carries each now:
//   nvar var vectle colbf                 t (nvar, vnam, ncomp, colbf)
//   oldcom newcom                         oldcom, newcom
//   dbset bset dsset sset olddes newdes   t (dbset, bigset, dsset, subset, bsdesc, ssdesc; no skips)
//   numcho                                numcho
//   remord dvord vord nvch                order
//   llinew doneok errmes                  llinew, doneok, errmes
void chfew(const choice_support::pick_tables& t, std::span<const std::int32_t> oldcom, std::span<std::int32_t> newcom,
           std::int32_t numcho, choice_support::choice_order& order, std::int32_t llinew, bool& doneok,
           platform::ftext& errmes);
