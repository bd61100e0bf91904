// The menu of the option dialogue.
#include "ravlin/rvcop.h"

#include <string>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "runctl/zqbasopt.h"

namespace {

struct side {
    std::string_view code;   // blank for an empty side
    std::string_view title;  // the left titles are padded to 21 characters
    bool marked;
};

std::string mark(bool on) { return on ? "-->" : "   "; }

std::string code_field(std::string_view code)
{
    if (code.empty()) return "    ";
    std::string field = " " + std::string(code);
    field.resize(4, ' ');
    return field;
}

// One program line: the right side always has an option, the left may be empty.
void menu_line(const side& left, const side& right)
{
    std::string line = "  ";
    if (left.code.empty()) line += std::string(29, ' ');
    else line += mark(left.marked) + code_field(left.code) + " " + std::string(left.title);
    line += " " + mark(right.marked) + code_field(right.code) + " " + std::string(right.title);
    platform::ftext cut(79, line);
    zq_output::zq_to_out_1("t", 0, m_str::str_from_line_char(cut.trimmed()));
}

}  // namespace

void rvdop(const basic_marks& basic, const program_marks& marks, platform::ftext& errmes)
{
    const auto& [tbat, tbpr, tsti, tsif, tlog] = basic;
    const auto& [tdes, tvai, tsir, tsic, tss, tsse, tses, tnel, tsss, tshk, tsep, thss, tpcl] = marks;
    zqdbop("RAVLIN", "top", tbat, tbpr, tsti, tsif, tlog, errmes);
    const side none{"", "", false};
    menu_line(none, {"DES", "Write description file", tdes});
    // LV and SHL only explain or switch levels results: never marked.
    menu_line({"LV", "Which levels results ", false}, {"VAI", "Variable arguments ignored (har output)", tvai});
    menu_line({"SHL", "Show levels results  ", false}, {"SIR", "Solutions in rows (text output)", tsir});
    menu_line(none, {"SIC", "Solutions in columns (text output)", tsic});
    menu_line({"SSS", "Short SS output      ", tsss}, {"SS", "Spreadsheet (Sols in cols - text)", tss});
    menu_line({"SHK", "Shock CMF output     ", tshk}, {"SSE", "Spreadsheet with element labels", tsse});
    menu_line({"SES", "Short SSE output     ", tses}, {"NEL", "No element labels for SIR,SIC,SS,SSS", tnel});
    menu_line(none, {"SEP", "Show solutions separately", tsep});
    menu_line(none, {"HSS", "HA and SSS output in one run", thss});
    menu_line(none, {"PCL", "%-change for change var in lev results", tpcl});
    zqdbop(" ", "bot", tbat, tbpr, tsti, tsif, tlog, errmes);
}
