// Harness actions for the conversions, word utilities, assertions, time
// texts and the unit table: each runs one routine from its arguments, so
// that end-to-end tests see the terminal text and the exit code of a run.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_words.h"
#include "files/zq_unit_table.h"
#include "harness.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "runctl/zq_time.h"

namespace {

using args_t = std::vector<std::string>;

std::string arg(const args_t& args, std::size_t k) { return k < args.size() ? args[k] : std::string(); }

// "YYYY-MM-DDThh:mm:ss" as a local time.
platform::clock::local_time moment(const std::string& text)
{
    platform::clock::local_time t;
    std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    return t;
}

// "conv-tstlei N1 N2 CODE": the assertion n1 <= n2.
harness::registrar tstlei_action("conv-tstlei", [](const args_t& args) -> int {
    platform::ftext errmes(70);
    tstlei(std::stoi(arg(args, 0)), std::stoi(arg(args, 1)), arg(args, 2), errmes);
    std::cout << "returned [" << errmes.trimmed() << "]\n";
    return 0;
});

// "conv-int TEXT": reads an integer with zqchti and prints it.
harness::registrar int_action("conv-int", [](const args_t& args) -> int {
    platform::ftext errmes(70);
    std::int32_t value = 0;
    zqchti(arg(args, 0), value, errmes);
    std::cout << "value " << value << " [" << errmes.trimmed() << "]\n";
    return errmes.is_error() ? 1 : 0;
});

// "conv-units N": starts the unit table and takes N units.
harness::registrar units_action("conv-units", [](const args_t& args) -> int {
    platform::ftext errmes(70);
    std::int32_t unit = 0;
    zqunit("begin", unit, errmes);
    const int count = std::stoi(arg(args, 0));
    for (int k = 0; k < count; ++k) zqunit("new", unit, errmes);
    std::cout << "last unit " << unit << '\n';
    return 0;
});

// "conv-word LINE STARTP": the next word with quoted groups.
harness::registrar word_action("conv-word", [](const args_t& args) -> int {
    platform::ftext errmes(70);
    bool found = false;
    std::int32_t tstart = 0, tend = 0;
    zqgnw3(arg(args, 0), std::stoi(arg(args, 1)), false, " ", true, found, tstart, tend, errmes);
    std::cout << (found ? "found " + std::to_string(tstart) + " " + std::to_string(tend) : "not found") << '\n';
    return 0;
});

// "conv-elapsed START END [LINE1 [LINE2 [LINE3 [LINE4]]]]": the elapsed-time
// report between two moments of the clock.
harness::registrar elapsed_action("conv-elapsed", [](const args_t& args) -> int {
    platform::ftext errmes(70);
    static platform::clock::manual_source clock;
    clock.time = moment(arg(args, 0));
    platform::clock::use_source(&clock);
    std::int32_t year = 0, day = 0, seconds = 0;
    zqielaps(year, day, seconds, errmes);
    clock.time = moment(arg(args, 1));
    zqrelaps(args.size() > 2 ? arg(args, 2) : " Total elapsed time is:", arg(args, 3), arg(args, 4), arg(args, 5),
             year, day, seconds, errmes);
    return 0;
});

}  // namespace
