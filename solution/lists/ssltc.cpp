#include "solution/lists/ssltc.h"

#include <algorithm>

#include "core/zq_callinfo.h"
#include "solution/lists/bounds.h"

void ssltc2(bool justspecial, char ch1, char ch2, std::span<const std::int32_t> scomp,
            std::span<const std::int32_t> list, std::span<const std::int32_t> ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
            platform::ftext& errmes)
{
    static constexpr std::string_view name = "SSLTC2";
    const zq_callinfo::scope trace(name);
    bounds::le(std::int64_t{schlst} + ncol - 1, dchlst, "E 1 110", errmes);
    bounds::le(1, schlst, "E 1 120", errmes);
    bounds::le(0, ncol, "E 1 130", errmes);
    bounds::le(dchlst, bounds::size_of(chlst), "E 1 140", errmes);
    bounds::le(0, nvar, "E 1 150", errmes);
    bounds::le(nvar, std::min(bounds::size_of(scomp), bounds::size_of(ncomp)), "E 1 160", errmes);
    const std::int64_t listcap = std::min<std::int64_t>(mmlist, bounds::size_of(list));
    char* const first = chlst.data() + (schlst - 1);
    std::int64_t colbf = 0;
    std::int64_t used = 0;
    // Unless justspecial, each variable's entries are set to ch2 as it comes
    // (those after the last variable at the end), so that every entry is
    // written once where a whole variable is marked.
    for (std::size_t v = 0; v < static_cast<std::size_t>(nvar); ++v) {
        const std::int32_t n = ncomp[v];
        bounds::le(colbf + std::max(n, 0), ncol, "E 1 170", errmes);
        char* const entries = first + colbf;
        colbf += std::max(n, 0);
        if (scomp[v] == n) {
            if (n > 0) std::fill_n(entries, n, ch1);
            continue;
        }
        if (!justspecial && n > 0) std::fill_n(entries, n, ch2);
        if (scomp[v] <= 0 || scomp[v] >= n) continue;
        bounds::le(used + scomp[v], listcap, "E 1 180", errmes);
        for (std::int32_t k = 0; k < scomp[v]; ++k) {
            const std::int32_t c = list[static_cast<std::size_t>(used + k)];
            bounds::le(1, c, "E 1 190", errmes);
            bounds::le(c, n, "E 1 200", errmes);
            entries[c - 1] = ch1;
        }
        used += scomp[v];
    }
    if (!justspecial) std::fill(first + colbf, first + ncol, ch2);
}

void ssltc(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
           std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
           std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, platform::ftext& errmes)
{
    static constexpr std::string_view name = "SSLTC";
    const zq_callinfo::scope trace(name);
    ssltc2(false, ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes);
}
