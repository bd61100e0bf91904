// A user's mistakes answered in words: harlist's help words and its refusals
// with the system's reason, and ravlin started in a current directory that
// has been removed, where its temporary log cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ravlin_e2e.h"

namespace {

// One harlist run: words follow the program name, and out and err are the whole expected text of
// each stream. The name becomes the end of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct harlist_case {
    const char* name;
    std::vector<std::string> words;
    int exit_code;
    std::string out;
    std::string err;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// harlist_case; without it a failing case would be shown as raw bytes.
void PrintTo(const harlist_case& c, std::ostream* os) { *os << c.name; }

const std::string harlist_help =
    "usage: harlist FILE\n"
    "Lists the headers of the header-array file FILE (name, version, type, storage, dimensions,\n"
    "long name, coefficient name, sets and elements, sub-headers) with their values, then the\n"
    "number of headers.\n";

// Help goes to standard output with exit code 0, refusals to standard error with 2. As two_words
// shows, -h followed by another word is refused as wrong usage.
const harlist_case harlist_cases[] = {
    {"short_help", {"-h"}, 0, harlist_help, ""},
    {"long_help", {"--help"}, 0, harlist_help, ""},
    {"no_word", {}, 2, "", "usage: harlist FILE\n"},
    {"two_words", {"-h", "x.har"}, 2, "", "usage: harlist FILE\n"},
    {"missing_file", {"nosuch.har"}, 2, "", "harlist: cannot open nosuch.har\nNo such file or directory\n"},
    {"missing_folder", {"nodir/x.har"}, 2, "", "harlist: cannot open nodir/x.har\nNo such file or directory\n"},
    {"a_folder", {"."}, 2, "", "harlist: cannot open .\nIs a directory\n"},
};

class harlist_words : public testing::TestWithParam<harlist_case> {};

TEST_P(harlist_words, answer_on_their_stream_with_their_exit_code)
{
    const harlist_case& c = GetParam();
    testsupport::temp_dir dir;
    std::vector<std::string> argv{HARLIST_BIN};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const auto r = testsupport::run(argv, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // The directory starts empty and no case writes to it, so a file found here would have been
    // left by harlist.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(e2e, harlist_words, testing::ValuesIn(harlist_cases),
                         [](const testing::TestParamInfo<harlist_case>& info) { return std::string(info.param.name); });

// The run stops before anything else, naming the folder it could not write in.
TEST(RavlinCurrentDirectory, RemovedDirectoryIsNamedAndTheRunStops)
{
    testsupport::temp_dir dir;
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/sim.sl4", dir / "sim.sl4");
    std::filesystem::create_directory(dir / "gone");
    // The shell enters gone before removing it, so ravlin inherits a current directory that no
    // longer exists. The word after the script becomes $0, here the ravlin binary, and exec puts
    // it in the shell's place, so the exit code is ravlin's own.
    const auto r = testsupport::run(
        {"/bin/sh", "-c", "cd gone && rmdir ../gone && exec \"$0\" ../sim.sl4", RAVLIN_BIN}, dir.path(), "",
        {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    EXPECT_EQ(r.exit_code, 1);
    // The directory's path and the elapsed time differ between runs, so the expected text holds
    // <CWD> and <TIME> in their place.
    EXPECT_EQ(ravlin_e2e::scrubbed(r.out, dir.path()),
              " (Cannot create a temporary log file in the current directory '<CWD>/gone', which has been removed: "
              "No such file or directory.)\n"
              " E-Unable to open temporary log file\n"
              " \n"
              " (ERROR RETURN FROM ROUTINE:ZQTLOG)\n"
              " (E-Unable to open temporary log file)\n"
              " \n"
              "  (The program terminated with an error.)\n"
              "  (The program has completed without warnings.)\n"
              "  \n"
              "  Total elapsed time is: <TIME>\n");
    EXPECT_EQ(r.err, "");
    // With one name expected, the unspecified order of directory_iterator doesn't matter; a second
    // expected file would need a sort first.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"sim.sl4"});
}

}  // namespace
