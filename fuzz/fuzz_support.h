// What the fuzz targets of RAVLIN's library share: the library started once
// as a program starts it, and the end of a run through the error stop taken
// as a normal outcome, with the module state set back for the next input.
#pragma once

#include <functional>

#include "fuzz_input.h"

namespace fuzz_support {

using fuzz_input::scratch;
using fuzz_input::write_input;

// Once per process: the library's layers installed, as a program's main does,
// and the run-time start (call information, a still clock, recovery off).
void start_library();

// Runs body; a process_end thrown by the error stop ends it normally.
// Afterwards every unit is closed, header-array indexes are dropped and the
// stop's record of an internal error is cleared.
void run_library(const std::function<void()>& body);

}  // namespace fuzz_support
