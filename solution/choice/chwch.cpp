/*
 * Prints how many components are chosen in all and then which ones, going through the variables
 * with a running offset into the marks of sset. A fully chosen variable gets one summary line; for
 * a partly chosen one the marked component numbers are fed one at a time to zqlstc, which writes
 * them out as a list.
 */
#include "solution/choice/chwch.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "solution/lists/table_checks.h"
#include "solution/lists/zqlstc.h"

void chwch(std::int32_t unit, std::int32_t nvar, std::span<const platform::ftext> vnam,
           std::span<const std::int32_t> ncomp, std::span<const std::int32_t> scomp, std::int32_t dsset,
           std::int32_t sksset, std::span<const char> sset, std::string_view setdes, std::string_view setch,
           std::int32_t linwid, platform::ftext& errmes)
{
    static constexpr std::string_view name = "CHWCH";
    const zq_callinfo::scope trace(name);
    using table_checks::room;
    const std::int64_t variables = std::min({room(nvar, vnam), room(nvar, ncomp), room(nvar, scomp)});
    if (nvar > 0 && !table_checks::position_in(nvar, variables, name, "SCOMP", errmes)) return;
    std::int32_t total = 0;
    inttot(nvar, nvar, scomp, total, errmes);
    zq_output::zq_to_out_3("u", unit,
                           "\\\\n  TOTAL NUMBER OF " + std::string(platform::ftext::trim_right(setdes)) +
                               " VARIABLES (SO FAR) IS ",
                           m_str::str_from_int(total), ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
    // Only the first character of setch is compared, and an empty setch stands for a blank.
    const char chosen = setch.empty() ? ' ' : setch[0];
    // The upper limit matches the 200 characters of the line buffer handed to zqlstc.
    const std::int32_t width = std::min(linwid, 200);
    std::int64_t colbf = 0;
    // The offset grows in the loop header, so variables skipped by continue still count. With
    // sizes 3 and 4 and sksset 10, component 1 of the second variable is at index 10 + 3 + 1 - 1 =
    // 13.
    for (std::size_t v = 0; v < static_cast<std::size_t>(std::max(nvar, 0)); colbf += ncomp[v], ++v) {
        const std::int32_t count = scomp[v];
        if (count <= 0) continue;
        tstlei(count, ncomp[v], "E 1 120", errmes);
        const std::string quoted = " components of '" + std::string(vnam[v].trimmed()) + "'";
        // Here the count alone is enough, so sset is neither read nor checked for length.
        if (count == ncomp[v]) {
            zq_output::zq_to_out_3("u", unit, " All ", m_str::str_from_int(count), quoted);
            continue;
        }
        if (!table_checks::position_in(sksset + colbf + ncomp[v], room(dsset, sset), name, "SSET", errmes)) return;
        zq_output::zq_to_out_5("u", unit, " Just ", m_str::str_from_int(count), " of the ",
                               m_str::str_from_int(ncomp[v]), quoted + " -- namely components:");
        // The line and the run state pass from call to call and start afresh for each variable.
        platform::ftext line(200);
        bool islast = false;
        std::int32_t last = 0, rngst = 0, curend = 0;
        for (std::int32_t i = 1; i <= ncomp[v]; ++i)
            if (sset[static_cast<std::size_t>(sksset + colbf + i - 1)] == chosen)
                zqlstc(unit, width, line, true, i, islast, last, rngst, curend, errmes);
        // The closing call carries no number; it tells zqlstc that the list of this variable is
        // finished.
        zqlstc(unit, width, line, false, 0, islast, last, rngst, curend, errmes);
    }
}
