// The library test harness: runs scripted actions against the routine
// library, so that end-to-end tests can check its terminal text, files and
// exit codes before the programs exist.
//
// Usage: harness ACTION [ARGS...]. Actions are registered by the files of
// this folder (one file per area) through harness::registrar.
#include "harness.h"

#include <iostream>
#include <map>

#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "platform/process_end.h"

namespace harness {

std::map<std::string, action>& actions()
{
    static std::map<std::string, action> table;
    return table;
}

registrar::registrar(const std::string& name, action body) { actions()[name] = std::move(body); }

}  // namespace harness

int main(int argc, char** argv)
{
    base_install::install();
    har_install::install();
    return platform::run_program([&]() -> int {
        if (argc < 2) {
            std::cerr << "usage: harness ACTION [ARGS...]\n";
            for (const auto& [name, body] : harness::actions()) std::cerr << "  " << name << '\n';
            return 2;
        }
        const auto found = harness::actions().find(argv[1]);
        if (found == harness::actions().end()) {
            std::cerr << "harness: unknown action " << argv[1] << '\n';
            return 2;
        }
        return found->second(std::vector<std::string>(argv + 2, argv + argc));
    });
}
