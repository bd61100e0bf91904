// The services of the folders after run control in the base layer that it
// uses: the start-up, the options, the log file, the command line and the
// input routines open, rewind and close files on units of the unit table,
// build file names and report lines, read a system constant, and the help
// screen and the options take a manual reference and clear the model
// programs' debug flags.
//
// Those folders (files/, manref/, modelgen/) come after runctl/ in the
// layer, so run control cannot call them directly: it declares what it needs
// as a table of functions, and the base layer's start-up fills the table.
// Every program's main does that first:
//
//   base_install::install();   // modelgen/base_install.h
//
// Code of run control calls the services below, never the table. A service
// used before it was installed ends the run as an internal error naming it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

namespace runctl_services {

using platform::ftext;

// The routines with their own signatures (files/zq_close.h, files/zq_open.h,
// files/opsfl.h, files/zq_unit_table.h, files/zq_file_names.h,
// files/zq_report_lines.h, files/zq_constants.h, manref/zqmanref.h).
struct table {
    void (*clseq)(std::int32_t unit, std::string_view status, ftext& errmes) = nullptr;
    void (*zqrew)(std::int32_t un, ftext& errmes) = nullptr;
    void (*opflpn)(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
                   bool& openok, ftext& errmes) = nullptr;
    void (*opfile)(std::int32_t unit, std::string_view status, std::string_view ftype, ftext& fname, bool& openok,
                   ftext& errmes) = nullptr;
    void (*zqunit)(std::string_view action, std::int32_t& lunit, ftext& errmes) = nullptr;
    void (*zqsuf)(std::string_view code, ftext& suffix, std::int32_t& lsuf, ftext& errmes) = nullptr;
    void (*zqcfe)(std::string_view origfn, std::string_view newsuf, ftext& newfn, ftext& errmes) = nullptr;
    void (*zqtmn2)(std::string_view suffix, std::string_view nothis, ftext& fname, ftext& errmes) = nullptr;
    void (*zqiefn)(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes) = nullptr;
    void (*reset_file_names)() = nullptr;
    void (*zqfnrp)(std::string_view fldesc, std::int32_t flunit, ftext& errmes) = nullptr;
    void (*zqlfrp)(ftext& errmes) = nullptr;
    void (*zqbnf1)(std::string_view key, std::int32_t& value, ftext& errmes) = nullptr;
    void (*manrefr2l)(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll,
                      std::int32_t lhmargin1, ftext& manrefmess1, std::int32_t& lenmanrefmess1,
                      std::int32_t lhmargin2, ftext& manrefmess2, std::int32_t& lenmanrefmess2,
                      ftext& errmes) = nullptr;
    void (*clear_debug_flags)() = nullptr;
};

// Replaces the whole table (an entry left null is not installed).
void install(const table& services);

void clseq(std::int32_t unit, std::string_view status, ftext& errmes);
void zqrew(std::int32_t un, ftext& errmes);
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, ftext& errmes);
void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, ftext& fname, bool& openok,
            ftext& errmes);
void zqunit(std::string_view action, std::int32_t& lunit, ftext& errmes);
void zqsuf(std::string_view code, ftext& suffix, std::int32_t& lsuf, ftext& errmes);
void zqcfe(std::string_view origfn, std::string_view newsuf, ftext& newfn, ftext& errmes);
void zqtmn2(std::string_view suffix, std::string_view nothis, ftext& fname, ftext& errmes);
void zqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ftext& errmes);
// Forgets the file names the file routines keep (zq_file_names::reset).
void reset_file_names();
void zqfnrp(std::string_view fldesc, std::int32_t flunit, ftext& errmes);
void zqlfrp(ftext& errmes);
void zqbnf1(std::string_view key, std::int32_t& value, ftext& errmes);
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll, std::int32_t lhmargin1,
               ftext& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, ftext& manrefmess2,
               std::int32_t& lenmanrefmess2, ftext& errmes);
// Sets every debug flag of the model programs to 0 (kxdebg::debg).
void clear_debug_flags();

}  // namespace runctl_services
