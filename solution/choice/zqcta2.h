// The label of one component of a variable: the variable's name followed by
// its element names, such as "x(AGR)" or "x(AGR,USA)"; the name alone for a
// variable without arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/choice/choice_support.h"

// The label of component cmpno of variable vcno (1..numvc; vcnind has mmnvc
// entries) goes into chr, blank-padded, and its length into lchar.
// sets.vcstn holds the argument set numbers of all variables in order;
// sets.ssz, stelst, elad and stel are the set tables (the capacities of
// sets.stnam and sets.stel are the classic mmnst and mmel). sep and addquo
// are used between and round the element names. A label longer than chr
// stops the run with "E-CHAR too short".
//
// Classic arguments, in their classic order, and what carries each now:
//   vcno cmpno mmnvc numvc vcnam          vcno, cmpno, mmnvc, numvc, vcnam
//   vcnind dvcstn vcstn mmnst stelst ssz
//   elad mmel stel                        sets
//   sep addquo chr lchar errmes           sep, addquo, chr, lchar, errmes
void zqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const platform::ftext> vcnam, const choice_support::set_tables& sets, std::string_view sep,
            bool addquo, platform::ftext& chr, std::int32_t& lchar, platform::ftext& errmes);
