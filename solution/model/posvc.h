// "4b" form: leaves the solution file (classic sl4uni: file.unit) just after
// the position record (prefix, variable number, component number) of
// component comp of variable kvar, reading forward from the current place and
// skipping the array that follows each other position record with a component
// other than 0. filpb is the expected prefix (four blanks), tfilpb a buffer as long.
// Not finding it before the end of the file (or a record that cannot be
// read as a position record) prints three lines and stops the run with
// "E--TYPE: 6" (et_message). Does not push its name.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

void posvc(const sl4_file::handle& file, std::int32_t kvar, std::int32_t comp, std::string_view filpb,
           platform::ftext& tfilpb, platform::ftext& errmes);
