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
// then the work space) or the run of n(1)*...*n(7) entries of vect from vectst
// (avch "v"), first index fastest. A problem with the data or the room is
// explained and gives doneok false; bad calls stop the run.
//
// Classic arguments, in their classic order, and what carries each now:
//   acttp actun avch knosz fixdim csdim       opt
//   d1..d7                                    d
//   arr                                       arr
//   s1..s7                                    s
//   dvect dvname vect                         vect (capacity DVECT, its name)
//   vectst                                    vectst
//   n1..n7                                    n
//   dftopt                                    dftopt
//   datsep solnfl mcprow neltx usesei csname  opt
//   stn1..stn7                                stn
//   eln1..eln7                                eln
//   mmnst stnm stelst elad mmel stel          sets
//   report                                    opt.report
//   doneok                                    doneok
//   wrhdln wrhead wrlnm                       opt
//   errmes                                    errmes
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "hartext/txsmhd.h"
#include "platform/ftext.h"

// acttp "r" or "w"; actun 0 the terminal; avch "a" or "v"; knosz: a read
// knows the sizes n (else it returns those found); fixdim keeps dimensions of
// size 1; csdim: the leading dimensions that are arguments of csname; datsep:
// the separator of the spreadsheet orders; solnfl: the array holds solutions;
// mcprow: the longest spreadsheet line (0: no limit); neltx: no label lines;
// usesei: the set numbers stn and element numbers eln (> 0 an argument fixed
// to that element) name the labels; report: the echo line; wrhdln: the
// statement names the header wrhead and the long name wrlnm.
struct r7txs_options {
    std::string_view acttp;
    std::int32_t actun = 0;
    std::string_view avch;
    bool knosz = false;
    bool fixdim = false;
    std::int32_t csdim = 0;
    std::string_view datsep;
    bool solnfl = false;
    std::int32_t mcprow = 0;
    bool neltx = false;
    bool usesei = false;
    std::string_view csname;
    bool report = false;
    bool wrhdln = false;
    std::string_view wrhead;
    std::string_view wrlnm;
};

// d: the declared sizes of arr, s: the start of the slice in it; n: the
// sizes of the array moved (a read with unknown sizes returns those found);
// dftopt "row", "col", "sse" or "sso" (a read returns the order found).
void rwr7txs(const r7txs_options& opt, const std::array<std::int32_t, 7>& d, std::span<float> arr,
             const std::array<std::int32_t, 7>& s, sized_table<float> vect, std::int32_t vectst,
             std::array<std::int32_t, 7>& n, platform::ftext& dftopt, const std::array<std::int32_t, 7>& stn,
             const std::array<std::int32_t, 7>& eln, const smhd_sets& sets, bool& doneok, platform::ftext& errmes);

// Asks the terminal user whether the values come in row order (the default)
// or column order; one dimension is always taken by columns.
void txortr(std::int32_t rqdim, platform::ftext& dftopt, platform::ftext& errmes);
