#include "runctl/zqhelp_links.h"

#include <array>
#include <string_view>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "runctl/zqprompt.h"

namespace zqhelp_links {

using platform::ftext;

namespace {

// ---- stand-ins until the basic-options table lands ----

// The sixteen option codes, compared exactly.
bool is_basic_option(std::string_view curopt)
{
    static constexpr std::array<std::string_view, 16> codes = {"bat", "bpr", "asi", "sti", "sif", "log",
                                                               "rpt", "klg", "dro", "dre", "sh2", "rh2",
                                                               "sh3", "rh3", "whs", "esh"};
    const std::string_view code = ftext::trim_right(curopt);
    for (std::string_view c : codes)
        if (code == c) return true;
    return false;
}

}  // namespace

void zqibop(ftext& lineop, std::int32_t lop, ftext& option, bool& isbop, bool& all, ftext& errmes)
{
    bool found = false;
    std::int32_t tstart = 0;
    std::int32_t tend = 0;
    zqgnwl(lineop.full(), 1, found, tstart, tend, errmes);
    while (!found) {
        zq_output::zq_to_out_1("t", 0, m_str::str("Please enter help option"));
        zqincs(lineop, errmes);
        zqgnwl(lineop.full(), 1, found, tstart, tend, errmes);
    }
    const std::string_view word = lineop.sub(static_cast<std::size_t>(tstart), static_cast<std::size_t>(tend));
    if (word == "?") {
        all = true;
        option.blank();
    } else {
        option = word.substr(0, static_cast<std::size_t>(lop < 0 ? 0 : lop));
    }
    isbop = is_basic_option(option.full());
}

}  // namespace zqhelp_links
