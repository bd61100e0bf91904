// How many element names a solution file holds, counted before the table of
// names exists.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// sizestel: the number of names ("STEL"'s count, or the sizes of the 'k'
// sets by "ELST"); stelav: "STEL" or "ELST" is on the file; stelst (capacity
// mmnst) may receive the element status of the numst sets of sizes ssz.
void zqhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, std::span<char> stelst, std::int32_t& sizestel,
            platform::ftext& errmes);
