/*
 * Gives these shared globals their storage and their values before start-up.
 */
#include "core/termination_zqbas1.h"

namespace zqbas1_variables {

bool zqinternalerroroccurred = false;
bool arithmeticproblemfatal = true;
std::int32_t numberarithmeticproblemsfound = 0;
bool echokrsmislevel = false;

}  // namespace zqbas1_variables
