// Which results a solution file holds and how many of each, read before any
// result, with the lines of the Report file.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// On the open solution file ("4b" or "ha"): ind individual columns, cum
// cumulative totals, sub subtotals, arelev levels results, lv61 levels held
// apart (lvhead "STLV", else "STLS"); nsubto subtotals, nlevelssolutions 3 or
// 0, totcumretendog the cumulatively retained endogenous components.
//
// Classic arguments, in order: sl4uni -> file.unit, readtype -> file.form
// (chosen when the handle was made), the others as they are.
void avsl(const sl4_file::handle& file, bool& ind, bool& cum, bool& sub, bool& arelev, bool& lv61,
          platform::ftext& lvhead, std::int32_t& nsubto, std::int32_t& nlevelssolutions,
          std::int32_t& totcumretendog, platform::ftext& errmes);
