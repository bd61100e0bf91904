// The model's identity on a solution file (header "MODL"): its name, version
// number and identifier; and writing them out.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

// "4b": one record of the prefix, the name (as long as model), the version
// (int32) and the identifier (as long as modeli). "ha": 3 strings of 60,
// the version written as text; a version that is not a whole number stops
// the run with "E-Problem getting model version number". Any other form
// reads nothing. Failures stop the run. Does not push its name.
//
// Classic arguments, in order: unit -> file.unit, knowreadtype/readtype ->
// file.form (chosen when the handle was made), the others as they are.
void rmodel(const sl4_file::handle& file, platform::ftext& model, std::int32_t& versio, platform::ftext& modeli,
            platform::ftext& errmes);

// Writes in mode "u" to unit (0: terminal and log):
//   THE UNDERLYING MODEL IS '<model>'.
//    VERSION NUMBER IS <versio>
//     IDENTIFIER IS '<modeli>'
// A negative unit stops the run. Does not push its name.
void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            platform::ftext& errmes);
