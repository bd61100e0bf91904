// The error stop with nothing installed in core's table of what it takes from
// the folders above it: it does what core can do alone, ends the run with the
// same exit codes and never fails.
#include "core/termination_seams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/termination.h"
#include "core/termination_types.h"
#include "modelgen/base_install.h"
#include "platform/units.h"
#include "stop_capture.h"
#include "support/process.h"

namespace {

namespace units = platform::units;

class NothingInstalled : public testing::Test {
protected:
    void SetUp() override
    {
        termination_seams::install({});
        fresh_run();
    }
    void TearDown() override
    {
        fresh_run();
        base_install::install();
    }
    static void fresh_run()
    {
        units::close_all();
        termination_types::reset();
        termination_seams::set_internal_error_occurred(false);
        termination_seams::zqsstp(false);
    }
    // A registered new text file on unit 60 with the given action.
    std::filesystem::path registered_file(const std::string& name, const char* action)
    {
        const std::filesystem::path path = dir_ / name;
        units::open_spec spec{.name = path.string(), .status = units::file_status::replace};
        EXPECT_EQ(units::open(60, spec), 0);
        termination_types::add_file_handle(60, "created", action, path.string());
        return path;
    }
    testsupport::temp_dir dir_;
};

TEST_F(NothingInstalled, TheErrorStopEndsTheRunAndClosesTheRegisteredFiles)
{
    struct stop_case {
        const char* name;
        std::int32_t error_type;
        const char* action;
        int code;
        bool file_kept;
    };
    const stop_case cases[] = {
        {"message error, file kept", termination::et_message, "keep", 1, true},
        {"message error, file deleted", termination::et_message, "delete", 1, false},
        {"internal error, file kept", termination::et_internal, "keep", 4, true},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run();
        const std::filesystem::path file = registered_file("out.txt", c.action);
        const core_tests::stop_result r = core_tests::capture_run(
            [&] { termination::error_stop("TESTER", "E-Something went wrong", c.error_type); });
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.out.find("E-Something went wrong"), std::string::npos) << r.out;
        EXPECT_EQ(std::filesystem::exists(file), c.file_kept);
        EXPECT_FALSE(termination_seams::unit_is_open(60));
    }
}

}  // namespace
