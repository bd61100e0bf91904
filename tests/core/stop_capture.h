// Runs a body that is expected to end the run and reports how it ended: the
// exit code and what went to standard error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "platform/process_end.h"

namespace core_tests {

struct stop_result {
    int code = -1;   // -1 when the body returned normally
    std::string err;
    std::string out;  // filled by capture_run only
};

// As capture_stop, and also collects standard output.
inline stop_result capture_run(const std::function<void()>& body)
{
    stop_result result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        body();
    } catch (const platform::process_end& end) {
        result.code = end.code;
    }
    std::cout.flush();
    result.err = testing::internal::GetCapturedStderr();
    result.out = testing::internal::GetCapturedStdout();
    return result;
}

inline stop_result capture_stop(const std::function<void()>& body)
{
    stop_result result;
    testing::internal::CaptureStderr();
    try {
        body();
    } catch (const platform::process_end& end) {
        result.code = end.code;
    }
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// Expects an immediate stop with the given text.
inline void expect_stop(const std::function<void()>& body, const std::string& text)
{
    const stop_result r = capture_stop(body);
    EXPECT_EQ(r.code, 4) << text;
    EXPECT_EQ(r.err, "STOP " + text + "\n");
}

}  // namespace core_tests
