// What the readers of a solution file share: the stops with the routine's
// name, and reading one header in either storage form with its size checked
// before anything is stored (the form itself is the file handle's,
// solution/model/sl4_file.h).
//
// "ha" headers are found through the unit's header index and read with the
// classic call layer; "4b" headers are found by the sequential search and
// read record by record (a "4b" unit has no header index). Counts found on a
// "4b" file are checked against the rest of the file before they size or
// drive anything.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

namespace sl4_headers {

// Ends the run through the error stop under routine; never returns.
[[noreturn]] void stop(std::string_view routine, std::string_view message, std::int32_t error_type);
// Stops with errmes (a message) when it holds an error.
void stop_on_error(std::string_view routine, const platform::ftext& errmes);
// A count, sum or position formed in 64 bits, refused past the 4-byte range.
std::int32_t fit_int32(std::string_view routine, std::int64_t value);

// ---- "4b" ----

// The sequential search (psfils); found: the unit stands after the header record.
bool find_4b(std::int32_t unit, std::string_view header);
// The total of the array that starts at the unit's position, without moving
// the unit; it must be at least 0 and fit in the rest of the file.
std::int32_t peek_4b_count(std::string_view routine, std::int32_t unit, std::string_view header);
// The item count that the index gives for a header of an "ha" file, checked
// like peek_4b_count's against the whole file (every item takes 4 bytes or
// more), so that a corrupt dimension never sizes a table.
void check_ha_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t count);
// The item count of a header in either form, whose items take item_bytes
// each on file: refused ("E-Count out of range in header ...", with the count
// and the most the file can hold) when negative or when the whole file could
// not hold that many, before it sizes a table.
void check_file_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t count,
                      std::int32_t item_bytes);
// Reads one record of the blank prefix and an int32 count; the count is checked like peek_4b_count's.
std::int32_t read_4b_count_record(std::string_view routine, std::int32_t unit, std::string_view header);
// Reads the next record whole; a failed read stops the run as a read error on the unit.
void read_4b_record(std::string_view routine, std::int32_t unit, std::string_view header,
                    std::vector<std::uint8_t>& rec);
// The next array of the unit into arr from element 1 on (capacity dimarr named
// dimnam); returns its number of elements.
std::int32_t read_4b_ints(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr);
std::int32_t read_4b_strings(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam,
                             std::span<platform::ftext> arr, std::int32_t arrst = 1);
// As read_4b_ints, when the array must hold exactly expected elements: a
// different count stops the run with the size message and nothing is read.
void read_4b_ints_exact(std::string_view routine, std::int32_t unit, std::string_view header,
                        std::int32_t expected, std::int32_t dimarr, std::string_view dimnam,
                        std::span<std::int32_t> arr);

// ---- "ha" ----

bool has_header(std::int32_t unit, std::string_view header);
// The header must be an expected x 1 matrix (a vector of expected elements):
// else 'E-Header "VNCP" is 3x1, expected 5x1'; or a character header of
// expected strings: else 'E-Header "VCLB" has 3 string(s), expected 5' (a
// message). A missing header is left to the classic reader.
void expect_column(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected);
void expect_strings(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected);
// An integer header read as an expected x 1 matrix into arr (rdim rows).
void read_ha_column(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected,
                    std::span<std::int32_t> arr, std::int32_t rdim);
// A one-column integer header into arr (capacity dimarr); returns its rows.
// Another column count stops the run with column_problem.
std::int32_t read_ha_vector(std::string_view routine, std::int32_t unit, std::string_view header,
                            std::span<std::int32_t> arr, std::int32_t dimarr, std::string_view column_problem);
// A character header into arr (capacity dimarr); returns its number of
// strings. Strings of another length than length (0: any) stop the run with
// length_problem.
std::int32_t read_ha_strings(std::string_view routine, std::int32_t unit, std::string_view header,
                             std::span<platform::ftext> arr, std::int32_t dimarr, std::int32_t length,
                             std::string_view length_problem);
// The number of data items of a header that must be on the file.
std::int32_t ha_items(std::string_view routine, std::int32_t unit, std::string_view header);

// ---- one-character tables ----

// A table of one letter per variable under its own header ("VCST", "VCTP").
struct letter_header {
    std::string_view routine;
    std::string_view header;
    std::string_view count_problem;     // "4b": a count other than the number of variables
    std::string_view capacity_name;     // "4b": the capacity's name for messages
    std::string_view ha_length_problem; // "ha": strings of another length or number; blank: the size message
};
// Reads the letters of n variables into out; false when the file lacks the
// header or the form is neither "ha" nor "4b".
bool read_variable_letters(const letter_header& h, const sl4_file::handle& file, std::int32_t n, std::span<char> out);

// A work array of n one-character texts (at least one element, so that an
// empty table can be read with capacity 1).
std::vector<platform::ftext> letters(std::int32_t n);
// The number of element names the sets of status 'k' and a size of at least 0 need.
std::int64_t known_elements(std::int32_t numst, std::span<const std::int32_t> ssz, std::span<const char> stelst);
// Copies the first character of each text into out.
void copy_letters(std::span<const platform::ftext> from, std::int32_t n, std::span<char> out);

}  // namespace sl4_headers
