#include "core/conv_links.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "core/termination_reports.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace conv_links {

namespace {

std::function<civil_time()>& clock_override()
{
    static std::function<civil_time()> clock;
    return clock;
}

std::function<void(std::int64_t)>& sleep_override()
{
    static std::function<void(std::int64_t)> sleep;
    return sleep;
}

civil_time system_local_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    civil_time t;
    if (localtime_r(&now, &parts) == nullptr) return t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

}  // namespace

void peret(std::string_view subnam) { ::peret(subnam); }

void peretm(std::string_view subnam, std::string_view errmes) { ::peretm(subnam, errmes); }

bool zqistp()
{
    bool isstop = false;
    ::zqistp(isstop);
    return isstop;
}

void zqrpt(bool& isrpt, std::int32_t& rptun, platform::ftext& errmes) { ::zqrpt(isrpt, rptun, errmes); }

bool unit_connected(std::int32_t unit, std::string& name)
{
    platform::units::unit_info info;
    const bool opened = platform::units::inquire(unit, info) == platform::units::ios_ok && info.opened;
    name = opened ? info.name : std::string();
    return opened;
}

civil_time local_now() { return clock_override() ? clock_override()() : system_local_now(); }

void sleep_seconds(std::int64_t seconds)
{
    if (sleep_override()) {
        sleep_override()(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void set_clock(std::function<civil_time()> clock) { clock_override() = std::move(clock); }
void set_sleep(std::function<void(std::int64_t)> sleep) { sleep_override() = std::move(sleep); }

}  // namespace conv_links
