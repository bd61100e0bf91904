/*
 * Checks which lines the zq_output writers send to the terminal, to a log on unit 9 and to a file
 * on unit 7. The fixture captures the terminal in a string stream and opens both units in a
 * temporary directory. A test writes, then collect() closes the units, gathers the lines into the
 * shared list and reopens the units on emptied files, so the next write starts afresh. One table
 * of cases serves both the direct writer and the prepared unit messages.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/zq_output.h"
#include "core/zq_callinfo.h"
#include "runctl/zqrcon.h"
#include "platform/units.h"
#include "stop_capture.h"
#include "support/process.h"

namespace {

using m_str::str;

// Lines seen on the terminal (as "6:" + line), then on the log unit 9, then
// on the file unit 7, since the last collect.
std::vector<std::string> written;

class Writer : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});  // no tracing left from other tests
        zqrcon::reset();
        platform::units::set_console(nullptr, &terminal_, nullptr);
        open_units();
    }
    void TearDown() override
    {
        platform::units::close_all();
        // terminal_ belongs to the fixture, so the console has to drop its pointer before the
        // fixture is destroyed.
        platform::units::set_console(nullptr, nullptr, nullptr);
        zqrcon::reset();
    }
    // Sets where terminal lines go while unit 9 is the log: "l" puts them in the log alone, "b" on
    // both terminal and log.
    static void log_channel(std::string_view channel)
    {
        platform::ftext errmes(20);
        zqslog(true, 9, channel, errmes);
    }
    // The units are closed before their files are read, so that the text is complete. Gathering
    // goes terminal, log, file, whatever the order of writing, and expected lists must follow that
    // order.
    void collect()
    {
        platform::units::close_all();
        written.clear();
        add_lines(6, terminal_.str());
        terminal_.str("");
        add_lines(9, testsupport::read_file(dir_ / "log.txt"));
        add_lines(7, testsupport::read_file(dir_ / "file.txt"));
        open_units();
    }

private:
    void open_units()
    {
        for (const auto& [unit, name] : {std::pair{7, "file.txt"}, std::pair{9, "log.txt"}}) {
            platform::units::open_spec spec{.name = (dir_ / name).string(),
                                            .status = platform::units::file_status::replace};
            ASSERT_EQ(platform::units::open(unit, spec), 0);
        }
    }
    // Takes text whose lines each end in a newline: "a\n\nb\n" on unit 7 gives "7:a", "7:" and
    // "7:b", while empty text adds nothing.
    static void add_lines(int unit, const std::string& text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            written.push_back(std::to_string(unit) + ":" + text.substr(start, end - start));
            start = end + 1;
        }
    }

    testsupport::temp_dir dir_;
    std::ostringstream terminal_;
};

struct writer_case {
    const char* name;
    // A std::string rather than a char pointer, since some cases hold NUL characters that would
    // end a C string early.
    std::string text;
    const char* mode;
    std::int32_t unit;
    std::vector<std::string> lines;
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// Mode t puts a blank before each terminal line; f adds none. When a text opens as a comment,
// later non-blank lines that are not comments get " !" in front, as in "! first" followed by "
// !second". NUL characters become \xA4, with one notice ahead of the line that held them, however
// many there were.
std::vector<writer_case> writer_cases()
{
    // A marker is two backslashes and a character: n starts a line, t gives a tab, f a form feed,
    // % and a backslash themselves; an unknown one stays as typed. So five backslashes and a t
    // yield a backslash and a tab. The soft break b splits only when at least 110 characters stand
    // on the line so far: 109 are joined to what follows, 110 are not, and the count restarts
    // after each break.
    return {
        {"empty t", "", "t", 0, {"6: "}},
        {"empty f", "", "f", 7, {"7:"}},
        {"trailing blanks dropped", "ab  ", "t", 0, {"6: ab"}},
        {"leading new line", R"(\\nabc)", "t", 0, {"6: ", "6: abc"}},
        {"empty middle line", R"(a\\n\\nb)", "t", 0, {"6: a", "6: ", "6: b"}},
        {"new line at the end", R"(abc\\n)", "t", 0, {"6: abc", "6:  "}},
        {"backslash then tab", R"(a\\\\\tb)", "f", 7, {"7:a\\\tb"}},
        {"percent and form feed", R"(x\\%y\\fz)", "f", 7, {"7:x%y\fz"}},
        {"not a marker", R"(a\\xb)", "f", 7, {R"(7:a\\xb)"}},
        {"soft break at 110 removed", repeat('a', 109) + R"(\\bEND)", "f", 7, {"7:" + repeat('a', 109) + "END"}},
        {"soft break at 111 breaks", repeat('a', 110) + R"(\\bEND)", "f", 7, {"7:" + repeat('a', 110), "7:END"}},
        {"soft break counts from the start", repeat('A', 120) + R"(\\n)" + repeat('B', 20) + R"(\\bC)", "f", 7,
         {"7:" + repeat('A', 120), "7:" + repeat('B', 20), "7:C"}},
        {"second soft break counts from the first", repeat('A', 111) + R"(\\b)" + repeat('B', 100) + R"(\\bC)",
         "f", 7, {"7:" + repeat('A', 111), "7:" + repeat('B', 100) + "C"}},
        {"soft break before a marker", R"(ab\\b\\tc)", "f", 7, {"7:ab\tc"}},
        {"soft break before blanks", repeat('A', 115) + R"(\\b   )", "f", 7, {"7:" + repeat('A', 115), "7: "}},
        {"short file name kept on its line", R"(Unable to open old file \\bx.dat)", "t", 0,
         {"6: Unable to open old file x.dat"}},
        {"comment continued", R"(! first\\nsecond)", "f", 7, {"7:! first", "7: !second"}},
        {"comment lines already comments", R"( !a\\n!b\\n c\\n  )", "f", 7, {"7: !a", "7:!b", "7: ! c", "7: "}},
        {"comment grows without loss", R"(!a\\nb\\nc\\nd\\ne\\nf\\ngh)", "f", 7,
         {"7:!a", "7: !b", "7: !c", "7: !d", "7: !e", "7: !f", "7: !gh"}},
        {"comment soft break", "!" + repeat('a', 110) + R"(\\bb)", "f", 7, {"7:!" + repeat('a', 110), "7: !b"}},
        {"comment soft break before a comment", "!" + repeat('a', 110) + R"(\\b!b)", "f", 7,
         {"7:!" + repeat('a', 110), "7:!b"}},
        {"mode by its first character", "x", "f ", 7, {"7:x"}},
        {"u with unit 0", "x", "u", 0, {"6: x"}},
        {"u with a unit", "x", "u", 7, {"7:x"}},
        {"both", "x", "b", 7, {"6: x", "7:x"}},
        {"terminal line that just fits the short frame", repeat('s', 255), "t", 0, {"6: " + repeat('s', 255)}},
        {"terminal line one past the short frame", repeat('l', 256), "t", 0, {"6: " + repeat('l', 256)}},
        {"long terminal line among short ones", "a\\\\n" + repeat('m', 900) + "\\\\nb", "b", 7,
         {"6: a", "6: " + repeat('m', 900), "6: b", "7:a", "7:" + repeat('m', 900), "7:b"}},
        {"two NULs, one notice", std::string("a\0b\0c", 5), "t", 0,
         {"6: Found control character NULL in the following line. Replaced them with \xA4", "6: a\xA4" "b\xA4" "c"}},
        {"NUL in a file line", std::string("!a\\\\nb\0", 7), "f", 7,
         {"7:!a", "7:Found control character NULL in the following line. Replaced them with \xA4", "7: !b\xA4"}},
    };
}

TEST_F(Writer, MarkersCommentsAndModes)
{
    for (const auto& c : writer_cases()) {
        zq_output::zq_to_out_1(c.mode, c.unit, str(c.text));
        collect();
        EXPECT_EQ(written, c.lines) << c.name;
    }
}

// A message made once for a unit writes, each time, what zq_to_out_1 in mode
// "f" writes for each of its texts in turn.
TEST_F(Writer, UnitMessagesWriteWhatTheWriterWrites)
{
    for (const auto& c : writer_cases()) {
        // A unit message has no terminal half, so cases for unit 0 and mode b are left out; mode u
        // with unit 7 stays in because it writes the same lines as f.
        if (c.unit != 7 || c.mode[0] == 'b') continue;
        const zq_output::unit_message message({c.text});
        message.write(7);
        message.write(7);
        collect();
        std::vector<std::string> twice = c.lines;
        twice.insert(twice.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(written, twice) << c.name;
    }
    const std::string texts[] = {R"(!\\n  Showing this as an array of size 4x3)", "", "plain  ", R"(\\n 4 , 3 , real ;\\n)"};
    for (const std::string& text : texts) zq_output::zq_to_out_1("f", 7, str(text));
    collect();
    const std::vector<std::string> one_by_one = written;
    zq_output::unit_message({texts[0], texts[1], texts[2], texts[3]}).write(7);
    collect();
    EXPECT_EQ(written, one_by_one);
    // Two lines from the first text, one each from the empty and the plain one, and three from the
    // last, whose leading and closing markers each add a line.
    EXPECT_EQ(written.size(), 7u);
    log_channel("b");
    zq_output::unit_message({"x"}).write(7);
    collect();
    EXPECT_EQ(written, (std::vector<std::string>{"7:x"}));
    core_tests::expect_stop([] { zq_output::unit_message({"x"}).write(0); },
                            "unit 0 and output type f causes fatal error");
}

TEST_F(Writer, LogChannelRoutes)
{
    log_channel("l");
    zq_output::zq_to_out_1("t", 0, str("x"));
    collect();
    EXPECT_EQ(written, (std::vector<std::string>{"9: x"}));
    log_channel("b");
    zq_output::zq_to_out_1("b", 7, str(R"(x\\ny)"));
    collect();
    EXPECT_EQ(written, (std::vector<std::string>{"6: x", "6: y", "9: x", "9: y", "7:x", "7:y"}));
}

TEST_F(Writer, JoiningAndDebugWriters)
{
    // The marker is split over the join: its two backslashes only meet once the texts are put
    // together, so joining must come before markers are looked for.
    zq_output::zq_to_out_3("f", 7, str("a\\"), str("\\n"), "b");
    zq_output::zq_to_out_1("f", 7, str("a\\\\nb"));
    zq_output::zq_to_debug2("x", str("y"));
    zq_output::zq_to_out_15("t", 0, "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f");
    collect();
    EXPECT_EQ(written, (std::vector<std::string>{"6: >>>DEBUG: xy", "6: 123456789abcdef", "7:a", "7:b", "7:a", "7:b"}));
    // A default-made str counts as not initialized, and the message tells which of the two places
    // held it.
    str gone;
    core_tests::expect_stop([&] { zq_output::zq_to_out_2("t", 0, gone, "x"); },
                            "first entry on string concatination not initialized");
    core_tests::expect_stop([&] { zq_output::zq_to_out_2("t", 0, "x", gone); },
                            "second entry on string concatination not initialized");
}

TEST_F(Writer, RefusedModes)
{
    core_tests::expect_stop([] { zq_output::zq_to_out_1("f", 0, str("x")); },
                            "unit 0 and output type f causes fatal error");
    core_tests::expect_stop([] { zq_output::zq_to_out_1("b", 0, str("x")); },
                            "unit 0 and output type b causes fatal error");
    core_tests::expect_stop([] { zq_output::zq_to_out_1("x", 7, str("x")); },
                            "ERROR: unknown output mode in zq_output");
    // Nothing is collected: mode b with unit 0 is refused as a whole, without its terminal half
    // being written.
    collect();
    EXPECT_TRUE(written.empty());
}

}  // namespace
