// The run-control string ZQRCON: 128 characters, one per run flag at a fixed
// position (1-based), and its 50 companion integers zqrcni. Each flag has one
// setter and at most one getter; a getter that finds a character outside its
// flag's set stops the run with a message naming the position (several first
// repair the flag and skip the stop when errmes already holds an error).
//
// Positions: 1 run mode, 2 program abbreviation, 3 console, 5 prompt length,
// 7 Command file, 8 silent, 9 Stored-input mode, 10 test binary record
// layout, 11 input recording, 12 convert binary layout, 13 header-activity
// echo, 15 echo on open, 16 duplicate-header policy, 17 creation-information
// echo, 18 duplicates occurred, 19 log channel, 20/22 delete a file on a good
// end / an end in error, 21 stop in progress, 23 report file, 25 write error,
// 27-28 compiler code. Slots: 1 Stored-input unit, 2 recording unit, 3 log
// unit, 5 report unit, 6/7 units to delete, 14 release, 15 program version,
// 49/50 start day and year.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// The process-wide records. The library start-up fills them with
// zqrcon::zqrcon_fill and then sets each flag's start value through the setters.
extern platform::ftext ZQRCON;
extern std::array<std::int32_t, 50> zqrcni;

namespace zqrcon {

// Slot of zqrcni, 1-based.
std::int32_t slot(int index);
void set_slot(int index, std::int32_t value);
// Every position "?" and every slot -1: the first step of the start-up.
void zqrcon_fill();
// The state at program load: each used flag holds its start value, every slot
// -1 and the stored file names blank. For tests that start afresh.
void reset();

}  // namespace zqrcon

// ---- setters ----------------------------------------------------------------
void zqsrec(bool isrec, platform::ftext& errmes);
void zqsapn(std::string_view abbrev);
void zqsscc(bool iscon, platform::ftext& errmes);
void zqsfpr(bool isfpr, platform::ftext& errmes);
void zqscmf(bool iscmdf, platform::ftext& errmes);
void zqssil(bool issil, platform::ftext& errmes);
void zqssti(std::string_view issti, std::int32_t stiun, platform::ftext& errmes);
void zqstlf(bool testlf, platform::ftext& errmes);
void zqssif(bool sif, std::int32_t sifun, platform::ftext& errmes);
void zqsclf(bool convlf, bool echcon, platform::ftext& errmes);
void zqseha(std::string_view eha, platform::ftext& errmes);
void zqsefo(bool efo, platform::ftext& errmes);
void zqseci(bool eci, platform::ftext& errmes);
void zqslog(bool islog, std::int32_t logun, std::string_view outch, platform::ftext& errmes);
void zqsstp(bool isstop);
void zqsrpt(bool isrpt, std::int32_t rptun, platform::ftext& errmes);
void zqswer(bool iswerr, platform::ftext& errmes);
void zqscmp(platform::ftext& errmes);
void zqspvi(std::int32_t prveri);

// ---- getters ----------------------------------------------------------------
void zqrec(bool& isrec, platform::ftext& errmes);
void zqapn(platform::ftext& abbrev);
void zqfprt(bool& fullp, platform::ftext& errmes);
void zqcmdf(bool& iscmdf, platform::ftext& errmes);
void zqsil(bool& issil, platform::ftext& errmes);
void zqsti(platform::ftext& issti, std::int32_t& stiun, platform::ftext& errmes);
void zqtlf(bool& testlf, platform::ftext& errmes);
void zqsif(bool& sif, std::int32_t& sifun, platform::ftext& errmes);
void zqclf(bool& convlf, bool& echcon, platform::ftext& errmes);
// eha must be 5 characters long: "on", "off" or "local".
void zqeha(platform::ftext& eha, platform::ftext& errmes);
void zqefo(bool& efo, platform::ftext& errmes);
void zqeci(bool& eci, platform::ftext& errmes);
void zqlog(platform::ftext& logch, std::int32_t& logun, platform::ftext& errmes);
void zqistp(bool& isstop);
void zqrpt(bool& isrpt, std::int32_t& rptun, platform::ftext& errmes);
// cmpile must hold at least 6 characters: "GF32  " for this build.
void zqccmp(platform::ftext& cmpile, platform::ftext& errmes);
void zqpvi(std::int32_t& prveri, platform::ftext& errmes);

// ---- action routines ----------------------------------------------------------
// The file to delete when the run ends well ("so" set, "?o" query) or in
// error ("se", "?e").
void zqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, platform::ftext& drofil,
            platform::ftext& errmes);
// Duplicate headers: "s" set the policy (dupfat "d", "k", "w", "i") and the
// occurred flag (dupocc "y", "n", blank: unchanged); "o" record an occurrence
// on unit dupun and apply the policy; "?" query both; "m" end-of-run warning.
void zqdphs(std::string_view action, platform::ftext& dupfat, platform::ftext& dupocc, std::int32_t dupun,
            platform::ftext& errmes);
