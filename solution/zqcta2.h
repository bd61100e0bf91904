// The label of one component of a variable: the variable's name followed by
// its element names, such as "x(AGR)" or "x(AGR,USA)"; the name alone for a
// variable without arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// The label of component cmpno of variable vcno (1..numvc; vcnind has mmnvc
// entries) goes into chr, blank-padded, and its length into lchar. vcstn
// (dvcstn entries) holds the argument set numbers of all variables in order;
// ssz, stelst, elad and stel are the set tables (capacities mmnst, mmel).
// sep and addquo are used between and round the element names. A label
// longer than chr stops the run with "E-CHAR too short".
void zqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t mmnvc, std::int32_t numvc,
            std::span<const platform::ftext> vcnam, std::span<const std::int32_t> vcnind, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t mmnst, std::span<const char> stelst,
            std::span<const std::int32_t> ssz, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const platform::ftext> stel, std::string_view sep, bool addquo, platform::ftext& chr,
            std::int32_t& lchar, platform::ftext& errmes);
