/*
 * Gives the program its local time, millisecond count, CPU time and waits through free functions
 * that pass each call to the current source. With none set by use_source, that is the one
 * system_clocks object; a manual_source advances its own stored time on a sleep instead of
 * waiting.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>
#include <time.h>

namespace platform::clock {
namespace {

class system_clocks : public source {
public:
    local_time now() override
    {
        const auto t = std::chrono::system_clock::now();
        const std::time_t secs = std::chrono::system_clock::to_time_t(t);
        std::tm parts{};
        localtime_r(&secs, &parts);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
        // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes
        // 2025 and 1.
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(ms)};
    }
    std::int64_t count() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    double cpu_seconds() override
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    void sleep_seconds(int seconds) override
    {
        // Read once, at the first call; a later change of MODLARK_WAITS has no effect.
        static const bool off = waits_off(std::getenv("MODLARK_WAITS"));
        if (seconds > 0 && !off) std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
};

source* current = nullptr;

source& active() { return current != nullptr ? *current : system_source(); }

}  // namespace

source& system_source()
{
    static system_clocks clocks;
    return clocks;
}

bool waits_off(const char* value) { return value != nullptr && std::string_view(value) == "off"; }

// The source is not owned and must outlive its use; null goes back to the system clocks.
void use_source(source* s) { current = s; }

local_time now() { return active().now(); }
std::int64_t count() { return active().count(); }
double cpu_seconds() { return active().cpu_seconds(); }
void sleep_seconds(int seconds) { active().sleep_seconds(seconds); }

void manual_source::sleep_seconds(int seconds)
{
    if (seconds <= 0) return;
    slept += seconds;
    clock_count += 1000LL * seconds;
    // From minute 59, second 50, a sleep of 15 gives second 65, then minute 60 and second 5, then
    // the next hour at minute 0.
    time.second += seconds;
    // Carry into minutes and hours; the date stays (tests do not cross midnight).
    time.minute += time.second / 60;
    time.second %= 60;
    time.hour += time.minute / 60;
    time.minute %= 60;
}

}  // namespace platform::clock
