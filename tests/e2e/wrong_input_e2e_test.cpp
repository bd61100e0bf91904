// RAVLIN given the wrong input file: a solution file that is text, other
// bytes, empty, a results file renamed, cut short or damaged (named on the
// command line or in the dialogue), a binary mapping file of either kind, a
// spreadsheet mapping line that names no variable, and a Stored-input file
// that ends before the dialogue does. Each run keeps the exit code and the
// texts of its failure and adds, just before them, one line that names the
// file and what is wrong with it; nothing is left in the directory but the
// input files and what the failure keeps. The terminal, from the opening of
// the wrong file on, against goldens checked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace fs = std::filesystem;
namespace sf = solution_fixture;
using ravlin_e2e::has;

void write_sim(const fs::path& path, const std::string& storage)
{
    sf::write_solution(sf::named_model("sim"), ravlin_models::storage_form(storage), path);
}

// The first n bytes of the fixture sim in the storage form, as a file cut
// short by a full disk or an interrupted copy.
void write_cut_sim(const fs::path& path, const std::string& storage, std::size_t n)
{
    write_sim(path, storage);
    sf::write_all(path, sf::read_all(path).substr(0, n));
}

// A header-array results file that ravlin wrote from the fixture, under the
// name given.
void write_results_file(const fs::path& dir, const std::string& name)
{
    write_sim(dir / "made.sl4", "ha");
    const auto r = ravlin_e2e::run(dir, {"made.sl4"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    fs::rename(dir / "made.sol", dir / name);
    fs::remove(dir / "made.sl4");
}

// Every file in dir, sorted, the temporary logs included.
std::vector<std::string> all_files(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct wrong_input_case {
    const char* name;
    std::function<void(const fs::path&)> make;  // writes the input files
    std::vector<std::string> words;
    std::string sti;          // the Stored-input file a.sti (with -sti a.sti), or ""
    int exit_code;
    std::string note;         // the new line, without its leading blank
    std::string part_text;    // the first text of the failure, on the line after the note
    std::string from;         // the terminal is compared from this text's last appearance on
    std::vector<std::string> left;
};

void PrintTo(const wrong_input_case& c, std::ostream* os) { *os << c.name; }

const std::string solution_from = "Solution file is:";
// The first texts of the failures that follow the new line.
const std::string read_stop = " \n   **STOP since error during read from unit number 52.";
const std::string end_stop = " \n   **STOP since end of file reached during";
const std::string internal_banner = " \n   %%%%%%%%";
const std::string control_character = " \n  %% Found a Control Character in the Mapping file";

const wrong_input_case wrong_input_cases[] = {
    {"text_file",
     [](const fs::path& d) { testsupport::write_file(d / "t.sl4", "hello world\nsecond line\n"); },
     {"t.sl4"}, "", 1,
     "The file \"t.sl4\" is not a header-array file: it is a text file, beginning \"hello world\".",
     read_stop, solution_from, {"t.sl4"}},
    {"other_bytes",
     [](const fs::path& d) { testsupport::write_file(d / "b.sl4", std::string("\x7f" "ELF\x02\x01\x01\x00rest", 12)); },
     {"b.sl4"}, "", 1,
     "The file \"b.sl4\" is not a header-array file: it begins with the bytes 7F 45 4C 46 02 01 01 00.",
     read_stop, solution_from, {"b.sl4"}},
    {"empty_file", [](const fs::path& d) { testsupport::write_file(d / "e.sl4", ""); }, {"e.sl4"}, "", 1,
     "The file \"e.sl4\" is not a header-array file: it is empty.", " Header \"VARS\" not found.", solution_from,
     {"e.sl4"}},
    {"results_file_renamed", [](const fs::path& d) { write_results_file(d, "s.sl4"); }, {"s.sl4"}, "", 1,
     "The file \"s.sl4\" is a header-array file without the headers of a solution file: the first one missing is "
     "\"VARS\".",
     " Header \"VARS\" not found.", solution_from, {"s.sl4"}},
    {"cut_short_ha", [](const fs::path& d) { write_cut_sim(d / "p.sl4", "ha", 2000); }, {"p.sl4"}, "", 4,
     "The file \"p.sl4\" is damaged or cut short: it ends at byte 2000, inside a record that should end at byte 2130 "
     "(last header read: \"VCLB\").",
     "  %%Error-Encountered error while reading file \"p.sl4\" at header \"To be identified\"", solution_from,
     {"p.sl4"}},
    {"cut_short_4b", [](const fs::path& d) { write_cut_sim(d / "p.sl4", "4b", 1000); }, {"p.sl4"}, "", 1,
     "The file \"p.sl4\" is damaged or cut short: it ends at byte 1000, inside a record that should end at byte 1256 "
     "(last header read: \"VCLB\").",
     " Header is: VARS\n" + read_stop, solution_from, {"p.sl4"}},
    // The second record (XXWT's) says 93 bytes where it holds 92.
    {"record_lengths_differ",
     [](const fs::path& d) {
         write_sim(d / "d.sl4", "ha");
         std::string bytes = sf::read_all(d / "d.sl4");
         bytes[12] = static_cast<char>(bytes[12] + 1);
         sf::write_all(d / "d.sl4", bytes);
     },
     {"d.sl4"}, "", 4,
     "The file \"d.sl4\" is damaged: the record at bytes 13 to 113 ends with the length 301989888 where it begins "
     "with 93 (last header read: \"XXWT\").",
     internal_banner, solution_from, {"d.sl4"}},
    // The same text file named in the dialogue.
    {"text_file_in_the_dialogue",
     [](const fs::path& d) { testsupport::write_file(d / "t.sl4", "hello world\n"); }, {}, "sir\n\nt\n", 1,
     "The file \"t.sl4\" is not a header-array file: it is a text file, beginning \"hello world\".",
     " \n   **STOP since error during read from unit number 53.", " SOLUTION FILE TO CONVERT", {"a.sti", "t.sl4"}},
    // A results file given as a spreadsheet mapping file and as a header
    // mapping file.
    {"binary_spreadsheet_mapping_file",
     [](const fs::path& d) {
         write_sim(d / "sim.sl4", "ha");
         write_results_file(d, "bin.map");
     },
     {"sim.sl4", "-ss", "-map=bin.map"}, "", 1,
     "The mapping file \"bin.map\" is a header-array file, not a text file: its line 1 holds the byte \\x04 at "
     "character 1.",
     control_character, " (Opened, as text, existing file 'bin.map'.)", {"bin.map", "sim.sl4"}},
    {"binary_header_mapping_file",
     [](const fs::path& d) {
         write_sim(d / "sim.sl4", "ha");
         testsupport::write_file(d / "bin.map", std::string("PRIC p 2 3 2\n\x01\x00\x02\x00 data\n", 23));
     },
     {"sim.sl4", "-map=bin.map"}, "", 1,
     "The mapping file \"bin.map\" is a binary file, not a text file: its line 2 holds the byte \\x01 at character "
     "1.",
     control_character, " (Opened, as text, existing file 'bin.map'.)", {"bin.map", "sim.sl4"}},
    // The line number counts every line of the file: comments, component
    // lines and empty lines too. The output keeps what was written before.
    {"mapping_line_names_no_variable",
     [](const fs::path& d) {
         write_sim(d / "sim.sl4", "ha");
         testsupport::write_file(d / "nv.map", "! the prices first\np\n  1 - 2 ;\n\np:prices\n");
     },
     {"sim.sl4", "-ss", "-map=nv.map"}, "", 1,
     "Line 5 of the mapping file \"nv.map\" names \"prices\", which is not a variable of the solution file "
     "\"sim.sl4\".",
     " \n  'prices' on SS Mapping file is not one of the variables.", " (Opened, as text, existing file 'nv.map'.)", {"nv.map", "sim-nv.csv", "sim.sl4"}},
    // A Stored-input file that ends in the options leaves the temporary log;
    // one that ends after them does not.
    {"stored_input_ends_in_the_options", [](const fs::path&) {}, {}, "sir\n", 1,
     "The Stored-input file \"a.sti\" ends after line 1, before the dialogue does: it has no answer for the "
     "question above.",
     end_stop, " Your selection >", {"a.sti", "zqxx1.log"}},
    {"stored_input_empty", [](const fs::path&) {}, {}, "", 1,
     "The Stored-input file \"a.sti\" is empty, so it ends before the dialogue does: it has no answer for the "
     "question above.",
     end_stop, " Your selection >", {"a.sti", "zqxx1.log"}},
    {"stored_input_ends_after_the_options", [](const fs::path& d) { write_sim(d / "sim.sl4", "ha"); }, {},
     "sir\n\nsim\n", 1,
     "The Stored-input file \"a.sti\" ends after line 3, before the dialogue does: it has no answer for the "
     "question above.",
     end_stop, " Which solutions from this Solution file", {"a.sti", "sim.sl4"}},
};

class wrong_input : public testing::TestWithParam<wrong_input_case> {};

TEST_P(wrong_input, is_named_with_its_cause_before_the_failure)
{
    const wrong_input_case& c = GetParam();
    testsupport::temp_dir dir;
    c.make(dir.path());
    std::vector<std::string> words = c.words;
    if (words.empty()) {
        testsupport::write_file(dir / "a.sti", c.sti);
        words = {"-sti", "a.sti"};
    }
    const auto r = ravlin_e2e::run(dir.path(), words);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    EXPECT_TRUE(has(r.out, "\n " + c.note + "\n" + c.part_text)) << r.out;
    EXPECT_EQ(all_files(dir.path()), c.left);
    const std::size_t from = r.out.rfind(c.from);
    ASSERT_NE(from, std::string::npos) << r.out;
    const std::size_t line = r.out.rfind('\n', from);
    testsupport::expect_golden(std::string("wrong_input/") + c.name + ".txt",
                               ravlin_e2e::without_creation_time(r.out.substr(line == std::string::npos ? 0 : line + 1)));
}

INSTANTIATE_TEST_SUITE_P(cases, wrong_input, testing::ValuesIn(wrong_input_cases),
                         [](const testing::TestParamInfo<wrong_input_case>& info) { return std::string(info.param.name); });

}  // namespace
