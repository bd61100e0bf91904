// Solution files in either storage form ("ha" or "4b", as the file says):
// the model description read as the main program reads it, then the
// experiment and the columns it says are there.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "tests/tools/solution_fixture/description_reading.h"
#include "tests/tools/solution_fixture/results_reading.h"

namespace {

// The results reader makes its tables as the main program sizes them, from
// the description's counts, which a few bytes can make as large as any
// model's: past some 16 MB a table, the file is not read on, as a machine
// of a few hundred MB would refuse them.
bool tables_fit(const solution_fixture::expected_tables& t)
{
    constexpr std::int64_t most = std::int64_t{1} << 22;
    const std::int64_t subtotals = std::max(t.nsubto, 3);
    return t.ncol <= most && t.maxncp <= most && t.nvar <= most && subtotals * t.ncol <= most;
}

}  // namespace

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
    bool fit = true;
    fuzz_support::run_library([&] {
        const auto t = solution_fixture::read_description(path);
        choice.individual = t.ind;
        choice.totals = t.cum || t.sub || !t.ind;
        fit = tables_fit(t);
    });
    if (fit) fuzz_support::run_library([&] { solution_fixture::read_results(path, choice); });
    return 0;
}
