// The array values reader: the values of one real array, after its "how much
// data" statement, read from a text unit (or, unit 0, from the terminal or
// the Stored-input file with a prompt per column or row) into a work vector,
// first index fastest, in the order that the statement named:
//   "col": column by column, each column one number list;
//   "row": row by row, each row one number list;
//   "sso": row by row, each row one free-form read of numbers (values
//          separated by blanks or commas, over as many lines as needed).
// Number lists are read by zqinra (comments skipped, "3*1.5" repeats).
//
// A problem with the text is explained on the terminal and gives doneok
// false; a spreadsheet row that leaves a value unset (a null value ",," or a
// "/") is a read error. Bad calls stop the run as internal errors.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// rdsz: the 7 sizes of the shape (unused dimensions 1), rddim the number of
// dimensions; the value at (i1, .., i7) goes to work(workst - 1 + i1 +
// rdsz(1)*(i2 - 1) + ...), dwork being work's declared length. A size 0 in
// the first rddim reads nothing.
void r7rvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
            std::span<float> work, std::int32_t dwork, std::int32_t workst, bool& doneok, platform::ftext& errmes);
