// Reads the descriptions of the nsubto subtotals into sbtdes (77 characters
// each, capacity mmnsbt; nsubto above mmnsbt stops the run).
// "ha": header "STDS". "4b": the description records inside the subtotal
// blocks that follow "STLS"; a description record either begins with the
// four-blank prefix or holds the description alone. The reader starts with
// the first layout and, when a description record is too short for it,
// starts again from "STLS" in the second layout for good; any other read
// failure stops the run. Any other form reads nothing. Pushes "QRBDES".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void qrbdes(std::int32_t slnun, std::string_view readtype, std::int32_t nsubto, std::int32_t mmnsbt,
            std::span<platform::ftext> sbtdes, platform::ftext& errmes);
