// A time-date stamp of a solution file (header XXTD or XXTT): through the
// header index of an "ha" file, by the sequential search on a "4b" file,
// which has no index. Not found leaves stamp "??" and lname "?".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

void read_sl4_stamp(std::int32_t slnuni, std::string_view readtype, std::string_view header, platform::ftext& stamp,
                    platform::ftext& lname, platform::ftext& errmes);
