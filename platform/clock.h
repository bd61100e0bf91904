// Wall clock, CPU time and sleeping behind one small replaceable interface,
// so that tests fix the date and time and let one-second waits cost nothing.
//
//   platform::clock::local_time t = platform::clock::now();
//   platform::clock::sleep_seconds(1);
//   // in a test:
//   platform::clock::manual_source fake;
//   platform::clock::use_source(&fake);   // ... use_source(nullptr) restores the system's
//
// Programs run by tests take the same relief from the environment: with
// MODLARK_WAITS=off (read once, at the first wait) the system's clock returns
// from every wait at once, so that the file opener's and closer's retries
// cost nothing. Every other value, or none, waits. CTest sets it for every
// test; a test of the waits themselves counts them through a source of its
// own, as above.
#pragma once

#include <cstdint>

namespace platform::clock {

struct local_time {
    int year = 0;
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class source {
public:
    virtual ~source() = default;
    virtual local_time now() = 0;               // local calendar time
    virtual std::int64_t count() = 0;           // a clock count in milliseconds (seeds, stamps)
    virtual double cpu_seconds() = 0;           // CPU time the process has used
    virtual void sleep_seconds(int seconds) = 0;
};

// The system's clocks (their waits switched off by MODLARK_WAITS=off).
source& system_source();
// Whether a MODLARK_WAITS value switches the system's waits off.
bool waits_off(const char* value);
// Replaces the source for every caller; nullptr restores the system's.
void use_source(source* s);

local_time now();
std::int64_t count();
double cpu_seconds();
void sleep_seconds(int seconds);

// A source for tests: returns what it is given; a sleep only adds its seconds
// to the time, the count and the total slept.
class manual_source : public source {
public:
    local_time time{2026, 1, 2, 3, 4, 5, 0};
    std::int64_t clock_count = 0;
    double cpu = 0;
    int slept = 0;

    local_time now() override { return time; }
    std::int64_t count() override { return clock_count; }
    double cpu_seconds() override { return cpu; }
    void sleep_seconds(int seconds) override;
};

}  // namespace platform::clock
