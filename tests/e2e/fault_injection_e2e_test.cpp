// Injected I/O faults, end to end: each program run with a failing open,
// read, write or close on one of its files (MODLARK_IO_FAULT), once or at
// every try, checked for its exit code, the report of the failure and the
// outputs it leaves.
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
    std::string dialogue{};           // standard input, for outputs chosen in the option dialogue
    std::vector<std::string> untold{};  // texts that must not appear
};

void PrintTo(const fault_case& c, std::ostream* os) { *os << c.name; }

const std::string write_report = "** ERROR during write to unit number";
const std::string close_report = "** ERROR closing file attached to unit number";
const std::string no_space = "(IOSTAT value is 28.)";

// Dialogue answers after the option menu for the sim model in in.sl4.
const std::string har_answers = "in\n\nn\nnew.map\n\n";  // all totals, a new header mapping file, default name
const std::string des_answers = "des\nd.txt\n\n" + har_answers;
const std::string sli_answers = "wsi\n\n" + har_answers + "\n";

const fault_case ravlin_cases[] = {
    {"sol_second_write", "ha", {"in.sl4"}, "write:in.sol:2:28", 1,
     {write_report, "(IOSTAT value is 28.)", "There has been a write error"}, {"in.sol"}, {}},
    {"sol_write_among_results", "ha", {"in.sl4"}, "write:in.sol:40:28", 1, {write_report, "Is the disk full?"},
     {"in.sol"}, {}},
    {"sol_write_4b", "4b", {"in.sl4"}, "write:in.sol:12:28", 1, {write_report}, {"in.sol"}, {}},
    {"sol_close", "ha", {"in.sl4"}, "close:in.sol:2:28", 1, {close_report, write_report, no_space}, {"in.sol"}, {},
     "", {"(IOSTAT value is 0.)"}},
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
    // Text outputs ("werr": deleted after a write error on them).
    {"csv_write_of_the_head", "ha", {"in.sl4", "-ss"}, "write:in.csv:3:28", 1,
     {write_report, no_space, "File is: in.csv"}, {"in.csv"}, {}},
    {"csv_write_among_the_values", "4b", {"in.sl4", "-ss"}, "write:in.csv:120:28", 1,
     {write_report, "File is: in.csv"}, {"in.csv"}, {}},
    {"csv_close", "ha", {"in.sl4", "-sse"}, "close:in.csv:2:28", 1, {close_report, write_report, no_space},
     {"in.csv"}, {}, "", {"(IOSTAT value is 0.)"}},
    {"ss_write", "ha", {}, "write:in.ss:5:28", 1, {write_report, "File is: in.ss"}, {"in.ss"}, {},
     "ss\nx\n\nin\n\nn\n\n"},
    {"sir_write", "ha", {}, "write:in.sir:20:28", 1, {write_report, "File is: in.sir"}, {"in.sir"}, {},
     "sir\n\nin\n\n\n"},
    {"sic_write", "4b", {}, "write:in.sic:20:28", 1, {write_report, "File is: in.sic"}, {"in.sic"}, {},
     "sic\n\nin\nc\n\n"},
    {"shock_statements_write", "ha", {}, "write:in.bot:3:28", 1, {write_report, "File is: in.bot"}, {"in.bot"}, {},
     "shk\n\nin\nc\n\nss.map\n\n"},
    {"sli_write", "ha", {}, "write:in.sli:30:28", 1, {write_report, "File is: in.sli"}, {"in.sli"}, {}, sli_answers},
    // The description file and a new header mapping file ("delete"), beside
    // the .sol ("werr", kept after a failure on another file).
    {"description_write", "ha", {}, "write:d.txt:5:28", 1, {write_report, "File is: d.txt"}, {"d.txt"}, {},
     des_answers},
    {"description_close", "ha", {}, "close:d.txt:2:28", 1, {close_report, "(E-Error closing unit)"}, {"d.txt"},
     {"in.sol"}, des_answers, {"There is no file connected"}},
    {"new_mapping_write", "ha", {}, "write:new.map:3:28", 1, {write_report, "File is: new.map"}, {"new.map"},
     {"in.sol"}, "\n" + har_answers},
    {"new_mapping_close", "ha", {}, "close:new.map:2:28", 1, {close_report, "(E-Error closing unit)"}, {"new.map"},
     {"in.sol"}, "\n" + har_answers},
    // Opens and buffer allocations that fail at every try of the opener.
    {"sol_open_for_good", "ha", {"in.sl4"}, "open:in.sol:1:13:*", 1,
     {"%% UNABLE TO CREATE NEW FILE 'in.sol'.", "Permission denied", "[IOSTAT value is 13.]",
      "(E-New HA file not opened)"}, {"in.sol"}, {}, "", {"not in list"}},
    {"sol_allocation_for_good", "ha", {"in.sl4"}, "alloc:in.sol:1:5014:*", 1,
     {"%% UNABLE TO CREATE NEW FILE 'in.sol'.", "[IOSTAT value is 5014.]", "(E-New HA file not opened)"},
     {"in.sol"}, {}},
    {"csv_open_for_good", "ha", {"in.sl4", "-ss"}, "open:in.csv:1:13:*", 1,
     {"%% UNABLE TO CREATE NEW FILE 'in.csv'.", "(E-New Text file not opened)"}, {"in.csv"}, {}},
    {"solution_open_for_good", "4b", {"in.sl4"}, "open:in.sl4:1:5:*", 1,
     {"%% UNABLE TO OPEN FILE 'in.sl4'.", "[IOSTAT value is 5.]", "(E-Solution file not opened)"}, {"in.sol"}, {}},
    // A description or log file that cannot be made: the run goes on without
    // it, as the option dialogue and the library's log option do outside
    // batch runs (the dialogue declines another name).
    {"description_open_for_good", "ha", {}, "open:d.txt:1:13:*", 0,
     {"%% UNABLE TO CREATE NEW FILE 'd.txt'.", "(Not attempting again to open the file.)",
      "(Not writing description file)"}, {"d.txt"}, {"in.sol"}, "des\nd.txt\nn\n\n" + har_answers},
    {"log_open_for_good", "ha", {"-lon", "r.log", "in.sl4"}, "open:r.log:1:13:*", 0,
     {"%% UNABLE TO CREATE NEW FILE 'r.log'.", "(Not sending output to a log file)",
      "(New Header Array file is 'in.sol'.)"}, {"r.log"}, {"in.sol"}},
    // A fault that lasts for fewer tries than the opener makes.
    {"sol_open_for_two_tries", "ha", {"in.sl4"}, "open:in.sol:1:13:2", 0,
     {"(New Header Array file is 'in.sol'.)"}, {}, {"in.sol"}},
};

class ravlin_faults : public testing::TestWithParam<fault_case> {};

TEST_P(ravlin_faults, each_failure_is_reported_and_leaves_no_output_as_good)
{
    const fault_case& c = GetParam();
    testsupport::temp_dir dir;
    sf::options o;
    o.form = c.form;
    sf::write_solution(sf::named_model("sim"), o, dir / "in.sl4");
    testsupport::write_file(dir / "ss.map", "tax\ndelB\np\n  1 - 2;\n");
    std::vector<std::string> argv{RAVLIN_BIN};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const auto r = testsupport::run(argv, dir.path(), c.dialogue,
                                    {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}, {"MODLARK_IO_FAULT", c.fault}});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    for (const auto& part : c.told) EXPECT_TRUE(ravlin_e2e::has(r.out, part)) << part << "\n" << r.out;
    for (const auto& part : c.untold) EXPECT_FALSE(ravlin_e2e::has(r.out, part)) << part << "\n" << r.out;
    EXPECT_EQ(ravlin_e2e::has(r.out, "(The program terminated with an error.)"), c.exit_code != 0) << r.out;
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
    {"csv_create", "", "create:out.csv:1", {"Error: Cannot create file out.csv[TxtCreate]\nInput/output error\n"}, false},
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
