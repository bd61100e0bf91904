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

#include "platform/ftext.h"

// line: the words from startp on; the model tables, the big set and the
// subset as for chai1v and chsvs; comps(skcomp+1 ..) (mmcomp entries, named
// dname) and arg(1..mmarg) (mmarg at most 15) are work lists. stvaav: set
// names and variable arguments are known; ssinav: subset information is
// known. With remord every chosen variable is recorded in vord(1..nvch).
void chasl(std::string_view line, std::int32_t startp, std::int32_t nvar, std::span<const std::int32_t> ncomp,
           std::span<const platform::ftext> vnam, std::span<const std::int32_t> colbf, std::string_view bsdesc,
           std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset, std::span<const char> bigset,
           std::int32_t dsset, std::int32_t sksset, std::span<char> subset, std::string_view which,
           std::string_view newval, std::string_view tmpval, std::int32_t mmcomp, std::string_view dname,
           std::int32_t skcomp, std::span<std::int32_t> comps, bool chkbig, std::string_view bigval,
           std::span<const std::int32_t> bgcomp, std::span<std::int32_t> sscomp, std::int32_t llinew, bool stvaav,
           std::int32_t mmnst, std::int32_t numst, std::span<const platform::ftext> stnam, std::int32_t dvcnin,
           std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
           std::int32_t mmarg, std::span<std::int32_t> arg, bool remord, std::int32_t dvord,
           std::span<std::int32_t> vord, std::int32_t& nvch, bool ssinav, std::span<const std::int32_t> ssz,
           std::span<const char> stelst, std::span<const char> sttp, std::span<const std::int32_t> elad,
           std::int32_t mmel, std::span<const platform::ftext> stel, std::int32_t mmnss, std::int32_t numss,
           std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
           std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst, std::int32_t dssmp,
           std::int32_t nssmp, std::span<const std::int32_t> ssmp, platform::ftext& errmes);
