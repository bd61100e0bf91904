// The component pickers through the library harness on its small model:
// picks of one variable, choice lines, the count-then-numbers dialogue, the
// lists of available and chosen components. Answers come from Stored-input
// files; terminal text is compared with goldens in recovery mode, and every
// refusal in batch mode must stop the run with the batch-input error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::run_result;
using testsupport::temp_dir;

run_result components(const temp_dir& dir, std::vector<std::string> steps, const std::string& answers = "")
{
    std::vector<std::string> argv{HARNESS_BIN, "components"};
    if (!answers.empty()) {
        testsupport::write_file(dir / "answers.sti", answers);
        argv.push_back("sti:answers.sti");
    }
    argv.insert(argv.end(), steps.begin(), steps.end());
    return testsupport::run(argv, dir.path());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct golden_case {
    const char* golden;
    std::vector<std::string> steps;
    std::string answers;
};

void PrintTo(const golden_case& c, std::ostream* os) { *os << c.golden; }

class components_golden : public testing::TestWithParam<golden_case> {};

TEST_P(components_golden, terminal_text_in_recovery_mode)
{
    temp_dir dir;
    const run_result r = components(dir, GetParam().steps, GetParam().answers);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    testsupport::expect_golden(std::string("components/") + GetParam().golden + ".txt", r.out);
}

const golden_case golden_cases[] = {
    // One pick: whole and listed components, a name in another case, refusals
    // that leave the subset as it was, components chosen again, the zero and
    // the empty variable, and a name longer than any variable's.
    {"picks",
     {"pick:v:a", "show", "pick:X:a", "show", "pick:x:s:2,3", "pick:x:s:4,5", "pick:x:s:7", "pick:x:s:1,2,3,4,5,6,7",
      "pick:q:a", "pick:q:s:1", "pick:nothere:a", "pick:averyveryverylongnameofavariable:s:1", "show", "pick:v:s:2,1",
      "pick:p:s", "pick:z:a", "pick:m1:s:1", "show", "desc:available:summed over", "pick:q:a", "show"},
     ""},
    // Labels of refused components and Command-file statements with markers.
    {"labels_and_statements",
     {"full:x:s:y:t:1,2", "full:w:s:y:t:3", "full:m1:s:y:t:1", "show",
      "statement:3:x(\"EU\",\"MAN\") = uniform 5;", "full:x:s:y:t:5", "cmsep:sy:30", "cmsep:sm:33",
      "statement:60:shock x(\"USA\",\"AGR\") = select from file shocks.har header \"XSHK\" a long way on;",
      "full:q:a:y:t", "cmsep:sy:8", "cmsep:sm:50",
      "statement:0:shock x(\"USA\",\"AGR\") = select from file shocks.har header \"XSHK\" slice \"s1\" of a file "
      "that is a long way on from here;",
      "cmsep:sy:66", "cmsep:sy:121", "cmsep:sy:124"},
     ""},
    // The shock marks: newly shocked, shocked again of either kind.
    {"shocks",
     {"desc:available:shocked", "subset:nyat", "full:v:a:t:?", "full:x:s:a:?:1,3", "show", "full:p:a:a:?", "show"},
     ""},
    // Choice lines: names, names with arguments, set lists, mistakes.
    {"choice_lines",
     {"chasl:a:v (REG) x(REG, \"MAN\")", "show", "chasl:a:(COM)", "chasl:a:(POS,COM)", "chasl:a:()", "show",
      "chasl:a:x(\"EU\",COM) w(FOOD) v(FOOD)", "show", "chasl:a:   ", "chasl:a:z m1 ( )", "chsvs", "nobig",
      "chasl:a:q", "show", "chasl:a:x(REG p", "chasl:a:w(FOOD):nosubsets", "chasl:a:(REG):nosets", "show",
      "chsvs:6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},  // a shape text far longer than a line, written whole
     ""},
    // Names whose components are asked for: a count out of range asked
    // again, numbers over two lines, a refused line, a variable with no
    // component available (never asked about).
    {"asked_components",
     {"chasl:s:v X q", "show", "chasl:s:x longvarname1234", "show"},
     "2\n1 3\n5\n2\n1\n6\n3\n1 3 4\n3\n1-2\n2\n"},
    // The number reader alone: words, ranges and more numbers than asked.
    {"numbers",
     {"rdcmp:4:60", "rdcmp:3:60", "rdcmp:2:60", "rdcmp:2:300", "chgcn:v:0", "chgcn:v:3:10"},
     "1-2\n4\n7\n1 x\n1 2 3\n" + std::string(195, ' ') + "1 2    3\n3\n1 2 3\n"},
    // What is available and what has been chosen.
    {"available_and_chosen",
     {"avlc:1:", "avlc:1:original", "avlc:2:", "avlc:2:in the closure", "avlc:6:exogenous", "chwch:60", "pick:v:a",
      "pick:x:s:1,3,4", "pick:w:s:2", "chwch:60", "chwch:12"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(cases, components_golden, testing::ValuesIn(golden_cases),
                         [](const testing::TestParamInfo<golden_case>& info) { return std::string(info.param.golden); });

struct batch_case {
    const char* name;
    std::vector<std::string> steps;
    std::string answers;
    const char* reason;  // a line of the terminal text before the stop
};

void PrintTo(const batch_case& c, std::ostream* os) { *os << c.name; }

class components_batch : public testing::TestWithParam<batch_case> {};

// Each refusal stops a batch run with the batch-input error and exit code 1,
// after the explanation that recovery mode also shows.
TEST_P(components_batch, refusal_stops_the_run)
{
    temp_dir dir;
    std::vector<std::string> steps{"batch"};
    steps.insert(steps.end(), GetParam().steps.begin(), GetParam().steps.end());
    const run_result r = components(dir, steps, GetParam().answers);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, GetParam().reason)) << r.out;
    EXPECT_TRUE(has(r.out, "(E-Unexpected input in non-recovery mode)") ||
                has(r.out, "(E-INVALID INPUT IN NON-RECOVERY MODE)"))
        << r.out;
    const std::size_t refusal = r.out.find(GetParam().reason);
    EXPECT_EQ(r.out.find("=> ", refusal), std::string::npos) << r.out;  // nothing after the refusal ran
}

const batch_case batch_cases[] = {
    {"unknown_name", {"pick:nothere:a", "show"}, "", " 'nothere' is not one of the variables."},
    {"not_available", {"pick:x:s:1,2", "show"}, "", " (No change made to components of 'x'.)"},
    {"none_available", {"pick:q:a", "show"}, "", "  No components of 'q' are available."},
    {"out_of_range", {"pick:v:s:0", "show"}, "", "  Component number 0 chosen is out of range."},
    {"no_words", {"chasl:a: ", "show"}, "", "  No variables specified. (No change made.)"},
    {"no_variable_of_that_shape", {"chasl:a:(POS)", "show"}, "", "  '(POS)'"},
    {"argument_list_mistake", {"chasl:a:x(REG", "show"}, "", " Expecting ')' to end arguments"},
    {"chosen_again", {"pick:v:a", "chasl:a:v(COM)"}, "", "  Some components of 'v' have been specified more than once."},
    {"no_information", {"chasl:a:(REG):nosets", "show"}, "", " Set name and/or variable argument info is not available."},
    {"nothing_to_ask_about", {"chasl:s:q", "show"}, "", " (No change made to the variable 'q'.)"},
    {"numbers_refused", {"chasl:s:v", "show"}, "2\n1 1\n", " (No change made to the variable 'v'.)"},
    {"count_out_of_range", {"chasl:s:v", "show"}, "4\n", "  It must not be more than 3."},
};

INSTANTIATE_TEST_SUITE_P(cases, components_batch, testing::ValuesIn(batch_cases),
                         [](const testing::TestParamInfo<batch_case>& info) { return std::string(info.param.name); });

// A variable with no available component is never asked about, so a run
// without any answer left goes on instead of asking for ever.
TEST(components_questions, none_that_no_answer_can_meet)
{
    temp_dir dir;
    testsupport::write_file(dir / "empty.sti", "");
    const run_result r =
        testsupport::run({HARNESS_BIN, "components", "sti:empty.sti", "chasl:s:q z", "show"}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_FALSE(has(r.out, "Type in")) << r.out;
    EXPECT_TRUE(has(r.out, "=> subset=[nnn|nnnnnn|n|nn|nn|nn|nnn|] sscomp=[0 0 0 0 0 0 0 0] vord=[]")) << r.out;
}

}  // namespace
