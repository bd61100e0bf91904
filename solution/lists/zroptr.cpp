/*
 * Sets the first nvar counts and the total to zero after checking nvar against 0 and the length of
 * newcom.
 */
#include "solution/lists/zroptr.h"

#include <algorithm>

#include "solution/lists/bounds.h"

void zroptr(std::int32_t nvar, std::span<std::int32_t> newcom, std::int32_t& totnew, platform::ftext& errmes)
{
    bounds::le(0, nvar, "E 1 110", errmes);
    bounds::le(nvar, bounds::size_of(newcom), "E 1 120", errmes);
    std::fill_n(newcom.begin(), nvar, 0);
    totnew = 0;
}
