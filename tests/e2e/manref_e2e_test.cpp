// Manual references printed through the library harness: the reference lines
// and their notes without a local manual file, with one of the built-in date,
// of another date, without the topic and with a faulty id block.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "manref/manual_index_fixture.h"
#include "support/process.h"

namespace {

using manual_index_fixture::entry;
using manual_index_fixture::index_file;

const std::vector<std::string> two_references = {
    "zqd4.8.6.1", "Header mapping file", "zqd4.8.6.2", "[See Section 8.6.2 of ZQD-4.]"};

// Runs the harness in a fresh directory that is also the suite directory
// (or with ZQDIR unset), the directory's name replaced by <ZQDIR>.
testsupport::run_result run_manref(const std::vector<std::string>& args, const std::string* manual_file,
                                   bool set_zqdir = true)
{
    testsupport::temp_dir dir;
    if (manual_file) testsupport::write_file(dir / "zqmanual.htm", *manual_file);
    std::vector<std::string> argv = {HARNESS_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = testsupport::run(argv, dir.path(), "", {{"ZQDIR", set_zqdir ? dir.path().string() : ""}});
    const std::string name = dir.path().string();
    for (auto pos = r.out.find(name); pos != std::string::npos; pos = r.out.find(name)) {
        r.out.replace(pos, name.size(), "<ZQDIR>");
    }
    return r;
}

std::vector<std::string> manreftt(const std::vector<std::string>& pairs)
{
    std::vector<std::string> args = {"manreftt"};
    args.insert(args.end(), pairs.begin(), pairs.end());
    return args;
}

struct golden_case {
    const char* name;
    std::vector<std::string> references;
    std::string manual_file;  // empty: none
    bool set_zqdir;
};

const golden_case golden_cases[] = {
    {"no_zqdir", two_references, "", false},
    {"no_local_copy", two_references, "", true},
    // The built-in date: entry 819 is taken by its number; entry 831 is not
    // in the file and is searched for in vain.
    {"built_in_date", two_references,
     index_file(819, 20131202,
                manual_index_fixture::entries_with_at(819, {"zqd4.8.6.1", "40.3.9", "Header mapping files"})),
     true},
    {"other_date",
     {"zqd4.8.6.1", "Header mapping file", "zqd4.8.6.2", "[See Section 8.6.2 of ZQD-4.]", "zqd4.6",
      "See chapter 6 of MODLARK document ZQD-4."},
     index_file(2, 20150301,
                {{"zqd4.8.6.2", "44.1", "Option VAI"}, {"zqd4.8.6.1", "38.2", "HEADER MAPPING FILE"}}),
     true},
    {"faulty_block", two_references, index_file(2, 20131202, {{"zqd4.8.6.1", "40.3.1", "Header mapping file"}}),
     true},
    {"callers_text", {"zqd1.1", " [See section 5.3 of ZQD-1.]", "zqd4.6", "unused"}, "", true},
};

// The case's name in test names and failure messages.
void PrintTo(const golden_case& c, std::ostream* os) { *os << c.name; }

class ManrefE2E : public testing::TestWithParam<golden_case> {};

TEST_P(ManrefE2E, PrintsTheReferences)
{
    const golden_case& c = GetParam();
    const auto r = run_manref(manreftt(c.references), c.manual_file.empty() ? nullptr : &c.manual_file, c.set_zqdir);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    testsupport::expect_golden(std::string("manref/") + c.name + ".txt", r.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManrefE2E, testing::ValuesIn(golden_cases),
                         [](const testing::TestParamInfo<golden_case>& info) { return info.param.name; });

TEST(ManrefE2EHelp, HelpLinesAndTheSwitchedOffTable)
{
    auto r = run_manref({"manrefr2l", "zqd4.8.6.2", "[See Section 8.6.2 of ZQD-4.]", "67", "11", "12"}, nullptr);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "62 |           [See Section 40.10.1 of the MODLARK Manual, \"RAVLIN                 |\n"
                     "67 |            option VAI: variable arguments ignored in HAR output\".]            |\n");
    r = run_manref({"manreftt-off", "zqd4.8.6.1", "Header mapping file"}, nullptr);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "   Header mapping file\n");
}

TEST(ManrefE2EStops, InternalErrors)
{
    struct stop_case {
        std::vector<std::string> args;
        const char* message;
    };
    const stop_case cases[] = {
        {{"manreftt", "zqd4.8.6.9", "x"}, "E-ManRef identifier not found:zqd4.8.6.9"},
        {{"manref-table", "1422", "20131202", "docend"}, "E-ManRef_ID(1422) is NULL"},
        {{"manref-table", "0", "20131202", "docend"}, "E-Bad NManRef value: 0"},
        {{"manref-table", "1421", "21110102", "docend"}, "E-Bad ManRef_Creation_Date value: 21110102"},
        {{"manreftt", "zqd4.6", std::string(80, 'o')}, "E-Old manual reference string too long"},
    };
    for (const stop_case& c : cases) {
        auto args = c.args;
        if (c.message == std::string("E-Old manual reference string too long")) args[0] = "manreftt-off";
        const auto r = run_manref(args, nullptr);
        EXPECT_EQ(r.exit_code, 4) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace
