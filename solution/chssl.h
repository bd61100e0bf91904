// The command dialogue of the variable choice: the user builds the wanted
// set of components step by step.
//
//   a <list>   all available components of the variables in the list
//   s <list>   some components of the variables in the list
//   m          all macro variables
//   w          which components may be chosen (the old list)
//   c          which components have been chosen so far
//   f          finish
//   q          quit (in recovery mode after a confirmation)
//   ? [<list>] help, or detailed help for the listed commands
//
// w, f, q, m and c count only as a whole line holding the letter in its
// first column; a and s are the first word of a line, and ? begins it.
// The subset sset (first component at stsset) grows with every accepted
// pick and is turned into the new list scomp, slist, tslist at the end,
// after a quit too. slist(1..nvar) is work space for the component offsets
// and the entries after nvar for the numbers typed in one command.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void chssl(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::span<const platform::ftext> vname,
           std::span<const std::int32_t> bcomp, std::int32_t dblist, std::span<const std::int32_t> blist,
           std::int32_t dbset, std::int32_t stbset, std::span<char> bset, std::string_view bname,
           std::string_view sname, bool& quit, std::int32_t& nchosn, std::span<std::int32_t> scomp,
           std::int32_t dslist, std::string_view dslnam, std::span<std::int32_t> slist, std::int32_t& tslist,
           std::int32_t dsset, std::int32_t stsset, std::span<char> sset, std::int32_t mmline, bool stvaav,
           std::int32_t mmnst, std::int32_t numst, std::span<const platform::ftext> stnam, std::int32_t dvcnin,
           std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
           bool remord, std::int32_t dvord, std::span<std::int32_t> vord, std::int32_t& nvch, bool ssinav,
           std::span<const std::int32_t> ssz, std::span<const char> stelst, std::span<const char> sttp,
           std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
           std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
           std::span<const std::int32_t> ssbgsn, std::span<const std::int32_t> ssios,
           std::span<const std::int32_t> ssmpst, std::int32_t dssmp, std::int32_t nssmp,
           std::span<const std::int32_t> ssmp, platform::ftext& errmes);

// The help of the command dialogue for the words of line from startp
// (1-based) on: the command table when there is no word, else the detailed
// help of each word found in legcom (mmcomm one-letter commands, in the
// order a, s, w, f, q, m, c, ?).
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::int32_t mmcomm, std::span<const platform::ftext> legcom, platform::ftext& errmes);
