// RAVLIN's spreadsheet outputs (SS, SSS, SSE, SES) of a model whose element
// names hold a comma, a double quote and a blank, read back by a strict
// reader of delimited text: every line parses, every line of a block has the
// same number of fields, each label field names exactly the elements it
// stands for, and labels holding the separator or a quote are quoted while
// the others keep their blanks and padding. Whole outputs against goldens,
// in both storage forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "strict_delimited.h"

namespace {

namespace sf = solution_fixture;
namespace sd = strict_delimited;

const std::vector<std::string> com = {"food,drink", "say \"hi\"", "meat pie"};
const std::vector<std::string> reg = {"north", "south"};
// The element names of the solutions set with a subtotal and the totals.
const std::vector<std::string> columns = {"SubTot1", "Cumulative"};

// p(COM,REG), x(REG,COM,COM), t(COM) exogenous and shocked, the scalar g;
// one subtotal besides the cumulative totals.
sf::model awkward()
{
    sf::model m;
    m.sets = {ravlin_models::known("COM", com), ravlin_models::known("REG", reg)};
    m.variables = {{"p", {1, 2}, "Prices", 'n', 'p', 'p', 'n'},
                   {"x", {2, 1, 1}, "Flows", 'n', 'p', 'q', 'n'},
                   {"t", {1}, "Tax", 'x', 'p', 't', 'n'},
                   {"g", {}, "Total", 'n', 'c', 'v', 'n'}};
    ravlin_models::close_all(m, {{}, {}, {1, 2, 3}, {}});
    m.cina = "bn";
    m.subtotals = {{"Tax on food", {{}, {}, {1}, {}}, {}}};
    sf::fill_results(m, 43);
    return m;
}

// The labels a field may hold: element names, the component labels of the
// block writer (name, elements joined by ":"), the matrix labels of the text
// array writer (name, the two running sets, each fixed element quoted).
struct labels {
    std::set<std::string> elements, components, matrices;
};

// Every choice of one element per dimension, joined by ":", each element in
// double quotes when asked.
std::vector<std::string> combinations(const std::vector<std::vector<std::string>>& dims, bool quoted)
{
    std::vector<std::string> out{""};
    for (const auto& elements : dims) {
        std::vector<std::string> longer;
        for (const std::string& so_far : out)
            for (const std::string& e : elements)
                longer.push_back(so_far + (so_far.empty() ? "" : ":") + (quoted ? "\"" + e + "\"" : e));
        out = longer;
    }
    return out;
}

labels expected_labels(const sf::model& m)
{
    labels l;
    for (const auto& s : m.sets) l.elements.insert(s.elements.begin(), s.elements.end());
    l.elements.insert(columns.begin(), columns.end());
    for (const auto& v : m.variables) {
        std::vector<std::vector<std::string>> dims;
        std::vector<std::string> set_names;
        for (const std::int32_t s : v.args) {
            dims.push_back(m.sets[static_cast<std::size_t>(s - 1)].elements);
            set_names.push_back(m.sets[static_cast<std::size_t>(s - 1)].name);
        }
        for (const std::string& c : combinations(dims, false)) l.components.insert(v.name + (c.empty() ? "" : "(" + c + ")"));
        // Matrices of one column, and of all columns with the solutions set last.
        for (const bool all : {false, true}) {
            if (all) {
                dims.push_back(columns);
                set_names.push_back("SOLUTIONS");
            }
            if (dims.size() < 2) continue;
            const std::string running = v.name + "(" + set_names[0] + ":" + set_names[1];
            for (const std::string& c : combinations({dims.begin() + 2, dims.end()}, true))
                l.matrices.insert(running + (c.empty() ? "" : ":" + c) + ")");
        }
    }
    return l;
}

std::string_view without_blanks_around(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_number(std::string_view text)
{
    text = without_blanks_around(text);
    float value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A label as the reader sees it: a quoted field as it stands, a plain one
// without the line's blank and its padding.
std::string label_of(const sd::field& f)
{
    return f.quoted ? f.text : std::string(without_blanks_around(f.text));
}

// Lines that carry no block data: comment lines (which may hold quotes
// anywhere, being no records), blank lines, the size statement of a block,
// the pass line and the file head of SSS output.
bool is_data(std::string_view line)
{
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '!' || line.substr(first, 3) == "%%%") return false;
    return line.find("real spreadsheet") == std::string_view::npos && !line.starts_with("Solution,");
}

// The blocks of an output: each run of lines with block data, as one text.
std::vector<std::string> blocks_of(const std::string& output)
{
    std::vector<std::string> blocks(1);
    for (std::size_t from = 0; from < output.size();) {
        const std::size_t end = std::min(output.find('\n', from), output.size());
        const std::string_view line = std::string_view(output).substr(from, end - from);
        if (is_data(line)) blocks.back().append(line).append("\n");
        else if (!blocks.back().empty()) blocks.emplace_back();
        from = end + 1;
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

struct checked {
    std::set<std::string> quoted;  // the labels written in quotes
    std::size_t rows = 0, headings = 0;
};

// One line of a block, ending with the separator: values alone, a row (its
// label, then values) or a heading (a matrix label or blanks, then element
// names). A field is quoted exactly when its text holds a comma or a quote.
void check_line(const sd::record& r, const labels& expected, checked& c)
{
    EXPECT_EQ(r.back().text, "");
    const bool values_only = is_number(r.front().text);
    const bool heading = !values_only && r.size() > 2 && !is_number(r[1].text);
    for (std::size_t f = values_only ? 0 : 1; f + 1 < r.size(); ++f) {
        if (heading) {
            EXPECT_EQ(expected.elements.count(label_of(r[f])), 1u) << r[f].text;
        } else {
            EXPECT_TRUE(is_number(r[f].text)) << r[f].text;
        }
    }
    for (const sd::field& f : r) {
        EXPECT_EQ(f.quoted, f.text.find_first_of(",\"") != std::string::npos) << f.text;
        if (f.quoted) c.quoted.insert(f.text);
    }
    if (values_only) return void(++c.rows);
    const std::string label = label_of(r.front());
    if (heading) {
        EXPECT_TRUE(label.empty() || expected.matrices.count(label)) << label;
        ++c.headings;
    } else {
        EXPECT_TRUE(expected.elements.count(label) || expected.components.count(label)) << label;
        ++c.rows;
    }
}

// Reads each block of output back and checks its lines; the labels found
// quoted.
checked check_output(const std::string& output, const labels& expected)
{
    checked c;
    for (const std::string& block : blocks_of(output)) {
        SCOPED_TRACE(block);
        const sd::reading read = sd::read(block, ',');
        EXPECT_EQ(read.error, "");
        for (const sd::record& r : read.records) {
            EXPECT_EQ(r.size(), read.records.front().size());
            check_line(r, expected, c);
        }
    }
    return c;
}

struct sheet_case {
    const char* name;
    std::vector<std::string> words;  // after the solution file's name
    const char* map;                 // the mapping file's text, or nullptr
    const char* output;
    std::vector<std::string> quoted;  // labels that must be among those quoted
};

void PrintTo(const sheet_case& c, std::ostream* os) { *os << c.name; }

// Element names with a blank, a comma or a quote cannot be named on a line
// of a mapping file: the lines fix dimensions to plain elements only.
const char* const blocks_map = "p\nx(REG,COM,COM)\np(COM,\"north\")\nt\ng\n";
const char* const matrices_map = "x(\"north\",COM,COM)\np(%COM,REG)\nt(COM)\n";

// SS and SSS through the block writer, SSE with all columns through the
// block writer too, SSE and SES otherwise through the text array writer.
const sheet_case sheet_cases[] = {
    {"ss_map", {"-ss", "-map=b.map"}, blocks_map, "sim-b.csv", {"p(food,drink:north)", "t(say \"hi\")"}},
    {"ss_map_all_columns", {"-ss", "-alltsbt", "-map=b.map"}, blocks_map, "sim-b.csv",
     {"x(south:say \"hi\":food,drink)", "p(say \"hi\":north)"}},
    {"sss_map", {"-sss", "-map=b.map"}, blocks_map, "sim-b.csv", {"x(north:food,drink:meat pie)", "t(food,drink)"}},
    {"sse_map_all_columns", {"-sse", "-alltsbt", "-map=b.map"}, blocks_map, "sim-b.csv", {"p(food,drink:south)"}},
    {"sse", {"-sse"}, nullptr, "sim.csv", {"food,drink", "say \"hi\"", "x(REG:COM:\"say \"hi\"\")"}},
    {"sse_all_columns", {"-sse", "-alltsbt"}, nullptr, "sim.csv",
     {"p(COM:REG:\"SubTot1\")", "x(REG:COM:\"food,drink\":\"Cumulative\")"}},
    {"sse_map", {"-sse", "-map=m.map"}, matrices_map, "sim-m.csv", {"x(REG:COM:\"food,drink\")", "food,drink"}},
    {"ses", {"-ses"}, nullptr, "sim.csv", {"say \"hi\"", "x(REG:COM:\"meat pie\")"}},
};

std::string convert(const sheet_case& c, const std::string& storage)
{
    testsupport::temp_dir dir;
    sf::write_solution(awkward(), ravlin_models::storage_form(storage), dir / "sim.sl4");
    if (c.map) testsupport::write_file(dir / c.words.back().substr(5), c.map);
    std::vector<std::string> words{"sim.sl4"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto r = ravlin_e2e::run(dir.path(), words);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return ravlin_e2e::without_creation_time(testsupport::read_file(dir / c.output));
}

class sheet_labels : public testing::TestWithParam<sheet_case> {};

TEST_P(sheet_labels, read_back_strictly_in_both_forms)
{
    const sheet_case& c = GetParam();
    const std::string ha = convert(c, "ha");
    testsupport::expect_golden(std::string("ravlin_text/labels/") + c.name + ".out", ha);
    EXPECT_EQ(convert(c, "4b"), ha);
    const checked found = check_output(ha, expected_labels(awkward()));
    EXPECT_GT(found.rows, 0u);
    for (const std::string& label : c.quoted) EXPECT_EQ(found.quoted.count(label), 1u) << label;
}

INSTANTIATE_TEST_SUITE_P(cases, sheet_labels, testing::ValuesIn(sheet_cases),
                         [](const testing::TestParamInfo<sheet_case>& info) { return std::string(info.param.name); });

}  // namespace
