// ravlin's usage text on request: a help word as the only word prints it and
// ends before anything starts (no banner, no temporary log); anywhere else a
// help word is a file name like every word that is not one of the program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ravlin_e2e.h"

namespace {

using ravlin_e2e::has;

TEST(RavlinHelp, AHelpWordAloneWritesTheUsageAndNothingElse)
{
    for (const char* word : {"-h", "--help", "-?"}) {
        SCOPED_TRACE(word);
        testsupport::temp_dir dir;
        const auto r = ravlin_e2e::run(dir.path(), {word});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(r.out.starts_with("Usage: ravlin SOLUTION[.sl4] [OUTPUT] [WORD...]\n")) << r.out;
        EXPECT_EQ(r.err, "");
        testsupport::expect_golden("ravlin/usage.txt", r.out);
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

struct elsewhere {
    const char* name;
    std::vector<std::string> words;
    int exit_code;
    const char* line;
    std::vector<std::string> files;  // left in the directory, without the temporary logs
};

const elsewhere elsewhere_cases[] = {
    {"second_word_is_the_output", {"sim.sl4", "-h"}, 0, "From command line, Header Array output file is:   -h",
     {"-h", "sim.sl4"}},
    {"first_word_is_the_solution", {"-h", "sim.sl4"}, 1, "From command line, Solution file is:   -h.sl4",
     {"sim.sl4"}},
    {"twice", {"--help", "--help"}, 1, "From command line, Solution file is:   --help.sl4", {"sim.sl4"}},
};

TEST(RavlinHelp, BesideAnotherWordAHelpWordIsAFileName)
{
    for (const elsewhere& c : elsewhere_cases) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / "sim.sl4", dir / "sim.sl4");
        const auto r = ravlin_e2e::run(dir.path(), c.words);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_FALSE(has(r.out, "Usage:")) << r.out;
        EXPECT_TRUE(has(r.out, c.line)) << r.out;
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), c.files);
    }
}

}  // namespace
