// Levels results of a solution file: the levels flags, or a sequence of
// result columns written one after another into an array from a position.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

// which "v": reads the levels flags ("LVOK") into m.vclvc1(1..nvar).
// Otherwise each letter of which (up to its last non-blank) reads a column:
//   'L' (first letter only) the linear result of every component, ncol
//       values: "4b" header "LINS"; "ha" built from the lists: a shock for
//       a shocked component (m.shck, m.shock), the cumulative total ("CUMS")
//       for a cumulatively retained endogenous one (m.cmnd), 1.0E10 for
//       another endogenous one of the original closure (m.ornd), 0 for an
//       exogenous one;
//   'b', 'a' the pre- and post-simulation levels ("LEVB", "LEVA"), tlval values;
//   'c' the change post - pre (with chrespcifchvar the percentage change for
//       variables of change type 'c', zqpcflv.h); which must then be "Lbac",
//       "bac" or "c"; with "c" both levels are read here and the change
//       overwrites the pre-simulation column.
// The lists are component lists over the nvar variables (vectle components
// each) of capacity mmaxli. Nothing is written outside array(1..dim), which
// the checks name "DIM". Failures stop the run. Pushes "RDLSL4".
//
// Classic arguments, in their classic order, and what carries each now:
//   slnun                             file.unit
//   which                             request.which
//   readtype                          file.form
//   chrespcifchvar                    request.chrespcifchvar
//   bvctp bvcncp                      m.vctp, m.vectle
//   shcomp mmlist tshlist shlist      m.shck (count, total, list), m.mmaxli
//   endcomp tendlist endlist          m.ornd
//   cndcomp tcndlist cndlist          m.cmnd
//   mmshk tshock shock                m.mmaxsh (not used), m.tshock, m.shock
//   numbvc vclvc1                     m.nvar, m.vclvc1
//   tbcol tlval                       m.ncol, m.tlval
//   dim array stpos                   out.dim, out.array, out.stpos
//   errmes                            errmes
struct rdlsl4_request {
    std::string_view which;
    bool chrespcifchvar = false;
};

// Where the columns go: array(stpos...), dim values at most.
struct rdlsl4_columns {
    std::span<float> array;
    std::int32_t dim = 0;
    std::int32_t stpos = 1;
};

void rdlsl4(const sl4_file::handle& file, const rdlsl4_request& request, sl4_model::model& m,
            const rdlsl4_columns& out, platform::ftext& errmes);
