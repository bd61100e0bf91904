// The variable-choice dialogue: given an old component list, the permitted
// choice letters and two descriptions, builds a new list of the same form
// that holds the chosen part of the old one.
//
// The letters of globan, in the order in which the menu shows them:
//   a  all components of all the old list's variables
//   m  all macro variables (exactly one component) of the old list
//   n  none
//   1  all components of one variable, named by the user
//   f  all components of a few variables, named by the user
//   s  some components of each variable, asked variable by variable
//   L  free command lists (the default when permitted)
//   w  which are the old list's variables; then the menu again
// A single letter other than "1", "f" and "s" is taken without a question
// and without any output.
//
// While a pick runs, bset marks the old list's components and sset the
// chosen ones (selection vectors, "y"/"n"); newlis holds the component
// offsets of the variables in its first nvar entries and the component
// numbers typed for one variable after them, so nvar must not exceed mmlist.
// On return newlis holds only the new flat list.
//
// When remord is true, vord(1..nvch) records the chosen variables, in the
// order of choice ("1", "f", "L") or in variable order ("a", "m", "s").
//
// Classic arguments, in their classic order, and what carries each now:
//   olddes newdes globan                  olddes, newdes, globan
//   nvar var vectle                       vars
//   mmlist name1                          capacity and name of newl.list
//   oldcom totold oldlis                  old (counts, total, list)
//   newcom totnew newlis                  newl (counts, total, list)
//   totalc llinew                         totalc, llinew
//   dbset bset dsset sset                 bset, sset (sized tables)
//   stvaav mmnst numst stnam dvcnin vcnind
//   dvcstn vcstn                          sets
//   remord dvord vord nvch                order
//   ssinav ssz stelst sttp elad mmel stel
//   mmnss numss ssltsn ssbgsn ssios ssmpst
//   dssmp nssmp ssmp                      sets
//   errmes                                errmes
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

void chss(std::string_view olddes, std::string_view newdes, std::string_view globan,
          const choice_support::variables& vars, const choice_support::list_view& old,
          const choice_support::list_out& newl, std::int32_t& totalc, std::int32_t llinew, sized_table<char> bset,
          sized_table<char> sset, const choice_support::set_tables& sets, choice_support::choice_order& order,
          platform::ftext& errmes);
