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
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void chssl4(bool report, std::string_view mode, platform::ftext& itbcho, platform::ftext& itbans,
            std::string_view cumans, std::string_view indivc, platform::ftext& indsbt, std::string_view iexcho,
            std::string_view iexkpd, std::string_view iendch, std::string_view indkpd, std::string_view cendch,
            std::string_view cndkpd, std::int32_t mmvnme, std::int32_t mmlist, std::string_view name3,
            std::span<const platform::ftext> var, std::span<const std::int32_t> vectle, std::int32_t nvar,
            std::span<const std::int32_t> iexcomp, std::int32_t tiexlist, std::span<const std::int32_t> iexlist,
            std::span<const std::int32_t> iendcomp, std::int32_t tindlist, std::span<const std::int32_t> iendlist,
            std::span<const std::int32_t> cendcomp, std::int32_t tcndlist, std::span<const std::int32_t> cendlist,
            std::span<std::int32_t> iexkpcomp, std::int32_t& tiexkplist, std::span<std::int32_t> iexkplist,
            std::span<std::int32_t> indkpcomp, std::int32_t& tindkplist, std::span<std::int32_t> indkplist,
            std::span<std::int32_t> cndkpcomp, std::int32_t& tcndkplist, std::span<std::int32_t> cndkplist,
            std::int32_t llinew, std::int32_t mmtcol, std::span<char> bset, std::span<char> sset, bool stvaav,
            std::int32_t mmnst, std::int32_t numst, std::span<const platform::ftext> stnam, std::int32_t dvcnin,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            bool chrord, std::int32_t drordv, std::span<std::int32_t> rordv, std::int32_t& nvchr, bool ssinav,
            std::span<const std::int32_t> ssz, std::span<const char> stelst, std::span<const char> sttp,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
            std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
            std::span<const std::int32_t> ssbgsn, std::span<const std::int32_t> ssios,
            std::span<const std::int32_t> ssmpst, std::int32_t dssmp, std::int32_t nssmp,
            std::span<const std::int32_t> ssmp, std::int32_t& tiexke, std::int32_t& tindke, std::int32_t& tcndke,
            platform::ftext& errmes);
