#include "solution/lists/ssltc.h"

#include <algorithm>
#include <vector>

#include "core/zq_callinfo.h"
#include "solution/lists/bounds.h"

namespace {

// The walk of ssltc2 and ssltc_at: the same checks in the same order; fill
// writes ch to the entries of variable v (n of them from entries) that the
// caller writes, and the listed components of a variable partly in the list
// are marked ch1. Returns the components of all the variables.
template <class Fill>
std::int64_t walk(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
                  std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
                  std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, platform::ftext& errmes,
                  bool clear, Fill&& fill)
{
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
    // Each variable's entries are cleared to ch2 as it comes, so that every
    // entry is written once where a whole variable is marked.
    for (std::size_t v = 0; v < static_cast<std::size_t>(nvar); ++v) {
        const std::int32_t n = ncomp[v];
        bounds::le(colbf + std::max(n, 0), ncol, "E 1 170", errmes);
        char* const entries = first + colbf;
        colbf += std::max(n, 0);
        if (scomp[v] == n) {
            if (n > 0) fill(v, entries, n, ch1);
            continue;
        }
        if (clear && n > 0) fill(v, entries, n, ch2);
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
    return colbf;
}

}  // namespace

void ssltc2(bool justspecial, char ch1, char ch2, std::span<const std::int32_t> scomp,
            std::span<const std::int32_t> list, std::span<const std::int32_t> ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
            platform::ftext& errmes)
{
    static constexpr std::string_view name = "SSLTC2";
    const zq_callinfo::scope trace(name);
    const auto fill = [](std::size_t, char* entries, std::int32_t n, char ch) { std::fill_n(entries, n, ch); };
    const std::int64_t colbf =
        walk(ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes, !justspecial, fill);
    // The entries after the last variable.
    char* const first = chlst.data() + (schlst - 1);
    if (!justspecial) std::fill(first + colbf, first + ncol, ch2);
}

void ssltc_at(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
              std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
              std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
              const component_lists::list_view& written, platform::ftext& errmes)
{
    // The names ssltc pushes, for the same trace on a stop.
    const zq_callinfo::scope trace("SSLTC");
    const zq_callinfo::scope inner("SSLTC2");
    // Where each variable's components on the written list start in its flat list.
    std::vector<std::int64_t> start(static_cast<std::size_t>(std::max(nvar, 0)) + 1, 0);
    for (std::size_t v = 0; v + 1 < start.size(); ++v) {
        const std::int32_t m = v < written.counts.size() ? written.counts[v] : 0;
        const bool whole = v < ncomp.size() && m == ncomp[v];
        start[v + 1] = start[v] + (m > 0 && !whole ? m : 0);
    }
    const auto fill = [&](std::size_t v, char* entries, std::int32_t n, char ch) {
        const std::int32_t m = v < written.counts.size() ? written.counts[v] : 0;
        if (m <= 0) return;
        if (m == n) {
            std::fill_n(entries, n, ch);
            return;
        }
        for (std::int64_t i = start[v]; i < start[v + 1] && i < static_cast<std::int64_t>(written.list.size()); ++i) {
            const std::int32_t c = written.list[static_cast<std::size_t>(i)];
            if (c >= 1 && c <= n) entries[c - 1] = ch;
        }
    };
    walk(ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes, true, fill);
}

void ssltc(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
           std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
           std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, platform::ftext& errmes)
{
    static constexpr std::string_view name = "SSLTC";
    const zq_callinfo::scope trace(name);
    ssltc2(false, ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes);
}
