// Shared by the tests of the model tables: a fresh module and run-control
// state, and running a call until the run stops.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "core/zq_callinfo.h"
#include "modelgen/alloc_family.h"
#include "modelgen/krkxcom1.h"
#include "runctl/zqrcon.h"

namespace modelgen_tests {

inline void fresh_run_state()
{
    zq_callinfo::init_callinfo(0, false, 0, {});
    zqrcon::reset();
    termination_seams::set_internal_error_occurred(false);
}

class fresh_tables : public testing::Test {
protected:
    void SetUp() override
    {
        fresh_run_state();
        krkxcom1::reset();
        alloc_family::fail_allocation_after(-1);
    }
    void TearDown() override
    {
        krkxcom1::reset();
        alloc_family::fail_allocation_after(-1);
        zqrcon::reset();
    }
};

// Runs f: its exit code (-1 when it returned) and standard output.
inline core_tests::stop_result run(const std::function<void()>& f)
{
    fresh_run_state();
    const auto r = core_tests::capture_run(f);
    fresh_run_state();
    return r;
}

}  // namespace modelgen_tests

namespace modelgen_tests {

// Standard output of a stopped run without its last line, the elapsed time.
inline std::string report_without_time(const std::string& out)
{
    const auto pos = out.rfind("  Total elapsed time is:");
    return pos == std::string::npos ? out : out.substr(0, pos);
}

// How the run stopped: exit code and a line the report must hold.
struct stop_kind {
    int code;
    std::string line;
};
inline const stop_kind no_memory{1, "  (IOSTAT value is 5014.)\n"};
inline const stop_kind not_allocated{4, "  (IOSTAT value is 1.)\n"};
inline const stop_kind unexpected_action{4, " (E-Unexpected ACTION)\n"};

// Expects f to stop the run the given way, naming caller (not shown by the
// release report, which names its own reporter).
inline void expect_stop(const std::function<void()>& f, const stop_kind& kind, const std::string& caller,
                        const std::string& context = "")
{
    const auto r = run(f);
    EXPECT_EQ(r.code, kind.code) << context << "\n" << r.out;
    EXPECT_NE(r.out.find(kind.line), std::string::npos) << context << "\n" << r.out;
    if (&kind != &not_allocated) {
        EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE:" + caller + ")"), std::string::npos) << context << "\n"
                                                                                                << r.out;
    }
}

// Expects f to return without stopping.
inline void expect_no_stop(const std::function<void()>& f, const std::string& context = "")
{
    const auto r = run(f);
    EXPECT_EQ(r.code, -1) << context << "\n" << r.out;
}

}  // namespace modelgen_tests
