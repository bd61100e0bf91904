// The element positions of one component of a variable: the inverse of the
// component numbering, in which component c of a variable whose arguments
// have set sizes s1..sn stands for the positions (e1..en) with
// c = 1 + (e1-1) + s1*(e2-1) + s1*s2*(e3-1) + ..., the first argument fastest.
//
//   std::array<std::int32_t, 2> sizes{2, 3};
//   std::array<std::int32_t, 7> arg{};
//   zqcnta(6, 2, 7, sizes, arg, errmes);   // arg starts 2, 3
//
// Every failure stops the run as an internal error.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// Fills arg(1..narg) with the positions of component cmpno for the set sizes
// setsz(1..narg) (at most 7). narg 0 leaves arg untouched; dim, the length of
// arg, is not consulted.
void zqcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t dim, std::span<const std::int32_t> setsz,
            std::span<std::int32_t> arg, platform::ftext& errmes);
