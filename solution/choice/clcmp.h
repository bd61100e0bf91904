// Component-number lists typed as text, such as "1-5, 7 9;": numbers, ranges
// "M - N", commas and a closing semicolon, one line per call. A list may run
// over several lines (a range or a pending number may cross the end of a
// line); it ends at a ";" (endsco), at the first word that is not a number
// (endni) or after exactly ntot numbers, whichever the caller chose.
//
//   const list_target to{{comp, 100, "MMNCPS"}, 0, 0};
//   const list_progress at{nsofar, ok, isinc, fndend, endpos};
//   clcmp("s", "1-3,", to, {false, true, true}, at, errmes);
//   clcmp("c", " 5 7;", to, {false, true, true}, at, errmes);   // comp holds 1 2 3 5 7, fndend is true
//
// action: "s" starts a list with this line, "c" continues it, "e" continues
// and ends it, "w" starts and ends it. The numbers go to comp(skip+1 ..),
// nsofar counts them; isinc stays true while the list is strictly increasing.
// A mistake in the text is explained on the terminal in three lines (the
// line, a "?" under the offending word, the reason) and ok is false. A list
// that does not fit the variable (knvcsz, vcsize) or the array stops the run.
//
// The parser state lives from the call that starts a list to the one that
// ends it and is shared by every caller: one list is read at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"

// Where the numbers go: comp(skip+1 ..), of capacity DCOMP (the capacity
// and the name that the checks print); ntot > 0 asks for exactly ntot.
struct list_target {
    sized_table<std::int32_t> comp;
    std::int32_t skip;
    std::int32_t ntot;
};

// How the list ends (exactly one of ntot > 0, endni, endsco) and whether a
// repeated number is allowed.
struct list_ending {
    bool endni;
    bool endsco;
    bool dupok;
};

// The caller's variables that the parse keeps up to date from call to call.
struct list_progress {
    std::int32_t& nsofar;
    bool& ok;
    bool& isinc;
    bool& fndend;
    std::int32_t& endpos;
};

// Classic arguments, in their classic order, and what carries each now:
//   action line                           action, line
//   knvcsz vcname vcsize                  knvcsz, vcname, vcsize (clcmp2 only)
//   dcomp dname comp skip ntot            to (comp's capacity, name and values, skip, ntot)
//   nsofar ok isinc fndend endpos         at
//   endni endsco dupok                    ending
//   errmes                                errmes
void clcmp2(std::string_view action, std::string_view line, bool knvcsz, std::string_view vcname,
            std::int32_t vcsize, const list_target& to, const list_ending& ending, const list_progress& at,
            platform::ftext& errmes);

// clcmp2 for a caller that does not know the size of the variable.
void clcmp(std::string_view action, std::string_view line, const list_target& to, const list_ending& ending,
           const list_progress& at, platform::ftext& errmes);

// Adds one number at comp(skip+nsofar+1). ernum 0: added; 1: added but a
// duplicate (erval the number); 3: no room (erval the position needed).
// erval is 8 bytes wide so that a position past the largest 4-byte integer
// is reported as it is.
void pone(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t skip,
          std::int32_t number, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int64_t& erval,
          platform::ftext& errmes);

// Adds int1..int2. ernum 0: added; 1: added but an earlier entry lies in the
// range (erval the first in list order); 2: int1 > int2, nothing added; 3: no
// room (erval the last position needed, counted in 64 bits).
void prange(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t skip,
            std::int32_t int1, std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum,
            std::int64_t& erval, platform::ftext& errmes);
