// Reads the verbal description of the experiment (header "VDSC", lines of
// 79 characters) into desc (capacity mmdesc), returns the number of lines
// and shows them on the terminal and log between two empty lines, each
// without its trailing blanks. readtype "4b" or "ha"; any other form reads
// nothing. Failures stop the run. Does not push its name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void tyvb(std::int32_t descun, std::string_view readtype, std::int32_t mmdesc, std::int32_t& numdes,
          std::span<platform::ftext> desc, platform::ftext& errmes);
