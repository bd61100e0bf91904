// The help screens of the program's options.
#include "ravlin/rvlnop.h"

#include <string>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqhelp.h"

namespace {

void say(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str_from_line_char(text)); }

}  // namespace

void rvlnop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, platform::ftext& errmes)
{
    bool isbop = false;
    bool all = false;
    zqibop(lineop, lop, option, isbop, all, errmes);
    if (isbop && !all) zqbhop(option.full(), false, errmes);
    else if (all) zqbhop(option.full(), true, errmes);
    else say(" Either '" + std::string(option.trimmed()) + "' is not an option or help is not yet available .");
    say(" ");
}
