// What the solution-file readers share: the storage form a reader works in,
// the small records of the sequential "4b" form (count, position and field
// records), the shape checks of "ha" headers before they are read, and the
// names of the numbered results headers ("001I", "012S").
//
// Every failure ends the run: a record that is too short or cannot be read
// as a read error on the unit (end of file as such), a header of an
// unexpected shape with 'E-Header "h" is 3x1, expected 5x1' (et_message).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace sl4_records {

// The four blanks that begin every array record of the "4b" form.
inline constexpr std::string_view blank_prefix = "    ";
// The value of a result that is not on the file or cannot be computed.
inline constexpr float undefined = 1.0E10F;

// The form the reader works in: the first two characters of readtype when
// knowreadtype, else what the file's marker says.
std::string form_of(std::int32_t unit, bool knowreadtype, std::string_view readtype, platform::ftext& errmes);

// Reads the first bytes.size() bytes of the next record; a shorter record,
// the end of the file or a read error stops the run naming routine.
void read_fields(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes);
// As read_fields, but returns platform::units::ios_short_record for a record
// that is too short instead of stopping.
int read_fields_or_short(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes);
// A record of the prefix and one count.
void count_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& count);
// A record of the prefix and two integers (a variable and a component).
void pair_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& first,
                 std::int32_t& second);
// The little-endian int32 or real(4) at bytes[at].
std::int32_t int_at(std::span<const std::uint8_t> bytes, std::size_t at);
float real_at(std::span<const std::uint8_t> bytes, std::size_t at);

// "ha": the header (which must exist) holds a rows x cols array of numbers,
// or count strings.
void check_shape(std::int32_t unit, std::string_view header, std::int64_t rows, std::int64_t cols,
                 std::string_view routine, platform::ftext& errmes);
void check_strings(std::int32_t unit, std::string_view header, std::int64_t count, std::string_view routine,
                   platform::ftext& errmes);
// Rows and columns of a numeric "ha" header (columns 1 when it has one dimension).
void shape_of(std::int32_t unit, std::string_view header, std::int64_t& rows, std::int64_t& cols,
              std::string_view routine, platform::ftext& errmes);

// Ends the run with errmes (et_message) when it holds an error.
void stop_on_error(std::string_view routine, const platform::ftext& errmes);
// Ends the run with message as an error of the given kind.
[[noreturn]] void stop(std::string_view routine, std::string_view message, std::int32_t error_type);

// The name of results header number h: h written with three digits and the
// letter ("001I"); h outside 1..999 stops the run with message (internal).
std::string numbered_header(std::int64_t h, char letter, std::string_view routine, std::string_view message);

}  // namespace sl4_records
