/*
 * Recovers per-variable component numbers from a vector of marks and compares the counts with
 * those the caller already holds. One pass moves two positions: pos through chlst by each
 * variable's size, and tslist through slist by each number stored.
 */
#include "solution/lists/ssctl.h"

#include <algorithm>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "solution/lists/bounds.h"

void ssctl(char ch1, std::int32_t dchlst, std::int32_t schlst, std::span<const char> chlst, std::int32_t nvar,
           std::span<const std::int32_t> ncomp, std::int32_t dscomp, std::int32_t scskip,
           std::span<const std::int32_t> scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           std::span<std::int32_t> slist, std::int32_t& tslist, platform::ftext& errmes)
{
    static constexpr std::string_view name = "SSCTL";
    const zq_callinfo::scope trace(name);
    bounds::le(1, schlst, "E 1 110", errmes);
    bounds::le(dchlst, bounds::size_of(chlst), "E 1 120", errmes);
    bounds::le(0, nvar, "E 1 130", errmes);
    bounds::le(nvar, bounds::size_of(ncomp), "E 1 140", errmes);
    bounds::le(0, scskip, "E 1 150", errmes);
    // The sum is formed in 64 bits so that a large scskip cannot overflow before it is compared.
    bounds::le(std::int64_t{scskip} + nvar, std::min<std::int64_t>(dscomp, bounds::size_of(scomp)), "E 1 160", errmes);
    bounds::le(0, slskip, "E 1 170", errmes);
    // The list may be held in less room than its declared size: entries past
    // the smaller of the two are refused.
    const std::int64_t room = std::min<std::int64_t>(dslist, bounds::size_of(slist));
    tslist = 0;
    // pos is the 0-based offset of the next variable's first entry. With pos 4 and n 3 the entries
    // are 5 to 7 counted from 1, so pos + n is the last one to check against dchlst.
    std::int64_t pos = schlst - 1;
    for (std::size_t v = 0; v < static_cast<std::size_t>(nvar); ++v) {
        const std::int32_t n = ncomp[v];
        if (n <= 0) continue;
        bounds::le(pos + n, dchlst, "E 1 190", errmes);
        const char* const entries = chlst.data() + pos;
        std::int32_t count = 0;
        // Comparing with the first entry rather than ch1 catches both uniform cases. A variable
        // with one component always lands here and never adds to the list.
        if (std::all_of(entries, entries + n, [&](char c) { return c == entries[0]; })) {
            count = entries[0] == ch1 ? n : 0;
        } else {
            for (std::int32_t j = 1; j <= n; ++j) {
                if (entries[j - 1] != ch1) continue;
                ++count;
                ++tslist;
                // The room is checked before the write. What is stored is j, the number within the
                // variable, not the place in chlst.
                bounds::room(std::int64_t{slskip} + tslist, room, dslnam, errmes);
                slist[static_cast<std::size_t>(slskip + tslist - 1)] = j;
            }
        }
        if (count != scomp[static_cast<std::size_t>(scskip) + v]) {
            errmes = "E-Count mismatch";
            termination::error_stop(name, errmes.full(), termination::et_internal);
            return;
        }
        pos += n;
    }
}
