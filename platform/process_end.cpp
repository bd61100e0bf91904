#include "platform/process_end.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace platform {

void end_process(int code) { throw process_end{code}; }

void immediate_stop(std::string_view text)
{
    std::cout.flush();
    std::cerr << "STOP " << text << '\n';
    std::cerr.flush();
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
        std::cout.flush();
        std::cerr << "Allocation would exceed memory limit\n";
        code = 1;
    }
    std::cout.flush();
    std::fflush(stdout);
    return code;
}

}  // namespace platform
