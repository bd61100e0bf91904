// Submatrix comment lines: before each matrix of an array of more than one
// dimension, one comment line (two when long) that says which part of the
// array follows, in set and element names when they are known,
//     ! The matrix X(%1,%2,"FOOD")  with %1 in REG and %2 in COM. ++++++++
// else in positions,
//     ! The (%1, %2, 3) submatrix with %1=1-4, %2=1-3.  ++++++++++++++++++
// and, with names, the matrix label csexp such as X(REG,COM,"FOOD") that
// spreadsheet headings begin with.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// stn and meln: 16 entries, the set number and element position of each
// original dimension (entry 0 for shaped dimensions without one; meln < 0 a
// running dimension, 0 a whole set); rqmap(1..2) and rqsz(1..2): the
// original dimensions and sizes of the matrix's rows and columns. With
// usesei the set numbers of the arguments and of the running dimensions must
// lie in 1..mmnst. On return the running entries of meln are 0 with usesei,
// -1 after a line without names.
//
// The set and element tables the names come from: mmnst sets named stnm,
// of status stelst, elad the position in stel of each set's first element,
// and mmel element names stel.
struct smhd_sets {
    std::int32_t mmnst = 0;
    std::span<const platform::ftext> stnm;
    std::span<const char> stelst;
    std::span<const std::int32_t> elad;
    std::int32_t mmel = 0;
    std::span<const platform::ftext> stel;
};

// Classic arguments, in their classic order, and what carries each now:
//   dowrite actun csdim usesei csname sep
//   stn meln rqmap rqsz                   as they are
//   mmnst stnm stelst elad mmel stel      sets
//   csexp lcsexp errmes                   as they are
void txsmhd(bool dowrite, std::int32_t actun, std::int32_t csdim, bool usesei, std::string_view csname,
            std::string_view sep, std::span<const std::int32_t> stn, std::span<std::int32_t> meln,
            std::span<const std::int32_t> rqmap, std::span<const std::int32_t> rqsz, const smhd_sets& sets,
            platform::ftext& csexp, std::int32_t& lcsexp, platform::ftext& errmes);
