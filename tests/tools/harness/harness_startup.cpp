// Harness actions of the library start-up and the help screens.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "harness.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "runctl/zq_system.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqrcon.h"
#include "runctl/zqhelp.h"
#include "runctl/zqstrt.h"

namespace {

using args_t = std::vector<std::string>;

// "zqhop REQUEST": a help request as the options menu passes it (the
// selection after its first "?"); the answers to the pauses come from
// standard input.
harness::registrar zqhop_action("zqhop", [](const args_t& args) -> int {
    platform::ftext lineop(69, args.empty() ? std::string() : args[0]);
    platform::ftext option(69);
    platform::ftext errmes(80);
    zqhop(lineop, 3, option, errmes);
    return 0;
});

// Options of the start-up action, before the program's own command line.
struct startup_options {
    bool force = false;
    bool lost_directory = false;
    bool show_state = false;
    std::string opsystem;
    args_t command_line;
};

startup_options read_options(const args_t& args, std::size_t from)
{
    startup_options o;
    std::size_t k = from;
    for (; k < args.size() && args[k] != "--"; ++k) {
        if (args[k] == "--force") o.force = true;
        else if (args[k] == "--lost-cwd") o.lost_directory = true;
        else if (args[k] == "--show-state") o.show_state = true;
        else if (args[k].starts_with("--os=")) o.opsystem = args[k].substr(5);
    }
    if (k < args.size()) o.command_line.assign(args.begin() + static_cast<long>(k) + 1, args.end());
    return o;
}

// Moves into nested new directories until the current directory's name is
// longer than the 512 characters the start-up keeps, so that it cannot be
// found while files can still be made in it.
void lose_current_directory()
{
    const std::string step(100, 'd');
    for (int k = 0; k < 6; ++k) {
        if (::mkdir(step.c_str(), 0700) != 0 || ::chdir(step.c_str()) != 0) {
            std::cerr << "harness: cannot lose the current directory\n";
            std::exit(2);
        }
    }
}

platform::clock::manual_source fixed_clock;

// The run-control string and the slots the start-up fills, between bars.
void show_state()
{
    std::cout << "ZQRCON=|" << ZQRCON.full() << "|\n";
    for (int k : {14, 15, 49, 50}) std::cout << "slot " << k << " = " << zqrcon::slot(k) << '\n';
}

// "zqstrt PRNAME PRVERI PROGNV [--force] [--os=WORD] [--lost-cwd] [--show-state]
// [-- ARGS...]":
// a program's start as its main program makes it (the call-information
// stack and the program's name first), then the end of a clean run. ARGS
// are the program's command line.
harness::registrar zqstrt_action("zqstrt", [](const args_t& args) -> int {
    if (args.size() < 3) {
        std::cerr << "harness: zqstrt PRNAME PRVERI PROGNV [options] [-- ARGS...]\n";
        return 2;
    }
    const startup_options o = read_options(args, 3);
    fixed_clock.time = {2026, 12, 21, 9, 0, 0, 0};
    platform::clock::use_source(&fixed_clock);
    if (!o.opsystem.empty()) set_zqwopsys_word(o.opsystem);
    if (o.lost_directory) lose_current_directory();
    zq_callinfo::init_callinfo(0.1F, false, 5, o.command_line);
    zqcmdline::set_process_arguments(o.command_line);
    zqbas1_variables::pgmaxotherwordscommandline = 5;
    static const std::string program = args[0];
    zq_callinfo::callinfo_push(program);
    platform::ftext errmes(70);
    zqstrt(args[2], o.force, args[0], std::stoi(args[1]), errmes);
    if (o.show_state) show_state();
    termination::zqstop(errmes);
});

}  // namespace
