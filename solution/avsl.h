// Which results a solution file holds and how many of each, read before any
// result, with the lines of the Report file.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// On the open solution file sl4uni of storage form readtype ("4b" or "ha"):
// ind individual columns, cum cumulative totals, sub subtotals, arelev
// levels results, lv61 levels held apart (lvhead "STLV", else "STLS");
// nsubto subtotals, nlevelssolutions 3 or 0, totcumretendog the cumulatively
// retained endogenous components.
void avsl(std::int32_t sl4uni, std::string_view readtype, bool& ind, bool& cum, bool& sub, bool& arelev, bool& lv61,
          platform::ftext& lvhead, std::int32_t& nsubto, std::int32_t& nlevelssolutions,
          std::int32_t& totcumretendog, platform::ftext& errmes);
