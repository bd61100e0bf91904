// A fresh start for the file-routine tests: an empty working directory, the
// unit table, run control, registrations, the header index and the caches
// started afresh, and a manual clock so that waits cost nothing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "../core/conv_test_util.h"
#include "core/termination_seams.h"
#include "core/termination_types.h"
#include "files/har_services.h"
#include "files/zq_binary.h"
#include "files/zq_file_names.h"
#include "files/zq_unit_table.h"
#include "platform/clock.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "runctl/zq_system.h"
#include "runctl/zqrcon.h"
#include "support/process.h"

namespace files_tests {

class FileTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        platform::clock::use_source(&clock_);
        zqrcon::reset();
        zqsstp(false);
        std::int32_t unit = 0;
        zqunit("begin", unit, errmes);
        termination_types::reset();
        for (std::int32_t u = 51; u <= 290; ++u) har_services::remove_har_file_index(u);
        zq_binary::reset();
        zq_file_names::reset();
        set_zqwopsys_word("");
    }
    void TearDown() override
    {
        platform::units::close_all();
        set_zqwopsys_word("");
        platform::clock::use_source(nullptr);
        std::filesystem::current_path(previous_);
    }
    std::int32_t new_unit()
    {
        std::int32_t unit = 0;
        zqunit("new", unit, errmes);
        return unit;
    }
    // Terminal text of body; the exit code (-1 when it returned) in code.
    std::string run(const std::function<void()>& body, int& code)
    {
        code = -1;
        zqsstp(false);
        termination_seams::set_internal_error_occurred(false);
        return conv_test::terminal_text([&] {
            try {
                body();
            } catch (const platform::process_end& end) {
                code = end.code;
            }
        });
    }
    std::string run(const std::function<void()>& body)
    {
        int code = 0;
        return run(body, code);
    }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    testsupport::temp_dir dir_;
    std::filesystem::path previous_;
    platform::clock::manual_source clock_;
    platform::ftext errmes{70};
};

// A text of the given byte values.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) out.push_back(static_cast<char>(v));
    return out;
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace files_tests
