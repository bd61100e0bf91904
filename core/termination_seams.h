// What core takes from the folders above it: the error stop's and the end of
// the run's work with run control, the file routines, the clock's texts and
// the model programs' units (closing the registered files, the log and
// report files, the run-control flags), and the system constants of the
// word and conversion routines.
//
// core is the lowest folder of the base layer and includes none above it: it
// declares what it needs as a table of functions, and the base layer's
// start-up fills the table. Every program's main does that first, beside the
// header-array layer's wiring:
//
//   base_install::install();   // modelgen/base_install.h
//   har_install::install();    // har/har_install.h
//
// Code of core calls the functions below, never the table. With nothing
// installed each does what core can do alone and never fails: the run is
// not stopping until a stop says so, there is no log, report, Stored-input
// or recording file and nothing to delete, files are closed by the unit
// layer itself, texts of the clock are blank and the system constants have
// their fixed values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace termination_seams {

using platform::ftext;

// The routines of the folders above, with their own signatures (see
// runctl/zqrcon.h, runctl/zq_time.h, files/zq_close.h, files/zq_unit_table.h,
// files/zq_open.h, files/zq_file_names.h, files/zq_binary.h,
// files/zq_constants.h, modelgen/krgdum.h and modelgen/krunits.h).
struct table {
    // Run control.
    void (*zqistp)(bool& isstop) = nullptr;
    void (*zqsstp)(bool isstop) = nullptr;
    void (*zqsti)(ftext& issti, std::int32_t& stiun, ftext& errmes) = nullptr;
    void (*zqlog)(ftext& logch, std::int32_t& logun, ftext& errmes) = nullptr;
    void (*zqslog)(bool islog, std::int32_t logun, std::string_view outch, ftext& errmes) = nullptr;
    void (*zqapn)(ftext& abbrev) = nullptr;
    void (*zqccmp)(ftext& cmpile, ftext& errmes) = nullptr;
    void (*zqdphs)(std::string_view action, ftext& dupfat, ftext& dupocc, std::int32_t dupun,
                   ftext& errmes) = nullptr;
    void (*zqrec)(bool& isrec, ftext& errmes) = nullptr;
    void (*zqrpt)(bool& isrpt, std::int32_t& rptun, ftext& errmes) = nullptr;
    void (*zqdfro)(std::string_view action, bool& dfro, std::int32_t& dfroun, ftext& drofil,
                   ftext& errmes) = nullptr;
    void (*zqsif)(bool& sif, std::int32_t& sifun, ftext& errmes) = nullptr;
    void (*zqsil)(bool& issil, ftext& errmes) = nullptr;
    void (*zqswer)(bool iswerr, ftext& errmes) = nullptr;
    // The clock's texts.
    void (*zqtdc)(ftext& tmdate, ftext& errmes) = nullptr;
    void (*zqrelaps)(std::string_view line1, std::string_view line2, std::string_view line3,
                     std::string_view line4, std::int32_t startyearno, std::int32_t startdayno,
                     std::int32_t startsecondsno, ftext& errmes) = nullptr;
    // Files and units.
    void (*clfile)(std::int32_t unit, std::string_view status, ftext& errmes) = nullptr;
    void (*clseq)(std::int32_t unit, std::string_view status, ftext& errmes) = nullptr;
    void (*zqiefn)(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes) = nullptr;
    void (*zqunit)(std::string_view action, std::int32_t& lunit, ftext& errmes) = nullptr;
    void (*zquni2)(std::string_view action, std::int32_t& lunit, ftext& undesc, ftext& errmes) = nullptr;
    void (*opflpn)(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
                   bool& openok, ftext& errmes) = nullptr;
    void (*zqtios)(std::int32_t iostat) = nullptr;
    void (*zqtun)(std::int32_t lunit) = nullptr;
    void (*zqbnf1)(std::string_view key, std::int32_t& value, ftext& errmes) = nullptr;
    void (*zqbnfc)(std::string_view key, ftext& chst, std::int32_t& length, ftext& errmes) = nullptr;
    // The model programs' condensation stubs and their information unit.
    void (*krcnsi)(ftext& errmes) = nullptr;
    std::int32_t (*information_unit)() = nullptr;
};

// Replaces the whole table (an entry left null is not installed).
void install(const table& services);

// ---- run control --------------------------------------------------------------
bool zqistp();
void zqsstp(bool isstop);
// The Stored-input mode and the log channel as one character ('n': none).
void zqsti(char& issti, std::int32_t& stiun, ftext& errmes);
void zqlog(char& logch, std::int32_t& logun, ftext& errmes);
void zqlog(ftext& logch, std::int32_t& logun, ftext& errmes);
void zqslog(bool islog, std::int32_t logun, std::string_view outch, ftext& errmes);
char zqapn();
std::string zqccmp(ftext& errmes);
void zqdphs_end_note(ftext& errmes);
void zqrec(bool& isrec, ftext& errmes);
void zqrpt(bool& isrpt, std::int32_t& rptun, ftext& errmes);
void zqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, ftext& drofil, ftext& errmes);
void zqsif(bool& sif, std::int32_t& sifun, ftext& errmes);
void zqsil(bool& issil, ftext& errmes);
void zqswer(bool iswerr, ftext& errmes);

// ---- units and files ----------------------------------------------------------
bool unit_is_open(std::int32_t unit);
std::vector<std::int32_t> temporary_copy_units();
// A new formatted file on a new unit of the unit table (zquni2 "new" and
// opflpn); 0 when it cannot be opened.
std::int32_t open_new_formatted(std::string_view description, std::string_view name, ftext& errmes);
// Writes one line; the I/O status.
std::int32_t write_text_line(std::int32_t unit, std::string_view line);
void clfile(std::int32_t unit, std::string_view status, ftext& errmes);
void clseq(std::int32_t unit, std::string_view status, ftext& errmes);
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes);
void zqunit(std::string_view action, std::int32_t& lunit, ftext& errmes);
void zqtios(std::int32_t iostat);
void zqtun(std::int32_t lunit);
// System constants: the tab character's code and the largest 4-byte integer as a text.
std::int32_t tab_code(ftext& errmes);
std::string max_int_text(ftext& errmes);

// ---- time and date ------------------------------------------------------------
std::string zqtdc(ftext& errmes);
void zqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, ftext& errmes);

// ---- the model programs -------------------------------------------------------
void krcnsi(ftext& errmes);
// The unit of the condensation information file (0: none).
std::int32_t information_unit();

// ---- library globals read at the end of the run -------------------------------
void set_internal_error_occurred(bool occurred);
bool internal_error_occurred();
bool arithmetic_problem_fatal();
std::int32_t number_arithmetic_problems_found();
bool program_full_path(std::string& path);
bool current_directory(std::string& dir);
void run_start(std::int32_t& year, std::int32_t& dayno, std::int32_t& seconds);

}  // namespace termination_seams
