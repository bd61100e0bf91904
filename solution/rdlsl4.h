// Levels results of a solution file: the levels flags, or a sequence of
// result columns written one after another into array from stpos.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// which "v": reads the levels flags ("LVOK") into vclvc1(1..numbvc).
// Otherwise each letter of which (up to its last non-blank) reads a column:
//   'L' (first letter only) the linear result of every component, tbcol
//       values: "4b" header "LINS"; "ha" built from the lists: a shock for
//       a shocked component, the cumulative total ("CUMS") for a
//       cumulatively retained endogenous one, 1.0E10 for another endogenous
//       one of the original closure, 0 for an exogenous one;
//   'b', 'a' the pre- and post-simulation levels ("LEVB", "LEVA"), tlval values;
//   'c' the change post - pre (with chrespcifchvar the percentage change for
//       variables of change type 'c', zqpcflv.h); which must then be "Lbac",
//       "bac" or "c"; with "c" both levels are read here and the change
//       overwrites the pre-simulation column.
// The lists are component lists over the numbvc variables (bvcncp
// components each) of capacity mmlist. Nothing is written outside
// array(1..dim). Failures stop the run. Pushes "RDLSL4".
void rdlsl4(std::int32_t slnun, std::string_view which, std::string_view readtype, bool chrespcifchvar,
            std::span<const char> bvctp, std::span<const std::int32_t> bvcncp, std::span<const std::int32_t> shcomp,
            std::int32_t mmlist, std::int32_t tshlist, std::span<const std::int32_t> shlist,
            std::span<const std::int32_t> endcomp, std::int32_t tendlist, std::span<const std::int32_t> endlist,
            std::span<const std::int32_t> cndcomp, std::int32_t tcndlist, std::span<const std::int32_t> cndlist,
            std::int32_t mmshk, std::int32_t tshock, std::span<const float> shock, std::int32_t numbvc,
            std::span<char> vclvc1, std::int32_t tbcol, std::int32_t tlval, std::int32_t dim, std::span<float> array,
            std::int32_t stpos, platform::ftext& errmes);
