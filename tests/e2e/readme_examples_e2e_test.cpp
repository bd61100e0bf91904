// The README's worked examples, run as a user would run them: every command
// of the README, in the README's order, in one fresh directory holding a copy
// of examples/sim.sl4, through the shell with the three programs on the PATH;
// what each command prints (standard output and standard error together, as
// the terminal shows them) is compared with the lines the README shows under
// it. The README stays the one source: the input files it shows as blocks
// (Stored-input and mapping files) are written from those blocks when the
// reading comes to them.
//
// How the README is read (its worked examples say the same in words):
// - an example is an indented code block whose lines begin with "$ "
//   commands; the lines after a command, up to the next one, are its output;
// - a code block after a paragraph that ends with a file's name in
//   backticks and a colon ("With `heads.map`:") begins with that file, up to
//   the empty line before its first command or, in a block without commands,
//   to the end of the block: there, empty lines at the end but the one before
//   the next paragraph are empty lines of the file;
// - a line holding only "..." stands for lines left out, at the start, in
//   the middle or at the end; a block without a final "..." reaches the end
//   of the output; "<TAB>" stands for a tab;
// - trailing blanks (and a carriage return) of every line and empty lines at
//   the end of an output are not compared; lines that change from run to run
//   or machine to machine are compared through the patterns below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

// The parts of lines that differ between runs and machines, each replaced in
// the README's line and in the program's line alike before they are compared.
struct variable_part {
    std::regex pattern;
    const char* stands_for;
};

const std::vector<variable_part>& variable_parts()
{
    static const std::vector<variable_part> parts = {
        {std::regex("(Total elapsed time is: ).*"), "$1<elapsed time>"},
        {std::regex("(Current directory is: ).*"), "$1<current directory>"},
        {std::regex("(Full path name of running EXE is: ).*"), "$1<program path>"},
        {std::regex("(OPENMP number of threads: ).*"), "$1<threads>"},
        // The creation time and date of outputs ("at 00:00:16 on 28-DEC-2026").
        {std::regex("at [0-9]{2}:[0-9]{2}:[0-9]{2} on [0-9]{1,2}-[A-Z]{3}-[0-9]{4}"), "at <time> on <date>"},
    };
    return parts;
}

std::string comparable(std::string line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    for (const auto& part : variable_parts()) line = std::regex_replace(line, part.pattern, part.stands_for);
    return line;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One step of the README: a file to write, or a command with its output.
struct step {
    bool is_file = false;
    std::string text;                  // the file's name, or the command
    std::vector<std::string> shown;    // the file's lines, or the output the README shows
    std::size_t line_number = 0;       // in the README, from 1
};

bool indented(const std::string& line) { return line.starts_with("    "); }
bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The file's name when the paragraph's last line ends with "`NAME`:".
std::string file_named_by(const std::string& paragraph_end)
{
    static const std::regex names_file(".*`([^`]+)`:$");
    std::smatch m;
    return std::regex_match(paragraph_end, m, names_file) ? m[1].str() : "";
}

void add_command_block(const std::vector<std::string>& block, std::size_t first_line, std::vector<step>& steps)
{
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i].starts_with("$ ")) {
            steps.push_back({false, block[i].substr(2), {}, first_line + i});
        } else if (steps.empty() || steps.back().is_file || steps.back().line_number < first_line) {
            ADD_FAILURE() << "README line " << first_line + i << ": an example block that does not begin with a command";
            return;
        } else {
            steps.back().shown.push_back(block[i]);
        }
    }
    // The empty lines between an output and the next command separate them.
    for (auto& s : steps)
        if (s.line_number >= first_line)
            while (!s.shown.empty() && blank(s.shown.back())) s.shown.pop_back();
}

std::vector<step> readme_steps(const std::vector<std::string>& readme)
{
    std::vector<step> steps;
    std::string paragraph_end;
    for (std::size_t i = 0; i < readme.size();) {
        const bool starts_block = indented(readme[i]) && (i == 0 || blank(readme[i - 1]));
        if (!starts_block) {
            if (!blank(readme[i])) paragraph_end = readme[i];
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < readme.size() && (indented(readme[end]) || blank(readme[end]))) ++end;
        // The last empty line before the next paragraph separates it from the block.
        if (end < readme.size() && end > i && blank(readme[end - 1])) --end;
        std::vector<std::string> block;
        for (std::size_t k = i; k < end; ++k) block.push_back(blank(readme[k]) ? "" : readme[k].substr(4));
        std::size_t first_command = 0;
        while (first_command < block.size() && !block[first_command].starts_with("$ ")) ++first_command;
        if (const std::string name = file_named_by(paragraph_end); !name.empty() && first_command > 0) {
            // The file's lines, up to the empty line before the first command.
            std::vector<std::string> file(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(first_command));
            if (first_command < block.size() && !file.empty() && file.back().empty()) file.pop_back();
            steps.push_back({true, name, file, i + 1});
            block.erase(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(first_command));
            add_command_block(block, i + 1 + first_command, steps);
        } else if (first_command < block.size()) {
            add_command_block(block, i + 1, steps);
        }
        paragraph_end.clear();
        i = end;
    }
    return steps;
}

