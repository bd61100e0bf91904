// Harness actions of the library start-up and the help screens.
#include <string>

#include "harness.h"
#include "platform/ftext.h"
#include "runctl/zqhelp.h"

namespace {

// "zqhop REQUEST": a help request as the options menu passes it (the
// selection after its first "?"); the answers to the pauses come from
// standard input.
harness::registrar zqhop_action("zqhop", [](const std::vector<std::string>& args) -> int {
    platform::ftext lineop(69, args.empty() ? std::string() : args[0]);
    platform::ftext option(69);
    platform::ftext errmes(80);
    zqhop(lineop, 3, option, errmes);
    return 0;
});

}  // namespace
