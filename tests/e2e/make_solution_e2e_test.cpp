// make_solution, the program that writes the fixture builder's models: the
// bundled example is what it writes today, and a bad command line or an
// impossible request is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::run_result;
using testsupport::temp_dir;

// The arguments are taken by value because the program's path is put in front of them. The program
// runs in dir, so the bare file names in the tests are made and looked up there.
run_result make_solution(const temp_dir& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), MAKE_SOLUTION_BIN);
    return testsupport::run(args, dir.path());
}

TEST(MakeSolutionE2E, TheBundledExampleIsWhatTheBuilderWrites)
{
    temp_dir dir;
    // The comparison is byte for byte, so a change in what the builder writes for this model needs
    // the example file written anew.
    const run_result r = make_solution(dir, {"sim", "--form", "ha", "sim.sl4"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(testsupport::read_file(dir / "sim.sl4"),
              testsupport::read_file(std::filesystem::path(EXAMPLES_DIR) / "sim.sl4"));
}

TEST(MakeSolutionE2E, SeededModelsInBothFormsWithOptions)
{
    temp_dir dir;
    // The third case reads this file through --replace, and its text must turn up in c.sl4. In
    // every case the last argument is the output file, which the loop relies on to check that it
    // exists.
    testsupport::write_file(dir / "junk", "junk");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--seed", "7", "--form", "4b", "--e-headers", "--no-elad", "--items-per-record", "2", "a.sl4"},
             {"--seed", "7", "--form", "ha", "--nsub1", "3", "--nper", "2", "--omit", "VCST", "b.sl4"},
             {"tiny", "--form", "4b", "--no-xxwt", "--no-description-prefix", "--replace", "VARS=junk", "c.sl4"}}) {
        const run_result r = make_solution(dir, args);
        EXPECT_EQ(r.exit_code, 0) << args.back() << "\n" << r.err;
        EXPECT_TRUE(std::filesystem::exists(dir / args.back())) << args.back();
    }
    EXPECT_NE(testsupport::read_file(dir / "c.sl4").find("junk"), std::string::npos);
}

TEST(MakeSolutionE2E, RefusalsGiveTheirReason)
{
    struct refusal {
        std::vector<std::string> args;
        int code;
        std::string reason;
    };
    // Code 2 means that the command line itself is wrong, code 1 that it was understood but could
    // not be carried out, as with an unknown model or an unreadable replacement file. Each case
    // names out.sl4 as output, so that the check after the run can show that a refusal leaves no
    // file behind.
    const std::vector<refusal> cases{
        {{"tiny", "out.sl4"}, 2, "--form is required"},
        {{"tiny", "--form", "xx", "out.sl4"}, 2, "--form needs ha or 4b"},
        {{"tiny", "--seed", "3", "--form", "ha", "out.sl4"}, 2, "not both"},
        {{"--seed", "x", "--form", "ha", "out.sl4"}, 2, "--seed needs a number"},
        {{"tiny", "--form", "ha", "--omit", "TOOLONG", "out.sl4"}, 2, "4 characters"},
        {{"tiny", "--form", "ha", "--bogus", "out.sl4"}, 2, "unknown option --bogus"},
        {{"nosuch", "--form", "ha", "out.sl4"}, 1, "no model named \"nosuch\""},
        {{"tiny", "--form", "ha", "--replace", "VARS=missing", "out.sl4"}, 1, "cannot read missing"},
    };
    for (const refusal& c : cases) {
        temp_dir dir;
        const run_result r = make_solution(dir, c.args);
        EXPECT_EQ(r.exit_code, c.code) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.sl4")) << c.reason;
    }
}

}  // namespace
