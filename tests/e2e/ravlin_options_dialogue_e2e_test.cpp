// RAVLIN's option dialogue replayed from Stored-input files: the menu, the
// replies to selections and deselections, the refusals and stops, and what
// the chosen options then make the run do.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

// The answers after the menu for header-array output of sim.sl4: the file,
// all totals, a new header mapping file, the default output name.
const std::string har_tail = "sim\n\nn\nnew.map\n\n";
// A full har_tail run leaves these: the two inputs a.sti and sim.sl4, the log, the mapping file
// named in the answers, and sim.sol, the default output name that the last empty answer takes. The
// tests compare whole directory listings with this list, so the names must stay in the order in
// which files_in gives them.
const std::vector<std::string> har_files{"a.sti", "new.map", "run.log", "sim.sl4", "sim.sol"};

// Replays answers as the Stored-input file of one run in dir. The caller must have written the
// solution file there first. Turning log off leaves out -log, so that no run.log appears in the
// listing and the run meets the rule that MOR sets about its command line.
testsupport::run_result run_sti(const std::filesystem::path& dir, const std::string& answers, bool log = true)
{
    testsupport::write_file(dir / "a.sti", answers);
    std::vector<std::string> words{"-sti", "a.sti"};
    if (log) words.insert(words.end(), {"-log", "run.log"});
    return ravlin_e2e::run(dir, words);
}

