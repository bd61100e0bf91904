// The one way a run ends: a process_end object carrying the exit code is
// thrown and caught in main, which returns the code. Library code never
// calls std::exit.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

struct process_end {
    int code;
};

// Ends the run with the given exit code.
[[noreturn]] void end_process(int code);

// Immediate stop of a low-level consistency failure: "STOP " and the text on
// standard error, exit code 4, no end-of-run processing.
[[noreturn]] void immediate_stop(std::string_view text);

// Runs a program body and turns its end into an exit code: a process_end gives
// its code; exhausted memory prints the fatal memory report and gives 1.
int run_program(const std::function<int()>& body);

}  // namespace platform
