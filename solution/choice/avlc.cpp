/*
 * Writes a short message on how many components of one variable are available. When comp equals
 * vectle one sentence is enough; otherwise the numbers themselves are printed from list by prcmp.
 * Table positions are checked before they are read, and a failed check ends the call early.
 */
#include "solution/choice/avlc.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "solution/lists/prcmp.h"
#include "solution/lists/table_checks.h"

void avlc(std::string_view desc, std::int32_t nvar, std::int32_t wanted, std::span<const platform::ftext> var,
          std::span<const std::int32_t> vectle, std::span<const std::int32_t> comp, std::int32_t mmlist,
          std::int32_t totlis, std::span<const std::int32_t> list, std::int32_t nlistu, std::int32_t llinew,
          platform::ftext& errmes)
{
    using table_checks::room;
    // The smallest room of the three tables bounds wanted, because the same index reads all of
    // them below.
    const std::int64_t variables = std::min({room(nvar, var), room(nvar, vectle), room(nvar, comp)});
    if (!table_checks::position_in(wanted, variables, "AVLC", "VECTLE", errmes)) return;
    const auto w = static_cast<std::size_t>(wanted - 1);
    const std::int32_t n = comp[w];
    const std::int32_t total = vectle[w];
    tstlei(1, n, "E 1 110", errmes);
    tstlei(n, total, "E 1 120", errmes);
    const std::string name(var[w].trimmed());
    const std::string described(platform::ftext::trim_right(desc));
    const auto write = [](const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); };
    const m_str::str total_text = m_str::str_from_int(total);
    write(" ");
    if (n == total) {
        if (described.empty() || described == "original")
            zq_output::zq_to_out_3("t", 0, " Variable '" + name + "' has ", total_text, " components.");
        else
            zq_output::zq_to_out_3("t", 0, " All ", total_text,
                                   " components of variable '" + name + "' are\\\\n     " + described + ".");
    } else {
        // The last number needed is at nlistu + n, which may not pass the smaller of totlis and
        // mmlist: nlistu 10 and n 3 read entries 11 to 13. The sum is formed in 64 bits so that it
        // cannot overflow.
        if (!table_checks::position_in(std::int64_t{nlistu} + n, room(std::min(totlis, mmlist), list), "AVLC", "LIST",
                                       errmes))
            return;
        zq_output::zq_to_out_5("t", 0, " Just ", m_str::str_from_int(n), " of the ", total_text,
                               " components of variable '" + name + "' are\\\\n   " + described +
                                   ". These are components numbered:");
        prcmp(0, static_cast<std::int32_t>(room(mmlist, list)), list, n, nlistu, llinew, errmes);
    }
    write(" ");
}
