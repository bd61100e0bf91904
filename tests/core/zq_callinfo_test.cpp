/*
 * Checks the call stack and timing trace of zq_callinfo against CPU readings scripted by the
 * tests. Most tests call start(), which installs the scripted clock, captures standard output and
 * initialises the module; they then push and pop names, directly or through scopes, and end with
 * finish(), which removes the clock and returns the text written. The clock and the call stack are
 * shared by the tests, so a start() needs its finish() before the next one. Stops arrive as thrown
 * platform::process_end objects, which exit_code_of() turns into numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "platform/clock.h"
#include "platform/process_end.h"

namespace {

using zq_callinfo::accum_value;

// CPU readings given in turn, the last one repeated.
struct scripted_clock : platform::clock::manual_source {
    std::vector<float> readings;
    std::size_t next_reading = 0;
    double cpu_seconds() override
    {
        // At least one reading must be present, since back() on an empty vector is undefined.
        return next_reading < readings.size() ? readings[next_reading++] : readings.back();
    }
} scripted;

// Starts afresh with the given command-line words and CPU readings (seconds).
void start(const std::vector<std::string>& words, std::vector<float> clock = {0.0F})
{
    scripted.readings = std::move(clock);
    scripted.next_reading = 0;
    platform::clock::use_source(&scripted);
    // GoogleTest allows one stdout capture at a time, so a test that leaves out finish() breaks
    // the next start().
    testing::internal::CaptureStdout();
    zq_callinfo::init_callinfo(0.1F, false, 5, words);
}

std::string finish()
{
    platform::clock::use_source(nullptr);
    return testing::internal::GetCapturedStdout();
}

// Gives -1 when the body returns normally; exceptions other than process_end pass through to the
// test.
int exit_code_of(const std::function<void()>& body)
{
    try {
        body();
    } catch (const platform::process_end& end) {
        return end.code;
    }
    return -1;
}

TEST(CallInfo, UntracedPushAndPopWriteAndTimeNothing)
{
    start({});
    static const std::string a = "ZQUNIT";
    zq_callinfo::callinfo_push(a);
    // Depth and names are kept even without a trace word; only timing and output are left out.
    EXPECT_EQ(zq_callinfo::depth(), 1);
    EXPECT_EQ(zq_callinfo::stack_name(1), "ZQUNIT                          ");
    zq_callinfo::callinfo_pop(a);
    EXPECT_EQ(zq_callinfo::depth(), 0);
    accum_value value;
    EXPECT_FALSE(zq_callinfo::timing_of("ZQUNIT", "ZQUNIT", value));
    EXPECT_EQ(finish(), "");
}

TEST(CallInfo, SelfTimeLeavesOutTimedCallees)
{
    // A enters at 0 ms, B runs from 3 to 13 ms, A leaves at 15 ms.
    start({"--trace=1"}, {0.0F, 0.003F, 0.013F, 0.015F});
    {
        // The four readings serve four events: A in, B in, B out, A out. UNTIMED has level 3,
        // above the trace level 1, and must take no reading, or the later ones would shift.
        zq_callinfo::scope a("A");
        zq_callinfo::scope u("UNTIMED", 3);  // skipped when the caller is looked for
        zq_callinfo::scope b("B");
    }
    const std::string out = finish();
    accum_value value;
    ASSERT_TRUE(zq_callinfo::timing_of("A", "A", value));
    EXPECT_EQ(value.calls, 1);
    // 15 ms inclusive less the 10 ms spent in B.
    EXPECT_EQ(value.self, 5);
    EXPECT_EQ(value.inclusive, 15);
    ASSERT_TRUE(zq_callinfo::timing_of("B", "A", value));
    EXPECT_EQ(value.self, 10);
    EXPECT_EQ(value.inclusive, 10);
    // The leading number is the depth, with three arrows for each level: B stands at 3 because
    // UNTIMED still holds place 2. The times are inclusive/self in seconds.
    EXPECT_EQ(out,
              " 1 >>>A\n"
              " 3 >>>>>>>>>B\n"
              " 3 <<<<<<<<<B Time: 0.010/0.010\n"
              " 1 <<<A Time: 0.015/0.005\n");
}

TEST(CallInfo, TraceWordSetsTheLevel)
{
    struct level_case {
        std::string word;
        std::int32_t level;
        bool timed;
    };
    // A level is timed when it does not exceed the number in the word. Blanks inside the number
    // are skipped, so " 1 2" reads as 12, and just the first eight digits of 123456789 count.
    const level_case cases[] = {
        {"--trace=1", 1, true},       {"--trace=1", 2, false},        {"--trace=4", 4, true},
        {"--trace=0", 1, false},      {"--trace=-1", 1, false},       {"--trace=", 0, true},
        {"--trace= 1 2", 12, true},   {"--trace= 1 2", 13, false},    {"--trace=123456789", 12345678, true},
        {"--trace=123456789", 12345679, false},
    };
    for (const level_case& c : cases) {
        start({"other", c.word});
        static const std::string name = "R";
        zq_callinfo::callinfo_push(name, c.level);
        zq_callinfo::callinfo_pop(name, c.level);
        finish();
        accum_value value;
        EXPECT_EQ(zq_callinfo::timing_of("R", "R", value), c.timed) << c.word << " level " << c.level;
    }
}

TEST(CallInfo, MalformedTraceWordEndsWithCode1)
{
    for (const std::string word : {"--trace", "--trace:1", "--tracex=1", "--trace=1x", "--trace=+"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_code_of([&] { zq_callinfo::init_callinfo(0.1F, false, 5, {word}); }), 1) << word;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "STOP cmd has to be --trace=info_level\n");
    }
    // Leaves the module in a valid untraced state after the refused words.
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
}

TEST(CallInfo, PopOfAnotherObjectWithTheSameTextStops)
{
    start({});
    const std::string pushed = "READMP";
    // Equal text at another address: the pop compares objects, not characters.
    const std::string copy = pushed;
    zq_callinfo::callinfo_push(pushed);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code_of([&] { zq_callinfo::callinfo_pop(copy); }), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STOP Fatal Error in callinfo_pop\n");
    EXPECT_EQ(zq_callinfo::depth(), 1);  // the stack is left as it was
    finish();
}

TEST(CallInfo, FullAndEmptyStackStop)
{
    start({});
    static const std::string name = "DEEP";
    // Reaching exactly stack_capacity pushes relies on start() having emptied the stack, as the
    // test above leaves one entry on it.
    for (int k = 0; k < zq_callinfo::stack_capacity; ++k) zq_callinfo::callinfo_push(name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code_of([&] { zq_callinfo::callinfo_push(name); }), 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("stack is full"), std::string::npos);
    for (int k = 0; k < zq_callinfo::stack_capacity; ++k) zq_callinfo::callinfo_pop(name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code_of([&] { zq_callinfo::callinfo_pop(name); }), 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("stack is empty"), std::string::npos);
    finish();
}

TEST(CallInfo, ScopeLeftByTheEndOfTheRunPopsWithoutChecking)
{
    start({"--trace=1"});
    const std::string main_name = "RAVLIN";
    zq_callinfo::callinfo_push(main_name);
    EXPECT_EQ(exit_code_of([] {
                  // end_process() throws, so both scopes are destroyed during unwinding. A second
                  // exception leaving a destructor at that point would terminate the program.
                  zq_callinfo::scope outer("OUTER");
                  zq_callinfo::scope inner("INNER");
                  platform::end_process(1);
              }),
              1);
    EXPECT_EQ(zq_callinfo::depth(), 1);
    zq_callinfo::callinfo_pop(main_name);
    finish();
}

}  // namespace
