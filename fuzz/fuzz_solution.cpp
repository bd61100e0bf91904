// Solution files in either storage form ("ha" or "4b", as the file says):
// the model description read as the main program reads it, then the
// experiment and the columns it says are there.
#include <cstdint>

#include "fuzz_support.h"
#include "tests/tools/solution_fixture/description_reading.h"
#include "tests/tools/solution_fixture/results_reading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::start_library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz_support::write_input(data, size, "input.sl4");
    // The columns asked for are those the description says the file holds,
    // as the main program chooses among the available solutions.
    solution_fixture::column_choice choice;
    fuzz_support::run_library([&] {
        const auto t = solution_fixture::read_description(path);
        choice.individual = t.ind;
        choice.totals = t.cum || t.sub || !t.ind;
    });
    fuzz_support::run_library([&] { solution_fixture::read_results(path, choice); });
    return 0;
}
