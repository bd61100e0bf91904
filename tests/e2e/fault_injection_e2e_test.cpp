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

// ---- telvorn ----

std::string le32(std::int32_t v)
{
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
    return b;
}

std::string record(const std::string& payload)
{
    const auto n = le32(static_cast<std::int32_t>(payload.size()));
    return n + payload + n;
}

// A 2R header MATR of rows x cols whose long name is "A matrix", without its data.
std::string matrix_head(std::int32_t rows, std::int32_t cols)
{
    std::string meta = "    2RFULL" + std::string("A matrix") + std::string(62, ' ') + le32(2) + le32(rows) + le32(cols);
    return record("MATR") + record(meta);
}

struct telvorn_case {
    const char* name;
    std::string input;               // bytes of in.har; empty: the labelled fixture
    const char* fault;               // TELVORN_IO_FAULT, or empty
    std::vector<std::string> told;   // parts of standard output and error
    bool output_left;                // out.csv stays (telvorn keeps a partial output)
};

void PrintTo(const telvorn_case& c, std::ostream* os) { *os << c.name; }

const telvorn_case telvorn_cases[] = {
    {"matrix_larger_than_the_file", matrix_head(134217731, 4), "",
     {"Header MATR claims 536870924 values of 4 bytes, more than the 0 bytes left in the file [Get2RData]"}, false},
    {"matrix_ending_before_its_last_slice",
     matrix_head(2, 1) + record("    " + le32(2) + le32(2) + le32(1) + le32(1) + le32(1) + le32(1) + le32(1) + le32(0x3fc00000)), "",
     {"End of file where a data record was expected [GetRecBuf]"}, false},
    {"csv_write", "", "write:out.csv:1", {"Error: cannot write to disk (probably no space)[TxtClose]"}, true},
    {"csv_close", "", "close:out.csv:1", {"Error: Cannot close file[TxtClose]"}, true},
    {"csv_create", "", "create:out.csv:1", {"Error: Cannot create file out.csv[TxtCreate]"}, false},
    {"input_read", "", "read:in.har:5", {"ERROR: I/O error 5 (Input/output error) reading a record file"}, false},
};

class telvorn_faults : public testing::TestWithParam<telvorn_case> {};

TEST_P(telvorn_faults, each_failure_ends_with_exit_1_and_its_reason)
{
    const telvorn_case& c = GetParam();
    testsupport::temp_dir dir;
    if (c.input.empty())
        std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/labelled/keu_v1.har", dir / "in.har");
    else
        testsupport::write_file(dir / "in.har", c.input);
    const auto r = testsupport::run({TELVORN_BIN, "in.har", "out.csv"}, dir.path(), "",
                                    testsupport::temp_in(dir.path(), {{"TELVORN_IO_FAULT", c.fault}}));
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    for (const auto& part : c.told) EXPECT_TRUE(ravlin_e2e::has(r.out + r.err, part)) << part << "\n" << r.out << r.err;
    EXPECT_FALSE(ravlin_e2e::has(r.out, "Finished OK")) << r.out;
    EXPECT_EQ(std::filesystem::exists(dir / "out.csv"), c.output_left);
}

INSTANTIATE_TEST_SUITE_P(e2e, telvorn_faults, testing::ValuesIn(telvorn_cases),
                         [](const testing::TestParamInfo<telvorn_case>& info) { return std::string(info.param.name); });

}  // namespace
