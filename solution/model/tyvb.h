// Reads the verbal description of the experiment (header "VDSC", lines of
// 79 characters) into desc (capacity mmdesc), returns the number of lines
// and shows them on the terminal and log between two empty lines, each
// without its trailing blanks. The file's form "4b" or "ha"; any other form
// reads nothing. Failures stop the run. Does not push its name.
//
// Classic arguments, in order: descun -> file.unit, readtype -> file.form
// (chosen when the handle was made), the others as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

void tyvb(const sl4_file::handle& file, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
          platform::ftext& errmes);
