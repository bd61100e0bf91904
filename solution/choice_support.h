// What the component pickers share: finding a typed variable name and
// keeping the order in which variables were first chosen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace choice_support {

// The variables and the two selection vectors of a pick, as chai1v takes
// them: nvar names vnam with ncomp components after colbf components of the
// variables before; the big set (described bsdesc) and the subset (ssdesc).
struct pick_tables {
    std::int32_t nvar;
    std::span<const std::int32_t> ncomp;
    std::span<const platform::ftext> vnam;
    std::span<const std::int32_t> colbf;
    std::string_view bsdesc;
    std::string_view ssdesc;
    std::int32_t dbset;
    std::int32_t skbset;
    std::span<const char> bigset;
    std::int32_t dsset;
    std::int32_t sksset;
    std::span<char> subset;
};

// Finds typed among names(1..nvar) without regard to case (pos its
// position). A name longer than the names held is simply not one of them.
bool find_name(std::string_view typed, std::int32_t nvar, std::span<const platform::ftext> names, std::int32_t& pos,
               platform::ftext& errmes);

// With remord, appends variable v to vord(1..nvch) unless it is there; more
// than dvord variables stop the run with "E-DVORD is too small" under
// routine's name.
void remember(std::string_view routine, std::int32_t v, bool remord, std::int32_t dvord, std::span<std::int32_t> vord,
              std::int32_t& nvch, platform::ftext& errmes);

}  // namespace choice_support
