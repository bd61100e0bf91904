/*
 * One pass over the variables moves two positions: nfinal through the three output arrays and read
 * through the flat list. Room is checked for a variable's whole block before its first entry is
 * written, so the inner loop needs no checks.
 */
#include "solution/lists/fillc.h"

#include <algorithm>

#include "solution/lists/table_checks.h"

namespace {

constexpr std::string_view name = "FILLC";

}  // namespace

void fillc(std::int32_t norig, std::span<const std::int32_t> totnum, std::span<const platform::ftext> origna,
           std::span<const std::int32_t> orignu, std::int32_t mmlist, std::int32_t totori,
           std::span<const std::int32_t> origli, std::int32_t dfinal, std::int32_t& nfinal,
           std::span<platform::ftext> finaln, std::span<std::int32_t> finalv, std::span<std::int32_t> finali,
           platform::ftext& errmes)
{
    using table_checks::position_in;
    using table_checks::room;
    nfinal = 0;
    const std::int64_t variables = std::min({room(norig, totnum), room(norig, origna), room(norig, orignu)});
    if (norig > 0 && !position_in(norig, variables, name, "ORIGNU", errmes)) return;
    const std::int64_t list_room = room(std::min(totori, mmlist), origli);
    const std::int64_t out_room = std::min({room(dfinal, finaln), room(dfinal, finalv), room(dfinal, finali)});
    // Entries of origli used so far, kept in 64 bits so that adding a count cannot overflow.
    std::int64_t read = 0;
    for (std::int32_t i = 1; i <= norig; ++i) {
        const auto v = static_cast<std::size_t>(i - 1);
        const std::int32_t n = orignu[v];
        if (n <= 0) continue;
        if (!position_in(std::int64_t{nfinal} + n, out_room, name, "DFINAL", errmes)) return;
        // A variable listed in full has no entries in origli, so its components are numbered 1..n
        // and read stays put. With totnum 3, 4, orignu 3, 2 and origli 2, 4, finalv becomes 1, 1,
        // 1, 2, 2 and finali 1, 2, 3, 2, 4.
        const bool whole = n == totnum[v];
        if (!whole && !position_in(read + n, list_room, name, "ORIGLI", errmes)) return;
        for (std::int32_t k = 1; k <= n; ++k) {
            const auto at = static_cast<std::size_t>(nfinal);
            finaln[at] = origna[v];
            finalv[at] = i;
            finali[at] = whole ? k : origli[static_cast<std::size_t>(read + k - 1)];
            ++nfinal;
        }
        if (!whole) read += n;
    }
}
