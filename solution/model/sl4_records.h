// What the results readers of a solution file add to sl4_headers.h: the
// small records of the sequential "4b" form (field and position records),
// the shape check of a numeric "ha" header of more than one column, and the
// names of the numbered results headers ("001I", "012S").
//
// Every failure ends the run: a record that is too short or cannot be read
// as a read error on the unit (the end of the file as such), a header of an
// unexpected shape with 'E-Header "h" is 3x1, expected 5x1' (et_message).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace sl4_records {

// The four blanks that begin every array record of the "4b" form.
inline constexpr std::string_view blank_prefix = "    ";
// The value of a result that is not on the file or cannot be computed.
inline constexpr float undefined = 1.0E10F;

// Reads the first bytes.size() bytes of the next record; a shorter record,
// the end of the file or a read error stops the run naming routine.
void read_fields(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes);
// As read_fields, but returns platform::units::ios_short_record for a record
// that is too short instead of stopping.
int read_fields_or_short(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes);
// A record of the prefix and two integers (a variable and a component, or 0
// and a subtotal number).
void pair_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& first,
                 std::int32_t& second);
// The little-endian int32 or real(4) at bytes[at].
std::int32_t int_at(std::span<const std::uint8_t> bytes, std::size_t at);
float real_at(std::span<const std::uint8_t> bytes, std::size_t at);

// "ha": a header on the file holds a rows x cols array. A missing header is
// left to the classic reader.
void expect_matrix(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t rows,
                   std::int64_t cols);
// "ha": the count strings of length len of a character header, which must
// have that many (getcvc; an error text stops the run under routine).
std::vector<platform::ftext> read_ha_strings(std::string_view routine, std::int32_t unit, std::string_view header,
                                             std::int32_t count, std::int32_t len);

// Rows and columns (the product of the later dimensions) of a numeric "ha"
// header that must be on the file.
void shape_of(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t& rows,
              std::int64_t& cols);

// The levels offset passed tlval: shows "LvalSkip=<offset>, TLVAL=<tlval>"
// on the terminal and stops the run with "E-LvalSkip problem" (internal).
[[noreturn]] void lval_skip(std::string_view routine, std::int64_t offset, std::int64_t tlval);

// The name of results header number h: h written with three digits and the
// letter ("001I"); h outside 1..999 stops the run with message (internal).
std::string numbered_header(std::int64_t h, char letter, std::string_view routine, std::string_view message);

}  // namespace sl4_records
