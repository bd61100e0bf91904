// Process entry of RAVLIN: runs the main program and returns its exit code.
#include "platform/process_end.h"
#include "ravlin/ravlin.h"

int main(int argc, char** argv)
{
    return platform::run_program([&] { return ravlin::ravlin_main(argc, argv); });
}
