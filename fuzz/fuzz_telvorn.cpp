// telvorn's whole run on one input file: the file check, the reader of every
// header and the CSV of the real ones, with zeros and descriptions, into a
// scratch output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sanitizer/allocator_interface.h>

#include "fuzz_input.h"
#include "program/telvorn_program.h"
#include "runtime/memstat.h"

namespace {

// telvorn plans each header's data within a memory budget that it asks of
// the machine. The runs take place on a machine of 512 MB, all of it
// address space, of which the heap in use is taken, so that a header too
// large for it is left out with telvorn's own warning, well within the
// fuzzer's memory limit, however large the machine the fuzzer runs on.
telvorn::TMemSystemAnswer small_machine()
{
    constexpr std::uint64_t machine = std::uint64_t{512} << 20;
    telvorn::TMemSystemAnswer a;
    a.TotalRam = machine;
    a.FreeRam = machine;
    a.AddressLimit = machine;
    a.MappedBytes = __sanitizer_get_current_allocated_bytes();
    a.ResidentBytes = a.MappedBytes;
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The debug log stays off (and would lie in the scratch directory): a
    // run per input would only grow it.
    static const bool quiet = [] {
        setenv("ZQDEBUGINFOLEVEL", "0", 1);
        setenv("TEMP", fuzz_input::scratch().c_str(), 1);
        telvorn::SetMemSystemQuery(small_machine);
        return true;
    }();
    (void)quiet;
    const auto path = fuzz_input::write_input(data, size, "input.har");
    std::string in = path.string(), out = (fuzz_input::scratch() / "output.csv").string();
    std::string program = "telvorn", desc = "/D";
    char* argv[] = {program.data(), in.data(), out.data(), desc.data(), nullptr};
    telvorn::RunTelvorn(4, argv);
    return 0;
}
