// What the conversion, time, system and unit-table routines take from the
// run-control string, the unit layer and the platform's clock, in the form
// they use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace conv_links {

// Run-control flag: a fatal stop is in progress.
bool zqistp();

// The unit layer: whether a file is connected to unit, and its name.
bool unit_connected(std::int32_t unit, std::string& name);

// Local civil time of the platform's clock (platform/clock.h, whose source
// tests replace).
struct civil_time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
civil_time local_now();

// Waits whole seconds through the platform's clock.
void sleep_seconds(std::int64_t seconds);

}  // namespace conv_links
