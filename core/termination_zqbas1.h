// Library globals that the internal-error banner sets and the end of the run
// reads, and the library's echo setting of the subset test.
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
// When true, the subset test prints the length of every chain of subsets
// longer than 1 that it finds. No program of this suite sets it.
extern bool echokrsmislevel;

}  // namespace zqbas1_variables
