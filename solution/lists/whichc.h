// Lists a component list (numcom per variable, totlis entries of list) in
// mode "u" on unit (0: terminal and/or log), describing its components as
// descri: a total line, then per variable with components either
//   " All <n> components of '<name>"
// or
//   " Just <n> of the <len1> components of '<name> -- namely components:"
// followed by its component numbers, printed by prcmp at most llinew wide.
// (The quote before the name is not closed.) A negative unit, a count outside
// 0..len1(v) or a list that does not hold the counted entries stops the run
// as an internal error. Does not push its name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void whichc(std::int32_t unit, std::int32_t nvar, std::span<const platform::ftext> var,
            std::span<const std::int32_t> len1, std::span<const std::int32_t> numcom, std::int32_t mmlist,
            std::int32_t totlis, std::span<const std::int32_t> list, std::string_view descri, std::int32_t llinew,
            platform::ftext& errmes);
