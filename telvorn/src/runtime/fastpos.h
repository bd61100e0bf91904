// The start-up step that routes every substring search of the program (the
// run-time layer's Pos for 8-bit, UTF-16 and wide text) to the fast routines
// of zqSysUtils, and its close-down step that puts the plain search back.
#pragma once

namespace telvorn {

void InstallFastPos();
void RemoveFastPos();
// True while the routing is installed.
bool FastPosInstalled();

}  // namespace telvorn
