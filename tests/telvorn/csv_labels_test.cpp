// Labels that hold the separator, a double quote, CR or LF are written as
// quoted fields; the output of each case is read back by a small reader of
// delimited text (quoted fields, doubled quotes) into the expected fields.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include "telvorn_csv_fixture.h"
#include "har_read_support.h"
#include "support/process.h"

namespace {

using fields = std::vector<std::string>;
using telvorn_dim = harfix::dim;

// Splits delimited text into records of fields; records end with CR LF.
std::vector<fields> parse_delimited(const std::string& text, char sep)
{
    std::vector<fields> records;
    fields record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == sep) {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// Reads the bytes of a file and writes its headers as delimited text with
// the zeros and a header column: the text in Text.
void write_csv(const std::string& bytes, bool writedesc, bool nolabrow, bool coeffcol, char sep, std::string& Text)
{
    const harread::read_result r = harread::read_bytes(bytes);
    ASSERT_TRUE(r.ok) << r.emes;
    testsupport::temp_dir dir;
    const std::string out = (dir / "out.csv").string();
    int n = 0;
    std::string emes;
    ASSERT_TRUE(r.data->SaveHARasCSVFile(out, writedesc, true, nolabrow, coeffcol, true, sep, n, emes)) << emes;
    Text = testsupport::read_file(out);
}

struct label_case {
    const char* name;
    std::string label;
    char sep;
    bool quoted;  // written in quotes
};

void PrintTo(const label_case& c, std::ostream* os)
{
    *os << c.name;
}

class CsvLabels : public testing::TestWithParam<label_case> {};

// A header COM x REG whose first element of COM and second of REG are the
// label of the case (the reader makes set and coefficient names plain names,
// so only element names can hold such characters in a file).
TEST_P(CsvLabels, AreReadBackAsTheirFields)
{
    const label_case& c = GetParam();
    harfix::real_header h;
    h.name = "ABCD";
    h.long_name = "Sales, in value";
    h.coeff = "sales";
    h.dims = {{2, "COM", {c.label, "c2"}, 'k'}, {2, "REG", {"r1", c.label}, 'k'}};
    h.values = {1, 2, 3, 4};
    harfix::file_writer w(false);
    harfix::write_real(w, h);
    std::string text;
    ASSERT_NO_FATAL_FAILURE(write_csv(w.out, true, false, true, c.sep, text));
    EXPECT_EQ(text.find('"') != std::string::npos, c.quoted) << text;

    const std::vector<fields> records = parse_delimited(text, c.sep);
    ASSERT_EQ(records.size(), 6u) << text;
    // The description line is written as it stands.
    EXPECT_EQ(records[0][0], "!Header: ABCD");
    EXPECT_EQ(records[1], (fields{"Header", "Coeff", "COM", "REG", "Value"}));
    const fields rows[] = {{"ABCD", "sales", c.label, "r1", "1"},
                           {"ABCD", "sales", "c2", "r1", "2"},
                           {"ABCD", "sales", c.label, c.label, "3"},
                           {"ABCD", "sales", "c2", c.label, "4"}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(records[static_cast<std::size_t>(i + 2)], rows[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Names, CsvLabels,
                         testing::Values(label_case{"Comma", "a,b", ',', true},
                                         label_case{"CommaWithTab", "a,b", '\t', false},
                                         label_case{"TabWithTab", "a\tb", '\t', true},
                                         label_case{"TabWithComma", "a\tb", ',', false},
                                         label_case{"Quote", "say\"hi\"", ',', true},
                                         label_case{"CarriageReturn", "a\rb", ',', true},
                                         label_case{"LineFeed", "a\nb", ',', true},
                                         label_case{"LeadingBlank", " ab", ',', false},
                                         label_case{"Plain", "ab", ',', false}),
                         [](const testing::TestParamInfo<label_case>& i) { return std::string(i.param.name); });

// Headers one after the other whose first sets agree in name, size or
// elements, or not at all: each row carries its own header's labels, whichever
// header came before it.
TEST(CsvLabels, EachHeaderRowsCarryItsOwnFirstLabels)
{
    struct head_case {
        const char* name;
        telvorn_dim first;
    };
    const head_case heads[] = {
        {"AAAA", {2, "COM", {"a", "b"}, 'k'}},
        {"BBBB", {2, "COM", {"a", "b"}, 'k'}},
        {"CCCC", {2, "COM", {"a", "x,y"}, 'k'}},
        {"DDDD", {3, "COM", {"a", "b", "c"}, 'k'}},
        {"EEEE", {2, "", {}, 'u'}},
        {"FFFF", {2, "COM", {"a", "b"}, 'k'}},
    };
    harfix::file_writer w(false);
    std::vector<fields> expected;
    for (const head_case& c : heads) {
        harfix::real_header h;
        h.name = c.name;
        h.long_name = "Values";
        h.coeff = "v";
        h.dims = {c.first, {1, "ONE", {"one"}, 'k'}};
        for (int32_t i = 1; i <= c.first.size; ++i) {
            h.values.push_back(i);
            const std::string label = c.first.elements.empty() ? std::to_string(i)
                                                                : c.first.elements[static_cast<std::size_t>(i - 1)];
            expected.push_back({c.name, label, "one", std::to_string(i)});
        }
        harfix::write_real(w, h);
    }
    std::string text;
    ASSERT_NO_FATAL_FAILURE(write_csv(w.out, false, true, false, ',', text));
    EXPECT_EQ(parse_delimited(text, ','), expected) << text;
}

TEST(CsvLabelText, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(telvorn::CsvLabel("a,b", ','), "\"a,b\"");
    EXPECT_EQ(telvorn::CsvLabel("a\"b", '\t'), "\"a\"\"b\"");
    EXPECT_EQ(telvorn::CsvLabel("a,b", '\t'), "a,b");
    EXPECT_EQ(telvorn::CsvLabel(" a ", ','), " a ");
    EXPECT_EQ(telvorn::CsvLabel("", ','), "");
    EXPECT_EQ(telvorn::CsvLabel("\r\n", ','), "\"\r\n\"");
}

}  // namespace
