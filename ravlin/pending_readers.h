// TEMPORARY: declarations of solution-file routines still being written on
// other branches; replaced by their own headers when they land.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

using fspan = std::span<platform::ftext>;
using ispan = std::span<std::int32_t>;

// Calls end the run through errmes, so code after one is not reached. Results would go through the
// writable spans (allsol, sbtdes, sbtset, sbtcom, sbtlis, endkee, work) and the references
// nsubtoread, tsubli and tcndre, which need real variables; tindre, just before tcndre, is passed
// by value. Spans and string views own nothing, so the caller's storage has to last through the
// call. Long runs of neighbouring parameters share one type, such as tiexke, tindke and tcndke, so
// the compiler accepts swapped arguments: check a call against this list by position.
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
            std::span<float> allsol, fspan sbtdes, std::int32_t nsubtoonfile, std::int32_t& nsubtoread,
            std::int32_t ncol, std::int32_t mmsbts, std::string_view name11, std::span<char> sbtset, ispan sbtcom,
            ispan sbtlis, std::int32_t& tsubli, std::int32_t mmendg, std::string_view name7, std::int32_t tiexke,
            std::int32_t tindke, std::int32_t tcndke, ispan endkee, ispan work, std::int32_t tindre,
            std::int32_t& tcndre, bool getlev, std::string_view lvhead, std::int32_t tlval,
            std::span<const char> vclvc1, platform::ftext& errmes);
