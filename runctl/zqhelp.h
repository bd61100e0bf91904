// Help screens of the basic options: a help request of the options menu
// ("?" and a code, or "??" for all options), the screens themselves, their
// heading lines and the pause between screens. The main program's own help
// routine uses the heading, the pause and the screens as well.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Takes a help request: lineop is the selection after its first "?", lop the
// length of an option code (3). Shows the screen asked for, all screens for
// "?", or says that no help is available; option returns the option named.
void zqhop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, platform::ftext& errmes);

// Shows the screen of the basic option option (lower case), or every screen
// with a pause between them when all is true, then the end-of-help line.
void zqbhop(std::string_view option, bool all, platform::ftext& errmes);

// Heading of a screen in lines 1 to 3 of m: a blank line, the title line
// (a frame of "=" to position lmes-1 with the option and the title over it)
// and a blank line.
void zqbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<platform::ftext> m,
           platform::ftext& errmes);

// The pause between two screens; done is true when the user typed anything
// but an empty line, asking to stop the help.
void zqbbm(bool& done, platform::ftext& errmes);
