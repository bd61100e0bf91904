// Process entry of RAVLIN: wires the layers' services, runs the main program
// and returns its exit code.
#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "platform/process_end.h"
#include "ravlin/ravlin.h"

int main(int argc, char** argv)
{
    base_install::install();
    har_install::install();
    return platform::run_program([&] { return ravlin::ravlin_main(argc, argv); });
}
