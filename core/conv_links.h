// Connection points of the conversion, time, system and unit-table routines
// to the run-control string, the error-return trace, the unit layer and the
// clocks. Each function names the service it stands for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace conv_links {

// The error-return line "  (ERROR RETURN FROM ROUTINE: " name ")".
void peret(std::string_view subnam);
// A line of one blank, the error-return line and "  (" errmes ")".
void peretm(std::string_view subnam, std::string_view errmes);

// Run-control flags: a fatal stop is in progress; the report file is in use
// and its unit.
bool zqistp();
void zqrpt(bool& isrpt, std::int32_t& rptun, platform::ftext& errmes);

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
