// The error stop, the end of the run and the warning counter.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zq_dict_str_int.h"
#include "platform/ftext.h"

namespace termination {

inline constexpr std::int32_t et_internal = 15300;
inline constexpr std::int32_t et_message = 15500;
inline constexpr std::int32_t et_batch_input = 17000;
inline constexpr std::int32_t et_internal_write = 23200;
inline constexpr std::int32_t et_end_of_file = 23500;
inline constexpr std::int32_t et_write = 23600;
inline constexpr std::int32_t et_read = 23700;
inline constexpr std::int32_t et_allocate = 24200;
inline constexpr std::int32_t et_deallocate = 24300;

// Reports the error, closes the registered files by their actions and ends
// the run; returns only for unexpected input in recovery mode and for an
// ignorable-error marker (restoring the stop-in-progress flag it found).
void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::int32_t iostatus = 0, std::int32_t unit_nr = 0);

// The error stop for a caller that cannot go on after it: when the stop
// returns (recovery mode, an ignorable-error marker) the run ends anyway,
// with exit code 4 after an internal error and 1 after any other.
[[noreturn]] void error_stop_and_end(std::string_view caller, std::string_view message, std::int32_t error_type,
                                     std::int32_t iostatus = 0, std::int32_t unit_nr = 0);
// The same for an internal error, and for an error whose message says it all.
[[noreturn]] void internal_error(std::string_view caller, std::string_view message);
[[noreturn]] void message_error(std::string_view caller, std::string_view message);
// The error stop with the error text: text goes into errmes, and the stop
// reports errmes as it holds it (cut to its length).
void stop_with_text(std::string_view caller, std::string_view text, std::int32_t error_type, platform::ftext& errmes);

// Ends the run with the exit code that errmes and the run's state give:
// 4 after an internal error, 2 for a text beginning "E2", 1 for "E", else 0.
[[noreturn]] void zqstop(platform::ftext& errmes);

// Warning counter: action "in" adds, "st" sets; wtype "general" when empty.
void zqwrn(std::string_view action, std::int32_t counter, std::string_view wtype = "general");

// The warning categories and their counts, "WARNINGS"; created by the first
// zqwrn, destroyed by the end-of-run summary.
extern zq_dict_str_int::dict_str_int warning_count;

}  // namespace termination

// Writes the master's stop-reason file ("fatal" with errmes, or "outrange").
void kxcmsf(std::string_view stopreason, std::string_view errmes);
