// Small helpers shared by the file routines: writing one message, numbers
// right-justified, trimmed lengths and the last component of a path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace zq_files_common {

// Writes text through the message writer in the given mode and unit.
void write(std::string_view mode, std::int32_t unit, std::string_view text);
// Writes text in mode "t" to the terminal and log.
void write_t(std::string_view text);
// value right-justified in width columns (asterisks when it does not fit).
std::string rjust(std::int64_t value, int width);
// Length without trailing blanks, at least 1.
std::size_t length_at_least_1(std::string_view text);
// 1-based position of the last "." after the last "/" or "\" within the
// first n characters; 0 when there is none.
std::size_t last_suffix_dot(std::string_view name, std::size_t n);
// A blank line, "   ** INQUIRE ERROR on unit number" and the IOSTAT line.
void inquire_error_lines(std::int32_t unit, std::int32_t ios);
// A word of exactly that length, letter case ignored (word in lower case).
bool same_word(std::string_view given, std::string_view word);
// The type word "header", "formatted", "unformatted" or "print" as h, f, u,
// p; blank for any other text.
char type_letter(std::string_view ftype);
// A fatal stop is under way.
bool stop_in_progress();
// The compiler name of the build ("GF32").
std::string compiler_name();
// The operating-system word without trailing blanks.
std::string os_word();

}  // namespace zq_files_common
