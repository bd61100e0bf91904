// Size texts: the sizes of an array's dimensions joined by "x", such as
// "10x3x2". The text goes left-justified into chr, the rest of chr is blank,
// and lchar receives its length. Every failure stops the run.
//
// acdim is the number of dimensions to show. In zqcxsz2, zqcxsz2i8 and zqcxsz3
// a value below 0 asks for the dimensions up to the last size that is 0 or
// greater than 1, and a result of 0 dimensions is shown as "1" with acdim 1;
// the value shown is given back. zqcxsz takes acdim 0..7 and never changes it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

void zqcxsz2(std::int32_t& acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
             std::int32_t d5, std::int32_t d6, std::int32_t d7, platform::ftext& chr, std::int32_t& lchar,
             platform::ftext& errmes);

void zqcxsz(std::int32_t acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
            std::int32_t d5, std::int32_t d6, std::int32_t d7, platform::ftext& chr, std::int32_t& lchar,
            platform::ftext& errmes);

// dimarray: a table of 15 sizes (acdim may not pass its length).
void zqcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, platform::ftext& chr,
               std::int32_t& lchar, platform::ftext& errmes);

// The first dimsizearray entries of sizearray are the sizes.
void zqcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);
