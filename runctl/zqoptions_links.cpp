/*
 * Passes some calls straight on to routines of other modules and does small jobs on file names,
 * units and report lines itself. opflpn and clseq belong together: one registers a file handle for
 * the unit, the other removes it. zqlfrp finds the log unit and leaves the writing to zqfnrp,
 * which gets the file name from the unit number.
 */
#include "runctl/zqoptions_links.h"

#include <string>

#include "core/m_str.h"
#include "core/termination_types.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "platform/units.h"
#include "runctl/zqhelp.h"
#include "runctl/zqinput_links.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace zqoptions_links {

namespace units = platform::units;
using platform::ftext;

namespace {

// Gives an empty name when the inquiry fails or the unit is not open; the report line then ends
// after the " = ".
std::string name_on_unit(std::int32_t unit)
{
    units::unit_info info;
    if (units::inquire(unit, info) != units::ios_ok || !info.opened) return {};
    return info.name;
}

}  // namespace

// ---- the start-up and its help screens ----

void relinf(ftext& releas, ftext& errmes) { ::relinf(releas, errmes); }

// The leading :: reaches the global routine; without it the function would call itself.
void zqhop(ftext& lineop, std::int32_t lop, ftext& option, ftext& errmes) { ::zqhop(lineop, lop, option, errmes); }

// ---- stand-ins until file names, opening, closing and report lines land ----

void zqsuf(std::string_view codewd, ftext& suffix, std::int32_t& lsuf, ftext& errmes)
{
    // Trailing blanks do not matter. For an unknown codeword suffix and lsuf keep their old
    // values.
    if (ftext::trim_right(codewd) != "log") {
        errmes = "E-Unknown codeword: " + std::string(codewd);
        return;
    }
    suffix = ".log";
    lsuf = 4;
}

void zqtmn2(std::string_view suffix, std::string_view nothis, ftext& fname, ftext&)
{
    // This pattern is also what fname holds at the end when no numbered name turns out to be free.
    fname = "zqxxx" + std::string(suffix);
    for (int i = 1; i <= 99; ++i) {
        const std::string digits = std::to_string(i);
        ftext candidate = fname;
        // The digits replace the last x's and end at position 5: 7 gives "zqxx7" and 42 gives
        // "zqx42", each before the suffix.
        candidate.set_sub(6 - digits.size(), digits);
        bool same = false;
        ftext ignored(1);
        iccheq(candidate.full(), nothis, same, ignored);
        // The name in nothis is passed over even if no such file exists yet.
        if (same) continue;
        units::name_info found;
        if (units::inquire(candidate.trimmed(), found) != units::ios_ok) break;
        if (!found.exists) {
            fname = candidate;
            return;
        }
    }
}

// The suffix dot is looked for in the last component of the path only.
void zqcfe(std::string_view origfn, std::string_view newsuf, ftext& newfn, ftext&)
{
    const std::string_view name = ftext::trim_right(origfn);
    const std::size_t last_separator = name.find_last_of("/\\");
    const std::size_t component = last_separator == std::string_view::npos ? 0 : last_separator + 1;
    const std::size_t dot = name.rfind('.');
    // In "a.b/c" the last dot is at 1 but the last component starts at 4, so the name is kept
    // whole and ".log" makes "a.b/c.log".
    const std::string_view stem = dot != std::string_view::npos && dot >= component ? name.substr(0, dot) : name;
    newfn = std::string(stem) + std::string(ftext::trim_right(newsuf));
}

void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, ftext& errmes)
{
    std::int32_t acrecl = 0;
    zqinput_links::opsfpn(unit, fname, status, ftype, 0, acrecl, openok, errmes);
    if (openok) termination_types::add_file_handle(unit, "created", "keep", ftext::trim_right(fname));
}

void clseq(std::int32_t unit, std::string_view status, ftext&)
{
    // Only the status "delete" removes the file; any other text keeps it.
    units::close(unit, status == "delete" ? units::close_status::remove : units::close_status::keep);
    termination_types::delete_file_handle(unit);
}

void zqrew(std::int32_t unit, ftext& errmes) { zqinput_links::zqrew(unit, errmes); }

void zqfnrp(std::string_view fldesc, std::int32_t flunit, ftext& errmes)
{
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, errmes);
    if (!isrpt) return;
    const std::string line = std::string(fldesc) + " = " + name_on_unit(flunit);
    zq_output::zq_to_out_1("f", rptun, m_str::str(std::string_view(line).substr(0, 612)));
}

void zqlfrp(ftext& errmes)
{
    bool isrpt = false;
    std::int32_t rptun = 0;
    zqrpt(isrpt, rptun, errmes);
    if (!isrpt) return;
    ftext logch(1);
    std::int32_t logun = 0;
    zqlog(logch, logun, errmes);
    // An answer of 'n' from zqlog means there is no line to write.
    if (logch.first() != 'n') zqfnrp("Log file", logun, errmes);
}

}  // namespace zqoptions_links
