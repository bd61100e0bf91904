// Injected I/O faults, end to end: each program run with one failing open,
// read, write or close on one of its files (MODLARK_IO_FAULT), checked for
// its exit code, the report of the failure and the outputs it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;

struct fault_case {
    const char* name;
    const char* form;                 // storage form of the solution file in.sl4
    std::vector<std::string> words;   // ravlin's command line
    const char* fault;                // MODLARK_IO_FAULT
    int exit_code;
    std::vector<std::string> told;    // parts of the terminal text
    std::vector<std::string> absent;  // files that must not be left
    std::vector<std::string> present;
};

void PrintTo(const fault_case& c, std::ostream* os) { *os << c.name; }

const std::string write_report = "** ERROR during write to unit number";

const fault_case ravlin_cases[] = {
    {"sol_second_write", "ha", {"in.sl4"}, "write:in.sol:2:28", 1,
     {write_report, "(IOSTAT value is 28.)", "There has been a write error"}, {"in.sol"}, {}},
    {"sol_write_among_results", "ha", {"in.sl4"}, "write:in.sol:40:28", 1, {write_report, "Is the disk full?"},
     {"in.sol"}, {}},
    {"sol_write_4b", "4b", {"in.sl4"}, "write:in.sol:12:28", 1, {write_report}, {"in.sol"}, {}},
    {"sol_close", "ha", {"in.sl4"}, "close:in.sol:2:28", 1, {"** ERROR closing file attached to unit number"},
     {"in.sol"}, {}},
    {"solution_read_ha", "ha", {"in.sl4"}, "read:in.sl4:40:5", 1,
     {"error while reading file \"in.sl4\"", "STOP since error during read", "(IOSTAT value is 5.)"}, {"in.sol"}, {}},
    {"solution_read_4b", "4b", {"in.sl4"}, "read:in.sl4:40:5", 1,
     {"STOP since error during read", "File is: in.sl4"}, {"in.sol"}, {}},
    {"log_write_at_start", "ha", {"-lon", "r.log", "in.sl4"}, "write:r.log:3:28", 1,
     {write_report, "File is: r.log"}, {"in.sol"}, {}},
    {"log_write_during_the_run", "ha", {"-lon", "r.log", "in.sl4"}, "write:r.log:40:28", 1,
     {write_report, "File is: r.log"}, {}, {}},
    {"log_write_of_the_last_lines", "ha", {"-lon", "r.log", "in.sl4"}, "write:r.log:98:28", 1,
     {write_report, "File is: r.log"}, {}, {"in.sol"}},
};

class ravlin_faults : public testing::TestWithParam<fault_case> {};

TEST_P(ravlin_faults, each_failure_is_reported_and_leaves_no_output_as_good)
{
    const fault_case& c = GetParam();
    testsupport::temp_dir dir;
    sf::options o;
    o.form = c.form;
    sf::write_solution(sf::named_model("sim"), o, dir / "in.sl4");
    std::vector<std::string> argv{RAVLIN_BIN};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const auto r = testsupport::run(argv, dir.path(), "",
                                    {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}, {"MODLARK_IO_FAULT", c.fault}});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    for (const auto& part : c.told) EXPECT_TRUE(ravlin_e2e::has(r.out, part)) << part << "\n" << r.out;
    EXPECT_TRUE(ravlin_e2e::has(r.out, "(The program terminated with an error.)")) << r.out;
    for (const auto& name : c.absent) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : c.present) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(e2e, ravlin_faults, testing::ValuesIn(ravlin_cases),
                         [](const testing::TestParamInfo<fault_case>& info) { return std::string(info.param.name); });

}  // namespace
