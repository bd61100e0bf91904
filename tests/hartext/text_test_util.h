// Shared by the tests of the text builders: a fresh run-control state and
// call stack, and running a call until the run stops.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "core/zq_callinfo.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace hartext_tests {

class fresh_state : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});
        zqrcon::reset();
        termination_seams::set_internal_error_occurred(false);
    }
    void TearDown() override { zqrcon::reset(); }
};

// Runs f: its exit code (-1 when it returned) and standard output.
inline core_tests::stop_result run(const std::function<void()>& f)
{
    termination_seams::set_internal_error_occurred(false);
    const auto r = core_tests::capture_run(f);
    zqrcon::reset();
    zq_callinfo::init_callinfo(0, false, 0, {});
    return r;
}

// Expects f to stop the run with exit code 4 (an internal error) or 1,
// reporting message and naming the routine.
inline void expect_stop(const std::function<void()>& f, std::string_view message, std::string_view routine,
                        int code = 4)
{
    const auto r = run(f);
    EXPECT_EQ(r.code, code) << message;
    EXPECT_NE(r.out.find("(" + std::string(message) + ")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE:" + std::string(routine)), std::string::npos) << r.out;
}

// Opens path on unit (closing what it held): an existing file to read, or a
// new one to write.
inline void open_text_unit(std::int32_t unit, const std::string& path, platform::units::file_action action)
{
    namespace units = platform::units;
    units::close(unit);
    const auto status = action == units::file_action::write ? units::file_status::replace : units::file_status::old;
    ASSERT_EQ(units::open(unit, {.name = path, .status = status, .action = action}), 0);
}

}  // namespace hartext_tests
