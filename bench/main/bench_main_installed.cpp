// The main of the benchmarks of RAVLIN's library: installs the layers'
// services, as every program's main does, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "har/har_install.h"
#include "modelgen/base_install.h"

int main(int argc, char** argv)
{
    base_install::install();
    har_install::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
