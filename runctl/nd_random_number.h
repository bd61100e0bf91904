// A 64-bit pseudo-random generator (xorshift128+ with absolute values), seeded
// at start-up, for the digits of temporary file names.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ftext.h"

namespace nd_random_number {

// Generator state s(1), s(2).
extern std::array<std::int64_t, 2> s;

// Seeds the state from an address and the system clock's count.
void seed_random();
// The next value; never negative but for the most negative value.
std::int64_t next_random_i8();
// The next value as 19 decimal digits with leading zeros (19 asterisks for
// the most negative value).
platform::ftext random_str_ch19();

}  // namespace nd_random_number
