/*
 * Tests list inclusion by turning both lists into tables of 'y' and 'n' flags over the components
 * of all variables, then comparing them entry by entry. Both ssltc calls take the same component
 * counts and dimension, so that equal indexes mean the same component. The result starts as true
 * and one uncovered component makes it false.
 */
#include "solution/model/subptr.h"

#include <numeric>
#include <vector>

#include "core/zq_callinfo.h"
#include "solution/lists/bounds.h"
#include "solution/model/sl4_headers.h"
#include "solution/lists/ssltc.h"

void subptr(std::int32_t nvar, std::span<const std::int32_t> ncomp, std::int32_t mmlist,
            std::span<const std::int32_t> bigcomp, std::int32_t, std::span<const std::int32_t> biglist,
            std::span<const std::int32_t> subcomp, std::int32_t, std::span<const std::int32_t> sublist,
            bool& issubset, platform::ftext& errmes)
{
    static constexpr std::string_view name = "SUBPTR";
    const zq_callinfo::scope trace(name);
    issubset = true;
    bounds::le(0, nvar, "E 1 110", errmes);
    bounds::le(nvar, bounds::size_of(ncomp), "E 1 120", errmes);
    const auto counts = ncomp.first(static_cast<std::size_t>(nvar));
    // Summed in 64 bits so that an oversized total is refused instead of wrapping.
    const std::int32_t total =
        sl4_headers::fit_int32(name, std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
    std::vector<char> in_big(static_cast<std::size_t>(std::max(total, 1)));
    std::vector<char> in_sub(in_big.size());
    const auto dim = static_cast<std::int32_t>(in_big.size());
    ssltc('y', 'n', bigcomp, biglist, ncomp, total, nvar, mmlist, dim, 1, in_big, errmes);
    ssltc('y', 'n', subcomp, sublist, ncomp, total, nvar, mmlist, dim, 1, in_sub, errmes);
    // With big flags "yynyn", sub flags "ynnyn" leave the result true, but "ynyyn" fails at k = 2.
    // A total of 0 compares nothing and stays true.
    for (std::size_t k = 0; k < static_cast<std::size_t>(total); ++k)
        if (in_sub[k] == 'y' && in_big[k] != 'y') issubset = false;
}
