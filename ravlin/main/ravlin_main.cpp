// Process entry of RAVLIN: a help word alone prints the usage text before
// anything starts; otherwise wires the layers' services, runs the main
// program and returns its exit code.
#include <malloc.h>

#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "platform/process_end.h"
#include "ravlin/ravlin.h"
#include "ravlin/ravlin_program.h"

int main(int argc, char** argv)
{
    if (ravlin_program::is_help_request(argc, argv)) return ravlin_program::print_usage();
    // The index of a written file holds many small blocks per header, all
    // freed together when the file is closed. With the allocator's fast bins
    // every larger request and every large free first sweeps those bins and
    // merges their blocks, once per header; without them small blocks go
    // through the per-thread cache and the ordinary bins only.
    mallopt(M_MXFAST, 0);
    base_install::install();
    har_install::install();
    return platform::run_program([&] { return ravlin::ravlin_main(argc, argv); });
}
