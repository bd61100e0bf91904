// Building and wrapping of the reference lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "manref/zqmanref.h"
#include "platform/process_end.h"

namespace {

// Feeds section numbers, titles and topic ids to zqfmtmrtts and compares the one or two lines it
// gives with lines written out in full. A wrap_case row holds both the arguments and the expected
// result, and Wrap runs one test per row. Refused line lengths and buffers go through format_with
// and end_code, which turn a stopped run into its exit code. Buffers are made afresh within a
// test, so no case sees text left by another.
struct wrap_case {
    const char* name;
    int maxll;
    int margin1;
    int margin2;
    const char* secno;
    std::string title;
    const char* id;  // nullptr: without topic id
    std::string line1;
    std::string line2;
    bool two;
};

// One word without a blank, long enough that wrapping has to cut inside it or shorten it.
const std::string ys67(67, 'y');

const wrap_case wrap_cases[] = {
    {"header_mapping_file_topic_alone_on_line_2", 79, 2, 3, "40.3.1", "Header mapping file", "zqd4.8.6.1",
     "  [See Section 40.3.1 of the MODLARK Manual, \"Header mapping file\".]", "  [TopicID:zqd4.8.6.1]", true},
    {"break_at_blank_topic_fits", 79, 2, 3, "40.10.1",
     "RAVLIN option VAI: variable arguments ignored in HAR output", "zqd4.8.6.2",
     "  [See Section 40.10.1 of the MODLARK Manual, \"RAVLIN option VAI: variable",
     "   arguments ignored in HAR output\".][TopicID:zqd4.8.6.2]", true},
    {"help_width_topic_dropped", 67, 11, 12, "40.10.1",
     "RAVLIN option VAI: variable arguments ignored in HAR output", "zqd4.8.6.2",
     "           [See Section 40.10.1 of the MODLARK Manual, \"RAVLIN",
     "            option VAI: variable arguments ignored in HAR output\".]", true},
    {"chapter_one_line_with_topic", 79, 2, 3, "39", "Abc", "x",
     "  [See Chapter 39 of the MODLARK Manual, \"Abc\".][TopicID:x]", "", false},
    {"exact_fit_without_topic", 48, 0, 1, "1.1", "Abcd", nullptr,
     "[See Section 1.1 of the MODLARK Manual, \"Abcd\".]", "", false},
    {"one_more_wraps_at_blank", 48, 0, 1, "1.1", "Ab cd", nullptr,
     "[See Section 1.1 of the MODLARK Manual, \"Ab", " cd\".]", true},
    {"no_blank_title_moves_without_topic", 48, 0, 0, "1.1", "Abcdefgh", nullptr,
     "[See Section 1.1 of the MODLARK Manual", "\"Abcdefgh\".]", true},
    {"no_blank_title_moves_with_topic", 48, 0, 0, "1.1", "Abcdefgh", "t1",
     "[See Section 1.1 of the MODLARK Manual,", "\"Abcdefgh\".][TopicID:t1]", true},
    {"no_blank_title_moves_topic_dropped", 48, 0, 0, "1.1", std::string(40, 'x'), "t1",
     "[See Section 1.1 of the MODLARK Manual,", "\"" + std::string(40, 'x') + "\".]", true},
    {"line_2_shortened_without_topic", 48, 0, 0, "1.1", std::string(60, 'x'), nullptr,
     "[See Section 1.1 of the MODLARK Manual", "\"" + std::string(40, 'x') + "...\".]", true},
    {"topic_alone_at_margin_1", 48, 2, 5, "1.1", "Ab", "t1",
     "  [See Section 1.1 of the MODLARK Manual, \"Ab\".]", "  [TopicID:t1]", true},
    {"hard_break_inside_word", 79, 0, 0, "1.1", "Ab " + ys67, "t1",
     "[See Section 1.1 of the MODLARK Manual, \"Ab " + std::string(35, 'y'),
     std::string(32, 'y') + "\".][TopicID:t1]", true},
    {"break_at_blank_shortened_topic_dropped", 48, 0, 0, "1.1", "Ab " + ys67, "t1",
     "[See Section 1.1 of the MODLARK Manual, \"Ab", std::string(41, 'y') + "...\".]", true},
};

// The case's name in test names and failure messages.
void PrintTo(const wrap_case& c, std::ostream* os) { *os << c.name; }

class Wrap : public testing::TestWithParam<wrap_case> {};

TEST_P(Wrap, GivesTheLines)
{
    const wrap_case& c = GetParam();
    platform::ftext errmes(80);
    // The buffers are wider than the largest line length of 79, so a line that runs past maxll
    // shows up in the lengths instead of being cut by the buffer.
    platform::ftext line1(99);
    platform::ftext line2(99);
    // -1 is no possible length, so a length that the call leaves unset fails the comparisons
    // below.
    std::int32_t len1 = -1;
    std::int32_t len2 = -1;
    bool two = false;
    zqmanref::zqfmtmrtts(c.id ? c.id : "unused", c.secno, c.title, c.id != nullptr, c.maxll, c.margin1, line1,
                         len1, c.margin2, line2, len2, two, errmes);
    // The expected lines begin with their margin blanks, so this comparison checks the margins as
    // well as the text.
    EXPECT_EQ(line1.trimmed(), c.line1);
    EXPECT_EQ(line2.trimmed(), c.line2);
    EXPECT_EQ(two, c.two);
    EXPECT_EQ(len1, static_cast<std::int32_t>(c.line1.size()));
    // A single line still reports a second length of 1.
    EXPECT_EQ(len2, std::max<std::int32_t>(static_cast<std::int32_t>(c.line2.size()), 1));
    // Checked apart from the expected text, so that a table row which itself breaks the line
    // length also fails.
    EXPECT_LE(len1, c.maxll);
    EXPECT_LE(len2, c.maxll);
    EXPECT_TRUE(errmes.is_blank());
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Wrap, testing::ValuesIn(wrap_cases),
                         [](const testing::TestParamInfo<wrap_case>& info) { return info.param.name; });

// The exit code of a call that must end the run, or -1 when it returns.
template <typename F>
int end_code(F&& call)
{
    // A stopped run arrives here as a process_end exception. Other exceptions pass through and
    // fail the test.
    try {
        call();
    } catch (const platform::process_end& end) {
        return end.code;
    }
    return -1;
}

// Gives the exit code for one requested length and buffer size. The formatted text is dropped,
// since these cases ask just whether the call is accepted.
int format_with(int reqmaxll, std::size_t buffer, int margin1 = 2, const char* secno = "40.3.1")
{
    return end_code([&] {
        platform::ftext errmes(80);
        platform::ftext line1(buffer);
        platform::ftext line2(buffer);
        std::int32_t len1 = 0;
        std::int32_t len2 = 0;
        bool two = false;
        zqmanref::zqfmtmrtts("zqd4.8.6.1", secno, "Header mapping file", true, reqmaxll, margin1, line1, len1, 3,
                             line2, len2, two, errmes);
    });
}

TEST(WrapLimits, RequestedLengthAndBuffers)
{
    // Lengths from 48 to 79 are accepted, and 0 stands for 79. That is why 0 passes with buffers
    // of 79 and stops with 78, and why 67 stops with buffers of 66.
    EXPECT_EQ(format_with(0, 79), -1);
    EXPECT_EQ(format_with(48, 48), -1);
    EXPECT_EQ(format_with(79, 79), -1);
    EXPECT_EQ(format_with(47, 99), 4);
    EXPECT_EQ(format_with(80, 99), 4);
    EXPECT_EQ(format_with(-1, 99), 4);
    EXPECT_EQ(format_with(0, 78), 4);
    EXPECT_EQ(format_with(67, 66), 4);
    // A head longer than the line is refused rather than returned too long.
    EXPECT_EQ(format_with(48, 99, 21, "123456789"), 4);
}

TEST(WrapLimits, ZeroMeansTheLongestLine)
{
    platform::ftext errmes(80);
    platform::ftext a1(99), a2(99), b1(99), b2(99);
    std::int32_t la1 = 0, la2 = 0, lb1 = 0, lb2 = 0;
    bool two_a = false, two_b = false;
    // This title does not fit on one line at length 79, so the comparison covers the break and the
    // second line too.
    const std::string title = "RAVLIN option VAI: variable arguments ignored in HAR output";
    zqmanref::zqfmtmrtts("zqd4.8.6.2", "40.10.1", title, true, 0, 2, a1, la1, 3, a2, la2, two_a, errmes);
    zqmanref::zqfmtmrtts("zqd4.8.6.2", "40.10.1", title, true, 79, 2, b1, lb1, 3, b2, lb2, two_b, errmes);
    // full() includes the trailing blanks, so the padding must agree as well as the text.
    EXPECT_EQ(a1.full(), b1.full());
    EXPECT_EQ(a2.full(), b2.full());
    EXPECT_EQ(la2, lb2);
}

}  // namespace
