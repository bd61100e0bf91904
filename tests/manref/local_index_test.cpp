// Reading the id block of the local manual file from the suite directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "manref/zqmanref.h"
#include "manual_index_fixture.h"
#include "platform/process_end.h"
#include "support/process.h"

namespace {

using manual_index_fixture::entry;
using manual_index_fixture::entry_line;
using manual_index_fixture::header_line;
using manual_index_fixture::index_file;
using testing::HasSubstr;

// Writes small manual files into a temporary directory, points ZQDIR at it and checks what
// zqreadhtmmanrefs makes of their id block. The read helpers reset the module, run the reader with
// standard output captured and return its success flag and terminal text in a read_outcome. The
// parsed table is left in variables of zqmanref, which the tests inspect after the call, so a
// reset has to come before a new read. The last test goes through the loader zqimanrefs instead,
// to see whether it takes up the block.
struct read_outcome {
    bool readok = false;
    std::string out;  // terminal text
};

class LocalIndex : public testing::Test {
protected:
    // The directory is a member, so it exists before SetUp runs and its path can go into ZQDIR
    // here.
    void SetUp() override
    {
        setenv("ZQDIR", dir.path().c_str(), 1);
        zqmanref::reset();
    }
    // Both the environment and the module's variables outlive the fixture object, so they are put
    // back for the tests that follow in the same process.
    void TearDown() override
    {
        unsetenv("ZQDIR");
        zqmanref::reset();
    }
    std::filesystem::path file() const { return dir / "zqmanual.htm"; }

    // Writes the file under its fixed name before reading, so one test can run through many
    // contents in the same directory.
    read_outcome read(const std::string& contents)
    {
        testsupport::write_file(file(), contents);
        return read_only();
    }
    // Reads whatever is there, without writing first. Tests call it directly when the file must be
    // missing or when ZQDIR has been changed.
    read_outcome read_only()
    {
        // Without this reset, values from an earlier block could satisfy the checks made after a
        // failed read.
        zqmanref::reset();
        read_outcome r;
        platform::ftext errmes(80);
        testing::internal::CaptureStdout();
        zqmanref::zqreadhtmmanrefs(r.readok, errmes);
        r.out = testing::internal::GetCapturedStdout();
        return r;
    }
    testsupport::temp_dir dir;
};

const std::string begin_line = "<!-- BeginHelpIDs -->\n";
const std::string end_line = "<!-- EndHelpIDs -->\n";

// Puts a line ahead of the opening marker, so the reader has to search for the block. With end
// false the text stops after the last entry, which gives the cases without an end line.
std::string block(const std::string& header, const std::vector<std::string>& lines, bool end = true)
{
    std::string text = "<html>\n" + begin_line + header + "\n";
    for (const auto& l : lines) text += l + "\n";
    return end ? text + end_line : text;
}

// Each line comes to 20 + 12 + 1 = 33 characters, the shortest entry that BlockCases shows to be
// accepted. The ids differ, running from id1 to idn.
std::vector<std::string> entry_lines(int n)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(entry_line({"id" + std::to_string(i), "1." + std::to_string(i), "T"}));
    return lines;
}

TEST_F(LocalIndex, ReadsTheBlock)
{
    // Ten characters longer than the title column, to show the cut at 70.
    const std::string long_title(80, 't');
    // The markers need not stand alone or in comment form: the opening one follows other text on
    // its line, and the end one is a bare word. The carriage return after the long title lies
    // beyond column 102, where the title ends, so it does not reach the table.
    const auto r = read("<html>\n<p>text</p><!-- BeginHelpIDs: topic list -->\n" + header_line(3, 20150301, 25, 9, 99) +
                        "\n" + entry_line({"zqd4.8.6.1", "40.3.1", "Header mapping file"}) + "\n" +
                        entry_line({"short", "1", "x"}) + "\n" + entry_line({"long", "2.2", long_title}) +
                        "\r\nEndHelpIDs\n<p>more</p>\n");
    EXPECT_TRUE(r.readok);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(zqmanref::htm_nmanref, 3);
    EXPECT_EQ(zqmanref::htm_manref_creation_date, 20150301);
    // The stated widths are stored but do not move the columns. The entries are laid out at 20 and
    // 12, and an id of 25 characters would have taken in "40.3." from the section number.
    EXPECT_EQ(zqmanref::htm_manref_id_fwidth, 25);
    EXPECT_EQ(zqmanref::htm_manref_sectionno_fwidth, 9);
    EXPECT_EQ(zqmanref::htm_manref_text_fwidth, 99);
    EXPECT_EQ(zqmanref::htm_manref_id[0].trimmed(), "zqd4.8.6.1");
    EXPECT_EQ(zqmanref::htm_manref_sectionno[0].trimmed(), "40.3.1");
    EXPECT_EQ(zqmanref::htm_manref_text[0].trimmed(), "Header mapping file");
    EXPECT_EQ(zqmanref::htm_manref_text[1].trimmed(), "x");
    EXPECT_EQ(zqmanref::htm_manref_text[2].trimmed(), std::string(70, 't'));
    EXPECT_EQ(zqmanref::fullnamezqhtmmanfile.trimmed(), file().string());
    EXPECT_EQ(zqmanref::lenfullnamezqhtm, static_cast<std::int32_t>(file().string().size()));
}

