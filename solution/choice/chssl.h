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
//
// Classic arguments, in their classic order, and what carries each now:
//   nvar ncomp vname                      vars (nvar, vectle, var)
//   bcomp dblist blist                    big (counts, list), dblist
//   dbset stbset bset bname               bsel (set, skip = stbset - 1, desc)
//   sname                                 ssel.desc
//   quit nchosn                           quit, nchosn
//   scomp dslist dslnam slist tslist      chosen (counts, list's capacity and name, list, total)
//   dsset stsset sset                     ssel (set, skip = stsset - 1)
//   mmline                                mmline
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

#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

void chssl(const choice_support::variables& vars, const choice_support::list_view& big, std::int32_t dblist,
           const choice_support::selection& bsel, const choice_support::selection& ssel,
           const choice_support::list_out& chosen, bool& quit, std::int32_t& nchosn, std::int32_t mmline,
           const choice_support::set_tables& sets, choice_support::choice_order& order, platform::ftext& errmes);

// The help of the command dialogue for the words of line from startp
// (1-based) on: the command table when there is no word, else the detailed
// help of each word found in legcom (mmcomm one-letter commands, in the
// order a, s, w, f, q, m, c, ?).
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::int32_t mmcomm, std::span<const platform::ftext> legcom, platform::ftext& errmes);
