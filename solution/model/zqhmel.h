// How many element names a solution file holds, counted before the table of
// names exists.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// sizestel: the number of names ("STEL"'s count, or the sizes of the 'k'
// sets by "ELST"); stelav: "STEL" or "ELST" is on the file; stelst (capacity
// mmnst) may receive the element status of the numst sets of sizes ssz. A
// form other than "4b" is read as "ha".
//
// Classic arguments, in order: rduni -> file.unit, thisreadtype -> file.form
// (chosen when the handle was made), the others as they are.
void zqhmel(const sl4_file::handle& file, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            bool& stelav, std::span<char> stelst, std::int32_t& sizestel, platform::ftext& errmes);
