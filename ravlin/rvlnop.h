// Help of the option dialogue: lineop is the selection after its '?', lop
// the length of an option code (3); option returns the code asked about.
// "?code" shows that option's screen, "??" every program option's screen
// with a pause between them and then the basic options' help.
#pragma once

#include <cstdint>

#include "platform/ftext.h"

void rvlnop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, platform::ftext& errmes);
