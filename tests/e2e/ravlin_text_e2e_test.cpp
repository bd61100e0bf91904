// RAVLIN writing text and spreadsheet outputs from fixture solution files:
// whole output files and terminal text against goldens for -ss, -sss, -sse
// and -ses with and without spreadsheet mapping files, in both storage
// forms; bad mapping files with their messages and exit codes; the values of
// the CSV read back against the .sol of the same file; a write failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "ravlin_sol.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

sf::options form(const std::string& storage) { return ravlin_models::storage_form(storage); }

// The creation time that the output's creation information carries.
std::string without_time(const std::string& text)
{
    // Both fields stop at a blank, so one match covers one time and one date. A creation line
    // copied from the solution file has the same shape and is replaced too.
    static const std::regex created("created at [^ ]+ on [^ ]+ by");
    return std::regex_replace(text, created, "created at <TIME> by");
}

struct text_case {
    const char* name;
    // When map is set, "-map=NAME" has to be the last word: convert takes the file name from
    // there.
    std::vector<std::string> words;  // after the solution file's name
    const char* map;                 // the mapping file's text, or nullptr
    const char* output;
};

void PrintTo(const text_case& c, std::ostream* os) { *os << c.name; }

// Blocks: one variable with component lines, a variable repeated on one
// line, element and subset arguments, component lines of a scalar.
const char* const agg_map =
    "! Spreadsheet blocks of the sim model\n"
    "p\n"
    "  1 - 3,\n"
    "  5 ;   ! the north and two of the south\n"
    "\n"
    "p : p\n"
    "x(COM,SRC,\"north\")\n"
    "p(TRAD,REG)\n"
    "gdp\n"
    "\t2 ;\n"
    "delB\n";

// %set slices by a plain set after or before the marked one, a marked set
// alone, a whole variable over its own sets, and an element argument.
const char* const sets_map =
    "p(%COM,REG)\n"
    "p(COM,REG)\n"
    "exp(TRAD,%REG)\n"
    "tax(%COM)\n"
    "p(\"manuf\",REG)\n";

// Each name is also the name of two goldens, NAME.out for the file and NAME.txt for the terminal.
// The .out files of ss_all_columns and sse_all_columns are read again by text_more_conversions, so
// these two cases cannot be renamed or changed alone.
const text_case text_cases[] = {
    {"ss", {"-ss"}, nullptr, "sim.csv"},
    {"ss_map", {"-ss", "-map=agg.map"}, agg_map, "sim-agg.csv"},
    {"sss_map", {"-sss", "-map=agg.map"}, agg_map, "sim-agg.csv"},
    {"sse", {"-sse"}, nullptr, "sim.csv"},
    {"sse_map", {"-sse", "-map=sets.map"}, sets_map, "sim-sets.csv"},
    {"sse_map_all_columns", {"-sse", "-alltsbt", "-map=agg.map"}, "p\n  1 - 2 ;\np(TRAD,\"south\")\ngdp\n", "sim-agg.csv"},
    {"ses", {"-ses"}, nullptr, "sim.csv"},
    {"ses_map", {"-ses", "-map=sets.map"}, sets_map, "sim-sets.csv"},
    {"ss_all_columns", {"-ss", "-alltsbt"}, nullptr, "sim.csv"},
    {"sse_all_columns", {"-sse", "-alltsbt"}, nullptr, "sim.csv"},
};

struct text_run {
    testsupport::run_result run;
    std::string output;
};

// One conversion in a directory of its own, so the two storage forms do not see each other's
// files. The exit code is left to the caller to check.
text_run convert(const text_case& c, const std::string& storage)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form(storage), dir / "sim.sl4");
    // Cuts off the five characters of "-map=": "-map=agg.map" gives "agg.map".
    const std::string map_file = c.map ? c.words.back().substr(5) : "";
    if (c.map) testsupport::write_file(dir / map_file, c.map);
    std::vector<std::string> words{"sim.sl4"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    text_run r;
    r.run = ravlin_e2e::run(dir.path(), words);
    // No output file leaves the text empty, so that the caller's check of the exit code reports
    // the failed run.
    if (std::filesystem::exists(dir / c.output)) r.output = without_time(testsupport::read_file(dir / c.output));
    r.run.out = without_time(r.run.out);
    return r;
}

