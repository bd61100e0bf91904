// The one message writer: every message reaches the terminal, the log or a
// text file through zq_to_out_1.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/m_str.h"

namespace zq_output {

// mode: "t" terminal and/or log as the log channel says, "f" the unit only,
// "b" both, "u" the unit when it is not 0, else as "t".
void zq_to_out_1(std::string_view mode, std::int32_t unit_nr, const m_str::str& s1);

}  // namespace zq_output
