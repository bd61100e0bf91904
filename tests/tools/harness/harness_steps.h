// Actions made of steps: each argument is one step, its name and arguments
// separated by ':' ("sti:run.sti", "chss:Lan:mixed"), run in order from a
// table of step names.
#pragma once

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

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