class text_outputs : public testing::TestWithParam<text_case> {};

// Only the "ha" run is held against the goldens; "4b" has to give the same output file, while its
// terminal text is not compared. The exit codes are asserted first, so that a failed run stops the
// test with its terminal text as the message.
TEST_P(text_outputs, whole_files_and_terminal_in_both_forms)
{
    const text_case& c = GetParam();
    const text_run ha = convert(c, "ha");
    ASSERT_EQ(ha.run.exit_code, 0) << ha.run.out;
    testsupport::expect_golden(std::string("ravlin_text/runs/") + c.name + ".out", ha.output);
    testsupport::expect_golden(std::string("ravlin_text/runs/") + c.name + ".txt", ha.run.out);
    const text_run b4 = convert(c, "4b");
    ASSERT_EQ(b4.run.exit_code, 0) << b4.run.out;
    EXPECT_EQ(b4.output, ha.output);
}

// The case names become parts of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, text_outputs, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<text_case>& info) { return std::string(info.param.name); });

// The message is given without its brackets, which the test adds. One message often serves several
// cases, so the golden of the terminal text is what tells them apart.
struct bad_case {
    const char* name;
    const char* map;
    std::vector<std::string> words;  // before -map=bad.map
    int code;
    const char* message;
};

void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

// 1101 characters before the line end. The table below keeps a pointer into this string, so it has
// to be defined first, in the same file, and must not change while the tests run.
const std::string long_line = "p" + std::string(1099, ' ') + "x\n";

