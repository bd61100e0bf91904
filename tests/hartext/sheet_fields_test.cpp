// Label fields of spreadsheet lines: which labels go into quotes under which
// separator, padding kept for plain labels only, and a quoted label at the
// start of a line taking the place of the line's leading blank; lines begun
// in place in a line block, with text after their label, against the same
// lines appended.
#include <gtest/gtest.h>

#include <string>

#include "platform/units.h"
#include "support/process.h"

#include "hartext/sheet_fields.h"

namespace {

struct label_case {
    const char* name;
    std::string line;  // before the field
    std::string label;
    std::size_t width;
    char datsep;
    std::string expected;  // the line after it
};

void PrintTo(const label_case& c, std::ostream* os) { *os << c.name; }

const label_case label_cases[] = {
    {"plain_padded", " ", "north", 12, ',', " north       ,"},
    {"plain_name_and_three_blanks", " m,", "north       ", 15, ',', " m,north          ,"},
    {"plain_longer_than_its_field", " ", "a_long_label_name", 12, ',', " a_long_label_name,"},
    {"blank_label", " ", "", 12, ',', "             ,"},
    {"blank_inside_stays_plain", " ", "meat pie", 12, ',', " meat pie    ,"},
    {"comma_begins_the_line", " ", "food,drink", 12, ',', "\"food,drink\","},
    {"comma_after_a_field", " x,", "food,drink", 15, ',', " x,\"food,drink\","},
    {"quote_doubled", " ", "say \"hi\"", 12, ',', "\"say \"\"hi\"\"\","},
    {"trailing_blanks_not_quoted", " ", "a\"b        ", 12, ',', "\"a\"\"b\","},
    {"carriage_return", " ", "a\rb", 12, ',', "\"a\rb\","},
    {"line_feed", " ", "a\nb", 12, ',', "\"a\nb\","},
    {"tab_quotes_a_tab", " ", "a\tb", 12, '\t', "\"a\tb\"\t"},
    {"tab_quotes_a_quote", " ", "say \"hi\"", 12, '\t', "\"say \"\"hi\"\"\"\t"},
    {"tab_leaves_a_comma", " ", "food,drink", 12, '\t', " food,drink  \t"},
    {"comma_leaves_a_tab", " ", "a\tb", 12, ',', " a\tb         ,"},
    {"other_separator_never_quotes", " ", "a;\"b\"", 12, ';', " a;\"b\"       ;"},
    {"blank_separator_never_quotes", " ", "a \"b\"", 6, ' ', " a \"b\"  "},
};

class sheet_label_fields : public testing::TestWithParam<label_case> {};

TEST_P(sheet_label_fields, quoted_alone_or_plain_and_padded)
{
    const label_case& c = GetParam();
    std::string line = c.line;
    sheet_fields::append_label(line, c.label, c.width, c.datsep);
    EXPECT_EQ(line, c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, sheet_label_fields, testing::ValuesIn(label_cases),
                         [](const testing::TestParamInfo<label_case>& info) { return std::string(info.param.name); });

// Every case that begins a line, begun in place with some text after the
// label, then a line without a label and one added whole, through a block
// on a unit: the file holds the lines start_line and append_label make.
TEST(sheet_line_block, lines_begun_in_place_are_the_appended_lines)
{
    namespace units = platform::units;
    testsupport::temp_dir dir;
    const std::string path = (dir / "lines.txt").string();
    constexpr int unit = 61;
    ASSERT_EQ(units::open(unit, {.name = path, .status = units::file_status::replace, .action = units::file_action::write}),
              0);
    std::string expected;
    {
        sheet_fields::line_block block(unit);
        for (const label_case& c : label_cases) {
            if (c.line != " ") continue;
            const bool quoted = sheet_fields::needs_quotes(c.label, c.datsep);
            char* p = sheet_fields::start_line_in_place(block, c.label, c.width, c.datsep, quoted, 3);
            p[0] = '1';
            p[1] = '2';
            ASSERT_EQ(block.end(p + 2), 0);
            std::string line;
            sheet_fields::start_line(line);
            sheet_fields::append_label(line, c.label, c.width, c.datsep);
            expected += line + "12\n";
        }
        char* p = sheet_fields::start_line_in_place(block, 1);
        *p = 'x';
        ASSERT_EQ(block.end(p + 1), 0);
        ASSERT_EQ(block.add("whole"), 0);
        expected += " x\nwhole\n";
        ASSERT_EQ(block.flush(), 0);
    }
    ASSERT_EQ(units::close(unit), 0);
    EXPECT_EQ(testsupport::read_file(path), expected);
}

}  // namespace
