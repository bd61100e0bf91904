/*
 * Reports which components of each variable a list selects. After the total it visits the
 * variables in order, writes one line for each that has a count, and leaves the numbers of partly
 * selected ones to prcmp. The running value used ties the counts to the flat list.
 */
#include "solution/lists/whichc.h"

#include <algorithm>
#include <numeric>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "solution/lists/bounds.h"
#include "solution/lists/prcmp.h"

void whichc(std::int32_t unit, std::int32_t nvar, std::span<const platform::ftext> var,
            std::span<const std::int32_t> len1, std::span<const std::int32_t> numcom, std::int32_t mmlist,
            std::int32_t totlis, std::span<const std::int32_t> list, std::string_view descri, std::int32_t llinew,
            platform::ftext& errmes)
{
    bounds::le(0, unit, "E 1 110", errmes);
    bounds::le(0, nvar, "E 1 110", errmes);
    bounds::le(nvar, std::min({bounds::size_of(var), bounds::size_of(len1), bounds::size_of(numcom)}), "E 1 120",
               errmes);
    bounds::le(totlis, std::min<std::int64_t>(mmlist, bounds::size_of(list)), "E 1 120", errmes);
    const auto counts = numcom.first(static_cast<std::size_t>(nvar));
    // Added in 64 bits, since the counts of many variables together may exceed a 32-bit number.
    const std::int64_t total = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
    const std::string_view what = platform::ftext::trim_right(descri);
    zq_output::zq_to_out_3("u", unit, m_str::str("\\\\n  TOTAL NUMBER OF " + std::string(what) + " VARIABLES IS "),
                           m_str::str_from_int8(total), ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
    std::int32_t used = 0;
    for (std::size_t v = 0; v < counts.size(); ++v) {
        const std::int32_t n = counts[v];
        bounds::le(0, n, "E 1 110", errmes);
        bounds::le(n, len1[v], "E 1 120", errmes);
        if (n == 0) continue;
        const m_str::str quoted_name(" components of '" + var[v].str());
        // A whole variable has no entries in list, so used must stay as it is here.
        if (n == len1[v]) {
            zq_output::zq_to_out_3("u", unit, " All ", m_str::str_from_int(n), quoted_name);
            continue;
        }
        zq_output::zq_to_out_5("u", unit, " Just ", m_str::str_from_int(n), " of the ", m_str::str_from_int(len1[v]),
                               quoted_name + " -- namely components:");
        // used is the number of entries to skip. With counts 2 of 5, 3 of 3 and 1 of 4, the third
        // variable's number is entry 3, because the second took none.
        prcmp(unit, totlis, list, n, used, llinew, errmes);
        used += n;
    }
}
