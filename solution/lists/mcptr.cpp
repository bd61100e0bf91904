/*
 * After the bound checks, a single pass sets each flag and adds that same flag to navmac, so the
 * number always agrees with the flags.
 */
#include "solution/lists/mcptr.h"

#include <algorithm>

#include "solution/lists/bounds.h"

void mcptr(std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const std::int32_t> oldnum,
           std::span<std::int32_t> newnum, std::int32_t& totnew, std::int32_t& navmac, platform::ftext& errmes)
{
    bounds::le(0, nvar, "E 1 110", errmes);
    bounds::le(nvar, std::min({bounds::size_of(vectle), bounds::size_of(oldnum), bounds::size_of(newnum)}), "E 1 120",
               errmes);
    navmac = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(nvar); ++v) {
        // Both tests are needed: vectle 1, 1, 3 with oldnum 1, 0, 1 gives newnum 1, 0, 0, as one
        // chosen component out of three does not qualify.
        newnum[v] = (vectle[v] == 1 && oldnum[v] == 1) ? 1 : 0;
        navmac += newnum[v];
    }
    totnew = 0;
}
