// The lines that name a wrong input file, on small files made byte by byte:
// each kind of solution file that cannot be read, the edges of the record
// walk (a cut inside a length word, a negative length, a blank name record)
// and of the text shown (an empty first line, a long one), files that are
// sound, and the mapping files' notes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ravlin/input_notes.h"
#include "support/process.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;

// Gives the four bytes of a record's length word, low byte first: word(4) is 04 00 00 00 and
// word(-8) is F8 FF FF FF. The cast to unsigned comes before the shift so that a negative length
// shifts as a plain bit pattern.
std::string word(std::int32_t v)
{
    std::string out;
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b)));
    return out;
}

// A header as a name record and one data record.
std::string header(const std::string& name, const std::string& data) { return sf::framed(name) + sf::framed(data); }

// It has no VARS and no SSZ header, which makes it serve the missing-header cases too. Keep it
// above note_cases: that table is built from it at start-up, in the order of definition within the
// file.
const std::string sound = header("XXWT", std::string(92, ' ')) + header("    ", "") + header("VCAR", "    abcd");

struct note_case {
    const char* name;
    std::string bytes;
    // The header the caller looked for, or "" when none is missing. Emptiness and damage win over
    // it: cut_in_the_first_record passes VARS and still expects the note on the cut.
    const char* missing;
    std::string note;  // after "The file "f.sl4" "
};

void PrintTo(const note_case& c, std::ostream* os) { *os << c.name; }

// Byte positions in the notes count from 1, and a record is its data between two 4-byte length
// words. In cut_after_a_blank_name the first header takes 12 + 16 = 28 bytes and the blank name
// 12, so the last record starts after byte 40. Its length word and "short" bring the file to byte
// 49, while 4 + 20 + 4 bytes would have ended it at 68.
const note_case note_cases[] = {
    {"sound", sound, "", ""},
    {"sound_without_a_header", sound, "VARS", "is a header-array file without the headers of a solution file: the "
                                              "first one missing is \"VARS\"."},
    {"missing_header_with_blanks", sound, "SSZ ", "is a header-array file without the headers of a solution file: "
                                                  "the first one missing is \"SSZ\"."},
    {"empty", "", "VARS", "is not a header-array file: it is empty."},
    {"short_text", "ab", "", "is not a header-array file: it is a text file, beginning \"ab\"."},
    {"text_with_an_empty_first_line", "\n\nsome text\n", "", "is not a header-array file: it is a text file."},
    {"long_text_line", std::string(50, 'a') + "\n", "",
     "is not a header-array file: it is a text file, beginning \"" + std::string(40, 'a') + "...\"."},
    {"text_and_tabs", "name\tvalue\r\n", "", "is not a header-array file: it is a text file, beginning \"name\\tvalue\"."},
    {"control_bytes", "\x1b[0m", "", "is not a header-array file: it begins with the bytes 1B 5B 30 6D."},
    {"cut_in_a_length_word", sound + word(4).substr(0, 2), "",
     "is damaged or cut short: it ends at byte " + std::to_string(sound.size() + 2) +
         ", inside the length word of a record, which should end at byte " + std::to_string(sound.size() + 4) +
         " (last header read: \"VCAR\")."},
    {"cut_in_the_first_record", sf::framed("XXWT").substr(0, 7), "VARS",
     "is damaged or cut short: it ends at byte 7, inside a record that should end at byte 12."},
    // The blank name record is no header's name.
    {"cut_after_a_blank_name", header("XXWT", "abcdefgh") + sf::framed("    ") + word(20) + "short", "",
     "is damaged or cut short: it ends at byte 49, inside a record that should end at byte 68 (last header read: "
     "\"XXWT\")."},
    {"negative_length", sf::framed("XXWT") + word(-8) + "rest", "",
     "is damaged: the record at byte 13 begins with the length -8 (last header read: \"XXWT\")."},
    {"lengths_differ", sf::framed("XXWT") + word(4) + "abcd" + word(5), "",
     "is damaged: the record at bytes 13 to 24 ends with the length 5 where it begins with 4 (last header read: "
     "\"XXWT\")."},
};

class SolutionFileNote : public testing::TestWithParam<note_case> {};

TEST_P(SolutionFileNote, SaysWhatIsWrong)
{
    const note_case& c = GetParam();
    testsupport::temp_dir dir;
    const std::string path = (dir / "f.sl4").string();
    testsupport::write_file(path, c.bytes);
    // An empty note means no line at all, so the opening with the path is left out as well. The
    // path is joined on here because the temporary directory is known only at run time.
    const std::string expected = c.note.empty() ? "" : "The file \"" + path + "\" " + c.note;
    EXPECT_EQ(input_notes::solution_file(path, c.missing), expected);
}

INSTANTIATE_TEST_SUITE_P(cases, SolutionFileNote, testing::ValuesIn(note_cases),
                         [](const testing::TestParamInfo<note_case>& info) { return std::string(info.param.name); });

TEST(SolutionFileNoteOf, AFileThatCannotBeReadGetsNone)
{
    testsupport::temp_dir dir;
    EXPECT_EQ(input_notes::solution_file((dir / "none.sl4").string(), "VARS"), "");
}

TEST(MappingFileNotes, BinaryFilesOnlyAndKnownLinesOnly)
{
    testsupport::temp_dir dir;
    const std::string text = (dir / "t.map").string(), binary = (dir / "b.map").string();
    testsupport::write_file(text, "p\ngdp \f\n");
    // The length 7 is given because the text holds a zero byte; without it the string would end
    // after the \x02.
    testsupport::write_file(binary, std::string("p\n\x02\x00 x\n", 7));
    EXPECT_EQ(input_notes::binary_mapping_file(text, 2, 5, '\f'), "");
    EXPECT_EQ(input_notes::binary_mapping_file(binary, 2, 1, '\x02'),
              "The mapping file \"" + binary + "\" is a binary file, not a text file: its line 2 holds the byte \\x02 "
              "at character 1.");
    // With no place in a mapping file to point at, there is no line to name and the note stays
    // empty.
    EXPECT_EQ(input_notes::unknown_variable({}, "zzz"), "");
    EXPECT_EQ(input_notes::unknown_variable({"a.map", 3, ""}, "z\x01"),
              "Line 3 of the mapping file \"a.map\" names \"z\\x01\", which is not a variable of the solution file.");
}

}  // namespace
