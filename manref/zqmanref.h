// Manual references: turns a topic id that a help screen or an error message
// cites into a reference to a section of the suite's manual, from the built-in
// table or from the id block of a local copy of the manual ("zqmanual.htm").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace zqmanref {

// A table cell of fixed width in static storage: it starts zero-filled (NUL
// characters, so the loader can see what the fill routines never wrote) and
// holds blank-padded text once set.
template <std::size_t N>
struct field {
    std::array<char, N> chars{};

    void set(std::string_view text)
    {
        for (std::size_t i = 0; i < N; ++i) chars[i] = i < text.size() ? text[i] : ' ';
    }
    void clear() { chars.fill('\0'); }
    std::string_view full() const { return std::string_view(chars.data(), N); }
    // Without trailing blanks.
    std::string_view trimmed() const { return platform::ftext::trim_right(full()); }
    char first() const { return chars[0]; }
};

inline constexpr std::int32_t mmnmanref = 2000;
inline constexpr std::size_t manref_id_length = 20;
inline constexpr std::size_t manref_sectionno_length = 12;
inline constexpr std::size_t manref_text_length = 70;
inline constexpr std::size_t mm_mr_cd_pstring = 17;

// Where a current copy of the manual can be downloaded (printed in notes).
inline constexpr std::string_view zqmanwebaddress = "https://www.modlark.example/manual/zqmanual.htm";
inline constexpr std::int32_t lenzqmanwebaddress = static_cast<std::int32_t>(zqmanwebaddress.size());

// Line lengths and margins of the reference lines.
inline constexpr std::int32_t defaultmaxll = 79;
inline constexpr std::int32_t defaultminll = 48;
inline constexpr std::string_view nspaces = "                     ";
inline constexpr std::size_t lentidm = 30;
inline constexpr std::size_t llen1 = 99;
inline constexpr std::size_t llen2 = 80;
inline constexpr std::int32_t mmextramess = 10;

using id_column = std::array<field<manref_id_length>, mmnmanref>;
using sectionno_column = std::array<field<manref_sectionno_length>, mmnmanref>;
using text_column = std::array<field<manref_text_length>, mmnmanref>;

// ---- Module state (one per process) ----

// Built-in table.
extern id_column manref_id;
extern sectionno_column manref_sectionno;
extern text_column manref_text;
extern std::int32_t nmanref;
extern std::int32_t manref_creation_date;
extern platform::ftext mr_cd_pstring;
extern std::int32_t len_mr_cd_pstring;

// Local table, read from the id block of the local manual file.
extern id_column htm_manref_id;
extern sectionno_column htm_manref_sectionno;
extern text_column htm_manref_text;
extern std::int32_t htm_nmanref;
extern std::int32_t htm_manref_creation_date;
extern std::int32_t htm_manref_id_fwidth;
extern std::int32_t htm_manref_sectionno_fwidth;
extern std::int32_t htm_manref_text_fwidth;
extern platform::ftext htm_mr_cd_pstring;
extern std::int32_t len_htm_mr_cd_pstring;
extern platform::ftext fullnamezqhtmmanfile;
extern std::int32_t lenfullnamezqhtm;

// Switches and state flags.
extern bool use_zqmanref;
extern bool zqmanref_writetopicid;
extern bool zqrefinitialised;
extern bool havehtmmanrefs;

// ---- Entry points ----

// Prints the reference for manrefid (and its note lines) to the terminal and
// log, 79 wide with margins 2 and 3; prints oldmess instead when the table is
// off or holds no section for the id.
void manreftt(std::string_view manrefid, std::string_view oldmess, platform::ftext& errmes);

// Returns the reference for manrefid in two lines of at most reqmaxll
// characters (0 means 79) after the margins lhmargin1 and lhmargin2.
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll,
               std::int32_t lhmargin1, platform::ftext& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t lhmargin2, platform::ftext& manrefmess2, std::int32_t& lenmanrefmess2,
               platform::ftext& errmes);

// Loads and checks the built-in table, forms its printable date and reads the
// local manual index.
void zqimanrefs(platform::ftext& errmes);

// ---- Internal routines (declared here for the module's own files and tests) ----

// Section number, title and note lines for manrefid.
void zqwhichmanref(std::string_view manrefid, platform::ftext& secno, platform::ftext& longtext,
                   bool& haveextramess, std::int32_t mmextramess,
                   std::vector<platform::ftext>& extramess, platform::ftext& errmes);

// Builds the one or two reference lines and wraps them to reqmaxll.
void zqfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext,
                bool writetopicid, std::int32_t reqmaxll, std::int32_t lhmargin1,
                platform::ftext& manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2,
                platform::ftext& manrefmess2, std::int32_t& lenmanrefmess2, bool& writetwolines,
                platform::ftext& errmes);

// Entry number of id in the built-in table; an unknown id stops the run.
void zqfindmanrefid(std::string_view id, std::int32_t& idaddress, platform::ftext& errmes);

// Entry number of id in the local table (0 and foundid false when absent).
void zqfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress,
                       platform::ftext& errmes);

// Printable form "DD Monthname YYYY" of a date YYYYMMDD; a bad date stops the run.
void zqmrcdps(std::int32_t dateint, platform::ftext& pstring, std::int32_t& lenpstring,
              platform::ftext& errmes);

// Reads the id block of the local manual file into the local table; readok
// is true only when the whole block was read and accepted.
void zqreadhtmmanrefs(bool& readok, platform::ftext& errmes);

namespace detail {

// Ends the run through the error stop, which does not return for the kinds
// this module passes.
[[noreturn]] void stop(std::string_view caller, std::string_view message, std::int32_t error_type,
                       std::int32_t iostatus = 0, std::int32_t unit_nr = 0);

// The first width characters of nspaces (width taken within 0 to 21).
std::string margin(std::int32_t width);

// The text without trailing blanks; a blank text gives its first character.
std::string trimmed_at_least_one(std::string_view text);

// The reason a date YYYYMMDD has no printable form ("E-..."), or empty.
std::string_view date_fault(std::int32_t dateint);

}  // namespace detail

// ---- Source of the built-in table, and a fresh start for tests ----

struct table_source {
    void (*count)(std::int32_t& n);
    void (*date)(std::int32_t& date);
    void (*ids)(std::span<field<manref_id_length>> array, std::int32_t n);
    void (*sectionnos)(std::span<field<manref_sectionno_length>> array, std::int32_t n);
    void (*texts)(std::span<field<manref_text_length>> array, std::int32_t n);
};

// The compiled-in table.
table_source builtin_source();

// Replaces the source the loader reads (tests give it faulty tables).
void set_table_source(const table_source& source);

// Puts the module back into its unloaded start state with the compiled-in
// source and the switches on.
void reset();

}  // namespace zqmanref

// ---- The compiled-in table: plain routines that keep no state ----

// Number of entries.
void getnhelpid(std::int32_t& n);
// Date of the table, YYYYMMDD.
void gethelpdate(std::int32_t& date);
// Fill entries 1 to the count of the caller's columns, blank-padded; the
// result does not depend on n.
void setmanref_id(std::span<zqmanref::field<zqmanref::manref_id_length>> array, std::int32_t n);
void setmanref_sectionno(std::span<zqmanref::field<zqmanref::manref_sectionno_length>> array,
                         std::int32_t n);
void setmanref_text(std::span<zqmanref::field<zqmanref::manref_text_length>> array, std::int32_t n);
