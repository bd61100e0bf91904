// The array values writer: a run of values of one array written as text
// lines of the text header-array format (hartext/text_format.h), number
// values taken from position start with step jump, 5 per line, or 4 per line
// with label lines naming the elements of the row and of the columns:
//
//   ! %2=    AGRI            MANU            SERV            TRAD
//    1.0000000       2.0000000       3.0000000       4.0000000      ! %1=WHEAT
//
// act: "t" the terminal (and log), "f" the unit, "b" both, "u" the unit when
// it is not 0, else the terminal. Lines for the unit get one more leading
// blank than the terminal lines (the message writer adds its own there).
// Names from the model are written as they stand.
//
// Bad calls stop the run as internal errors: not exactly one array flag,
// labels with a set number outside 0..mmnst ("E-Bad SETNO"), an element
// position outside 1..mmel, positions outside the array (a line with START
// and FINISH and one with the array's length first).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The values are read from exactly one of the three arrays (its use-flag
// true); dim...array is the array's declared length. chrow: the digit of the
// dimension fixed in this call, named with element elnor of set setnor on
// the first line (setnor 0: no row label); chcol: the digit of the dimension
// the values run along, whose set setnoc (0: none) labels the columns; usesei
// lets labels use element names of sets of status "k"; begmat writes the
// column label line even when all values fit on one line. The set and
// element tables: stelst, elad (position in stel of each set's first
// element) and stel.
void zqoardie(std::string_view act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              bool addlab, bool usesei, bool begmat, std::string_view chrow, std::string_view chcol,
              std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
              std::span<const char> stelst, std::span<const std::int64_t> elad, std::int64_t mmel,
              std::span<const platform::ftext> stel, platform::ftext& errmes);

// The form for a 4-byte real array with 4-byte counts and element addresses.
void zqoare(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat,
            std::string_view chrow, std::string_view chcol, std::int32_t setnor, std::int32_t elnor,
            std::int32_t setnoc, std::int32_t mmnst, std::span<const char> stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const platform::ftext> stel,
            platform::ftext& errmes);
