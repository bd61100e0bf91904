// RAVLIN's dialogue replayed from Stored-input files: the solution file's
// name, the menu of solutions for the file's case, the subtotal number, the
// header mapping question with a new header mapping file, and the output
// file's default name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

// Replays whole dialogue runs: a model is written as in.sl4 in a fresh directory, a Stored-input
// file supplies the answers, and the exit code, terminal text and files left behind are checked. A
// table drives the main test, each row pairing a model with the answers that lead through one path
// of the menu. Two further tests look at the new header mapping file, once for its contents and
// once for its removal when the run fails. Answers are consumed strictly in order, so a changed
// prompt shifts every later answer in these strings.
struct dialogue_case {
    const char* name;
    std::function<sf::model()> model;
    // One answer per line; an empty line takes the prompt's default. In
    // "\nin\nu\n2\nn\nin.map\n\n" the menu gets u, the subtotal number 2, the mapping question n
    // with the name in.map, and the last empty line accepts in.sol as output.
    std::string answers;  // the Stored-input file
    int exit_code;
    // Pieces of terminal text, each searched for on its own, so their order is not checked.
    std::vector<std::string> expected;
    // Compares the whole terminal text too, under a golden named after the case.
    bool golden = false;
};

sf::model sim() { return sf::named_model("sim"); }

// Differs from the both_default model in cina alone, which is enough to change the menu's default
// line from all solutions to all individual solutions.
sf::model individual_only()
{
    sf::model m = ravlin_models::individual();
    m.cina = "ny";
    return m;
}

// The capital letter in brackets marks the default, which depends on what the file holds: T with
// subtotals, A with individual columns, C with cumulative totals alone. Rows expecting exit code 1
// end at the answer that stops the run; 3 does so for sim because it has just 2 subtotals.
const dialogue_case dialogue_cases[] = {
    {"totals_default", sim, "\nin\n\nn\nin.map\n\n", 0,
     {" all the Totals solutions available  . . . . . . . . . . . . .[T] (the default)\n"
      "  (cumulative totals and 2 subtotals)\n"
      "  a single Subtotal solution  . . . . . . . . . . . . . . . . .[u]\n"
      "  The single column consisting of the Cumulative totals . . . .[c]\n"
      "  EXIT program now  . . . . . . . . . . . . . . . . . . . . . .[e]\n",
      "Writing TOTAL and SUB-TOTAL solutions to file"},
     true},
    {"totals_cumulative", sim, "\nin\nc\nn\nin.map\nout.sol\n", 0, {"Writing ONLY CUMULATIVE TOTALS solution to file 'out.sol'."}},
    {"totals_subtotal", sim, "\nin\nu\n2\nn\nin.map\n\n", 0,
     {" There are 2 subtotal results available here.\n Their descriptions are as follows:\n"
      " Number 1: Tax on agriculture\n Number 2: Tax on services\n",
      "You have chosen subtotal number 2.", "Writing only subtotal number 2 to file"},
     true},
    {"subtotal_out_of_range", sim, "\nin\nu\n3\n", 1, {"E-INVALID INPUT IN NON-RECOVERY MODE"}},
    {"exit", sim, "\nin\ne\n", 1, {"E-User terminated run"}},
    {"wrong_answer", sim, "\nin\nx\n", 1, {" Your choice 'x' is not one of those expected.", "E-Unexpected choice in batch"}},
    {"both_default", ravlin_models::individual, "\nin\n\nn\nin.map\n\n", 0,
     {" All solutions on the Solution file  . . . . . . . . . . . . .[A] (the default)\n"
      "  (cumulative totals and individuals)\n"
      "  The single column consisting of the Cumulative totals . . . .[c]\n",
      "Writing all solutions to file"}},
    {"individual_default", individual_only, "\nin\n\nn\nin.map\n\n", 0,
     {" All individual solutions on the Solution file . . . . . . . .[A] (the default)\n", "Writing all solutions to file"}},
    {"totals_without_subtotals", [] { return sf::named_model("tiny"); }, "\nin\n\nn\nin.map\n\n", 0,
     {" The single column consisting of the Cumulative totals . . . .[C] (the default)\n",
      "Writing ONLY CUMULATIVE TOTALS solution to file"}},
};

