// Actions made of steps: each argument is one step, its name and arguments
// separated by ':' ("sti:run.sti", "chss:Lan:mixed"), run in order from a
// table of step names.
#pragma once

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/ftext.h"
#include "runctl/zq_time.h"

namespace harness {

using step_words = std::vector<std::string>;
using step_table = std::map<std::string, std::function<void(const step_words&)>>;

inline step_words split_step(const std::string& word)
{
    step_words parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t colon = word.find(':', from);
        parts.push_back(word.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos) return parts;
        from = colon + 1;
    }
}

// A fixed wall clock from the start of the run, so that a run that ends
// reports no elapsed time.
inline void start_fixed_clock()
{
    static platform::clock::manual_source fixed;
    fixed.time = {2026, 12, 21, 9, 0, 0, 0};
    platform::clock::use_source(&fixed);
    platform::ftext errmes(80);
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno,
             errmes);
}

// Runs the steps; 2 for an unknown step name, else 0.
inline int run_steps(const step_table& table, const std::string& area, const step_words& args)
{
    for (const std::string& word : args) {
        const step_words parts = split_step(word);
        const auto found = table.find(parts[0]);
        if (found == table.end()) {
            std::cerr << "harness: unknown " << area << " step " << parts[0] << '\n';
            return 2;
        }
        found->second(step_words(parts.begin() + 1, parts.end()));
    }
    return 0;
}

}  // namespace harness
