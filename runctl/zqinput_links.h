// Connection points of the input readers, the prompts and the file prompt to
// the routines of other modules that they call. Each function names the
// library routine it stands for; while that routine is not built yet, the
// body in zqinput_links.cpp is a minimal stand-in kept there only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

namespace zqinput_links {

// Files: rewinding a unit (zqrew), the notice naming the file on a unit
// (zqiefn), the question whether to try another name (zqdfnm) and the
// opener (opsfpn).
void zqrew(std::int32_t unit, platform::ftext& errmes);
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, platform::ftext& errmes);
void zqdfnm(bool& tryag, platform::ftext& errmes);
void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, platform::ftext& errmes);

}  // namespace zqinput_links
