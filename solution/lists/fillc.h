// Expands a per-variable component list (a count per variable and a flat
// list holding the component numbers of the variables that are neither
// wholly in the list nor out of it) into three parallel arrays with one
// entry per listed component: the variable's name, its number and the
// component number.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// For the norig variables with names origna, sizes totnum and counts orignu,
// and the flat list origli (totori entries, capacity mmlist), fills finaln,
// finalv and finali (capacity dfinal) with nfinal entries. A read past the
// flat list or a write past the outputs stops the run as an internal error.
void fillc(std::int32_t norig, std::span<const std::int32_t> totnum, std::span<const platform::ftext> origna,
           std::span<const std::int32_t> orignu, std::int32_t mmlist, std::int32_t totori,
           std::span<const std::int32_t> origli, std::int32_t dfinal, std::int32_t& nfinal,
           std::span<platform::ftext> finaln, std::span<std::int32_t> finalv, std::span<std::int32_t> finali,
           platform::ftext& errmes);
