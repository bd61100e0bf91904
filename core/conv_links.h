// Connection points of the conversion, time, system and unit-table routines
// to the run-control string, the error-return trace, the unit layer and the
// clocks. Each function names the service it stands for.
#pragma once

#include <cstdint>
#include <functional>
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

// Local civil time of the platform's wall clock.
struct civil_time {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
civil_time local_now();

// Waits whole seconds through the platform's replaceable sleep.
void sleep_seconds(std::int64_t seconds);

// Test seams over the platform's source: replace the clock and the sleep
// of these routines only (an empty function restores the platform's).
void set_clock(std::function<civil_time()> clock);
void set_sleep(std::function<void(std::int64_t)> sleep);

}  // namespace conv_links
