// Library globals that the internal-error banner sets and the end of the run
// reads.
#pragma once

#include <cstdint>

namespace zqbas1_variables {

// Set by the internal-error banner; the run then ends with exit code 4.
extern bool zqinternalerroroccurred;
// A flagged floating-point problem is an error (true, as start-up sets it)
// or only a warning.
extern bool arithmeticproblemfatal;
// Problems counted by the routines that check values.
extern std::int32_t numberarithmeticproblemsfound;

}  // namespace zqbas1_variables
