#include "ravlin/ravlin.h"

#include <csignal>

#include "ravlin/ravlin_program.h"

namespace ravlin {

int ravlin_main(int argc, char** argv)
{
    // Under a file-size limit a write past it then fails with an error that
    // the output's write path reports (and the error stop deletes the
    // output), instead of the signal ending the process unreported.
    std::signal(SIGXFSZ, SIG_IGN);
    ravlin_program::program p;
    ravlin_program::start_up(p, argc, argv);
    ravlin_program::analyse_command_line(p);
    ravlin_program::run_conversions(p);
    return 0;
}

}  // namespace ravlin
