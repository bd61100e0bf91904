// TEMPORARY: declarations of solution-file routines still being written on
// other branches; replaced by their own headers when they land.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

using fspan = std::span<platform::ftext>;
using ispan = std::span<std::int32_t>;

void rdtsl4(std::int32_t sl4uni, std::string_view readtype, platform::ftext& model, std::int32_t& versio,
            platform::ftext& modeli, std::int32_t mmdesc, std::int32_t& numdes, fspan desc, std::int32_t mmvnme,
            std::string_view name1, std::int32_t nvar, std::span<const platform::ftext> var,
            std::span<const std::int32_t> ncp, std::int32_t mmlvec, std::string_view name2, std::int32_t mmlist,
            std::string_view name3, ispan orexco, std::int32_t& torexl, ispan orexli, ispan orendc,
            std::int32_t& torend, ispan orendl, ispan shockc, std::int32_t& tshlis, ispan shockl, ispan iexcom,
            std::int32_t& totiex, ispan iexlis, ispan iendco, std::int32_t& totien, ispan iendli, ispan cendco,
            std::int32_t& totcen, ispan cendli, std::int32_t mmshck, std::string_view name4, std::int32_t& totsho,
            std::span<float> shock, platform::ftext& cumans, platform::ftext& indivc, float& uvalue,
            platform::ftext& errmes);
void rdlsl4(std::int32_t slnun, std::string_view which, std::string_view readtype, bool chrespcifchvar,
            std::span<const char> bvctp, std::span<const std::int32_t> bvcncp, std::span<const std::int32_t> shcomp,
            std::int32_t mmlist, std::int32_t tshlist, std::span<const std::int32_t> shlist,
            std::span<const std::int32_t> endcomp, std::int32_t tendlist, std::span<const std::int32_t> endlist,
            std::span<const std::int32_t> cndcomp, std::int32_t tcndlist, std::span<const std::int32_t> cndlist,
            std::int32_t mmshk, std::int32_t tshock, std::span<const float> shock, std::int32_t numbvc,
            std::span<char> vclvc1, std::int32_t tbcol, std::int32_t tlval, std::int32_t dim, std::span<float> array,
            std::int32_t stpos, platform::ftext& errmes);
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
