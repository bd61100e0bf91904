// Tells the user how many components of a variable are available, and which
// ones when not all of them are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Variable wanted has comp(wanted) of its vectle(wanted) components
// available, numbered list(nlistu+1 .. nlistu+comp(wanted)) (a list of mmlist
// entries, totlis in use); desc describes them. The numbers are printed in
// lines of llinew characters.
void avlc(std::string_view desc, std::int32_t nvar, std::int32_t wanted, std::span<const platform::ftext> var,
          std::span<const std::int32_t> vectle, std::span<const std::int32_t> comp, std::int32_t mmlist,
          std::int32_t totlis, std::span<const std::int32_t> list, std::int32_t nlistu, std::int32_t llinew,
          platform::ftext& errmes);
