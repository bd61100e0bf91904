/*
 * Forwards a help request to the global zqibop; without the leading colons the function would call
 * itself.
 */
#include "runctl/zqhelp_links.h"

#include "runctl/zqbasopt.h"

namespace zqhelp_links {

void zqibop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, bool& isbop, bool& all,
            platform::ftext& errmes)
{
    ::zqibop(lineop, lop, option, isbop, all, errmes);
}

}  // namespace zqhelp_links
