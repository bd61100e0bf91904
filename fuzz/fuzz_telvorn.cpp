// telvorn's whole run on one input file: the file check, the reader of every
// header and the CSV of the real ones, with zeros and descriptions, into a
// scratch output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "program/telvorn_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The debug log stays off (and would lie in the scratch directory): a
    // run per input would only grow it.
    static const bool quiet = [] {
        setenv("ZQDEBUGINFOLEVEL", "0", 1);
        setenv("TEMP", fuzz_input::scratch().c_str(), 1);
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
