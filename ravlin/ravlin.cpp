#include "ravlin/ravlin.h"

#include "ravlin/ravlin_program.h"

namespace ravlin {

int ravlin_main(int argc, char** argv)
{
    ravlin_program::program p;
    ravlin_program::start_up(p, argc, argv);
    ravlin_program::analyse_command_line(p);
    ravlin_program::run_conversions(p);
    return 0;
}

}  // namespace ravlin