// Blocks that are read whole, and blocks that are faulty (warning, not used).
TEST_F(LocalIndex, BlockCases)
{
    struct block_case {
        const char* name;
        std::string contents;
        bool readok;
    };
    // The marker starts at column 201, just past the part of a line that is searched.
    const std::string marker_after_200 = std::string(200, '-') + "BeginHelpIDs";
    // The count must match the entries exactly. With too high a count the end line turns up where
    // an entry is due, and with too low a count an entry stands where the end line is due. " 1 1"
    // in the four-column count field reads as 11, hence the 11 entries. A negative count is taken
    // as 0, and the table holds at most 2000.
    const block_case cases[] = {
        {"count 0 then end line", block(header_line(0, 20131202), {}), true},
        {"negative count means no entries", block(header_line(-3, 20131202), {}), true},
        {"count 2000", block(header_line(2000, 20131202), entry_lines(2000)), true},
        {"count 2001", block(header_line(2001, 20131202), entry_lines(2001)), false},
        {"entry of 33 characters", block(header_line(1, 20131202), {std::string(32, 'a') + "b"}), true},
        {"entry of 32 characters", block(header_line(1, 20131202), {std::string(32, 'a')}), false},
        {"widths beyond a short line read as 0", block("   1  20131202", entry_lines(1)), true},
        {"blanks inside a field are ignored", block(" 1 1  20131202  2   1 2", entry_lines(11)), true},
        {"count above the entries", block(header_line(3, 20131202), entry_lines(2)), false},
        {"count below the entries", block(header_line(1, 20131202), entry_lines(2)), false},
        {"no end line", block(header_line(1, 20131202), entry_lines(1), false), false},
        {"no opening line", "<html>\n" + header_line(0, 20131202) + "\n" + end_line, false},
        {"opening line beyond column 200", marker_after_200 + "\n" + header_line(0, 20131202) + "\n" + end_line,
         false},
        {"end of file after the opening line", "<html>\n" + begin_line, false},
        {"count not a number", block("  1x  20131202  20  12  70", entry_lines(1)), false},
        {"width not a number", block("   1  20131202  2a  12  70", entry_lines(1)), false},
        {"date with month 13", block(header_line(0, 20131302), {}), false},
        {"date of 7 digits", block(header_line(0, 2013120), {}), false},
        {"end of file in the entries", block(header_line(5, 20131202), entry_lines(2), false), false},
        {"empty file", "", false},
    };
    for (const block_case& c : cases) {
        const read_outcome r = read(c.contents);
        EXPECT_EQ(r.readok, c.readok) << c.name;
        if (c.readok) {
            // A block that is read whole leaves the terminal silent, even when it holds no
            // entries.
            EXPECT_EQ(r.out, "") << c.name;
        } else {
            // A faulty block warns and names the file, but the call returns, so the run goes on
            // without the local table.
            EXPECT_THAT(r.out, HasSubstr("%%WARNING. Corrupt ZQMANUAL.HTM file. An error occurred reading"))
                << c.name;
            EXPECT_THAT(r.out, HasSubstr("    " + file().string() + ".  To fix this please re-install")) << c.name;
        }
    }
}

// Having no local file is a normal state and gives no warning, unlike a file with a faulty block.
TEST_F(LocalIndex, NoFileLooksNoFurther)
{
    read_outcome r = read_only();
    EXPECT_FALSE(r.readok);
    EXPECT_EQ(r.out, "");
    // The full name is set although nothing could be opened, so it cannot serve as a sign that the
    // file exists.
    EXPECT_EQ(zqmanref::fullnamezqhtmmanfile.trimmed(), file().string());

    // A directory under the file's name is treated like a missing file: no success and no warning.
    std::filesystem::create_directory(file());
    r = read_only();
    EXPECT_FALSE(r.readok);
    EXPECT_EQ(r.out, "");
}

TEST_F(LocalIndex, SuiteDirectoryFromZqdir)
{
    testsupport::write_file(file(), block(header_line(0, 20131202), {}));
    // A slash at the end of ZQDIR is not doubled in the full name.
    setenv("ZQDIR", (dir.path().string() + "/").c_str(), 1);
    EXPECT_TRUE(read_only().readok);
    EXPECT_EQ(zqmanref::fullnamezqhtmmanfile.trimmed(), file().string());

    for (const char* value : {"", "   "}) {
        setenv("ZQDIR", value, 1);
        const read_outcome r = read_only();
        EXPECT_FALSE(r.readok);
        EXPECT_EQ(zqmanref::fullnamezqhtmmanfile.trimmed(), "???");
    }
    unsetenv("ZQDIR");
    EXPECT_FALSE(read_only().readok);
    EXPECT_EQ(zqmanref::fullnamezqhtmmanfile.trimmed(), "???");
}

// After a faulty block the loader leaves the local table unused.
TEST_F(LocalIndex, LoaderUsesOnlyAGoodBlock)
{
    platform::ftext errmes(80);
    // Count and entries agree, so the loader takes the block and forms the printable date from its
    // header.
    testsupport::write_file(file(), index_file(1, 20150301, {{"zqd4.6", "9", "T"}}));
    zqmanref::reset();
    zqmanref::zqimanrefs(errmes);
    EXPECT_TRUE(zqmanref::havehtmmanrefs);
    EXPECT_EQ(zqmanref::htm_mr_cd_pstring.trimmed(), "01 March 2015");
    EXPECT_EQ(zqmanref::len_htm_mr_cd_pstring, 13);

    // The header now states 2 entries but one follows, so the reader reports the block as faulty.
    testsupport::write_file(file(), index_file(2, 20150301, {{"zqd4.6", "9", "T"}}));
    zqmanref::reset();
    // The warning is expected here and is captured just to keep it off the test's output.
    testing::internal::CaptureStdout();
    zqmanref::zqimanrefs(errmes);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(zqmanref::havehtmmanrefs);
    EXPECT_EQ(zqmanref::len_htm_mr_cd_pstring, 0);
}

}  // namespace
