// Harness action for the command line, the log files and the basic options:
//
//   harness options [SETTING...] [-- WORD...]
//
// runs the library's start-up with the WORDs as the program's command line,
// then the switches asked for, prints the state that they left and ends the
// run. Settings:
//   kind=NAME   the program kind given to the parser (default RAVLIN)
//   max=N       how many other words the program accepts (default 5)
//   force       the program asks for the dialogue at start-up
//   switch=SC   after the start-up, selects (S "+") or deselects ("-") the
//               option C with the switch routine, in an option state of the
//               harness's own whose temporary log is finished
//   end=TEXT    the error text with which the run ends (default blank)
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "files/zq_unit_table.h"
#include "harness.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace {

using platform::ftext;
using words = std::vector<std::string>;
namespace v = zqbas1_variables;

const std::string prognv = "<RAVLIN   Version 5.60  April 2018>";

struct settings {
    std::string kind = "RAVLIN";
    std::int32_t max_words = 5;
    bool force = false;
    words switches;
    std::string end_text;
    words command_line;
};

bool parse_settings(const words& args, settings& s)
{
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--") {
            s.command_line.assign(args.begin() + static_cast<long>(k) + 1, args.end());
            return true;
        }
        if (a.starts_with("kind=")) s.kind = a.substr(5);
        else if (a.starts_with("max=")) s.max_words = static_cast<std::int32_t>(std::stol(a.substr(4)));
        else if (a.starts_with("end=")) s.end_text = a.substr(4);
        else if (a == "force") s.force = true;
        else if (a.starts_with("switch=")) s.switches.push_back(a.substr(7));
        else {
            std::cerr << "harness: unknown options setting " << a << '\n';
            return false;
        }
    }
    return true;
}

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

platform::clock::manual_source fixed_clock;

// The program's start as its main program makes it: the call-information
// stack, the command line and its limit of other words, then the library
// start-up, on a fixed clock (the log header's time is known and no time
// elapses).
void start_library(const settings& s, ftext& errmes)
{
    fixed_clock.time = {2026, 12, 21, 9, 0, 0, 0};
    platform::clock::use_source(&fixed_clock);
    zq_callinfo::init_callinfo(0.1F, false, 5, s.command_line);
    static const std::string program = s.kind;
    zq_callinfo::callinfo_push(program);
    zqcmdline::set_process_arguments(s.command_line);
    v::pgmaxotherwordscommandline = s.max_words;
    zqstrt(prognv, s.force, s.kind, 56000, errmes);
}

// The option state of a program's own option pass after the start-up.
struct option_state {
    bool tbat = false;
    bool tbpr = false;
    ftext tsti{1, "n"};
    bool tsif = false;
    bool tlog = false;
    bool tlogop = false;
    bool trpt = false;
    bool kptlog = false;
    ftext mes{70};
};

void switch_option(const std::string& sc, ftext& errmes)
{
    static option_state o;
    zqpbop(sc.substr(0, 1), sc.substr(1), o.tbat, o.tbpr, o.tsti, o.tsif, o.tlog, o.mes, prognv, o.tlogop, o.trpt,
           o.kptlog, errmes);
    write_t(" switch " + sc + ": " + o.mes.str());
}

std::string yn(bool b) { return b ? "T" : "F"; }

void show_state()
{
    write_t(" state: logcml=" + yn(v::logcml) + " loncml=" + yn(v::loncml) + " sticml=" + yn(v::sticml) +
            " cmfcml=" + yn(v::cmfcml));
    write_t(" state: logfil=[" + v::logfil.str() + "] stifil=[" + v::stifil.str() + "] cmdfil=[" + v::cmdfil.str() +
            "]");
    std::string other = " state: " + std::to_string(v::pgnumotherwordscommandline) + " other words";
    for (std::int32_t k = 0; k < v::pgnumotherwordscommandline && k < v::pgmaxotherwordscommandline; ++k)
        other += " [" + v::pgotherwordscommandline[static_cast<std::size_t>(k)].str() + "](" +
                 std::to_string(v::lenpgotherwordscmdline[static_cast<std::size_t>(k)]) + ")";
    write_t(other);
    const auto at = [](int pos) { return std::string(1, ZQRCON[static_cast<std::size_t>(pos) - 1]); };
    write_t(" state: run=" + at(1) + " prompts=" + at(5) + " sti=" + at(9) + " sif=" + at(11) + " silent=" + at(8) +
            " log=" + at(19) + " report=" + at(23));
    write_t(" state: writehav2char=" + std::string(1, v::writehav2char) +
            " writehav3char=" + std::string(1, v::writehav3char) + " writesparseha=" + yn(v::writesparseha) +
            " echosparseheaderreadswrites=" + yn(v::echosparseheaderreadswrites));
    // The unit that the table would hand out next: units taken for files
    // that could not be opened have been given back.
    std::int32_t unit = 0;
    ftext errmes(70);
    zqunit("new", unit, errmes);
    zqunit("end", unit, errmes);
    write_t(" state: next unit=" + std::to_string(unit));
}

harness::registrar options_action("options", [](const words& args) -> int {
    settings s;
    if (!parse_settings(args, s)) return 2;
    ftext errmes(70);
    start_library(s, errmes);
    for (const std::string& sc : s.switches) switch_option(sc, errmes);
    show_state();
    if (!s.end_text.empty()) errmes = s.end_text;
    termination::zqstop(errmes);
});

}  // namespace
