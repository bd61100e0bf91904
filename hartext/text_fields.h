// Small helpers shared by the text builders of this folder: stopping the run
// with a message that is first put into the error text, writing a
// non-negative number at a position of a fixed-length text, and the checks of
// set numbers and element positions against the set and element tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace text_fields {

// errmes receives message; then the run stops through the error stop with
// caller as the routine's name.
void stop_with(std::string_view caller, std::string_view message, std::int32_t error_type,
               platform::ftext& errmes);

// Writes value left-justified at 1-based position pos of chr, blanking the
// rest, through the 4-byte integer writer (or the 8-byte one without
// separators when eight_byte, or when the value does not fit in 4 bytes).
// Returns the number of digits. The integer writer stops the run when the
// digits do not fit in what is left of chr, or when value is negative.
std::int32_t put_number(platform::ftext& chr, std::size_t pos, std::int64_t value, bool eight_byte,
                        platform::ftext& errmes);

// True when setno lies in 1..mmnst and within the set tables (tables:
// their smallest length); otherwise the run stops with "E-Bad SETNO".
bool set_number_ok(std::string_view caller, std::int64_t setno, std::int32_t mmnst, std::size_t tables,
                   platform::ftext& errmes);

// Whether 1-based position pos lies in 1..mmel and within stel.
bool element_in_stel(std::int64_t pos, std::int64_t mmel, std::span<const platform::ftext> stel);
// The element name at 1-based position pos of stel when element_in_stel;
// otherwise the run stops with "E-Element position outside
// STEL" and the result is null.
const platform::ftext* element_at(std::string_view caller, std::int64_t pos, std::int64_t mmel,
                                  std::span<const platform::ftext> stel, platform::ftext& errmes);

// A text without its trailing blanks, but at least its first character.
std::string trimmed_at_least_one(std::string_view text);

// The text to hand the message writer for text that must show as it stands
// (names, lines a user typed): each backslash becomes the writer's marker for
// one backslash, so that none acts as a marker.
std::string marker_safe(std::string_view text);
// Writes one line (mode "t") that shows as it stands.
void write_verbatim_t(std::string_view line);

// Writes one record on a unit as it stands, trailing blanks dropped; NUL
// bytes are replaced after a notice on the terminal (when notice). line is
// used as the work space. A failed write stops the run as a write error
// naming caller.
void write_unit_record(std::string_view caller, std::int32_t unit, std::string& line, bool notice,
                       platform::ftext& errmes);

// Writes text the way the message writer's mode "u" does, but as it stands:
// on a unit other than 0 one record, preceded by an empty record with
// leading_empty and followed by a record of one blank with trailing_blank;
// on unit 0 the same lines to the terminal (and log).
void write_u(std::string_view caller, std::int32_t unit, std::string_view text, bool leading_empty,
             bool trailing_blank, platform::ftext& errmes);

}  // namespace text_fields
