/*
 * Asks for a number of components and then has rdcmp read that many into comps after the first
 * skcomp entries. doneok starts false and turns true only when rdcmp's reply is not "no".
 */
#include "solution/choice/chgcn.h"

#include <string>

#include "core/m_str.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "runctl/zqprompt.h"
#include "solution/choice/rdcmp.h"

void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, sized_table<std::int32_t> comps,
           std::int32_t skcomp, std::int32_t llinew, std::int32_t& ncmp, bool& doneok, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("CHGCN");
    doneok = false;
    // Here ncmp keeps the caller's value, since zqbet would have an empty range from 1 to 0.
    if (ncomp0 < 1) return;
    const std::string of = " of '" + std::string(platform::ftext::trim_right(vname)) + "' you wish to set " +
                           std::string(platform::ftext::trim_right(desc)) + ".";
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n Type in the NUMBER of components" + of));
    zqbet(1, ncomp0, ncmp, errmes);
    zq_output::zq_to_out_3("t", 0, "\\\\n Type in the ", m_str::str_from_int(ncmp), " ACTUAL COMPONENT(S)" + of);
    platform::ftext reply(2);
    rdcmp(comps, ncmp, skcomp, llinew, reply, errmes);
    doneok = reply != "no";
}
