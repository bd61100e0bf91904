/*
 * Puts the input bytes on disk in a directory named after the process id, so that fuzzers running
 * side by side do not overwrite each other's files.
 */
#include "fuzz_input.h"

#include <fstream>
#include <unistd.h>

namespace fuzz_input {

const std::filesystem::path& scratch()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("modlark-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::filesystem::path write_input(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const auto path = scratch() / name;
    // An earlier input of the same name is replaced; the stream closes on return, before the
    // caller opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz_input
