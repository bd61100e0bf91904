// Basic harness actions.
#include <iostream>

#include "harness.h"
#include "platform/process_end.h"

namespace {

// "exit N": ends the run through the process end with code N.
harness::registrar exit_action("exit", [](const std::vector<std::string>& args) -> int {
    platform::end_process(args.empty() ? 0 : std::stoi(args[0]));
});

// "stop TEXT": an immediate stop.
harness::registrar stop_action("stop", [](const std::vector<std::string>& args) -> int {
    platform::immediate_stop(args.empty() ? "" : args[0]);
});

}  // namespace
