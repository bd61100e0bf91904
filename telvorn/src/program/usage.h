// The usage text, usage errors and the console pause, which the main flow
// and the conversion of the chosen headers both end the process with.
#pragma once

#include <string>

namespace telvorn {

// Writes the usage text, pauses under a debugger and ends the process with
// exit code 1.
[[noreturn]] void ShowUsage();
// Writes an empty line, "Error: " + Msg and an empty line, then ShowUsage.
[[noreturn]] void UsageError(const std::string& Msg);

// Under a debugger (or when Always), asks for return before the window closes.
void PauseConsole(bool Always);
bool RunningUnderDebugger();

}  // namespace telvorn
