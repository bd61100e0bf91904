/*
 * Prompts for lines until clcmp has collected ntot numbers or rejects the input. The counters and
 * flags passed to clcmp live outside the loop, so a list may run over several lines.
 */
#include "solution/choice/rdcmp.h"

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "solution/choice/clcmp.h"

void rdcmp(sized_table<std::int32_t> comp_table, std::int32_t ntot, std::int32_t skip, std::int32_t llinew,
           platform::ftext& reply, platform::ftext& errmes)
{
    constexpr std::int32_t widest = 200;
    tstlei(1, llinew, "E 1 105", errmes);
    std::int32_t width = llinew;
    // The warning does not end the reading: it goes on with lines cut to 200 characters, so 250
    // becomes 200.
    if (llinew > widest) {
        zq_output::zq_to_out_3("t", 0, "\\\\n %%WARNING from routine 'RDCMP'.\\\\n Only the first ",
                               m_str::str_from_int(widest), " characters per line will be read.\\\\n");
        termination::zqwrn("in", 1);
        errmes = "W-INPUT LINE SHORTENED IN RDCMP";
        width = widest;
    }
    std::int32_t nsofar = 0;
    bool ok = false, isinc = false, fndend = false;
    std::int32_t endpos = 0;
    for (bool first = true;; first = false) {
        platform::ftext line(static_cast<std::size_t>(width));
        zqincs(line, errmes);
        // A blank line is passed on as its first character, so clcmp gets a text of length one,
        // not an empty one.
        const std::string_view text = line.len_trim() > 0 ? line.trimmed() : line.sub(1, 1);
        // "s" goes with the first line and "c" with each later one.
        clcmp(first ? "s" : "c", text, {comp_table, skip, ntot}, {false, false, false},
              {nsofar, ok, isinc, fndend, endpos}, errmes);
        if (!ok) {
            reply = "no";
            return;
        }
        if (nsofar == ntot) {
            reply = "ok";
            return;
        }
    }
}
