// One pick of the variable-selection dialogues: the variable named vname
// (found without regard to case) and all of its components (which "a") or
// the listed ones comps(skcomp+1 .. skcomp+number) (which "s") are marked
// newval in the subset selection vector, the per-variable counts sscomp are
// kept up to date and the user is told in one or two lines what was chosen.
// With chkbig only components marked bigval in the big set may be chosen.
//
// Selection vectors hold one character per component of all variables:
// component i of variable v is entry skbset + colbf(v) + i of bigset and
// entry sksset + colbf(v) + i of subset (1-based). bgcomp(v) counts the
// components of v in the big set; bsdesc and ssdesc describe the two sets in
// messages ("chosen to be <ssdesc>"). tmpval marks the components of this
// pick while it is made; the caller passes a value that does not otherwise
// occur in the subset.
//
// A refused pick (unknown name, nothing available, a component number out of
// range or outside the big set) is explained, changes nothing, and returns
// doneok false in recovery mode; in batch mode it stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// llinew: the width of the printed list lines (at most 80). Out: vnum the
// variable's number, nadd the components newly added, notnew the chosen
// components that were already newval.
void chai1v(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::span<const platform::ftext> vnam,
            std::span<const std::int32_t> colbf, std::string_view bsdesc, std::string_view ssdesc, std::int32_t dbset,
            std::int32_t skbset, std::span<const char> bigset, std::int32_t dsset, std::int32_t sksset,
            std::span<char> subset, std::string_view vname, std::string_view which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t mmcomp, std::int32_t skcomp,
            std::int32_t number, std::span<const std::int32_t> comps, bool chkbig, std::string_view bigval,
            std::span<const std::int32_t> bgcomp, std::span<std::int32_t> sscomp, std::int32_t llinew,
            std::int32_t& nadd, std::int32_t& notnew, bool& doneok, platform::ftext& errmes);

// chai1v with the library's further choices: levok lets the name also match
// cvclvn (one name per variable); knowseteltinfo names a refused component by
// its element labels (vcnind, vcstn and the set tables); knowcmdpos says that
// the pick comes from Command-file statement cmdnum, at offset cmdpos from
// its start, which is then shown with a marker before a refusal. With ssdesc
// "shocked", tmpval "?" and newval "a" or "t" the subset holds shock marks
// ("n", "y", "a", "t"), and newly shocked components become "N", components
// chosen again "A" or "T".
void cai1v2(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::span<const platform::ftext> vnam,
            std::span<const std::int32_t> colbf, std::string_view bsdesc, std::string_view ssdesc, std::int32_t dbset,
            std::int32_t skbset, std::span<const char> bigset, std::int32_t dsset, std::int32_t sksset,
            std::span<char> subset, std::string_view vname, std::string_view which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t mmcomp, std::int32_t skcomp,
            std::int32_t number, std::span<const std::int32_t> comps, bool chkbig, std::string_view bigval,
            std::span<const std::int32_t> bgcomp, std::span<std::int32_t> sscomp, std::int32_t llinew,
            std::int32_t& nadd, std::int32_t& notnew, bool levok, std::span<const platform::ftext> cvclvn,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            bool knowseteltinfo, std::int32_t mmnst, std::span<const char> stelst, std::span<const std::int32_t> ssz,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
            bool knowcmdpos, std::int32_t cmdnum, std::int32_t cmdpos, bool& doneok, platform::ftext& errmes);
