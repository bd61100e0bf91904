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
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void chss(std::string_view olddes, std::string_view newdes, std::string_view globan, std::int32_t nvar,
          std::span<const platform::ftext> var, std::span<const std::int32_t> vectle, std::int32_t mmlist,
          std::string_view name1, std::span<const std::int32_t> oldcom, std::int32_t totold,
          std::span<const std::int32_t> oldlis, std::span<std::int32_t> newcom, std::int32_t& totnew,
          std::span<std::int32_t> newlis, std::int32_t& totalc, std::int32_t llinew, std::int32_t dbset,
          std::span<char> bset, std::int32_t dsset, std::span<char> sset, bool stvaav, std::int32_t mmnst,
          std::int32_t numst, std::span<const platform::ftext> stnam, std::int32_t dvcnin,
          std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn, bool remord,
          std::int32_t dvord, std::span<std::int32_t> vord, std::int32_t& nvch, bool ssinav,
          std::span<const std::int32_t> ssz, std::span<const char> stelst, std::span<const char> sttp,
          std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
          std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
          std::span<const std::int32_t> ssbgsn, std::span<const std::int32_t> ssios,
          std::span<const std::int32_t> ssmpst, std::int32_t dssmp, std::int32_t nssmp,
          std::span<const std::int32_t> ssmp, platform::ftext& errmes);