// Whether a line is bad can depend on the options: "p : p" passes with -ss in agg_map but not with
// -alltsbt here, and p(%COM,REG) passes with -sse in sets_map but not with -ss. In "p\x1a\ngdp\n"
// the backslash after 1a ends the hexadecimal escape; a hex digit put there would become part of
// it.
const bad_case bad_cases[] = {
    {"comments_only", "! nothing here\n\n   ! nor here\n", {"-ss"}, 1, "E - No variables specified on mapping file."},
    {"indented_first_line", " p\ngdp\n", {"-ss"}, 1, "E-First character in mapping file is blank"},
    {"percent_in_column_1", "%p(COM,REG)\n", {"-sse"}, 1, "E-Error in this line of SS map file"},
    {"three_percent", "p(%COM,%REG)%\n", {"-sse"}, 1, "E-Error in this line of SS map file"},
    {"one_argument_too_few", "p(COM)\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"element_not_in_set", "p(\"north\",REG)\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"not_a_subset", "p(REG,REG)\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"no_colon", "p gdp\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"colon_at_end", "p:\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"unknown_name", "zzz\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"unclosed_bracket", "p(COM,REG\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"too_many_variables", "p:p:p:p:p:p:p\n", {"-ss"}, 1, "E-Error in this line of SS map file"},
    {"line_too_long", long_line.c_str(), {"-ss"}, 1, "E-Mapping file line too long"},
    {"form_feed", "p\ngdp \f\n", {"-ss"}, 1, "E-Control character in Mapping file"},
    {"text_after_control_z", "p\x1a\ngdp\n", {"-ss"}, 1, "E-Control character in Mapping file"},
    {"percent_with_ss", "p(%COM,REG)\n", {"-ss"}, 1, "E-%set only allowed with SSE"},
    {"percent_with_two_variables", "p(%COM,REG):p\n", {"-sse"}, 1, "E-No : allowed on line containing %set"},
    {"two_variables_two_columns", "p:p\n", {"-ss", "-alltsbt"}, 1, "E-Map/solution number problem"},
    {"components_without_semicolon", "p\n 1 2\ngdp\n", {"-ss"}, 1, "E-\";\" to terminate components not found"},
    {"components_at_end_without_semicolon", "p\n 1 2\n", {"-ss"}, 1,
     "E-\";\" to terminate components not found"},
    {"component_past_size", "gdp\n 1, 3 ;\n", {"-ss"}, 1, "E- Some components of gdp             outside variable's range"},
    // Numbers may repeat, but one variable's block has a row for each of
    // its components only.
    {"more_components_than_the_variable", "gdp\n 1 2 1 ;\n", {"-ss"}, 1,
     "E-not room in ARR( , ) for NROW x NCOL submatrix"},
    {"components_and_arguments", "p(COM,REG)\n 1 ;\n", {"-ss"}, 1, "E-Component/map problem"},
    {"components_of_different_sets", "exp:p\n 1 ;\n", {"-ss"}, 1, "E-Component/argument problem"},
    {"components_not_numbers", "p\n 1 x ;\n", {"-ss"}, 1, "E-Error reading components for SS Mapping file"},
};

class bad_mapping_files : public testing::TestWithParam<bad_case> {};

TEST_P(bad_mapping_files, stop_with_their_messages)
{
    const bad_case& c = GetParam();
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
    testsupport::write_file(dir / "bad.map", c.map);
    std::vector<std::string> words{"sim.sl4"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    words.push_back("-map=bad.map");
    const auto r = ravlin_e2e::run(dir.path(), words);
    EXPECT_EQ(r.exit_code, c.code);
    // The brackets and line ends are part of the match, so the message has to stand in full on a
    // line of its own.
    EXPECT_TRUE(has(r.out, std::string("\n (") + c.message + ")\n")) << r.out;
    // The terminal from the mapping file's opening on.
    const std::size_t from = r.out.find(" (Opened, as text, existing file 'bad.map'.)");
    // Has to stop the test here: substr with npos would throw.
    ASSERT_NE(from, std::string::npos) << r.out;
    testsupport::expect_golden(std::string("ravlin_text/bad_maps/") + c.name + ".txt", without_time(r.out.substr(from)));
}

INSTANTIATE_TEST_SUITE_P(cases, bad_mapping_files, testing::ValuesIn(bad_cases),
                         [](const testing::TestParamInfo<bad_case>& info) { return std::string(info.param.name); });

// Both runs share one directory: -sss without -map, then -ss with a mapping file that does not
// exist. Each has to end with exit code 1.
TEST(text_output_failures, spreadsheet_options_without_a_mapping_file)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
    const auto sss = ravlin_e2e::run(dir.path(), {"sim.sl4", "-sss"});
    EXPECT_EQ(sss.exit_code, 1);
    EXPECT_TRUE(has(sss.out, "\n  A spreadsheet mapping file is needed for options SSS and SHK.\n")) << sss.out;
    EXPECT_TRUE(has(sss.out, "(E - no spreadsheet mapping file)")) << sss.out;
    const auto missing = ravlin_e2e::run(dir.path(), {"sim.sl4", "-ss", "-map=none.map"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(has(missing.out, "(E-Could not open Mapping file)")) << missing.out;
    // The solution file alone is left after both runs, so neither has left an output file behind.
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"sim.sl4"}));
}

TEST(text_output_failures, write_failure_deletes_the_output)
{
    testsupport::temp_dir dir;
    sf::write_solution(sf::named_model("sim"), form("ha"), dir / "sim.sl4");
    // A file-size limit of 2 KiB, its signal ignored, so that writes fail.
    const std::string command = std::string("trap '' XFSZ; ulimit -f 2; exec ") + RAVLIN_BIN + " sim.sl4 -sse";
    // exec puts the program in the shell's place: the exit code is the program's own, and both the
    // limit and the ignored signal carry over to it. A write past the limit then returns an error
    // instead of the signal ending the process.
    const auto r = testsupport::run({"/bin/sh", "-c", command}, dir.path(), "", {{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "write error")) << r.out;
    EXPECT_EQ(ravlin_e2e::files_in(dir.path()), (std::vector<std::string>{"sim.sl4"}));
}

// The numbers of a comma-separated line: every field that reads as one
// (labels are names).
std::vector<float> numbers_of(const std::string& line)
{
    // For "food, 1.5 ,2," the fields are a label, 1.5, 2 and an empty one, and the result is {1.5,
    // 2}.
    std::vector<float> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(',', start);
        if (end == std::string::npos) end = line.size();
        std::string field = line.substr(start, end - start);
        start = end + 1;
        const std::size_t b = field.find_first_not_of(' ');
        if (b == std::string::npos) continue;
        field = field.substr(b, field.find_last_not_of(' ') - b + 1);
        float v = 0;
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        // The whole field has to be used up: "2x" stops at the x and is not taken for 2.
        if (ec == std::errc() && ptr == field.data() + field.size()) out.push_back(v);
    }
    return out;
}

// Values of the data lines (not comments, statements or headings), sorted:
// the text gives a variable's values by rows of components, the .sol by
// columns of solutions.
std::vector<float> csv_values(const std::string& text)
{
    std::vector<float> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Comments, size statements, lines with %%% and lines without a comma are left out.
        // Headings of element names get through, but numbers_of finds no number in them.
        if (line.find('!') != std::string::npos || line.find("real spreadsheet") != std::string::npos ||
            line.find("%%%") != std::string::npos || line.find(',') == std::string::npos)
            continue;
        for (float v : numbers_of(line)) out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<float> sol_values(const std::filesystem::path& sol)
{
    std::vector<float> out;
    for (const auto& h : ravlin_sol::read_headers(sol)) {
        // The headers of variables are named by their number, as in "0007", so passing over these
        // names loses none of the values to compare.
        if (h.name.starts_with("XX")) continue;
        for (std::uint32_t bits : h.bits) {
            float v = 0;
            std::memcpy(&v, &bits, sizeof v);
            out.push_back(v);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The values are compared as floats with no tolerance, so the text has to carry enough digits to
// give each one back exactly. Being sorted, the lists show that the same values are there the same
// number of times, not that each stands at its place.
TEST(text_output_values, csv_gives_back_the_values_of_the_sol)
{
    for (const std::string storage : {"ha", "4b"}) {
        for (const bool alltsbt : {false, true}) {
            SCOPED_TRACE(storage + (alltsbt ? " all columns" : " totals"));
            testsupport::temp_dir dir;
            sf::write_solution(sf::named_model("sim"), form(storage), dir / "sim.sl4");
            std::vector<std::string> extra;
            if (alltsbt) extra.push_back("-alltsbt");
            // The third word of sse names the output, since the -ss run has already written
            // sim.csv into the same directory.
            std::vector<std::string> har{"sim.sl4"}, ss{"sim.sl4", "-ss"}, sse{"sim.sl4", "-sse", "sim-e.csv"};
            har.insert(har.end(), extra.begin(), extra.end());
            ss.insert(ss.end(), extra.begin(), extra.end());
            ASSERT_EQ(ravlin_e2e::run(dir.path(), har).exit_code, 0);
            ASSERT_EQ(ravlin_e2e::run(dir.path(), ss).exit_code, 0);
            const std::vector<float> expected = sol_values(dir / "sim.sol");
            // Without this, a .sol that could not be read and a text without numbers would both
            // give empty lists and pass as equal.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(csv_values(testsupport::read_file(dir / "sim.csv")), expected);
            // sse does not get the extra word, so it is compared only in the round where the
            // others do not get it either.
            if (!alltsbt) {
                ASSERT_EQ(ravlin_e2e::run(dir.path(), sse).exit_code, 0);
                EXPECT_EQ(csv_values(testsupport::read_file(dir / "sim-e.csv")), expected);
            }
        }
    }
}

}  // namespace

namespace {

// Runs chosen in the option dialogue: SIR and SIC with the note on %1 and
// %2, shock statements, SEP with SS (every column in one file) and HSS (the
// .sol, then the SSS file from the same data).
struct dialogue_case {
    const char* name;
    // The answers typed in, one a line. An empty line is an answer as well, so taking one out or
    // adding one shifts all those after it.
    const char* input;
    const char* output;
    int code;
    std::vector<std::string> in_order;  // parts of the terminal text, in order
    const char* model = "sim";
};

void PrintTo(const dialogue_case& c, std::ostream* os) { *os << c.name; }

// shk and shk_three_columns differ in one answer, "c" against an empty line; the latter leaves
// three solution columns, and the run has to stop with exit code 1.
const dialogue_case dialogue_cases[] = {
    {"sir", "sir\n\nsim\n\n\n", "sim.sir", 0, {"(Opened new print file 'sim.sir'.)", "(New Text file is 'sim.sir'.)"}},
    {"sic_cumulative", "sic\n\nsim\nc\n\n", "sim.sic", 0, {"(New Text file is 'sim.sic'.)"}},
    {"shk", "shk\n\nsim\nc\n\nshk.map\n\n", "sim.bot", 0, {"(New Text file is 'sim.bot'.)"}},
    {"shk_three_columns", "shk\n\nsim\n\n\nshk.map\n\n", "sim.bot", 1,
     {"\n  SHK can not be used with 3 solution columns.\n", "(E-SHK option with more than 1 column)"}},
    {"ss_sep", "ss\n\nsep\n\nsim\n\nn\n\n", "sim.csv", 0,
     {"(Writing CUMULATIVE TOTALS solution to file 'sim.csv'.)",
      "(Writing SUBTOTAL solution number 1 to file 'sim.csv'.)",
      "(Writing SUBTOTAL solution number 2 to file 'sim.csv'.)", "(New Text file is 'sim.csv'.)"}},
    {"hss", "hss\n\n\nsim\nc\nn\nnew.map\n\n\nshk.map\n\n", "sim.csv", 0,
     {"(New Header Array file is 'sim.sol'.)", "\n  [Have written HA output, now doing SSS output.]\n",
      "(Opened new text file 'sim.csv'.)", "(New Text file is 'sim.csv'.)"}},
    // Levels results: the four columns Linear, PreLevel, PostLevel, Changes;
    // a variable without levels values has 1.0E10 in the last three.
    {"ss_levels", "shl\nss\n\n\nsim\n\nn\n\n", "sim.csv", 0,
     {"   p               ! 6x4                 !      0\n   x               ! 2x4                 !      6\n",
      "(New Text file is 'sim.csv'.)"},
     "levels"},
    {"sse_levels", "shl\nsse\n\n\nsim\n\nn\n\n", "sim.csv", 0, {"(New Text file is 'sim.csv'.)"}, "levels"},
    {"sir_levels", "shl\nsir\n\nsim\n\n\n", "sim.sir", 0, {"(New Text file is 'sim.sir'.)"}, "levels"},
};

class text_dialogue : public testing::TestWithParam<dialogue_case> {};

TEST_P(text_dialogue, output_files)
{
    const dialogue_case& c = GetParam();
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model(c.model), form(storage), dir / "sim.sl4");
        testsupport::write_file(dir / "shk.map", "tax\ndelB\np\n  1 - 2;\n");
        const auto r = ravlin_e2e::run(dir.path(), {}, c.input);
        EXPECT_EQ(r.exit_code, c.code) << r.out;
        // The search goes on behind the part found before, so parts in another order fail. After a
        // part that is not found the place stays, so that the parts after it are still looked for.
        std::size_t from = 0;
        for (const std::string& part : c.in_order) {
            const std::size_t at = r.out.find(part, from);
            EXPECT_NE(at, std::string::npos) << part << "\n---\n" << r.out;
            if (at != std::string::npos) from = at + part.size();
        }
        // A run meant to fail has no output to compare; the next storage form still has its turn.
        if (c.code != 0) continue;
        const std::string output = without_time(testsupport::read_file(dir / c.output));
        testsupport::expect_golden(std::string("ravlin_text/dialogue/") + c.name + ".out", output);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, text_dialogue, testing::ValuesIn(dialogue_cases),
                         [](const testing::TestParamInfo<dialogue_case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using ravlin_e2e::run_sti;

// Puts sim.csv in place of another file name at the start of the text, because the golden comes
// from a run that wrote sim.csv. A text that begins otherwise is returned as it is.
std::string named_output(std::string text, const std::string& name)
{
    const std::string first = "! (This RAVLIN output file is '" + name + "'.)";
    if (text.rfind(first, 0) == 0) text.replace(0, first.size(), "! (This RAVLIN output file is 'sim.csv'.)");
    return text;
}

// MOR: a second conversion in the same run, with another text option, gives
// the files that two separate runs give.
TEST(text_more_conversions, each_conversion_writes_what_a_run_of_its_own_writes)
{
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::write_solution(sf::named_model("sim"), form(storage), dir / "sim.sl4");
        // One run, two conversions: the second gives its own file name at the end, so that the
        // first one's sim.csv stays to be read.
        const auto r = run_sti(dir.path(), "mor\nss\n\n\nsim\n\nn\n\nsse\n\n\nsim\n\nn\nsim-e.csv\n");
        ASSERT_EQ(r.exit_code, 0) << r.out;
        EXPECT_TRUE(has(r.out, "(New Text file is 'sim.csv'.)")) << r.out;
        EXPECT_TRUE(has(r.out, "(New Text file is 'sim-e.csv'.)")) << r.out;
        EXPECT_EQ(without_time(testsupport::read_file(dir / "sim.csv")),
                  testsupport::read_file(std::filesystem::path(TEST_DATA_DIR) / "ravlin_text/runs/ss_all_columns.out"));
        EXPECT_EQ(named_output(without_time(testsupport::read_file(dir / "sim-e.csv")), "sim-e.csv"),
                  testsupport::read_file(std::filesystem::path(TEST_DATA_DIR) / "ravlin_text/runs/sse_all_columns.out"));
    }
}

// The output puts the third string first, right after "This file was created", then the program
// and the release.
sf::model sim_created()
{
    sf::model m = sf::named_model("sim");
    m.creation = {"<FIXPROG   Version 2.10  May 2019>", "Release 9.0-003   March 2019",
                  "at 14:05:09 on 11-MAR-2019"};
    return m;
}

// The creation information of the solution file, copied into the comment
// head of the text output: through the header index on "ha", by the
// sequential search on "4b" (with and without the XXWT marker first).
TEST(text_comment_head, copies_the_creation_information_of_the_solution_file)
{
    // Filled by the first round, so "ha" has to stay first in the list.
    std::string ha_output;
    for (const std::string storage : {"ha", "4b", "4b without XXWT"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        // The first two characters are the storage form: "4b without XXWT" gives "4b".
        sf::options o = form(storage.substr(0, 2));
        // Compared with the full name, so it is on for "4b" alone.
        o.xxwt = storage == "4b";
        sf::write_solution(sim_created(), o, dir / "sim.sl4");
        const auto r = ravlin_e2e::run(dir.path(), {"sim.sl4", "-ss"});
        ASSERT_EQ(r.exit_code, 0) << r.out;
        const std::string raw = testsupport::read_file(dir / "sim.csv");
        const std::string output = without_time(raw);
        // Looks at the raw text because without_time would also replace the copied 14:05:09 and
        // 11-MAR-2019.
        EXPECT_TRUE(has(raw, "\n !  This file was created at 14:05:09 on 11-MAR-2019 by the program\n"
                                " !    <FIXPROG   Version 2.10  May 2019>\n"
                                " !  which accesses some of the routines in the MODLARK software release\n"
                                " !    Release 9.0-003   March 2019\n"))
            << raw;
        if (storage == "ha") {
            testsupport::expect_golden("ravlin_text/runs/ss_created.out", output);
            ha_output = output;
        } else {
            // Both "4b" files have to give the output of "ha" to the byte, apart from the times.
            EXPECT_EQ(output, ha_output);
        }
    }
}

}  // namespace
