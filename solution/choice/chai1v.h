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
//
// Classic arguments of chai1v, in their classic order, and what carries each
// now (cai1v2 takes the same and its own, listed at cai1v2):
//   nvar ncomp vnam colbf bsdesc ssdesc
//   dbset skbset bigset dsset sksset subset   t (choice_support::pick_tables)
//   vname                                     vname
//   which newval tmpval                       marks.which, marks.newval, marks.tmpval
//   vnum                                      r.vnum
//   mmcomp skcomp number comps                numbers (comps' capacity, skip, number, comps)
//   chkbig bigval bgcomp sscomp               marks
//   llinew                                    llinew
//   nadd notnew                               r.nadd, r.notnew
//   doneok                                    r.doneok
//   errmes                                    errmes
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// The component numbers of a pick "s": comps(skip+1 .. skip+number), comps
// of capacity MMCOMP.
struct pick_numbers {
    sized_table<const std::int32_t> comps;
    std::int32_t skip;
    std::int32_t number;
};

// What a pick reports: vnum the variable's number, nadd the components newly
// added, notnew the chosen components that were already newval; doneok false
// after a refusal.
struct pick_result {
    std::int32_t vnum = 0;
    std::int32_t nadd = 0;
    std::int32_t notnew = 0;
    bool doneok = false;
};

// llinew: the width of the printed list lines (at most 80).
void chai1v(const choice_support::pick_tables& t, std::string_view vname, const choice_support::pick_marks& marks,
            const pick_numbers& numbers, std::int32_t llinew, pick_result& r, platform::ftext& errmes);

// The further choices of cai1v2. levok lets the name also match cvclvn (one
// name per variable); knowseteltinfo names a refused component by its element
// labels, from sets (vcnind, vcstn, the capacity of stnam, stelst, ssz, elad,
// stel).
struct pick_labels {
    bool levok;
    std::span<const platform::ftext> cvclvn;
    bool knowseteltinfo;
    const choice_support::set_tables& sets;
};

// knowcmdpos: the pick comes from Command-file statement cmdnum, at offset
// cmdpos from its start, which is then shown with a marker before a refusal.
struct command_position {
    bool knowcmdpos;
    std::int32_t cmdnum;
    std::int32_t cmdpos;
};

// chai1v with the library's further choices. With ssdesc "shocked", tmpval
// "?" and newval "a" or "t" the subset holds shock marks ("n", "y", "a",
// "t"), and newly shocked components become "N", components chosen again "A"
// or "T". Classic arguments after chai1v's (before doneok):
//   levok cvclvn                              labels.levok, labels.cvclvn
//   vcnind dvcstn vcstn                       labels.sets.vcnind, labels.sets.vcstn
//   knowseteltinfo                            labels.knowseteltinfo
//   mmnst                                     capacity of labels.sets.stnam
//   stelst ssz elad mmel stel                 labels.sets
//   knowcmdpos cmdnum cmdpos                  cmd
void cai1v2(const choice_support::pick_tables& t, std::string_view vname, const choice_support::pick_marks& marks,
            const pick_numbers& numbers, std::int32_t llinew, const pick_labels& labels, const command_position& cmd,
            pick_result& r, platform::ftext& errmes);
