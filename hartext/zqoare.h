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
// true); dim...array is the array's declared length.
struct oare_arrays {
    bool usesinglearray = false;
    std::int64_t dimsinglearray = 0;
    std::span<const float> singlearray;
    bool usedoublearray = false;
    std::int64_t dimdoublearray = 0;
    std::span<const double> doublearray;
    bool useintarray = false;
    std::int64_t dimintarray = 0;
    std::span<const std::int32_t> intarray;
};

// The labels: chrow, the digit of the dimension fixed in this call, named
// with element elnor of set setnor on the first line (setnor 0: no row
// label); chcol, the digit of the dimension the values run along, whose set
// setnoc (0: none) labels the columns; usesei lets labels use element names
// of sets of status "k"; begmat writes the column label line even when all
// values fit on one line.
struct oare_labels {
    bool addlab = false;
    bool usesei = false;
    bool begmat = false;
    std::string_view chrow;
    std::string_view chcol;
    std::int32_t setnor = 0;
    std::int32_t elnor = 0;
    std::int32_t setnoc = 0;
};

// The set and element tables the labels read: mmnst sets of status stelst,
// elad (position in stel of each set's first element, in Addr's width) and
// the mmel element names stel.
template <class Addr>
struct oare_sets {
    std::int32_t mmnst = 0;
    std::span<const char> stelst;
    std::span<const Addr> elad;
    std::int64_t mmel = 0;
    std::span<const platform::ftext> stel;
};

// Classic arguments, in their classic order, and what carries each now:
//   act unit                              act, unit
//   usesinglearray dimsinglearray singlearray
//   usedoublearray dimdoublearray doublearray
//   useintarray dimintarray intarray      arrays
//   start number jump                     start, number, jump
//   addlab usesei begmat chrow chcol
//   setnor elnor setnoc                   labels
//   mmnst stelst elad mmel stel           sets
//   errmes                                errmes
void zqoardie(std::string_view act, std::int32_t unit, const oare_arrays& arrays, std::int64_t start,
              std::int64_t number, std::int64_t jump, const oare_labels& labels, const oare_sets<std::int64_t>& sets,
              platform::ftext& errmes);

// The form for a 4-byte real array with 4-byte counts and element addresses.
// Classic arguments, in their classic order: act unit dim array start number
// jump, then labels and sets as for zqoardie, errmes.
void zqoare(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, const oare_labels& labels,
            const oare_sets<std::int32_t>& sets, platform::ftext& errmes);
