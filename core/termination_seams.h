// What the error stop and the end of the run take from run control, the unit
// layer, the unit table, the opener and the clock in the form they use them
// (a flag as one character, a name as a text), and the library globals they
// read. The routines used as they are (closing, file notices, the run-control
// flags) are called directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace termination_seams {

// Run-control flags.
bool zqistp();
void zqsti(char& issti, std::int32_t& stiun, platform::ftext& errmes);
void zqlog(char& logch, std::int32_t& logun, platform::ftext& errmes);
char zqapn();
std::string zqccmp(platform::ftext& errmes);
void zqdphs_end_note(platform::ftext& errmes);

// Units and files.
bool unit_is_open(std::int32_t unit);
std::vector<std::int32_t> temporary_copy_units();
// A new formatted file on a new unit of the unit table (zquni2 "new" and
// opflpn); 0 when it cannot be opened.
std::int32_t open_new_formatted(std::string_view description, std::string_view name, platform::ftext& errmes);
// Writes one line; the I/O status.
std::int32_t write_text_line(std::int32_t unit, std::string_view line);

// Time and date.
std::string zqtdc(platform::ftext& errmes);

// Library globals read at the end of the run.
void set_internal_error_occurred(bool occurred);
bool internal_error_occurred();
bool arithmetic_problem_fatal();
std::int32_t number_arithmetic_problems_found();
bool program_full_path(std::string& path);
bool current_directory(std::string& dir);
void run_start(std::int32_t& year, std::int32_t& dayno, std::int32_t& seconds);

}  // namespace termination_seams
