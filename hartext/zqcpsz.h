// Position-range texts: the part of an array that a read or a comment line
// covers, one item per dimension in parentheses, such as "(1-5, %1, 3)". A
// negative start marks a free dimension, shown as "%" and its number among
// the free ones; a count of 1 shows the start, 0 shows "0", more shows
// first-last. The text goes left-justified into chr, the rest blank, its
// length into lchar. Every failure stops the run.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ftext.h"

// Up to 7 dimensions (all seven starts and counts are passed). Classic
// arguments, in their classic order, and what carries each now: acdim
// (acdim), s1..s7 (s), n1..n7 (n), chr lchar errmes (as they are).
void zqcpsz(std::int32_t acdim, const std::array<std::int32_t, 7>& s, const std::array<std::int32_t, 7>& n,
            platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);

// Any number of dimensions; acdim may not pass dimarrays or the tables' length.
void zqcpsz2(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes);

// As zqcpsz2 with 8-byte starts and counts.
void zqcpsz3(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes);
