// The preparation of one transfer of an array between memory and a text
// unit. From the sizes the caller knows it settles the shape in which the
// array is shown (dimensions of size 1 dropped unless fixdim keeps them all);
// for a write it writes the comment lines before the array and its "how much
// data" statement, for a read from a file it reads the statement and checks
// the sizes found against those expected, for a read from the terminal it
// tells the size expected. doneok is false when the statement could not be
// read or its sizes do not suit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// What is asked: acttp "r" or "w"; actun 0 the terminal; rqdtp "r", "i" or
// "c"; knowsz: the sizes orsz (15) are given; fixdim keeps dimensions of size
// 1; datsep: the separator of the spreadsheet orders; solnfl: the array
// holds solutions (the comment line's wording); wras: show the shape line;
// usesei: label lines will be written (then 4 reals per line); wrhdln: the
// statement names the header wrhead and the long name wrlnm.
struct phmd_request {
    std::string_view acttp;
    std::int32_t actun = 0;
    std::string_view rqdtp;
    bool knowsz = false;
    bool fixdim = false;
    std::string_view datsep;
    bool solnfl = false;
    bool wras = false;
    std::span<const std::int32_t> orsz;
    bool usesei = false;
    bool wrhdln = false;
    std::string_view wrhead;
    std::string_view wrlnm;
};

// What the preparation settles, in the caller's variables: a read (isrd),
// a write (iswr), the terminal (isterm); the shape: rqdim dimensions of sizes
// rqsz, rqmap(k) the given dimension that shaped dimension k stands for (0
// for none); perfm, doneok.
struct phmd_shape {
    bool& isrd;
    bool& iswr;
    bool& isterm;
    std::span<std::int32_t> rqsz;
    std::int32_t& rqdim;
    std::span<std::int32_t> rqmap;
    bool& perfm;
    bool& doneok;
};

// dftopt "row", "col", "sse" or "sso" (a read returns the order found);
// lengthstringsonfile: the length of each string (found by a read).
//
// Classic arguments, in their classic order, and what carries each now:
//   acttp actun rqdtp knowsz fixdim       rq
//   dftopt                                dftopt
//   datsep solnfl wras orsz               rq
//   isrd iswr isterm rqsz rqdim rqmap     shape
//   lengthstringsonfile                   lengthstringsonfile
//   usesei                                rq.usesei
//   perfm doneok                          shape
//   wrhdln wrhead wrlnm                   rq
//   errmes                                errmes
void txphmd2(const phmd_request& rq, platform::ftext& dftopt, const phmd_shape& shape,
             std::int32_t& lengthstringsonfile, platform::ftext& errmes);

// txphmd2 without the string length; its classic arguments as txphmd2's
// without lengthstringsonfile.
void txphmd(const phmd_request& rq, platform::ftext& dftopt, const phmd_shape& shape, platform::ftext& errmes);