// One replayed dialogue and what must hold after it. The members are in the order of the table's
// braces, so a new member goes at the end with a default, or every row has to change.
struct selection_case {
    const char* name;
    std::string answers;  // the whole Stored-input file
    int exit_code;
    // Each text is searched for after the end of the one before it, so neighbouring entries must
    // not share characters, not even the newline between two lines.
    std::vector<std::string> expected;      // parts of the terminal text, in order
    // Searched for in the whole terminal text, not only after the last expected part.
    std::vector<std::string> absent;        // texts that must not appear
    // An empty list means that the directory is not compared. A list that is given must be
    // complete, inputs included, because the comparison is for equality.
    std::vector<std::string> files;         // the files left, when checked
    std::vector<std::pair<std::string, std::string>> file_texts{};  // a file and a text it holds
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// selection_case. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const selection_case& c, std::ostream* os) { *os << c.name; }

const std::string reply_sir = "\n Your selection >\n sir\n  (Solutions will be output in rows - text)\n";
// The question ends with its newline, so a row can append the echoed answer directly: for the
// answer x, the text that follows is " x" on a line of its own. Rows that must not be asked list
// "separator" as absent instead.
const std::string separator_question =
    " \n \n Please input the single-character data separator you wish to use.\n"
    " Type x for a space separator or <carriage-return> for \",\".\n";
// Starts with the blank line that follows the echoed code, so a row that puts the echo in front of
// it ties the refusal to that very code.
const std::string invalid = " \n  Invalid option code\n";
// With -sti there is nobody to ask again, so a refused answer ends the run with exit code 1. The
// piped test below shows the other behaviour.
const std::string non_recovery = "(E-Unexpected input in non-recovery mode)";

// In the answers, each option stands on its own line and an empty line ends the selection; what
// follows answers the file questions. The terminal echoes an answer behind one blank, so "  sir"
// is expected with three blanks. Three characters decide a code: "sssx" chooses SSS and "desxyz"
// chooses DES, while "ssx" is refused although SS exists. The separator decides the extension of
// SS output: a comma gives sim.csv, and x or ";" gives sim.ss.
const selection_case selection_cases[] = {
    {"empty_first_line", "\n" + har_tail, 0, {"Your selection >\n \n", "(Writing TOTAL and SUB-TOTAL solutions"}, {}, har_files},
    {"sir_in_capitals", "SIR\n\nsim\n\n\n", 0, {"\n Your selection >\n SIR\n  (Solutions will be output in rows - text)\n", "(New Text file is 'sim.sir'.)"}, {}, {"a.sti", "run.log", "sim.sir", "sim.sl4"}},
    {"leading_blanks_invalid", "  sir\n", 1, {"\n Your selection >\n   sir\n" + invalid, non_recovery}, {"(Solutions will"}, {"a.sti", "run.log", "sim.sl4"}},
    {"ssx_invalid", "ssx\n", 1, {invalid, non_recovery}, {"separator"}, {}},
    {"sssx_chooses_sss", "sssx\n\n\nsim\n\nn\n", 1, {separator_question, " (Data separator is ','.)", "(Solutions will be output in short spreadsheet form)", " A spreadsheet mapping file is needed for options SSS and SHK.\n E - no spreadsheet mapping file"}, {}, {}},
    {"desxyz_chooses_des", "desxyz\nd.txt\n\n" + har_tail, 0, {"\n  DESCRIPTION FILE\n", "(Writing description file)"}, {}, {"a.sti", "d.txt", "new.map", "run.log", "sim.sl4", "sim.sol"}},
    {"levels_explanation", "?lv\nlv\n\n" + har_tail, 0,
     {" ?lv\n \n  There are several options related to which (if any) of any\n   available levels solutions you wish to see.\n",
      "   [Option LV4 (separate output) no longer here - use SHL+SEP instead]\n  \n Your selection >\n lv\n \n  There are several"}, {}, har_files},
    {"minus_shl_ignores_levels", "-shl\n\n" + har_tail, 0, {" -shl\n  (Ignoring levels results)\n"}, {}, har_files},
    {"minus_lvb_invalid", "-lvb\n", 1, {" -lvb\n" + invalid, non_recovery}, {}, {}},
    {"minus_des_without_file", "-des\n\n" + har_tail, 0, {" -des\n  (Not writing description file)\n"}, {"DESCRIPTION"}, har_files},
    {"ss_space_separator", "ss\nx\n\nsim\n\nn\n\n", 0, {separator_question + " x\n  (Data separator is ''.)\n  \n  (Solutions will be output in spreadsheet form - text)\n", "(New Text file is 'sim.ss'.)"}, {}, {}, {{"sim.ss", "\n 6 3  real spreadsheet;\n"}}},
    {"ss_first_character", "ss\n;abc\n\nsim\n\nn\n\n", 0, {" ;abc\n  (Data separator is ';'.)\n"}, {}, {}, {{"sim.ss", "\n 6;3; real spreadsheet;\n"}}},
    {"ss_default_comma", "ss\n\n\nsim\n\nn\n\n", 0, {separator_question + " \n  (Data separator is ','.)\n", "(New Text file is 'sim.csv'.)"}, {}, {}},
    {"shk_after_ss_asks_nothing", "ss\n;\nshk\n\nsim\n\nn\n", 1,
     {"(Data separator is ';'.)", " shk\n  (Solutions will be output as shock statements for CMF files)\n  \n Your selection >\n \n",
      "E - no spreadsheet mapping file"}, {}, {}},
    {"ss_after_shk_asks_again", "shk\nss\n;\n\nsim\n\nn\n\n", 0, {" shk\n  (Solutions will", " ss\n" + separator_question + " ;\n", "(New Text file is 'sim.ss'.)"}, {}, {}},
    {"vai_then_sir_refused", "vai\nsir\n\n" + har_tail, 0,
     {" sir\n  (SIR is text option, it cannot be used with VAI which is Header Array option)\n", "(Writing TOTAL"}, {}, har_files},
    {"vai_then_sic_refused", "vai\nsic\nshk\nhss\n\n" + har_tail, 0,
     {"  (SIC is text option; it cannot be used with VAI which is Header Array option)\n",
      "  ( SHK is for text and cannot be used with VAI, a Header Array option)\n",
      " hss\n  (SS, SSS, SSE are for text and cannot be used with VAI, a Header Array option)\n"}, {"separator"}, har_files},
    {"sir_then_vai_refused", "sir\nvai\n-sir\n\n" + har_tail, 0,
     {" vai\n  (VAI only applies for Header Array output not text (SIR/SIC/SS/SSE/SSS/SHK))\n",
      " -sir\n  (Solutions will be output in Header Array form)\n"}, {}, har_files},
    {"sss_sir_then_minus_sir", "sss\n\nsir\n/\n-sir\n/\n\n" + har_tail, 0,
     {"       SHL Show levels results   --> SIR Solutions in rows (text output)\n",
      "   --> SSS Short SS output           SS  Spreadsheet (Sols in cols - text)\n",
      " -sir\n  (Solutions will be output in Header Array form)\n",
      "       SHL Show levels results       SIR Solutions in rows (text output)\n",
      "       SSS Short SS output           SS  Spreadsheet (Sols in cols - text)\n", "(Writing TOTAL"}, {}, har_files},
    {"mor_then_minus_mor", "mor\n-mor\n\n" + har_tail, 0,
     {"  (Will do another pass at end of this one)\n", "  (Will NOT do another pass at end of this one)\n"}, {"RAVLIN OPTIONS\n" "RAVLIN OPTIONS"}, har_files},
    {"nel_sep_pcl_replies", "nel\n-nel\nsep\n-sep\npcl\n-pcl\nwsi\n-wsi\nvai\n-vai\n\n" + har_tail, 0,
     {"  (No element number labels will appear on 'SIR' or 'SIC' output)\n",
      "  (Element number labels will appear on 'SIR' or 'SIC' output)\n", "  (Will show results separately)\n",
      "  (Not showing results separately)\n", "  (Will show %-changes for change variable in levels results)\n",
      "  (Will not show %-changes for change variable in levels results)\n",
      "  (Will write Solution Information file)\n", "  (Not writing Solution Information file)\n",
      "  (Solutions output in Header Array form with variable arguments ignored)\n",
      "  (Header Array output will have variable arguments preserved)\n", "(Writing TOTAL"}, {}, har_files},
    {"levels_codes_replies", "lvb\nlva\nlvc\nshl\nnlv\n\n" + har_tail, 0,
     {"  (Just getting pre-simulation levels results)\n", "  (Just getting post-simulation levels results)\n",
      "  (Just getting change (levels) results)\n", "  (Showing levels results, if available)\n",
      "  (Ignoring levels results)\n"}, {}, har_files},
    {"hss_then_vai_accepted", "hss\n\nvai\n\nsim\n\nn\nnew.map\n\nn\n", 1,
     {" hss\n" + separator_question, "  (Will produce both HA and SSS outputs)\n",
      " vai\n  (Solutions output in Header Array form with variable arguments ignored)\n",
      "(New Header Array file is 'sim.sol'.)", "[Have written HA output, now doing SSS output.]", "E - no spreadsheet mapping file"}, {}, {}},
    {"des_twice", "des\nfirst.txt\ndes\nsecond.txt\n\n" + har_tail, 0,
     {"(Opened new text file 'first.txt'.)", "(Opened new text file 'second.txt'.)", "(New Description file is 'second.txt'.)"},
     {"New Description file is 'first.txt'"}, {"a.sti", "new.map", "run.log", "second.txt", "sim.sl4", "sim.sol"}},
    {"lv4_stops", "lv4\n", 1, {"(E-Option LV4 no longer here - use SHL+SEP instead)"}, {}, {"a.sti", "run.log", "sim.sl4"}},
    {"xyz_stops", "xyz\n", 1, {" xyz\n" + invalid + " \n (ERROR RETURN FROM ROUTINE:RVCOP )\n " + non_recovery}, {}, {}},
    {"basic_option_bat", "bat\n-bat\n\n" + har_tail, 0, {" bat\n  (Running in batch", " -bat\n  ("}, {}, har_files},
};

// The fixture holds no state: each row works in a directory of its own, made in the test body, so
// rows can run in any order.
class OptionSelections : public ::testing::TestWithParam<selection_case> {};

TEST_P(OptionSelections, RunDoesWhatWasChosen)
{
    const selection_case& c = GetParam();
    testsupport::temp_dir dir;
    // Written for every row, even those that stop before naming a solution file, which is why
    // sim.sl4 is in each listing.
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "sim.sl4");
    const auto r = run_sti(dir.path(), c.answers);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    // The search position moves forward only. In sss_sir_then_minus_sir the menu text without the
    // SIR arrow could otherwise be matched by a menu printed before SIR was chosen.
    std::size_t from = 0;
    for (const std::string& text : c.expected) {
        const std::size_t at = r.out.find(text, from);
        EXPECT_NE(at, std::string::npos) << "missing (in order):\n" << text << "\n---\n" << r.out;
        // After a miss the position stays where it was, so the remaining texts are still checked.
        // Adding to npos would wrap round: npos + 10 is 9, and the search would start again near
        // the top.
        if (at != std::string::npos) from = at + text.size();
    }
    for (const std::string& text : c.absent) EXPECT_FALSE(has(r.out, text)) << text << "\n" << r.out;
    if (!c.files.empty()) {
        // Equality also catches files that should be gone, such as first.txt in des_twice, where
        // the second DES replaces the first description file.
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), c.files) << r.out;
    }
    for (const auto& [file, text] : c.file_texts) EXPECT_TRUE(has(testsupport::read_file(dir / file), text)) << file;
}

