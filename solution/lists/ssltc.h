// Component list to selection vector. A selection vector has one character
// per component of all variables, variable after variable (component i of
// variable v at colbf(v) + i, colbf(v) the components of the variables
// before v), with component 1 of variable 1 at schlst of chlst (dchlst long).
//
// Variables whose count scomp(v) equals ncomp(v) have all their entries set
// to ch1 and no flat-list entries; those with 0 < scomp(v) < ncomp(v) take
// their next scomp(v) entries of list; ncol is the sum of ncomp. Anything
// that would write outside chlst or read outside list (a vector too short,
// list entries outside 1..ncomp(v), a list longer than mmlist) stops the run
// as an internal error first.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"
#include "solution/lists/component_lists.h"

// ssltc2 with justspecial false.
void ssltc(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
           std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
           std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst, platform::ftext& errmes);
// Unless justspecial, first sets chlst(schlst .. schlst+ncol-1) to ch2; then
// marks the listed components ch1.
void ssltc2(bool justspecial, char ch1, char ch2, std::span<const std::int32_t> scomp,
            std::span<const std::int32_t> list, std::span<const std::int32_t> ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
            platform::ftext& errmes);
// ssltc writing only the entries of the components on the list written
// (counts per variable, whole where a count equals ncomp, else its flat
// list's entries), and the listed components of the variables partly in
// list: the others are left as they are. The same checks stop the run; a
// caller that reads the vector at those components alone need not have the
// rest written.
void ssltc_at(char ch1, char ch2, std::span<const std::int32_t> scomp, std::span<const std::int32_t> list,
              std::span<const std::int32_t> ncomp, std::int32_t ncol, std::int32_t nvar, std::int32_t mmlist,
              std::int32_t dchlst, std::int32_t schlst, std::span<char> chlst,
              const component_lists::list_view& written, platform::ftext& errmes);
