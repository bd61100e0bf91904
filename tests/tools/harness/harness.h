// Registration of harness actions: each area adds its own file with
//   static harness::registrar reg("name", [](const std::vector<std::string>& args) { ...; return 0; });
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace harness {

using action = std::function<int(const std::vector<std::string>&)>;

struct registrar {
    registrar(const std::string& name, action body);
};

// A fixed wall clock from the run's start, so that a run that ends reports
// no elapsed time.
void fixed_clock_start();

}  // namespace harness