// GoogleTest needs unique test names of letters, digits and underscores, so the name of each row
// must keep to these.
INSTANTIATE_TEST_SUITE_P(Dialogue, OptionSelections, ::testing::ValuesIn(selection_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole menu with DES in effect, shown again after "/".
TEST(OptionMenu, GoldenMenuWithDescriptionFile)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "sim.sl4");
    // The final xyz is there to end the run: its refusal stops the dialogue, and its echo marks
    // where the second menu ends.
    const auto r = run_sti(dir.path(), "des\nd.txt\n/\nxyz\n", false);
    EXPECT_EQ(r.exit_code, 1);
    const std::size_t again = r.out.find(" /\n");
    // This has to be an ASSERT, because substr throws when its start is npos.
    ASSERT_NE(again, std::string::npos) << r.out;
    // The slice runs from the echo of "/" up to the echo of xyz, so the golden file holds that
    // first line and the closing prompt as well as the menu.
    const std::string menu = r.out.substr(again, r.out.find(" xyz\n") - again);
    testsupport::expect_golden("ravlin_options/menu_des.txt", menu);
    const std::string line1 = "\n                                 --> DES Write description file\n";
    EXPECT_TRUE(has(menu, line1)) << menu;
    const std::string line2 = "       LV  Which levels results      VAI Variable arguments ignored (har output)";
    EXPECT_EQ(line2.size(), 80u);  // the writer's leading blank and the 79 characters of the line
    EXPECT_TRUE(has(menu, "\n" + line2 + "\n"));
    std::istringstream lines(menu);
    for (std::string line; std::getline(lines, line);) {
        // Lines of blanks only are left out, as the terminal writes an empty line as a single
        // blank. The test also keeps back() away from an empty string, where it is undefined.
        if (line.find_first_not_of(' ') != std::string::npos) {
            EXPECT_NE(line.back(), ' ') << "[" << line << "]";
        }
    }
    // The run stopped inside the dialogue: the description file it opened goes.
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"a.sti", "sim.sl4"}));
}

