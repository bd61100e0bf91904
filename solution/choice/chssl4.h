// Which solutions of a solution file are converted, and which retained
// components are kept for them.
//
// A solution file holds cumulative solutions (totals and subtotals,
// cumans not "n") and/or individual column solutions (indivc "y"; any other
// letter counts as "n"). In report mode chssl4 prints what the file holds
// and sets itbans and itbcho to it ("t", "i" or "b"); in choice mode it
// settles the kind to print from itbcho ("t", "i", "b", or a question for
// "it" and "its"). For each kind printed, chss copies the part of the
// file's retained lists (INEX, INND, CMND) that the choice letters iexcho,
// iendch and cendch permit into the kept lists; "a" keeps every component
// without a question.
//
// indsbt says what is done with the individual columns: "i" print them as
// they are, "s" set up new subtotals from them, "n" neither; a blank asks.
// mode "a" takes them as they are without asking. Report mode asks
// nothing: indsbt becomes "n" there unless mode is "a".
//
// Classic arguments, in their classic order, and what carries each now:
//   report mode                               c.report, c.mode
//   itbcho itbans                              itbcho, itbans
//   cumans indivc                              c.cumans, c.indivc
//   indsbt                                     indsbt
//   iexcho iexkpd iendch indkpd cendch cndkpd  c.iexcho .. c.cndkpd
//   mmvnme                                     capacity of kept.*.counts
//   mmlist name3                               capacity and name of kept.*.list
//   var vectle nvar                            vars.var, vars.vectle, vars.nvar
//   iexcomp tiexlist iexlist                   file.iex (counts, total, list)
//   iendcomp tindlist iendlist                 file.ind
//   cendcomp tcndlist cendlist                 file.cnd
//   iexkpcomp tiexkplist iexkplist             kept.iex (counts, total, list)
//   indkpcomp tindkplist indkplist             kept.ind
//   cndkpcomp tcndkplist cndkplist             kept.cnd
//   llinew                                     llinew
//   mmtcol bset sset                           bset, sset (capacity MMTCOL)
//   stvaav mmnst numst stnam dvcnin vcnind
//   dvcstn vcstn                               sets
//   chrord drordv rordv nvchr                  order (remord, vord, nvch)
//   ssinav ssz stelst sttp elad mmel stel
//   mmnss numss ssltsn ssbgsn ssios ssmpst
//   dssmp nssmp ssmp                           sets
//   tiexke tindke tcndke                       kept.tiexke, kept.tindke, kept.tcndke
//   errmes                                     errmes
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// The letters and descriptions of the choice.
struct chssl4_choice {
    bool report;
    std::string_view mode;
    std::string_view cumans;
    std::string_view indivc;
    std::string_view iexcho;
    std::string_view iexkpd;
    std::string_view iendch;
    std::string_view indkpd;
    std::string_view cendch;
    std::string_view cndkpd;
};

// The file's retained lists (INEX, INND, CMND).
struct chssl4_file_lists {
    choice_support::list_view iex;
    choice_support::list_view ind;
    choice_support::list_view cnd;
};

// What is kept of them, and the kept lists' component totals.
struct chssl4_kept {
    choice_support::list_out iex;
    choice_support::list_out ind;
    choice_support::list_out cnd;
    std::int32_t& tiexke;
    std::int32_t& tindke;
    std::int32_t& tcndke;
};

void chssl4(const chssl4_choice& c, platform::ftext& itbcho, platform::ftext& itbans, platform::ftext& indsbt,
            const choice_support::variables& vars, const chssl4_file_lists& file, chssl4_kept& kept,
            std::int32_t llinew, sized_table<char> bset, sized_table<char> sset,
            const choice_support::set_tables& sets, choice_support::choice_order& order, platform::ftext& errmes);
