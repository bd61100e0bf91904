// telvorn's main flow end to end on real header-array files: the messages of
// a run, the checks of named headers and the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "telvorn_csv_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;

std::string usage_text()
{
    return read_file(fs::path(TEST_DATA_DIR) / "telvorn" / "usage.txt");
}

// Builds a one-dimensional header over the set COM, with one element name per value: three values
// give c1, c2 and c3. The size and the element names are taken from values before it is moved into
// the header; moving it earlier would leave them counting an emptied vector.
harfix::real_header real(const std::string& name, std::vector<double> values)
{
    harfix::real_header h;
    h.name = name;
    h.long_name = name + " values";
    h.coeff = name;
    std::vector<std::string> elements;
    for (std::size_t i = 1; i <= values.size(); ++i) elements.push_back("c" + std::to_string(i));
    h.dims = {{static_cast<int32_t>(values.size()), "COM", elements}};
    h.values = std::move(values);
    return h;
}

// A file holding the real headers AAAA and BBBB and the string header STRS.
std::string three_headers(bool lahey)
{
    harfix::file_writer w(lahey);
    harfix::write_real(w, real("AAAA", {1, 0, 2}));
    // The string header stands between the two real ones, so a run without named headers has to
    // pass over it to reach BBBB and still count 2 saved headers.
    harfix::write_strings_header(w, "STRS", "some strings", {"one", "two"}, 6);
    harfix::write_real(w, real("BBBB", {0, 4}));
    return w.out;
}

// Runs telvorn with dir as its working directory, so the tests can pass bare file names and the
// messages show them without a path. args is taken by value because the program's path is put in
// front of it.
testsupport::run_result run_in(const testsupport::temp_dir& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), TELVORN_BIN);
    return testsupport::run(args, dir.path(), "", testsupport::temp_in(dir.path()));
}

// Expected only when more than one header was saved and /D was not given; the cases with /d and
// with BBBB alone expect the output without it.
const std::string hint =
    "When saving several headers, consider adding option \"/D\"\n"
    "at the end of the command line, eg:\n"
    "telvorn OLD.HAR NEW.CSV /D\n"
    "The \"/D\" causes an additional descriptive row to precede each item.\n";

TEST(TelvornCmdlineRun, SuccessfulRunsTellWhatTheyDid)
{
    struct Case {
        bool lahey;
        std::vector<std::string> args;
        std::string out;
    };
    const std::string opened = "Opened HAR file in.har     flavour: ";
    // The whole terminal text is compared, so each case fixes the order of the lines as well as
    // their wording. The flavour follows the lahey flag: false is reported as New Fujitsu, true as
    // Old Lahey.
    const Case cases[] = {
        {false, {}, opened + "New Fujitsu\nNo headers were specified - so all real headers will be saved.\n"
                    "Processing header AAAA\nProcessing header BBBB\n"
                    "Saved 2 headers into output file out.csv\n" + hint + "Finished OK\n"},
        {true, {"/d"}, opened + "Old Lahey\nNo headers were specified - so all real headers will be saved.\n"
                       "Processing header AAAA\nProcessing header BBBB\n"
                       "Saved 2 headers into output file out.csv\nFinished OK\n"},
        // File order, and a header named twice is written once.
        {false, {"bbbb", "aaaa", "bbbb"}, opened + "New Fujitsu\nProcessing header AAAA\nProcessing header BBBB\n"
                                           "Saved 2 headers into output file out.csv\n" + hint + "Finished OK\n"},
        {false, {"BBBB"}, opened + "New Fujitsu\nProcessing header BBBB\n"
                          "Saved 1 headers into output file out.csv\nFinished OK\n"},
    };
    for (const auto& c : cases) {
        testsupport::temp_dir dir;
        testsupport::write_file(dir / "in.har", three_headers(c.lahey));
        std::vector<std::string> args = {"in.har", "out.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_in(dir, args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(fs::exists(dir / "out.csv"));
    }
}

TEST(TelvornCmdlineRun, NamedHeadersThatCannotBeWritten)
{
    struct Case {
        std::vector<std::string> names;
        std::string msg;
    };
    // The messages show the name after telvorn has normalised it: upper case, blanks removed,
    // padded to four characters. So "a a" becomes "AA  " and an empty name becomes four blanks. In
    // the last case AAAA could be written, but STRS is a string header and stops the run.
    const Case cases[] = {
        {{"zz"}, "Cannot locate header \"ZZ  \"."},
        {{""}, "Cannot locate header \"    \"."},
        {{"a a"}, "Cannot locate header \"AA  \"."},
        {{"aaaa", "strs"}, "Header \"STRS\" does not contain real numbers."},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so that an out.csv from an earlier case cannot decide the
        // check that none exists.
        testsupport::temp_dir dir;
        testsupport::write_file(dir / "in.har", three_headers(false));
        std::vector<std::string> args = {"in.har", "out.csv"};
        args.insert(args.end(), c.names.begin(), c.names.end());
        const auto r = run_in(dir, args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "Opened HAR file in.har     flavour: New Fujitsu\n\nError: " + c.msg + "\n\n" + usage_text());
        EXPECT_FALSE(fs::exists(dir / "out.csv"));
    }
}

TEST(TelvornCmdlineRun, UnreadableInputAndUnwritableOutput)
{
    testsupport::temp_dir dir;
    // The first records are sound, the data of AAAA is cut short.
    const std::string whole = three_headers(false);
    // The 30 bytes are taken from the end of the file, where the header written last stands.
    testsupport::write_file(dir / "cut.har", whole.substr(0, whole.size() - 30));
    auto r = run_in(dir, {"cut.har", "out.csv"});
    EXPECT_EQ(r.exit_code, 1);
    const std::string lead = "Error reading input file \"cut.har\". Error message is:\n";
    // Must stop the test on a mismatch: with output shorter than the usage text, the subtraction
    // in the next check would wrap round and substr would throw.
    ASSERT_EQ(r.out.substr(0, lead.size()), lead);
    EXPECT_EQ(r.out.substr(r.out.size() - usage_text().size()), usage_text());

    testsupport::write_file(dir / "in.har", whole);
    // A directory under the output name makes opening it for writing fail, while in.har and the
    // named header are both good. The reason after "Error: " is not compared.
    fs::create_directory(dir / "outdir");
    r = run_in(dir, {"in.har", "outdir", "aaaa"});
    EXPECT_EQ(r.exit_code, 1);
    const std::string opened = "Opened HAR file in.har     flavour: New Fujitsu\nError: ";
    EXPECT_EQ(r.out.substr(0, opened.size()), opened);
    EXPECT_EQ(r.out.find("Finished OK"), std::string::npos);
}

}  // namespace
