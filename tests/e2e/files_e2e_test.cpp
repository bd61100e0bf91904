// Opening, naming, converting and closing files, run through the library
// harness: terminal text, files left behind and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::read_file;
using testsupport::run_result;
using testsupport::temp_dir;
using testsupport::write_file;

// Passes a list of steps, with fields separated by bars, to a single harness process, so a unit
// opened by one step is still there for later ones. The caller owns the directory, which lets a
// test plant files before the run and inspect what remains afterwards. The environment map matters
// only to the tests that steer where converted copies go.
run_result files_run(const temp_dir& dir, const std::vector<std::string>& steps,
                     const std::map<std::string, std::string>& env = {})
{
    std::vector<std::string> argv{HARNESS_BIN, "files"};
    argv.insert(argv.end(), steps.begin(), steps.end());
    return testsupport::run(argv, dir.path(), "", env);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts direct entries only, a subdirectory as one; a directory that does not exist throws
// instead of giving 0.
std::size_t files_in(const std::filesystem::path& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// The literals are split because a hex escape takes every hex digit after it: "\x10ABCD" would be
// read as one escape. The result is 7 bytes.
const std::string lahey_file = std::string("\xFD\x10", 2) + "ABCD" + "\x14";

TEST(FilesE2E, TextFilesOpenedClosedAndExplained)
{
    temp_dir dir;
    // The failed opens of units 51 and 52 must not end the run. Unit 54 asks for made.txt as new
    // while unit 53 still has it open, and the final close deletes what the earlier close had
    // kept.
    const run_result r = files_run(dir, {"open|51|missing.txt|old|formatted", "open|52|  |old|formatted",
                                         "open|53|made.txt|new|formatted|50", "wrcref|53|PROG 1.5|formatted",
                                         "write|53|fourth line", "close|53|keep", "open|53|made.txt|old|formatted",
                                         "read|53", "open|54|made.txt|new|formatted", "close|53|delete", "end"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    testsupport::expect_golden("files/text_files.txt", r.out);
    EXPECT_FALSE(std::filesystem::exists(dir / "made.txt"));
}

TEST(FilesE2E, WrongWordsAreInternalErrors)
{
    struct word_case {
        std::string step;
        const char* golden;
    };
    // The blank after "old" is deliberate: it alone makes the status a wrong word.
    const word_case cases[] = {
        {"open|51|a.txt|old |formatted", "files/wrong_status.txt"},
        {"open|51|a.txt|old|print", "files/old_print.txt"},
    };
    for (const word_case& c : cases) {
        temp_dir dir;
        const run_result r = files_run(dir, {c.step});
        EXPECT_EQ(r.exit_code, 4) << c.golden;
        testsupport::expect_golden(c.golden, r.out);
    }
}

TEST(FilesE2E, LaheyFileIsConvertedAndItsCopyNeverSurvives)
{
    // The second pass leaves unit 51 open at the end of the run, so the copy has to vanish without
    // an explicit close.
    for (const bool close_first : {true, false}) {
        temp_dir dir;
        std::filesystem::create_directory(dir / "tmp");
        write_file(dir / "old.bin", lahey_file);
        // The listing comes before any close, while the copy must still exist; it is the one file
        // counted in tmp.
        std::vector<std::string> steps{"open|51|old.bin|old|unformatted", "ls|tmp"};
        if (close_first) steps.push_back("close|51|keep");
        steps.push_back("end");
        const run_result r = files_run(dir, steps, {{"TEMP", (dir / "tmp").string()}});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(has(r.out, " [Converted Lahey file \"old.bin\" to Fujitsu file \"" + (dir / "tmp").string() + "/zq"))
            << r.out;
        EXPECT_TRUE(has(r.out, ".tmg\".]\n")) << r.out;
        EXPECT_TRUE(has(r.out, "=> files in tmp: 1\n")) << r.out;
        EXPECT_EQ(files_in(dir / "tmp"), 0U) << close_first;
        // Conversion works on the copy, so the original must keep its bytes.
        EXPECT_EQ(read_file(dir / "old.bin"), lahey_file);
    }
}

TEST(FilesE2E, LaheyCopyInTheCurrentDirectoryWithoutTemp)
{
    temp_dir dir;
    write_file(dir / "old.bin", lahey_file);
    const run_result r = files_run(dir, {"open|51|old.bin|old|unformatted", "close|51|keep"}, {{"TEMP", ""}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "to Fujitsu file \"./zq")) << r.out;
    // Only old.bin may remain, since the copy was made beside it.
    EXPECT_EQ(files_in(dir.path()), 1U);
}

TEST(FilesE2E, SuffixesAndPathJoins)
{
    temp_dir dir;
    // The harness receives single backslashes, as in C:\work. The joins cover both separators,
    // parent steps, rooted names and an empty name.
    const run_result r = files_run(dir, {"suffix|sln|20", "suffix|pelkov_print|4", "suffix|log  |2",
                                         "join|windows|C:\\work|a.txt", "join|windows|C:\\work\\sub|..\\a.txt",
                                         "join|windows|C:\\work|../a.txt", "join|windows|C:\\work|sub/a.txt",
                                         "join|windows|C:\\work|\\x\\y.txt", "join|unix|/home/me|a.txt",
                                         "join|unix|/home/me/sub|../a.txt", "join|unix|/home/me|/etc/x",
                                         "join|unix|/home/me|", "suffix|SLN|4"});
    EXPECT_EQ(r.exit_code, 1);
    testsupport::expect_golden("files/suffixes_and_joins.txt", r.out);
}

TEST(FilesE2E, IllegalJoinStops)
{
    temp_dir dir;
    // Here the directory is a bare "work" with no drive or root, unlike C:\work\sub above, where
    // the same parent step is accepted.
    const run_result r = files_run(dir, {"join|windows|work|..\\a.txt"});
    EXPECT_EQ(r.exit_code, 4);
    testsupport::expect_golden("files/illegal_join.txt", r.out);
}

}  // namespace
