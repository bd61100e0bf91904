// Set/element texts: the argument text of a submatrix, one item per argument
// in parentheses, such as (COM,"FOOD",%1,3): a set name for an argument that
// runs over its whole set (element number 0), an element name in double
// quotes (a set whose element names are known, status "k") or an element
// number for a fixed argument (element number > 0), and "%" with a running
// counter for a free argument (element number < 0).
//
// The text goes left-justified into sech, the rest blank; lsech receives its
// length. Only the first character of sep separates the items (a blank when
// sep is empty). With actdim 0 sech is blank and lsech 1. Every failure
// stops the run: a sech too short for the text ("E-SECH too small"), a set
// number outside 1..mmnst ("E-Bad SETNO"), an element position outside
// 1..mmel ("E-Element position outside STEL").
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Set and element numbers of argument i in stnarray[i-1] and elnarray[i-1]
// (dimstnelnarrays entries declared).
void zqses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t mmnst,
            std::span<const platform::ftext> stnm, std::span<const char> stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const platform::ftext> stel, platform::ftext& sech, std::int32_t& lsech,
            platform::ftext& errmes);

// zqses3 with 8-byte element numbers and element addresses.
void zqses3i8(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t mmnst,
              std::span<const platform::ftext> stnm, std::span<const char> stelst,
              std::span<const std::int64_t> elad, std::int64_t mmel, std::span<const platform::ftext> stel,
              platform::ftext& sech, std::int32_t& lsech, platform::ftext& errmes);

// The form with up to 7 arguments, their set and element numbers as seven
// each. Classic arguments, in their classic order, and what carries each
// now: actdim sep (actdim, sep), stn1..stn7 (stn), eln1..eln7 (eln), then
// mmnst stnm stelst elad mmel stel sech lsech errmes as they are.
void zqses2(std::int32_t actdim, std::string_view sep, const std::array<std::int32_t, 7>& stn,
            const std::array<std::int32_t, 7>& eln, std::int32_t mmnst, std::span<const platform::ftext> stnm,
            std::span<const char> stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const platform::ftext> stel, platform::ftext& sech, std::int32_t& lsech,
            platform::ftext& errmes);
