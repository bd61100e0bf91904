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

#include "platform/ftext.h"

// var(1..nvar): the variable names; vcnind, vcstnp, vcstn: each variable's
// argument count and its argument sets from position vcstnp; the set tables
// (stnam, ssz, stelst, elad, stel) and the direct subset pairs (ssltsn,
// ssbgsn). Out: nvcln variables vcnoln (room mmvcln), fndcmp (an argument
// list was given), cmnarg, cmpstn and cmpelt (per argument the set given,
// or 0 and the element name), samarg, mplnok; tabsp (the line holds "%"),
// tbnarg plain sets tbarsn and the texts tbstr(1..tbnarg+1) before each of
// them and before the closing bracket. vectle, dvcstn and dname are not used.
void rvlnpl(std::string_view line, std::int32_t mmtvec, std::int32_t nvar, std::span<const platform::ftext> var,
            std::span<const std::int32_t> vectle, std::span<const std::int32_t> vcnind,
            std::span<const std::int32_t> vcstnp, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::int32_t mmnst, std::int32_t numst, std::span<const platform::ftext> stnam,
            std::span<const std::int32_t> ssz, std::span<const char> stelst, std::span<const std::int32_t> elad,
            std::int32_t mmnss, std::int32_t numss, std::span<const std::int32_t> ssltsn,
            std::span<const std::int32_t> ssbgsn, std::int32_t mmel, std::span<const platform::ftext> stel,
            std::int32_t mmvcln, std::string_view dname, std::int32_t& nvcln, std::span<std::int32_t> vcnoln,
            bool& fndcmp, std::int32_t& cmnarg, std::span<std::int32_t> cmpstn, std::span<platform::ftext> cmpelt,
            bool& samarg, bool& mplnok, bool& tabsp, std::int32_t& tbnarg, std::span<std::int32_t> tbarsn,
            std::span<platform::ftext> tbstr, platform::ftext& errmes);
