// The chosen result columns of a solution file, read into the model's allsol
// one after another from position 1, each compacted to the retained
// components the caller keeps:
//   1. the individual columns (itbans 'i' or 'b', mode 'a' or 'n'), one per
//      kept individually retained exogenous component, tindke values each;
//   2. the subtotals 1..nsubtoread, or with getlev the three levels columns
//      (pre, post, change), tcndke values each, with the last one's list in
//      sbtcom/tsubli/sbtlis, a selection vector per column in sbtset
//      (column k at (k-1)*ncol+1) and the descriptions in sbtdes;
//   3. the cumulative totals (CINA's first letter 'y' or 'b'; with 's' the
//      caller takes that column as undefined).
// The lists on file are the model's innd and cmnd (shck only for
// shocked_flags_only); the
// kept lists iexkp, indkp, cndkp and their counts tiexke, tindke, tcndke are
// the caller's choice. In "ha" the kept individual columns must be all of
// the file's. endkee receives the keep flags, work (mmaxle) is work space;
// tcndre returns the number of cumulatively retained components on file.
// Nothing is read or written outside an array; every failure stops the run.
// Does not push its name.
//
// Classic arguments, in their classic order, and what carries each now:
//   sl4uni                                 file.unit
//   mode                                   request.mode
//   readtype                               file.form
//   chrespcifchvar                         request.chrespcifchvar
//   mmvnme nvar vectle vctp                m.mmtvec, m.nvar, m.vectle, m.vctp
//   mmlvec mmlist                          m.mmaxle, m.mmaxli (named "MMLIST")
//   shcomp tshlist shlist                  m.shck (for shocked_flags_only)
//   iendco tindli iendli                   m.innd (count, total, list)
//   cendco tcndli cendli                   m.cmnd
//   cumans itbans                          m.cumans, request.itbans
//   iexkpc tiexkp iexkpl                   m.iexkp
//   indkpc tindkp indkpl                   m.indkp
//   cndkpc tcndkp cndkpl                   m.cndkp
//   mmsol name8                            m.mmsol, named "MMSOL"
//   mmst name10                            m.mmst, named "MMST"
//   allsol sbtdes                          m.allsol, m.sbtdes
//   nsubtoonfile nsubtoread                m.nsubtoonfile, m.nsubtoread
//   ncol mmsbts name11 sbtset              m.ncol, m.mmsbts (named "MMSBTS"), m.sbtset
//   sbtcom sbtlis tsubli                   m.sbtcom, m.sbtlis, m.tsubli
//   mmendg name7                           m.mmaxav, named "MMAXAV"
//   tiexke tindke tcndke                   m.tiexke, m.tindke, m.tcndke
//   endkee work                            m.endkee, m.work
//   tindre tcndre                          m.tindre, m.tcndre
//   getlev lvhead                          request.getlev, m.lvhead0
//   tlval vclvc1                           m.tlval, m.vclvc1
//   errmes                                 errmes
#pragma once

#include <cstdint>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

// What the caller asks of rdssl4 beyond the model: which columns (itbans
// 'i', 't' or 'b'; the individual ones only with mode 'a' or 'n'), the
// percentage change for change-type variables in the levels change column,
// the levels columns instead of the subtotals, and whether the selection
// vectors in sbtset are written at the shocked components (m.shck) alone,
// for a caller that reads them nowhere else.
struct rdssl4_request {
    std::string_view mode;
    std::string_view itbans;
    bool chrespcifchvar = false;
    bool getlev = false;
    bool shocked_flags_only = false;
};

void rdssl4(const sl4_file::handle& file, const rdssl4_request& request, sl4_model::model& m,
            platform::ftext& errmes);

// The cumulative totals ("CUMS"): with readsolvalues read into allsol from
// allsolstartpos (its capacity and name those of the table), else only
// counted; numcumresults their number on file. A form other than "ha" and
// "4b" stops the run. Does not push its name. Classic arguments: sl4uni
// readtype (file), readsolvalues, mmsol name8 (allsol's capacity and name),
// allsolstartpos, allsol, numcumresults, errmes.
void getcumresults(const sl4_file::handle& file, bool readsolvalues, sized_table<float> allsol,
                   std::int32_t allsolstartpos, std::int32_t& numcumresults, platform::ftext& errmes);
