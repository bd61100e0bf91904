// Carries out a variable-choice line word by word. With which "a" a word is
//   a variable name              all available components of the variable;
//   a name with arguments        the components the arguments pick, as in
//                                x(REG,"AGR") (blanks inside are allowed);
//   a list of set names alone    every variable over exactly those sets, as
//                                in (REG,COM).
// With any other which every word is a variable name whose components are
// asked for in a short dialogue. Each choice is made by chai1v; choices of
// earlier words stay when a later word is refused. In batch mode a refused
// word stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// line: the words from startp on; t, marks and sets as for chai1v and chsvs
// (marks.which "a" allows all three forms); comps(skcomp+1 ..) (capacity
// MMCOMP, the capacity and name the checks print) and arg (capacity MMARG, at
// most 15) are work lists. sets.stvaav: set names and variable arguments are
// known; sets.ssinav: subset information is known. Every chosen variable is
// recorded in the order of choice.
//
// Classic arguments, in their classic order, and what carries each now:
//   line startp                           line, startp
//   nvar ncomp vnam colbf bsdesc ssdesc
//   dbset skbset bigset dsset sksset subset  t
//   which newval tmpval                   marks
//   mmcomp dname skcomp comps             comps (capacity, name, values), skcomp
//   chkbig bigval bgcomp sscomp           marks
//   llinew                                llinew
//   stvaav mmnst numst stnam dvcnin vcnind
//   dvcstn vcstn                          sets
//   mmarg arg                             arg
//   remord dvord vord nvch                order
//   ssinav ssz stelst sttp elad mmel stel
//   mmnss numss ssltsn ssbgsn ssios ssmpst
//   dssmp nssmp ssmp                      sets
//   errmes                                errmes
void chasl(std::string_view line, std::int32_t startp, const choice_support::pick_tables& t,
           const choice_support::pick_marks& marks, sized_table<std::int32_t> comps, std::int32_t skcomp,
           std::int32_t llinew, const choice_support::set_tables& sets, sized_table<std::int32_t> arg,
           choice_support::choice_order& order, platform::ftext& errmes);
