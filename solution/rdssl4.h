// The chosen result columns of a solution file, read into allsol one after
// another from position 1, each compacted to the retained components the
// caller keeps:
//   1. the individual columns (itbans 'i' or 'b', mode 'a' or 'n'), one per
//      kept individually retained exogenous component, tindke values each;
//   2. the subtotals 1..nsubtoread, or with getlev the three levels columns
//      (pre, post, change), tcndke values each, with the last one's list in
//      sbtcom/tsubli/sbtlis, a selection vector per column in sbtset
//      (column k at (k-1)*ncol+1) and the descriptions in sbtdes;
//   3. the cumulative totals (CINA's first letter 'y' or 'b'; with 's' the
//      caller takes that column as undefined).
// The lists on file are the "INND" (iendco...), "CMND" (cendco...) and
// "SHCK" (shcomp..., not used) records; the kept lists iexkpc..., indkpc...,
// cndkpc... and their counts tiexke, tindke, tcndke are the caller's. In "ha"
// the kept individual columns must be all of the file's. endkee receives
// the keep flags, work (mmlvec) is work space; tcndre returns the number of
// cumulatively retained components on file. Nothing is read or written
// outside an array; every failure stops the run. Does not push its name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void rdssl4(std::int32_t sl4uni, std::string_view mode, std::string_view readtype, bool chrespcifchvar,
            std::int32_t mmvnme, std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const char> vctp,
            std::int32_t mmlvec, std::int32_t mmlist, std::span<const std::int32_t> shcomp, std::int32_t tshlist,
            std::span<const std::int32_t> shlist, std::span<const std::int32_t> iendco, std::int32_t tindli,
            std::span<const std::int32_t> iendli, std::span<const std::int32_t> cendco, std::int32_t tcndli,
            std::span<const std::int32_t> cendli, std::string_view cumans, std::string_view itbans,
            std::span<const std::int32_t> iexkpc, std::int32_t tiexkp, std::span<const std::int32_t> iexkpl,
            std::span<const std::int32_t> indkpc, std::int32_t tindkp, std::span<const std::int32_t> indkpl,
            std::span<const std::int32_t> cndkpc, std::int32_t tcndkp, std::span<const std::int32_t> cndkpl,
            std::int32_t mmsol, std::string_view name8, std::int32_t mmst, std::string_view name10,
            std::span<float> allsol, std::span<platform::ftext> sbtdes, std::int32_t nsubtoonfile,
            std::int32_t& nsubtoread, std::int32_t ncol, std::int32_t mmsbts, std::string_view name11,
            std::span<char> sbtset, std::span<std::int32_t> sbtcom, std::span<std::int32_t> sbtlis,
            std::int32_t& tsubli, std::int32_t mmendg, std::string_view name7, std::int32_t tiexke,
            std::int32_t tindke, std::int32_t tcndke, std::span<std::int32_t> endkee, std::span<std::int32_t> work,
            std::int32_t tindre, std::int32_t& tcndre, bool getlev, std::string_view lvhead, std::int32_t tlval,
            std::span<const char> vclvc1, platform::ftext& errmes);

// The cumulative totals ("CUMS"): with readsolvalues read into allsol from
// allsolstartpos (capacity mmsol, named name8), else only counted;
// numcumresults their number on file. Does not push its name.
void getcumresults(std::int32_t sl4uni, std::string_view readtype, bool readsolvalues, std::int32_t mmsol,
                   std::string_view name8, std::int32_t allsolstartpos, std::span<float> allsol,
                   std::int32_t& numcumresults, platform::ftext& errmes);
