// Process entry of RAVLIN: a help word alone prints the usage text before
// anything starts; otherwise wires the layers' services, runs the main
// program and returns its exit code.
#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "platform/process_end.h"
#include "ravlin/ravlin.h"
#include "ravlin/ravlin_program.h"

int main(int argc, char** argv)
{
    if (ravlin_program::is_help_request(argc, argv)) return ravlin_program::print_usage();
    base_install::install();
    har_install::install();
    return platform::run_program([&] { return ravlin::ravlin_main(argc, argv); });
}
