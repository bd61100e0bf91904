// Small helpers shared by the text builders of this folder: stopping the run
// with a message that is first put into the error text, and writing a
// non-negative number at a position of a fixed-length text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

namespace text_fields {

// errmes receives message; then the run stops through the error stop with
// caller as the routine's name.
void stop_with(std::string_view caller, std::string_view message, std::int32_t error_type,
               platform::ftext& errmes);

// Writes value left-justified at 1-based position pos of chr, blanking the
// rest, through the 4-byte integer writer (or the 8-byte one without
// separators when eight_byte, or when the value does not fit in 4 bytes).
// Returns the number of digits. The integer writer stops the run when the
// digits do not fit in what is left of chr, or when value is negative.
std::int32_t put_number(platform::ftext& chr, std::size_t pos, std::int64_t value, bool eight_byte,
                        platform::ftext& errmes);

}  // namespace text_fields
