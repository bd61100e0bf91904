// Harness actions for the component-list printers and the solution-file
// results readers. "solres STEP STEP ..." runs its steps in order; each step
// is one word, its name and arguments separated by '|':
//   prcmp|WIDTH|UNIT|N,N,...      prints the numbers with prcmp
//   zqlstc|WIDTH|LINELEN|N,N,...  hands the numbers to zqlstc, then ends the list
//   whichc|LLINEW                 lists a variable with all of its 12 components
//                                 and one with 3 of its 10
// Results are printed as "=> ..." lines between the library's terminal text.
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "harness.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "solution/prcmp.h"
#include "solution/whichc.h"
#include "solution/zqlstc.h"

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

harness::registrar solres_action("solres", [](const words& args) -> int {
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
    const std::map<std::string, std::function<void(const words&)>> steps{
        {"prcmp", prcmp_step},
        {"zqlstc", zqlstc_step},
        {"whichc", whichc_step},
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
