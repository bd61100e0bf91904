// Harness actions for the component-list printers and the solution-file
// results readers. "solres STEP STEP ..." runs its steps in order; each step
// is one word, its name and arguments separated by '|':
//   prcmp|WIDTH|UNIT|N,N,...      prints the numbers with prcmp
//   zqlstc|WIDTH|LINELEN|N,N,...  hands the numbers to zqlstc, then ends the list
//   whichc|LLINEW                 lists a variable with all of its 12 components
//                                 and one with 3 of its 10
//   read|FILE|WORD...             reads a solution file as the main program
//                                 does and prints its lists and columns; words:
//                                 ind (individual columns), tot (totals),
//                                 lev (levels columns), pct (percentage
//                                 changes), nsub=N (subtotals on file),
//                                 mmshck=N (room for shocks)
//   write|MODEL|FORM|FILE         writes a named model of the fixture builder
//                                 as a solution file in storage form FORM
//   tmodel|UNIT|NAME              writes a model identity to the terminal
//                                 (UNIT 0) or to a new text file NAME
// Results are printed as "=> ..." lines between the library's terminal text.
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "harness.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "solution/lists/prcmp.h"
#include "solution/model/rmodel.h"
#include "solution/lists/whichc.h"
#include "solution/lists/zqlstc.h"
#include "tools/solution_fixture/results_reading.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

ftext errmes(80);

void show(const std::string& text) { units::write_line(units::stdout_unit, "=> " + text); }

words split(const std::string& word, char sep)
{
    words parts;
    std::istringstream in(word);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

std::vector<std::int32_t> numbers(const std::string& text)
{
    std::vector<std::int32_t> out;
    for (const std::string& n : split(text, ',')) out.push_back(std::stoi(n));
    return out;
}

void prcmp_step(const words& w)
{
    const std::vector<std::int32_t> comp = numbers(w.at(2));
    const auto n = static_cast<std::int32_t>(comp.size());
    prcmp(std::stoi(w.at(1)), n, comp, n, 0, std::stoi(w.at(0)), errmes);
    show("prcmp done");
}

void zqlstc_step(const words& w)
{
    ftext line(static_cast<std::size_t>(std::stoi(w.at(1))));
    bool islast = false;
    std::int32_t last = 0;
    std::int32_t rngst = 0;
    std::int32_t curend = 0;
    const std::int32_t width = std::stoi(w.at(0));
    for (const std::int32_t n : numbers(w.at(2)))
        zqlstc(0, width, line, true, n, islast, last, rngst, curend, errmes);
    zqlstc(0, width, line, false, 0, islast, last, rngst, curend, errmes);
    show("zqlstc done");
}

void whichc_step(const words& w)
{
    const std::vector<ftext> var{ftext(15, "xwhole"), ftext(15, "p_part"), ftext(15, "unused")};
    const std::vector<std::int32_t> len1{12, 10, 4};
    const std::vector<std::int32_t> numcom{12, 3, 0};
    const std::vector<std::int32_t> list{2, 3, 9};
    whichc(0, 3, var, len1, numcom, 3, 3, list, "EXOGENOUS", std::stoi(w.at(0)), errmes);
    show("whichc done");
}

void read_step(const words& w)
{
    solution_fixture::column_choice choice;
    choice.totals = false;
    solution_fixture::read_overrides overrides;
    for (std::size_t k = 1; k < w.size(); ++k) {
        const std::string& word = w[k];
        if (word == "ind") choice.individual = true;
        if (word == "tot") choice.totals = true;
        if (word == "lev") choice.getlev = true;
        if (word == "pct") choice.chrespcifchvar = true;
        if (word.rfind("nsub=", 0) == 0) overrides.nsubtoonfile = std::stoi(word.substr(5));
        if (word.rfind("mmshck=", 0) == 0) overrides.mmshck = std::stoi(word.substr(7));
    }
    const auto r = solution_fixture::read_results(w.at(0), choice, nullptr, overrides);
    std::istringstream lines(solution_fixture::describe_results(r));
    for (std::string line; std::getline(lines, line);) show(line);
}

void write_step(const words& w)
{
    solution_fixture::options o;
    o.form = w.at(1);
    solution_fixture::write_solution(solution_fixture::named_model(w.at(0)), o, w.at(2));
}

void tmodel_step(const words& w)
{
    std::int32_t unit = std::stoi(w.at(0));
    if (unit != 0) {
        zqunit("new", unit, errmes);
        bool openok = false;
        opflpn(unit, w.at(1), "new", "formatted", openok, errmes);
    }
    tmodel(unit, "SIMMODEL  ", 3, "A small model of two regions   ", errmes);
    if (unit != 0) clseq(unit, "keep", errmes);
    show("tmodel done");
}

harness::registrar solres_action("solres", [](const words& args) -> int {
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
    std::int32_t unit = 0;
    zqunit("begin", unit, errmes);
    const std::map<std::string, std::function<void(const words&)>> steps{
        {"prcmp", prcmp_step},
        {"zqlstc", zqlstc_step},
        {"whichc", whichc_step},
        {"read", read_step},
        {"tmodel", tmodel_step},
        {"write", write_step},
    };
    for (const std::string& word : args) {
        const words parts = split(word, '|');
        const auto found = steps.find(parts.at(0));
        if (found == steps.end()) {
            std::cerr << "harness: unknown solres step " << parts[0] << '\n';
            return 2;
        }
        found->second(words(parts.begin() + 1, parts.end()));
    }
    return 0;
});

}  // namespace
