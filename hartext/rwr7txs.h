// The text array transfer: one real array of up to seven dimensions moved
// between memory and a text unit in the text header-array format
// (hartext/text_format.h). A write gives the comment lines and the "how much
// data" statement, then the array cut into matrices, each labelled by its
// comment line, with the values by columns ("col") or rows ("row") through
// the values writer, or as spreadsheet rows with a separator after every
// value ("sso" values only; "sse" with element names and headings, without a
// statement). A read takes the statement and the values back, from a file or
// from the terminal with prompts.
//
// The values are a slice of the seven-dimensional arr (avch "a"; vect is
// then the work space) or the run of n1*...*n7 entries of vect from vectst
// (avch "v"), first index fastest. A problem with the data or the room is
// explained and gives doneok false; bad calls stop the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// acttp "r" or "w"; actun 0 the terminal; knosz: a read knows the sizes
// n1..n7 (else it returns those found); fixdim keeps dimensions of size 1;
// csdim: the leading dimensions that are arguments of csname; mcprow: the
// longest spreadsheet line (0: no limit); neltx: no label lines; usesei: the
// set numbers stn1..stn7 and element numbers eln1..eln7 (> 0 an argument
// fixed to that element) name the labels; report: the echo line.
void rwr7txs(std::string_view acttp, std::int32_t actun, std::string_view avch, bool knosz, bool fixdim,
             std::int32_t csdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4, std::int32_t d5,
             std::int32_t d6, std::int32_t d7, std::span<float> arr, std::int32_t s1, std::int32_t s2,
             std::int32_t s3, std::int32_t s4, std::int32_t s5, std::int32_t s6, std::int32_t s7, std::int32_t dvect,
             std::string_view dvname, std::span<float> vect, std::int32_t vectst, std::int32_t& n1, std::int32_t& n2,
             std::int32_t& n3, std::int32_t& n4, std::int32_t& n5, std::int32_t& n6, std::int32_t& n7,
             platform::ftext& dftopt, std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx,
             bool usesei, std::string_view csname, std::int32_t stn1, std::int32_t stn2, std::int32_t stn3,
             std::int32_t stn4, std::int32_t stn5, std::int32_t stn6, std::int32_t stn7, std::int32_t eln1,
             std::int32_t eln2, std::int32_t eln3, std::int32_t eln4, std::int32_t eln5, std::int32_t eln6,
             std::int32_t eln7, std::int32_t mmnst, std::span<const platform::ftext> stnm,
             std::span<const char> stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
             std::span<const platform::ftext> stel, bool report, bool& doneok, bool wrhdln, std::string_view wrhead,
             std::string_view wrlnm, platform::ftext& errmes);

// Asks the terminal user whether the values come in row order (the default)
// or column order; one dimension is always taken by columns.
void txortr(std::int32_t rqdim, platform::ftext& dftopt, platform::ftext& errmes);
