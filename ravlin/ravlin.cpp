#include "ravlin/ravlin.h"

#include <csignal>
#include <exception>
#include <new>
#include <string>

#include "core/termination.h"
#include "ravlin/ravlin_program.h"

namespace ravlin {

namespace {

void run(int argc, char** argv)
{
    ravlin_program::program p;
    ravlin_program::start_up(p, argc, argv);
    ravlin_program::analyse_command_line(p);
    ravlin_program::run_conversions(p);
}

}  // namespace

int ravlin_main(int argc, char** argv)
{
    // Under a file-size limit a write past it then fails with an error that
    // the output's write path reports (and the error stop deletes the
    // output), instead of the signal ending the process unreported.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        run(argc, argv);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The last line of defence: a failure that no routine reported ends
        // the run as an internal error through the error stop, which closes
        // the registered files by their actions, never as a signal.
        termination::error_stop("RAVLIN", "E-Unexpected failure: " + std::string(e.what()), termination::et_internal);
    }
    return 0;
}

}  // namespace ravlin
