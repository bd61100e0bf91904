// The Solution Information file (option WSI): asks for its name (the
// solution file's with ".sli" offered), writes what the solution file holds
// and its model as text records "#TMDATE", "#AVAIL", "#LEV..", "#NSOL",
// "#VBDSC", "#SBTDESC" (all subtotals chosen), the model records of enwcli,
// "#TMDATEAXT" and "#NCVARIABLES", reports the name and closes the file.
// Every failure stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/sli/enwcli.h"
#include "solution/model/sl4_file.h"

// What the records say of the run besides the model: the kind of run
// itbans ("t", "b" or "i"), the solutions and levels held (subtrq, tiexke,
// nseplv, sh4lev, arelev, uwhich, levfnd), the availability (cumans, indivc,
// nsubto), the numdes lines of the run's description desc, the subtotals'
// descriptions sbtdes and the run's date tmdate.
struct sli_run {
    std::string_view itbans;
    std::int32_t subtrq = 0;
    std::int32_t tiexke = 0;
    std::int32_t numdes = 0;
    std::span<const platform::ftext> desc;
    bool sh4lev = false;
    bool arelev = false;
    std::string_view uwhich;
    std::string_view tmdate;
    std::int32_t nseplv = 0;
    std::string_view cumans;
    std::string_view indivc;
    std::int32_t nsubto = 0;
    bool levfnd = false;
    std::span<const platform::ftext> sbtdes;
};

// The form of the solution file ("ha" or "4b") tells how it is searched for
// its stamp and its stored text. The model is written as enwcli's action
// "cli" writes it (sets.stszst and sets.eltun are not read).
//
// Classic arguments, in their classic order, and what carries each now:
//   slnuni                               file.unit
//   slnnam                               slnnam
//   slfilereadtype                       file.form (chosen when the handle was made)
//   itbans subtrq tiexke                 run
//   mmaxnu                               not used
//   numdes desc                          run
//   mmnst numst stnam ssz stlb stelst
//   elad mmel stel                       sets (mmnst, mmel the capacities of
//                                        stnam and stel)
//   mmtvec numvc vcnam vcnind vclb vectle vars (mmtvec the capacity of vcnam)
//   orexco                               closure.orexco
//   dvcstn vcstn                         vars.vcstn (capacity dvcstn)
//   mmaxli orexli                        closure.orexli (capacity mmaxli)
//   sh4lev arelev uwhich                 run
//   wrstat vctp vcstat                   closure
//   ssinav mmnss numss ssltsn ssbgsn     subsets (ssinav as subsets.wrss)
//   tmdate nseplv cumans indivc nsubto
//   levfnd                               run
//   mmst                                 not used
//   sbtdes                               run.sbtdes
//   errmes                               errmes
void rvlnsi(const sl4_file::handle& file, std::string_view slnnam, const sli_run& run, const sli_records::sets& sets,
            const sli_records::variables& vars, const sli_records::closure& closure,
            const sli_records::subsets& subsets, platform::ftext& errmes);
