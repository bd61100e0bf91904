// What the fuzz targets of RAVLIN's library share: the library started once
// as a program starts it, and the end of a run through the error stop taken
// as a normal outcome, with the module state set back for the next input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fuzz_input.h"

namespace fuzz_support {

using fuzz_input::scratch;
using fuzz_input::write_input;

// Once per process: the library's layers installed, as a program's main does,
// and the run-time start (call information, a still clock, recovery off).
void start_library();

// Runs body; a process_end thrown by the error stop ends it normally.
// Afterwards every unit is closed, given back to the allocator and its
// registration dropped, header-array indexes are dropped and the stop's
// flags (stop in progress, internal error) are cleared.
void run_library(const std::function<void()>& body);

// Takes the unit in the unit table and opens the file on it for formatted
// reading, as a program opens a text input; false when it cannot be opened.
bool open_text_input(std::int32_t unit, const std::string& path);

}  // namespace fuzz_support
