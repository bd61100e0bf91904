// Connection points of the help screens to the basic-options table. Each
// function names the library routine it stands for; while that routine is
// not built yet, the body in zqhelp_links.cpp is a minimal stand-in kept
// there only.
#pragma once

#include <cstdint>

#include "platform/ftext.h"

namespace zqhelp_links {

// The recognition of a help request (zqibop): the first word of lineop
// names the option (cut to lop characters), "?" asks for all options, and a
// line without a word is asked for again.
void zqibop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, bool& isbop, bool& all,
            platform::ftext& errmes);

}  // namespace zqhelp_links
