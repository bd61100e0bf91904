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

// The arguments of the records in their order; slfilereadtype ("ha" or
// "4b") tells how the solution file on slnuni is searched for its stamp
// and its stored text. mmaxnu and mmst are not used.
void rvlnsi(std::int32_t slnuni, std::string_view slnnam, std::string_view slfilereadtype, std::string_view itbans,
            std::int32_t subtrq, std::int32_t tiexke, std::int32_t mmaxnu, std::int32_t numdes,
            std::span<const platform::ftext> desc, std::int32_t mmnst, std::int32_t numst,
            std::span<const platform::ftext> stnam, std::span<const std::int32_t> ssz,
            std::span<const platform::ftext> stlb, std::span<const char> stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<platform::ftext> stel, std::int32_t mmtvec, std::int32_t numvc,
            std::span<const platform::ftext> vcnam, std::span<const std::int32_t> vcnind,
            std::span<const platform::ftext> vclb, std::span<const std::int32_t> vectle,
            std::span<const std::int32_t> orexco, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::int32_t mmaxli, std::span<const std::int32_t> orexli, bool sh4lev, bool arelev,
            std::string_view uwhich, bool wrstat, std::span<const char> vctp, std::span<const char> vcstat,
            bool ssinav, std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
            std::span<const std::int32_t> ssbgsn, std::string_view tmdate, std::int32_t nseplv,
            std::string_view cumans, std::string_view indivc, std::int32_t nsubto, bool levfnd, std::int32_t mmst,
            std::span<const platform::ftext> sbtdes, platform::ftext& errmes);
