// Percentage change and change of a levels result, in 4-byte reals.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/ftext.h"
#include "solution/model/sl4_records.h"

// The percentage change from presimvalue to postsimvalue:
//   pre = 0                               0 when post = 0, else 1.0E10
//   |pre| < 1 and |post| >= |pre|*1.0E30  1.0E10
//   otherwise (post - pre) / (pre / 100), or ((post - pre) * 100) / pre when
//   pre / 100 is 0,
// each step rounded to a 4-byte real; a step whose result would leave the
// 4-byte range gives 1.0E10 and raises no floating-point flag. errmes is not
// set. Pushes "ZQPCFLV".
void zqpcflv(float presimvalue, float postsimvalue, float& percentchangevalue, platform::ftext& errmes);

// post - pre rounded to a 4-byte real, or 1.0E10 when it would leave the
// 4-byte range (no overflow flag either way; a NaN operand gives 1.0E10 and
// raises the invalid-operation flag in the range comparison). Inline, so that
// a loop over a column of changes compiles to vector code.
inline float levels_change(float pre, float post)
{
    const double x = static_cast<double>(post) - static_cast<double>(pre);
    return std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(x)
                                                                                   : sl4_records::undefined;
}

// levels_change over a column: change[k] = levels_change(pre[k], post[k]) for
// k below n, same bits and same floating-point flags. change may be pre or
// post itself, or lie apart from both, but must not overlap them otherwise.
void levels_changes(const float* pre, const float* post, float* change, std::size_t n);
