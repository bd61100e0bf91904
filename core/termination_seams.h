// Connection points of the error stop and the end of the run to run control,
// the unit layer, the file table and the clock. Each function names the
// library routine it calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace termination_seams {

// Run-control flags.
void zqsstp(bool isstop);
bool zqistp();
void zqrec(bool& isrec, platform::ftext& errmes);
void zqsti(char& issti, std::int32_t& stiun, platform::ftext& errmes);
void zqsif(bool& sif, std::int32_t& sifun, platform::ftext& errmes);
void zqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, platform::ftext& drofil,
            platform::ftext& errmes);
void zqlog(char& logch, std::int32_t& logun, platform::ftext& errmes);
void zqslog(bool islog, std::int32_t logun, std::string_view outch, platform::ftext& errmes);
void zqsil(bool& issil, platform::ftext& errmes);
void zqrpt(bool& isrpt, std::int32_t& rptun, platform::ftext& errmes);
void zqswer(bool iswerr, platform::ftext& errmes);
char zqapn();
std::string zqccmp(platform::ftext& errmes);
void zqdphs_end_note(platform::ftext& errmes);

// Units and files.
void clfile(std::int32_t unit, std::string_view status, platform::ftext& errmes);
void clseq(std::int32_t unit, std::string_view status, platform::ftext& errmes);
bool unit_is_open(std::int32_t unit);
void zqtun(std::int32_t unit);
void zqtios(std::int32_t ios);
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, platform::ftext& errmes);
std::vector<std::int32_t> temporary_copy_units();
// A new formatted file on a new unit of the unit table (zquni2 "new" and
// opflpn); 0 when it cannot be opened.
std::int32_t open_new_formatted(std::string_view description, std::string_view name, platform::ftext& errmes);
// Writes one line; the I/O status.
std::int32_t write_text_line(std::int32_t unit, std::string_view line);

// Time and date.
void zqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
              platform::ftext& errmes);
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
