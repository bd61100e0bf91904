/*
 * Both entry points accept exactly the same lists, since eqptr leaves every check and the copying
 * of counts and total to eqptr_counts and then adds only the flat list.
 */
#include "solution/lists/eqptr.h"

#include <algorithm>

#include "solution/lists/bounds.h"

void eqptr_counts(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t mmlist, std::int32_t totold,
                  std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
                  std::span<const std::int32_t> newlis, platform::ftext& errmes)
{
    // These checks must precede the copies: copy_n tests no bounds, so nvar and totold have to be
    // known as non-negative and within both source and target first.
    bounds::le(0, nvar, "E 1 110", errmes);
    bounds::le(nvar, std::min(bounds::size_of(oldnum), bounds::size_of(newnum)), "E 1 120", errmes);
    bounds::le(0, totold, "E 1 130", errmes);
    bounds::le(totold, mmlist, "E 1 140", errmes);
    // newlis is measured here though only eqptr writes to it, because its copy relies on this
    // check.
    bounds::le(totold, std::min(bounds::size_of(oldlis), bounds::size_of(newlis)), "E 1 150", errmes);
    std::copy_n(oldnum.begin(), nvar, newnum.begin());
    totnew = totold;
}

void eqptr(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t mmlist, std::int32_t totold,
           std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
           std::span<std::int32_t> newlis, platform::ftext& errmes)
{
    eqptr_counts(nvar, oldnum, mmlist, totold, oldlis, newnum, totnew, newlis, errmes);
    std::copy_n(oldlis.begin(), totold, newlis.begin());
}
