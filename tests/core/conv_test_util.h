// Helpers of the conversion and check tests: the exit code of a routine that
// ends the run, and the terminal text a call writes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/termination_seams.h"
#include "platform/process_end.h"
#include "runctl/zqrcon.h"

namespace conv_test {

// The exit code with which body ends the run, or -1 when it returns. The
// run-control flags and the internal-error record start afresh.
inline int end_code(const std::function<void()>& body)
{
    zqrcon::reset();
    zqsstp(false);
    termination_seams::set_internal_error_occurred(false);
    try {
        body();
    } catch (const platform::process_end& end) {
        return end.code;
    }
    return -1;
}

// Standard output written while body runs (its process end, if any, is
// swallowed).
inline std::string terminal_text(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    try {
        body();
    } catch (const platform::process_end&) {
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace conv_test
