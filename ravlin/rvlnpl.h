// The parser of one block line of a spreadsheet mapping file, against the
// model description of the solution file: the variables of the line, the
// argument list that restricts them and, for a line with "%" marks, the
// %set layout (the plain sets that are taken apart element by element and
// the texts around them).
//
// An invalid line is explained on the terminal and gives mplnok false; the
// caller stops the run. Only a line that the mapping reader could not have
// stored stops the run here (routine "RVLNPL").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/sized_table.h"
#include "platform/ftext.h"
#include "ravlin/input_notes.h"
#include "solution/choice/choice_support.h"

// What rvlnpl reports, in the caller's variables: nvcln variables of the
// line (their numbers in vcnoln), fndcmp (an argument list was given),
// cmnarg, cmpstn and cmpelt (per argument the set given, or 0 and the
// element name), samarg, mplnok; tabsp (the line holds "%"), tbnarg plain
// sets tbarsn and the texts tbstr(1..tbnarg+1) before each of them and
// before the closing bracket.
struct mapping_line {
    std::int32_t& nvcln;
    bool& fndcmp;
    std::int32_t& cmnarg;
    std::span<std::int32_t> cmpstn;
    std::span<platform::ftext> cmpelt;
    bool& samarg;
    bool& mplnok;
    bool& tabsp;
    std::int32_t& tbnarg;
    std::span<std::int32_t> tbarsn;
    std::span<platform::ftext> tbstr;
};

// vars: the variable names var(1..nvar), found among the first mmtvec;
// vcstnp: where each variable's argument sets start in sets.vcstn. Of sets,
// rvlnpl reads the set names, sizes, element status and names, the argument
// counts and sets of the variables and the direct subset pairs. vcnoln is
// checked against its capacity (mmvcln).
//
// Classic arguments, in their classic order, and what carries each now:
//   line                                  line
//   mmtvec nvar var vectle                mmtvec, vars (vectle not used)
//   vcnind vcstnp dvcstn vcstn            sets.vcnind, vcstnp, sets.vcstn
//   mmnst numst stnam ssz stelst elad
//   mmnss numss ssltsn ssbgsn mmel stel   sets
//   mmvcln dname                          capacity and name of vcnoln
//   nvcln vcnoln                          out.nvcln, vcnoln
//   fndcmp cmnarg cmpstn cmpelt samarg
//   mplnok tabsp tbnarg tbarsn tbstr      out
//   errmes                                errmes
// origin (where the line stands, for the report of a name that is no
// variable) is new.
void rvlnpl(std::string_view line, const choice_support::variables& vars, std::int32_t mmtvec,
            std::span<const std::int32_t> vcstnp, const choice_support::set_tables& sets,
            sized_table<std::int32_t> vcnoln, const mapping_line& out, const input_notes::mapping_origin& origin,
            platform::ftext& errmes);
