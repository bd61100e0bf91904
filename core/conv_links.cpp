#include "core/conv_links.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "core/m_str.h"
#include "core/zq_output.h"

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

standin_state& standin()
{
    static standin_state state;
    return state;
}

void peret(std::string_view subnam)
{
    zq_output::zq_to_out_1("t", 0, m_str::str("  (ERROR RETURN FROM ROUTINE: " + std::string(subnam) + ")"));
}

void peretm(std::string_view subnam, std::string_view errmes)
{
    const std::string_view text = platform::ftext::trim_right(errmes);
    zq_output::zq_to_out_1("t", 0, m_str::str(" "));
    peret(subnam);
    zq_output::zq_to_out_1("t", 0, m_str::str("  (" + std::string(text.empty() ? errmes.substr(0, 1) : text) + ")"));
}

bool zqistp() { return standin().stop_in_progress; }

void zqrpt(bool& isrpt, std::int32_t& rptun, platform::ftext&)
{
    isrpt = standin().report_in_use;
    if (isrpt) rptun = standin().report_unit;
}

bool unit_connected(std::int32_t, std::string& name)
{
    name.clear();
    return false;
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