TEST(RavlinDialogue, StoredInputRuns)
{
    for (const dialogue_case& c : dialogue_cases) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        sf::write_solution(c.model(), sf::options{}, dir / "in.sl4");
        testsupport::write_file(dir / "answers.sti", c.answers);
        const auto r = ravlin_e2e::run(dir.path(), {"-sti", "answers.sti"});
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        for (const std::string& text : c.expected) EXPECT_TRUE(has(r.out, text)) << text << "\n" << r.out;
        if (c.golden) testsupport::expect_golden("ravlin/dialogue/" + std::string(c.name) + ".txt", r.out);
        // A run stopped in the dialogue must leave neither output nor mapping file, only its two
        // inputs. Temporary logs starting with "zqx" are already left out by files_in.
        if (c.exit_code != 0) {
            for (const std::string& name : ravlin_e2e::files_in(dir.path()))
                EXPECT_TRUE(name == "in.sl4" || name == "answers.sti") << name;
        }
    }
}

// The new header mapping file: one line per header written, with the
// dimensions when set information is available, else the literal 1.
TEST(RavlinDialogue, NewHeaderMappingFiles)
{
    struct mapping_case {
        const char* name;
        sf::options options;
    };
    // A "4b" file without variable labels has no set information.
    sf::options without_sets;
    without_sets.form = "4b";
    without_sets.omit = {"VCLB"};
    for (const mapping_case& c : {mapping_case{"with_sets", sf::options{}}, mapping_case{"without_sets", without_sets}}) {
        SCOPED_TRACE(c.name);
        testsupport::temp_dir dir;
        sf::write_solution(sim(), c.options, dir / "in.sl4");
        // Choosing c keeps both runs to the cumulative totals, so the two mapping files differ
        // through set information rather than through the columns chosen.
        testsupport::write_file(dir / "answers.sti", "\nin\nc\nn\nin.map\n\n");
        const auto r = ravlin_e2e::run(dir.path(), {"-sti", "answers.sti"});
        EXPECT_EQ(r.exit_code, 0) << r.out;
        EXPECT_TRUE(has(r.out, " (New Header Array file is 'in.sol'.)\n (New Mapping file is 'in.map'.)\n")) << r.out;
        // The mapping file is compared exactly as written; the masking done by run covers terminal
        // text only.
        testsupport::expect_golden("ravlin/dialogue/mapping_" + std::string(c.name) + ".map",
                                   testsupport::read_file(dir / "in.map"));
    }
}

// An error later in the run deletes the new header mapping file; the
// output file stays (the failure is no write failure).
TEST(RavlinDialogue, ErrorDeletesNewMappingFile)
{
    testsupport::temp_dir dir;
    sf::model m = ravlin_models::shapes();
    m.cina = "bn";
    // One subtotal beside the cumulative total makes two columns, and the answer t below selects
    // both. A seven-argument variable converts with one column but stops the run with several, so
    // the error comes after the mapping file has been named.
    m.subtotals = {{"Sub one", {}, {}}};
    sf::fill_results(m, 4);
    sf::write_solution(m, sf::options{}, dir / "in.sl4");
    testsupport::write_file(dir / "answers.sti", "\nin\nt\nn\nin.map\n\n");
    const auto r = ravlin_e2e::run(dir.path(), {"-sti", "answers.sti"});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "E-No more than 6 arguments allowed here"));
    EXPECT_FALSE(std::filesystem::exists(dir / "in.map"));
    EXPECT_TRUE(std::filesystem::exists(dir / "in.sol"));
}

}  // namespace