// Without -sti an invalid code is asked for again.
TEST(OptionMenu, PipedInvalidCodeIsAskedAgain)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "sim.sl4");
    // The answers go to standard input here and no words are given. After the refused xyz, the
    // empty line ends the selection and har_tail completes a normal conversion.
    const auto r = ravlin_e2e::run(dir.path(), {}, "xyz\n\n" + har_tail);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // The prompt directly after the message shows that the code is asked for again without the
    // menu being repeated.
    EXPECT_TRUE(has(r.out, "  Invalid option code\n Your selection >\n")) << r.out;
    EXPECT_TRUE(has(r.out, "(New Header Array file is 'sim.sol'.)")) << r.out;
}

// MOR needs -sti and a log on the command line; the first conversion's
// files are reported and kept before the stop.
TEST(OptionMenu, MoreConversions)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), sf::options{}, dir / "sim.sl4");
    // The second pass opens with an option dialogue of its own, which the empty line after
    // first.sol ends at once. Both passes name their output, since the default would be sim.sol
    // each time.
    const auto two = run_sti(dir.path(), "mor\n\nsim\n\nn\nfirst.map\nfirst.sol\n\nsim\nc\nn\nsecond.map\nsecond.sol\n");
    EXPECT_EQ(two.exit_code, 0) << two.out;
    EXPECT_TRUE(has(two.out, "(New Header Array file is 'first.sol'.)")) << two.out;
    EXPECT_TRUE(has(two.out, "(New Header Array file is 'second.sol'.)")) << two.out;
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()),
              (std::vector<std::string>{"a.sti", "first.map", "first.sol", "run.log", "second.map", "second.sol",
                                        "sim.sl4"}));

    testsupport::temp_dir nolog;
    sf::write_solution(sf::named_model("sim"), sf::options{}, nolog / "sim.sl4");
    // Only the log is missing here, so the stop shows that -sti alone is not enough for MOR.
    const auto r = run_sti(nolog.path(), "mor\n\n" + har_tail, false);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    // The report and the message are one expected string, so nothing may be printed between them.
    EXPECT_TRUE(has(r.out, "(New Header Array file is 'sim.sol'.)\n (New Mapping file is 'new.map'.)\n \n"
                           "  %% Option \"MOR\" must not be chosen unless  both STI and LOG are specified on Command line.\n"))
        << r.out;
    EXPECT_TRUE(has(r.out, "(E-MOR/STI/LOG problem)")) << r.out;
    EXPECT_EQ(ravlin_e2e::files_in(nolog.path()), (std::vector<std::string>{"a.sti", "new.map", "sim.sl4", "sim.sol"}));
}

// LVB on a file without levels results.
TEST(OptionMenu, LevelsAskedOfAFileWithout)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), ravlin_models::in_form(storage), dir / "sim.sl4");
        // LVB is accepted in the dialogue, where no solution file has been named yet. The refusal
        // can come only after har_tail has named sim.
        const auto r = run_sti(dir.path(), "lvb\n\n" + har_tail);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_TRUE(has(r.out, "  %% You have asked for the pre-simulation levels results, but these  are not available"
                               " since there are no levels results on this Solution file.\n"))
            << r.out;
        EXPECT_TRUE(has(r.out, "(E-Results requested not available)")) << r.out;
    }
}

}  // namespace
