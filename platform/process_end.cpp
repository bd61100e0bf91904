/*
 * A run ends by unwinding: a thrown process_end reaches run_program, which returns its code after
 * closing the units.
 */
#include "platform/process_end.h"

#include <cstdio>
#include <iostream>
#include <new>

#include "platform/units.h"

namespace platform {

void end_process(int code) { throw process_end{code}; }

void immediate_stop(std::string_view text)
{
    units::console_out().flush();
    units::console_err() << "STOP " << text << '\n';
    units::console_err().flush();
    throw process_end{4};
}

int run_program(const std::function<int()>& body)
{
    int code = 0;
    try {
        code = body();
    } catch (const process_end& end) {
        code = end.code;
    } catch (const std::bad_alloc&) {
        units::console_out().flush();
        units::console_err() << "Allocation would exceed memory limit\n";
        code = 1;
    }
    // Runs after the catches, so an early end also closes files; an exception of another type
    // skips it.
    units::close_all();
    std::cout.flush();
    std::fflush(stdout);
    return code;
}

}  // namespace platform