// Whether the shown lines from..to stand at position at of the output.
bool matches_at(const std::vector<std::string>& shown, std::size_t from, std::size_t to,
                const std::vector<std::string>& out, std::size_t at)
{
    if (at + (to - from) > out.size()) return false;
    for (std::size_t k = from; k < to; ++k)
        if (comparable(shown[k]) != comparable(out[at + k - from])) return false;
    return true;
}

// Empty when the output is what the README shows, else what differs.
std::string difference(const std::vector<std::string>& shown, std::vector<std::string> out)
{
    while (!out.empty() && comparable(out.back()).empty()) out.pop_back();
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // the shown lines between the "..." lines
    std::size_t from = 0;
    for (std::size_t k = 0; k <= shown.size(); ++k) {
        if (k == shown.size() || comparable(shown[k]) == "...") {
            runs.emplace_back(from, k);
            from = k + 1;
        }
    }
    std::size_t at = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto [first, last] = runs[r];
        const bool at_start = r == 0;
        const bool at_end = r + 1 == runs.size();
        if (first == last && !(at_start && at_end)) continue;
        if (at_start && at_end) {
            if (out.size() != last - first || !matches_at(shown, first, last, out, 0))
                return "the output is not the block's lines";
            return "";
        }
        if (at_end) {
            if (out.size() < at + (last - first) || !matches_at(shown, first, last, out, out.size() - (last - first)))
                return "the output does not end with the block's lines from its line " + std::to_string(first + 1) +
                       " on";
            return "";
        }
        if (at_start) {
            if (!matches_at(shown, first, last, out, 0))
                return "the output does not begin with the block's first lines";
            at = last - first;
            continue;
        }
        std::size_t found = at;
        while (found < out.size() && !matches_at(shown, first, last, out, found)) ++found;
        if (found >= out.size())
            return "the block's lines " + std::to_string(first + 1) + " to " + std::to_string(last) +
                   " are not in the output (after what matched before them)";
        at = found + (last - first);
    }
    return "";
}

std::string numbered(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) text += std::to_string(k + 1) + "|" + lines[k] + "\n";
    return text;
}

std::string parent_dir(const char* program) { return std::filesystem::path(program).parent_path().string(); }

TEST(ReadmeExamples, EveryCommandPrintsWhatTheReadmeShows)
{
    const std::vector<std::string> readme = lines_of(testsupport::read_file(README_PATH));
    const std::vector<step> steps = readme_steps(readme);
    ASSERT_FALSE(steps.empty()) << "no examples found in " << README_PATH;

    testsupport::temp_dir top;
    const std::filesystem::path dir = top / "examples";
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(top / "temp");
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/sim.sl4", dir / "sim.sl4");
    const char* path = std::getenv("PATH");
    const std::map<std::string, std::string> env = {
        {"PATH", parent_dir(RAVLIN_BIN) + ":" + parent_dir(TELVORN_BIN) + ":" + parent_dir(HARLIST_BIN) + ":" +
                     (path != nullptr ? path : "/usr/bin:/bin")},
        {"TEMP", (top / "temp").string()},  // telvorn's debug log, outside the examples' directory
        {"ZQDIR", ""},                      // no suite directory
    };

    for (const step& s : steps) {
        if (s.is_file) {
            std::string bytes;
            for (const auto& line : s.shown) bytes += line + "\n";
            testsupport::write_file(dir / s.text, bytes);
            continue;
        }
        std::vector<std::string> shown = s.shown;
        for (auto& line : shown)
            for (auto pos = line.find("<TAB>"); pos != std::string::npos; pos = line.find("<TAB>", pos + 1))
                line.replace(pos, 5, "\t");
        const auto r = testsupport::run({"/bin/sh", "-c", "exec 2>&1\n" + s.text}, dir, "", env);
        const std::vector<std::string> out = lines_of(r.out);
        const std::string why = difference(shown, out);
        EXPECT_EQ(why, "") << "README line " << s.line_number << ": $ " << s.text << "\n-- the README shows:\n"
                           << numbered(s.shown) << "-- the command printed:\n"
                           << numbered(out);
    }
}

}  // namespace
