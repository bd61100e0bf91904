// telvorn's command line end to end: every usage error with its text, the
// usage text and exit code 1, the deletion of an old output file and the
// refusal to delete the input under another name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::run;
using testsupport::write_file;

// The expected text is the same golden file that UsageTextIsTheGolden checks the program against,
// so a new usage text is changed in one place.
std::string usage_text()
{
    return read_file(fs::path(TEST_DATA_DIR) / "telvorn" / "usage.txt");
}

// Callers compare the whole terminal text with this, so one further line from the program, even a
// deletion notice, makes them fail.
std::string usage_error(const std::string& msg)
{
    return "\nError: " + msg + "\n\n" + usage_text();
}

// A New Fujitsu header-array file of one header-name record.
const std::string one_record_har = std::string("\x04\0\0\0" "ABCD" "\x04\0\0\0", 12);

// Runs telvorn with its own directory as working directory, so tests pass relative names, and
// these come back unchanged in the messages.
struct telvorn_dir {
    testsupport::temp_dir dir;
    telvorn_dir()
    {
        write_file(dir / "in.har", one_record_har);
        write_file(dir / "text.txt", "not a header-array file\n");
    }
    testsupport::run_result operator()(std::vector<std::string> args) const
    {
        args.insert(args.begin(), TELVORN_BIN);
        return run(args, dir.path(), "", testsupport::temp_in(dir.path()));
    }
};

std::vector<std::string> with_names(std::vector<std::string> args, int count)
{
    // H1 to H31 have two or three characters, within the limit of four, so their number is the
    // only fault in the list.
    for (int i = 1; i <= count; ++i) args.push_back("H" + std::to_string(i));
    return args;
}

TEST(TelvornCmdline, UsageTextIsTheGolden)
{
    telvorn_dir t;
    const auto r = t({});
    // The run without words prints its error first; the cut leaves the usage text alone. Without
    // "telvorn:" in the output, substr throws and the test fails.
    testsupport::expect_golden("telvorn/usage.txt", r.out.substr(r.out.find("telvorn:")));
}

TEST(TelvornCmdline, EveryUsageErrorWithItsTextAndExitCode)
{
    struct Case {
        std::vector<std::string> args;
        std::string msg;
    };
    // Options and names are reported in upper case: /zq passes z and stops at Q. An empty msg
    // marks the case that gets one more word in the loop.
    const Case cases[] = {
        {{}, "Too few parameters - input and output filenames are needed"},
        {{"in.har"}, "Too few parameters - input and output filenames are needed"},
        // telvorn has no help word: one is a word too few.
        {{"--help"}, "Too few parameters - input and output filenames are needed"},
        {{"missing.har", "out.csv"}, "Cannot locate file: missing.har"},
        {{"in.har", "out.csv", "/X"}, "Unrecognized option: X"},
        {{"in.har", "out.csv", "/zq"}, "Unrecognized option: Q"},
        {{"in.har", "out.csv", "AB", "/D", "CD"}, "Option string \"/D\" should be LAST item."},
        {{"in.har", "out.csv", "abcde"}, "Alleged header \"ABCDE\" has more than 4 characters."},
        {with_names({"in.har", "out.csv"}, 31), "Too many headers on command line - max is 30"},
        // The 31st name stops the run before its own faults are looked at.
        {with_names({"in.har", "out.csv"}, 30), ""},
        {{"in.har", "in.har"}, "Output file in.har is the same file as input file in.har"},
        {{"in.har", "./in.har", "/D"}, "Output file ./in.har is the same file as input file in.har"},
    };
    for (const auto& c : cases) {
        telvorn_dir t;
        auto args = c.args;
        // This 31st name has seven characters, a fault of its own, yet the error about the count
        // is the one expected.
        if (c.msg.empty()) args.push_back("toolong");
        const auto r = t(args);
        const std::string msg = c.msg.empty() ? "Too many headers on command line - max is 30" : c.msg;
        EXPECT_EQ(r.exit_code, 1) << msg;
        EXPECT_EQ(r.out, usage_error(msg));
        EXPECT_EQ(r.err, "");
        // It matters most where the output names the input, since deleting the old output would
        // then destroy it.
        EXPECT_EQ(read_file(t.dir / "in.har"), one_record_har) << "the input is kept";
    }
}

TEST(TelvornCmdline, ExistingOutputIsDeletedEvenWhenTheRunStopsLater)
{
    telvorn_dir t;
    write_file(t.dir / "out.csv", "old");
    const auto r = t({"in.har", "out.csv", "/DX"});
    EXPECT_EQ(r.exit_code, 1);
    // D is accepted and X refused; the deletion line comes first because the old file goes before
    // the options are judged.
    EXPECT_EQ(r.out, "Deleted existing file out.csv\n" + usage_error("Unrecognized option: X"));
    EXPECT_FALSE(fs::exists(t.dir / "out.csv"));
}

TEST(TelvornCmdline, InputThatIsNoHeaderArrayFile)
{
    telvorn_dir t;
    write_file(t.dir / "empty.har", "");
    struct Case {
        const char* input;
        std::vector<std::string> more;
    };
    // The further words include a lone slash and a name with a space, yet the expected text stays
    // the same: the input check alone reports.
    const Case cases[] = {{"text.txt", {}}, {"empty.har", {}}, {"text.txt", {"/zt"}}, {"text.txt", {"/"}},
                          {"text.txt", {"ab", "a b", "/HCL"}}};
    // The cases share one directory, so a run that left an out.csv would make the next one print a
    // deletion line and fail.
    for (const auto& c : cases) {
        std::vector<std::string> args = {c.input, "out.csv"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const auto r = t(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "Input file \"" + std::string(c.input) + "\" is not a Header Array file.\n" + usage_text());
    }
}

}  // namespace
