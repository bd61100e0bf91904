// The choice "s" of the variable choice: for each variable of the old list
// (orignu, totino, origli) the user says whether all, some or none of its
// available components are wanted, or asks which are available. The pick is
// marked in the subset sset and counted in finaln; comps(skcomp+1..mmcomp)
// takes the component numbers typed for one variable.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void chsome(std::string_view olddes, std::string_view newdes, std::int32_t nvar, std::span<const platform::ftext> var,
            std::span<const std::int32_t> vectle, std::span<const std::int32_t> colbf,
            std::span<const std::int32_t> orignu, std::int32_t mmlist, std::int32_t totino,
            std::span<const std::int32_t> origli, std::int32_t dbset, std::span<char> bset, std::int32_t dsset,
            std::span<char> sset, std::int32_t llinew, std::span<std::int32_t> finaln, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, std::span<std::int32_t> comps, bool& doneok,
            platform::ftext& errmes);
