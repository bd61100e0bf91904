// The input bytes of a fuzz run written to a file in a scratch directory of
// the process, for readers that take a file name or a unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz_input {

// The scratch directory of this process (made on first use).
const std::filesystem::path& scratch();

// Writes the bytes to scratch()/name and gives its path.
std::filesystem::path write_input(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace fuzz_input
