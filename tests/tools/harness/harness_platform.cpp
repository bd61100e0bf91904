// Harness actions of the run-time layer: the standard units of a real
// process and the files left open when the run ends.
#include <cstdint>
#include <string>

#include "harness.h"
#include "platform/fmt.h"
#include "platform/process_end.h"
#include "platform/units.h"

namespace {

namespace units = platform::units;

// "sum-stdin": reads integers list-directed from standard input (unit 5) up
// to its end and writes "sum=" and their total, then the count list-directed.
harness::registrar sum_action("sum-stdin", [](const std::vector<std::string>&) -> int {
    std::int64_t total = 0;
    std::int32_t count = 0;
    std::string line;
    while (units::read_line(units::stdin_unit, line) == 0) {
        std::int32_t a = 0, b = 0;
        // Two values per line; a line of one value ends early with end of file.
        const int ios = platform::fmt::read_list(line, {&a, &b});
        if (ios != 0 && ios != units::ios_end_of_file) return 1;
        total += a + (ios == 0 ? b : 0);
        count += ios == 0 ? 2 : 1;
    }
    platform::fmt::write_unit(units::stdout_unit, "(A,I0)", {"sum=", total});
    units::write_line(units::stdout_unit, platform::fmt::list_write({count}));
    return 0;
});

// "write-open NAME LINES CODE": writes LINES numbered lines to the new file
// NAME and ends the run with CODE without closing it.
harness::registrar write_open_action("write-open", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 3) return 2;
    units::open_spec spec;
    spec.name = args[0];
    spec.status = units::file_status::new_file;
    if (units::open(30, spec) != 0) return 1;
    const platform::fmt::format line("('line',I8)");
    for (std::int32_t i = 1; i <= std::stoi(args[1]); ++i) platform::fmt::write_unit(30, line, {i});
    platform::end_process(std::stoi(args[2]));
});

}  // namespace
