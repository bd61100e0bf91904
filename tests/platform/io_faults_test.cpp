/*
 * Arms one fault at a time and checks that the chosen file operation returns the injected status
 * while its neighbours succeed. A fault selects operations by kind, unit and file name, and counts
 * the matching ones until its turn comes. The armed fault and the open units outlive a single
 * call, so tests disarm and close before the next one starts. Further tests cover the text form of
 * a fault, its duration, and what a failed open or close leaves behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/io_faults.h"
#include "platform/units.h"
#include "support/process.h"

namespace {

using namespace platform;
namespace units = platform::units;

struct injected {
    const char* name;
    io_faults::fault fault;
    // Which call of the script below fails (0: none).
    int failing_call;
};

// A unit of -1 and an empty file name put no limit on which unit or file matches. The count keeps
// its default, under which a single operation fails.
io_faults::fault fault_of(io_faults::operation op, std::int64_t nth, int status, int unit = -1, std::string file = "")
{
    io_faults::fault f;
    f.op = op;
    f.nth = nth;
    f.status = status;
    f.unit = unit;
    f.file = std::move(file);
    return f;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const injected& c, std::ostream* os) { *os << c.name; }

class io_fault_cases : public testing::TestWithParam<injected> {
protected:
    // Runs after early returns too. Disarming comes first, so that a fault still waiting, as in
    // the cases where no call fails, cannot strike the closing of the units.
    void TearDown() override
    {
        io_faults::disarm();
        units::close_all();
    }
};

// The script: open out.txt (1), write three lines (2, 3, 4), close (5),
// open it again (6), read a line (7), read another (8), close (9).
TEST_P(io_fault_cases, the_nth_operation_fails_with_the_status_and_only_it)
{
    const testsupport::temp_dir dir;
    const std::string name = (dir.path() / "out.txt").string();
    io_faults::arm(GetParam().fault);
    const int status = GetParam().fault.status;
    int call = 0;
    // Counts the calls, so the order of the script below decides which number each one has.
    auto expect = [&](int got) {
        ++call;
        EXPECT_EQ(got, call == GetParam().failing_call ? status : 0) << "call " << call;
    };
    expect(units::open(20, {.name = name, .status = units::file_status::replace}));
    // A failed open leaves no unit to write to, so the rest of the script would fail for another
    // reason.
    if (call == GetParam().failing_call) return;
    for (const char* line : {"one", "two", "three"}) expect(units::write_line(20, line));
    expect(units::close(20));
    expect(units::open(21, {.name = name, .status = units::file_status::old, .action = units::file_action::read}));
    if (call == GetParam().failing_call) return;
    std::string line;
    // Two lines are read although three were written: when the third write fails, both reads still
    // find their line.
    expect(units::read_line(21, line));
    expect(units::read_line(21, line));
    expect(units::close(21));
}

// The turn counts matching operations, while the last number counts calls of the script. The third
// write is call 4, because the open is call 1; the second read is call 8. A file matches by the
// end of its path: out.txt fits the full name, but x/out.txt does not, as the directory differs.
INSTANTIATE_TEST_SUITE_P(
    units, io_fault_cases,
    testing::Values(injected{"first_open", fault_of(io_faults::operation::open, 1, EACCES), 1},
                    injected{"second_open_by_name", fault_of(io_faults::operation::open, 2, ENOENT, -1, "out.txt"), 6},
                    injected{"allocation", fault_of(io_faults::operation::allocate, 1, units::ios_allocation), 1},
                    injected{"third_write", fault_of(io_faults::operation::write, 3, ENOSPC, 20), 4},
                    injected{"write_on_another_unit", fault_of(io_faults::operation::write, 1, ENOSPC, 30), 0},
                    injected{"second_read", fault_of(io_faults::operation::read, 2, EIO), 8},
                    injected{"first_close", fault_of(io_faults::operation::close, 1, ENOSPC), 5},
                    injected{"other_file", fault_of(io_faults::operation::write, 1, ENOSPC, -1, "x/out.txt"), 0}),
    [](const testing::TestParamInfo<injected>& info) { return std::string(info.param.name); });

TEST(io_faults, the_environment_form_is_parsed_or_arms_nothing)
{
    // The fields are operation, target, turn and status, with an optional count at the end. A
    // target that is a number sets the unit; otherwise it is taken as a file name and the unit
    // stays -1.
    const auto f = io_faults::parse("write:out.csv:3:28");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->op, io_faults::operation::write);
    EXPECT_EQ(f->file, "out.csv");
    EXPECT_EQ(f->unit, -1);
    EXPECT_EQ(f->nth, 3);
    EXPECT_EQ(f->status, 28);
    const auto u = io_faults::parse("read:12:1:5");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->unit, 12);
    EXPECT_TRUE(u->file.empty());
    EXPECT_EQ(u->count, 1);
    EXPECT_EQ(io_faults::parse("alloc:*:2:5014")->op, io_faults::operation::allocate);
    EXPECT_EQ(io_faults::parse("open:in.sl4:2:13:3")->count, 3);
    // A star as count is stored as 0, which means no end; a 0 written out is refused below.
    EXPECT_EQ(io_faults::parse("open:in.sl4:2:13:*")->count, 0);
    for (const char* bad : {"", "write", "write:out:0:28", "write:out:1:0", "seek:out:1:28", "write::1:28",
                            "write:out:1:28:0", "write:out:1:28:x", "write:out:1:28:", "write:out:1:28:1:1",
                            "write:out:x:28"})
        EXPECT_FALSE(io_faults::parse(bad).has_value()) << bad;
}

// Six writes on one unit under a fault from the second write on.
TEST(io_faults, a_lasting_fault_fails_count_operations_or_every_later_one)
{
    const struct {
        std::int64_t count;
        const char* failing;  // per write: 'x' fails, '.' succeeds
    } cases[] = {{1, ".x...."}, {3, ".xxx.."}, {0, ".xxxxx"}};
    for (const auto& c : cases) {
        const testsupport::temp_dir dir;
        ASSERT_EQ(units::open(20, {.name = (dir.path() / "out.txt").string(), .status = units::file_status::replace}), 0);
        // The fault starts at write 2. With a count of 3 it covers writes 2, 3 and 4, and writes 5
        // and 6 succeed again, giving ".xxx..".
        io_faults::fault f = fault_of(io_faults::operation::write, 2, ENOSPC, 20);
        f.count = c.count;
        io_faults::arm(f);
        std::string got;
        for (int k = 0; k < 6; ++k) got += units::write_line(20, "line") == 0 ? '.' : 'x';
        io_faults::disarm();
        EXPECT_EQ(got, c.failing) << "count " << c.count;
        units::close(20);
    }
}

// A buffer that cannot be allocated fails the open after the file was made:
// a file the open made goes, one that was there stays.
TEST(io_faults, a_failed_open_leaves_no_file_it_made)
{
    const testsupport::temp_dir dir;
    const std::string made = (dir.path() / "made.txt").string();
    const std::string there = (dir.path() / "there.txt").string();
    testsupport::write_file(there, "old\n");
    for (const auto& name : {made, there}) {
        // The fault is used up by one allocation, so it is armed anew for each open.
        io_faults::arm(fault_of(io_faults::operation::allocate, 1, units::ios_allocation));
        EXPECT_EQ(units::open(20, {.name = name, .status = units::file_status::unknown}), units::ios_allocation);
        io_faults::disarm();
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    // The old text also shows that the failed open did not empty the file.
    EXPECT_EQ(testsupport::read_file(there), "old\n");
}

TEST(io_faults, a_closed_unit_is_closed_even_when_its_close_fails)
{
    const testsupport::temp_dir dir;
    const std::string name = (dir.path() / "kept.txt").string();
    ASSERT_EQ(units::open(20, {.name = name, .status = units::file_status::replace}), 0);
    ASSERT_EQ(units::write_line(20, "line"), 0);
    // The turn counts closes alone, so the write before it does not matter.
    io_faults::arm(fault_of(io_faults::operation::close, 1, ENOSPC));
    EXPECT_EQ(units::close(20), ENOSPC);
    io_faults::disarm();
    units::unit_info info;
    units::inquire(20, info);
    EXPECT_FALSE(info.opened);
}

}  // namespace
