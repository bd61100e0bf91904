// Inside the solution-file writer: the two storage forms and what they share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/solution_fixture/solution_fixture.h"

namespace solution_fixture {

void write_ha(const model& m, const options& o, const std::filesystem::path& path);
void write_4b(const model& m, const options& o, const std::filesystem::path& path);

// h written with three digits and leading zeros (hhhI, hhhS, E001 ...).
std::string three_digits(std::int32_t h);
// Whether the file holds STLS: CINA's first letter b or s, or the older
// levels form.
bool has_stls(const model& m);
// The line length of a stored text: the longest trimmed line, at least 1.
std::size_t stored_line_length(const std::vector<std::string>& lines);

// The bytes of a file, and a file replaced by bytes (std::runtime_error when
// it cannot be written).
std::string read_all(const std::filesystem::path& path);
void write_all(const std::filesystem::path& path, const std::string& bytes);
// One record: its length word, the payload and the length word again.
std::string framed(const std::string& payload);

// The length-framed records of a file's bytes, and the same records framed
// again; headers (a 4-byte record not beginning with a blank, and the records
// up to the next one) named in replace give way to the bytes given.
std::vector<std::string> records_of(const std::string& bytes);
std::string with_replacements(const std::string& bytes, const std::map<std::string, std::string>& replace);

}  // namespace solution_fixture
