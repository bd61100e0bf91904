// RAVLIN's own command-line words: each refusal with its whole terminal text
// and exit code, and the names the solution and output files get.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ravlin_e2e.h"

namespace {

using ravlin_e2e::has;

// One rejected command line. Its name labels the failure trace and is also the stem of the golden
// file, so it must stay unique and renaming a case means renaming its golden.
struct refusal {
    const char* name;
    std::vector<std::string> words;
    int exit_code;
    const char* message;
};

// Two cases sit just past a limit: 2147483648 is one more than the largest signed 32-bit integer,
// and 513 characters is one over the 512 allowed. Six plain words get a different message from
// three. The key in -foo=1 is refused as an option, while -xyz is taken as a solution name and
// fails only when that file cannot be opened.
const refusal refusals[] = {
    {"only_pc", {"-pc"}, 1, "E-Expect at least one file name on command line - found none"},
    {"only_map", {"-map=agg.map"}, 1, "E-Expect at least one file name on command line - found none"},
    {"only_sss", {"-sss"}, 1, "E-Expect at least one file name on command line - found none"},
    {"three_names", {"a", "b", "c"}, 1, "E-Expect at most two file names on command line - found more"},
    {"unknown_key", {"sim", "-foo=1"}, 1, "E-Unexpected option on command line: foo"},
    {"sti_with_word", {"-sti", "answers.sti", "-pc"}, 1, "E-Is STI file so cannot have file names on command line"},
    {"six_words", {"a", "b", "c", "d", "e", "f"}, 1, "E-Too many extra words on the Command line"},
    {"subt_letters", {"sim", "-subt=abc"}, 1, "E-Value of -subt= is not a whole number"},
    {"subt_empty", {"sim", "-subt="}, 1, "E-Value of -subt= is not a whole number"},
    {"subt_list", {"sim", "-subt=3,4"}, 1, "E-Value of -subt= is not a whole number"},
    {"subt_too_big", {"sim", "-subt=2147483648"}, 1, "E-Value of -subt= is not a whole number"},
    {"long_name", {std::string(600, 'n')}, 1, "E-File name on command line longer than 512 characters"},
    {"long_map", {"sim", "-map=" + std::string(513, 'm')}, 1, "E-File name on command line longer than 512 characters"},
    {"dash_word_is_a_name", {"-xyz"}, 1, "E-Solution file not opened"},
};

TEST(RavlinCommandLine, RefusalsMatchGoldens)
{
    for (const refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        // Written for every case, so sti_with_word cannot fail merely because its file is absent;
        // the directory check at the end expects exactly this one name.
        testsupport::write_file(dir / "answers.sti", "\n");
        const auto r = ravlin_e2e::run(dir.path(), c.words);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_TRUE(has(r.out, c.message)) << r.out;
        testsupport::expect_golden(std::string("ravlin/cmdline/") + c.name + ".txt", r.out);
        // Nothing but the inputs is left behind.
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), std::vector<std::string>{"answers.sti"});
    }
}

struct naming {
    const char* name;
    std::vector<std::string> words;
    const char* solution_line;
};

// Only a lower-case .sl4 at the very end counts as the suffix: sim.SL4 becomes sim.SL4.sl4, and
// the .sl4 inside runs.sl4.d does not stop sim from gaining its own. Option keys match in either
// case and leave the name alone.
const naming namings[] = {
    {"stem", {"sim"}, "From command line, Solution file is:   sim.sl4"},
    {"with_suffix", {"sim.sl4"}, "From command line, Solution file is:   sim.sl4"},
    {"upper_suffix", {"sim.SL4"}, "From command line, Solution file is:   sim.SL4.sl4"},
    {"directory_with_suffix", {"runs.sl4.d/sim"}, "From command line, Solution file is:   runs.sl4.d/sim.sl4"},
    {"suffix_in_directory_and_name", {"runs.sl4.d/sim.sl4"}, "From command line, Solution file is:   runs.sl4.d/sim.sl4"},
    {"map_key_case", {"sim", "-MAP=Agg.map", "-Sss"}, "From command line, Solution file is:   sim.sl4"},
};

// No solution file is written, so each run must end with exit code 1, and the resolved name is
// checked through the terminal text.
TEST(RavlinCommandLine, SolutionFileNames)
{
    for (const naming& c : namings) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        const auto r = ravlin_e2e::run(dir.path(), c.words);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(has(r.out, c.solution_line)) << r.out;
        EXPECT_TRUE(has(r.out, "E-Solution file not opened")) << r.out;
    }
}

TEST(RavlinCommandLine, MissingSolutionFileMatchesGolden)
{
    testsupport::temp_dir dir;
    const auto r = ravlin_e2e::run(dir.path(), {"sim.sl4"});
    EXPECT_EQ(r.exit_code, 1);
    testsupport::expect_golden("ravlin/cmdline/missing_solution_file.txt", r.out);
    // A run that cannot open its solution file leaves nothing behind, not even a log.
    EXPECT_TRUE(ravlin_e2e::files_in(dir.path()).empty());
}

TEST(RavlinCommandLine, PcAndHomoNotices)
{
    // The directory holds no sim.sl4, so both notices must appear even though no solution can be
    // read.
    testsupport::temp_dir dir;
    const auto r = ravlin_e2e::run(dir.path(), {"sim", "-pc", "-HOMO"});
    EXPECT_TRUE(has(r.out, " [PC set on command line. Will only output values of %-change variables.]\n"));
    EXPECT_TRUE(has(r.out, " [HOMO set on command line. Will only output values which\n"
                           "   would be meaningful on \"expected\" homogeneity Sln file.]\n"))
        << r.out;
}

}  // namespace
