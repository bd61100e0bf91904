// Harness action for the readers of a solution file's model description:
// "solution FILE [guess] [form=XY] [report=NAME]" opens FILE as the main
// program does and reads it in the main program's order ("guess": every
// reader asks the file for its storage form itself; "form=XY": the readers
// are told the form XY; "report=NAME": the Report file is on and written to
// NAME), then prints the tables and the readers' flags as "=> name=value"
// lines after the terminal text of the library.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "harness.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "tools/solution_fixture/description_reading.h"

namespace {

namespace units = platform::units;
using platform::ftext;

void report_to(const std::string& name)
{
    ftext errmes(80);
    std::int32_t unit = 0;
    zqunit("new", unit, errmes);
    bool openok = false;
    opflpn(unit, name, "new", "formatted", openok, errmes);
    zqsrpt(true, unit, errmes);
}

harness::registrar solution_action("solution", [](const std::vector<std::string>& args) -> int {
    if (args.empty()) {
        std::cerr << "usage: harness solution FILE [guess] [form=XY] [report=NAME]\n";
        return 2;
    }
    ftext errmes(80);
    std::int32_t unit = 0;
    zqunit("begin", unit, errmes);
    bool know = true;
    std::string form;
    for (std::size_t k = 1; k < args.size(); ++k) {
        if (args[k] == "guess") {
            know = false;
        } else if (args[k].rfind("form=", 0) == 0) {
            form = args[k].substr(5);
        } else if (args[k].rfind("report=", 0) == 0) {
            report_to(args[k].substr(7));
        } else {
            std::cerr << "harness: unknown solution option " << args[k] << '\n';
            return 2;
        }
    }
    solution_fixture::reader_flags flags;
    const solution_fixture::expected_tables t = solution_fixture::read_description(args[0], know, form, &flags);
    std::istringstream lines(solution_fixture::describe(t) + solution_fixture::describe(flags));
    for (std::string line; std::getline(lines, line);) units::write_line(units::stdout_unit, "=> " + line);
    units::close_all();
    return 0;
});

}  // namespace
