// The note before a failure's texts: written for a watched unit only, with
// the file's name on the unit and the missing header handed to the
// examiner, once per watch, and not at all for a unit that is closed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/input_file_notes.h"
#include "core/zq_callinfo.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "support/process.h"

namespace {

namespace units = platform::units;

constexpr int watched_unit = 73;
constexpr int other_unit = 74;

// Each test starts with two open units backed by real files, of which only watched_unit has an
// examiner. What the examiner was given lands in calls_, and what was printed lands in terminal_.
class InputFileNotes : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});
        zqrcon::reset();
        input_file_notes::reset();
        units::set_console(nullptr, &terminal_, nullptr);
        for (const int unit : {watched_unit, other_unit}) {
            const std::string name = (dir_ / ("f" + std::to_string(unit) + ".sl4")).string();
            testsupport::write_file(name, "x");
            // The files are written first because status old needs an existing file.
            ASSERT_EQ(units::open(unit, units::open_spec{.name = name, .status = units::file_status::old}), 0);
        }
        // The examiner's return value is the text of the note. It captures this, so it must not be
        // called after the fixture is gone.
        input_file_notes::watch(watched_unit, [this](std::string_view file, std::string_view missing) {
            calls_.push_back(std::string(file) + "|" + std::string(missing));
            return "The file is wrong: " + std::string(missing);
        });
    }
    void TearDown() override
    {
        input_file_notes::reset();
        units::close_all();
        // The console still points at terminal_, a member that dies with the fixture, so the
        // pointer is taken back here.
        units::set_console(nullptr, nullptr, nullptr);
        zqrcon::reset();
    }
    std::string terminal() const { return terminal_.str(); }
    std::string name_of(int unit) const { return (dir_ / ("f" + std::to_string(unit) + ".sl4")).string(); }

    testsupport::temp_dir dir_;
    std::ostringstream terminal_;
    std::vector<std::string> calls_;
};

TEST_F(InputFileNotes, OnceForTheWatchedUnit)
{
    input_file_notes::before_failure(other_unit, "VARS");
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(terminal(), "");
    input_file_notes::before_failure(watched_unit, "VARS");
    // The second failure on the same watch must leave no trace: VDSC appears neither in calls_ nor
    // on the terminal.
    input_file_notes::before_failure(watched_unit, "VDSC");
    EXPECT_EQ(calls_, std::vector<std::string>{name_of(watched_unit) + "|VARS"});
    // The leading blank and the line end are added around the examiner's text.
    EXPECT_EQ(terminal(), " The file is wrong: VARS\n");
}

TEST_F(InputFileNotes, NothingForAForgottenOrClosedUnit)
{
    input_file_notes::forget(watched_unit);
    input_file_notes::before_failure(watched_unit);
    EXPECT_TRUE(calls_.empty());
    // A new watch is set so that the silence below is due to the closed unit and not to the
    // earlier forget.
    input_file_notes::watch(watched_unit, [this](std::string_view, std::string_view) {
        calls_.push_back("again");
        return std::string("note");
    });
    units::close(watched_unit);
    input_file_notes::before_failure(watched_unit);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(terminal(), "");
}

}  // namespace
