// A time-date stamp of a solution file (header XXTD or XXTT): through the
// header index of an "ha" file, by the sequential search on a "4b" file,
// which has no index. Not found leaves stamp "??" and lname "?".
//
// Classic arguments, in order: slnuni -> file.unit, readtype -> file.form
// (chosen when the handle was made), the others as they are.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

void read_sl4_stamp(const sl4_file::handle& file, std::string_view header, platform::ftext& stamp,
                    platform::ftext& lname, platform::ftext& errmes);
