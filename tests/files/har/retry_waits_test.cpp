// The waits of the opener's and closer's retries, counted through the clock:
// how many waits each failure asks for and how long each is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../file_test_fixture.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "platform/io_faults.h"

namespace {

namespace io_faults = platform::io_faults;

// Keeps each requested wait as one entry instead of sleeping, so a case can check both the number
// of waits and their length.
struct recording_clock : platform::clock::manual_source {
    std::vector<int> waits;
    void sleep_seconds(int seconds) override { waits.push_back(seconds); }
};

// The path helper and open are public because the case bodies reach the fixture through a
// RetryWaits reference, which gives them no access to protected members.
class RetryWaits : public files_tests::FileTest {
public:
    using FileTest::path;
    // Opens the file (and closes it when it opened); whether it opened.
    bool open(const std::string& name, const char* status)
    {
        const std::int32_t unit = new_unit();
        bool openok = false;
        run([&] {
            opflpn(unit, name, status, "formatted", openok, errmes);
            if (openok) clfile(unit, "keep", errmes);
        });
        return openok;
    }

protected:
    void SetUp() override
    {
        // The base SetUp installs its own clock, so the recording clock has to be put in
        // afterwards or no wait would be recorded.
        FileTest::SetUp();
        platform::clock::use_source(&clock);
    }
    void TearDown() override
    {
        // A fault that is still armed has to go before the base TearDown closes the units.
        io_faults::disarm();
        FileTest::TearDown();
    }
    recording_clock clock;
};

io_faults::fault failing(io_faults::operation op, const char* file, std::int64_t count)
{
    io_faults::fault f;
    f.op = op;
    f.file = file;
    f.count = count;
    f.status = 5;
    return f;
}

TEST_F(RetryWaits, OneSecondAfterEachFailedTryButTheLast)
{
    struct wait_case {
        const char* what;
        std::function<bool(RetryWaits&)> body;
        bool opened;
        std::vector<int> waits;
    };
    // Four tries leave three gaps, hence {1, 1, 1}; two failing opens before a good one leave two.
    // In the last case openok was set before the faulty close, so the file counts as opened.
    const wait_case cases[] = {
        {"missing old file, four tries", [](RetryWaits& t) { return t.open("missing.txt", "old"); }, false, {1, 1, 1}},
        {"new file in a missing folder", [](RetryWaits& t) { return t.open("nodir/x.txt", "new"); }, false, {1, 1, 1}},
        {"two failed opens, then the third",
         [](RetryWaits& t) {
             testsupport::write_file(t.path("in.txt"), "a\n");
             io_faults::arm(failing(io_faults::operation::open, "in.txt", 2));
             return t.open("in.txt", "old");
         },
         true, {1, 1}},
        {"a close that let go of the file is final",
         [](RetryWaits& t) {
             io_faults::arm(failing(io_faults::operation::close, "out.txt", 1));
             return t.open("out.txt", "new");
         },
         true, {}},
    };
    for (const wait_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one clock, so waits left from the case before would be counted again.
        clock.waits.clear();
        EXPECT_EQ(c.body(*this), c.opened);
        EXPECT_EQ(clock.waits, c.waits);
        io_faults::disarm();
    }
}

}  // namespace
