/*
 * Opens files through opflpn and opsfpn and checks the result in four places: openok, the terminal
 * text, the registration of the unit and the file on disk. A file that cannot be opened is an
 * ordinary result, given by openok and an explanation with errmes left blank, while a wrong status
 * or type word stops the program. Later tests depend on state that lasts from open to close: the
 * unit's registration, its width and the index of a header-array file. Several reuse one unit
 * after clseq, which works because the close gives all of this up.
 */
#include "files/zq_open.h"

#include <gtest/gtest.h>

#include <array>

#include "core/termination_types.h"
#include "../file_test_fixture.h"
#include "files/zq_close.h"
#include "files/zq_creation.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"

namespace {

using files_tests::has;
using platform::ftext;
namespace units = platform::units;

class Opening : public files_tests::FileTest {};

TEST_F(Opening, NewTextFileIsCreatedEmptyAndRegistered)
{
    // The file has contents beforehand, so an empty file afterwards shows that "new" replaces an
    // existing one.
    testsupport::write_file(path("out.txt"), "old contents\n");
    const std::int32_t unit = new_unit();
    bool openok = false;
    std::string out = run([&] { opflpn(unit, "out.txt", "new", "formatted", openok, errmes); });
    EXPECT_TRUE(openok);
    EXPECT_TRUE(has(out, "(Opened new text file '")) << out;
    EXPECT_EQ(testsupport::read_file(path("out.txt")), "");
    // The registration carries what is to become of the file at its close; clseq removes it.
    const auto* record = termination_types::find_file_handle(unit);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->faction.str(), "keep");
    EXPECT_EQ(record->file_description.str(), "created");
    clseq(unit, "keep", errmes);
    EXPECT_EQ(termination_types::find_file_handle(unit), nullptr);
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(Opening, FailureExplanations)
{
    struct failure_case {
        const char* name;
        const char* status;
        std::vector<std::string> lines;
    };
    // A name of blanks is shown as '' and gets the general explanation, whether the file was to be
    // old or new. Only the missing folder leads to a line with the IOSTAT value, which the
    // comparison in the loop checks in both directions.
    const failure_case cases[] = {
        {"missing.txt", "old", {" %% UNABLE TO OPEN FILE 'missing.txt'.", "  It seems that the file does not exist."}},
        {"  ", "old", {" %% UNABLE TO OPEN FILE ''.", " This may be because this file does not exist, or"}},
        {"  ", "new", {" %% UNABLE TO CREATE NEW FILE ''.", " This may be because this file does not exist, or"}},
        {"nodir/x.txt", "new", {" %% UNABLE TO CREATE NEW FILE 'nodir/x.txt'.", "     [IOSTAT value is 2.]"}},
    };
    for (const failure_case& c : cases) {
        const std::int32_t unit = new_unit();
        // Starts as true so that a call that leaves it alone is noticed.
        bool openok = true;
        const std::string out = run([&] { opflpn(unit, c.name, c.status, "formatted", openok, errmes); });
        EXPECT_FALSE(openok) << c.name;
        for (const std::string& line : c.lines) EXPECT_TRUE(has(out, line)) << c.name << "\n" << out;
        EXPECT_EQ(has(out, "IOSTAT"), std::string(c.name) == "nodir/x.txt") << out;
        EXPECT_EQ(termination_types::find_file_handle(unit), nullptr);
        // A failed open is not an error for the caller's error text; a program may ask for another
        // name and go on.
        EXPECT_TRUE(errmes.is_blank());
    }
    // The missing file was tried four times, with a wait between tries.
    EXPECT_GE(clock_.slept, 3);
}

TEST_F(Opening, WrongWordsStopAsInternalErrors)
{
    struct word_case {
        const char* status;
        const char* type;
        const char* message;
    };
    // The words are compared exactly: "old " with a trailing blank is already wrong. The third
    // case has two valid words that do not go together.
    const word_case cases[] = {
        {"old ", "formatted", "E-UNEXPECTED STATUS: old  OR TYPE: formatted"},
        {"old", "text", "E-UNEXPECTED STATUS: old OR TYPE: text"},
        {"wro", "print", "E-PRINT FILES CANNOT BE OLD FILES"},
    };
    for (const word_case& c : cases) {
        const std::int32_t unit = new_unit();
        bool openok = true;
        int code = 0;
        const std::string out = run([&] { opflpn(unit, "a.txt", c.status, c.type, openok, errmes); }, code);
        EXPECT_EQ(code, 4) << c.message;
        EXPECT_TRUE(has(out, c.message)) << out;
    }
}

TEST_F(Opening, RecordLengthAndWidth)
{
    struct length_case {
        std::int32_t dsrecl;
        std::int32_t acrecl;
        std::int32_t width;
    };
    // A request of 50 is raised to 80 and one of 40000 is cut to 32000, while 0 stays 0. The width
    // follows the resulting length but stops at 999, and is 132 when the length is 0.
    for (const length_case c : {length_case{50, 80, 80}, length_case{40000, 32000, 999}, length_case{0, 0, 132}}) {
        std::int32_t unit = new_unit();
        std::int32_t acrecl = -1;
        bool openok = false;
        run([&] { opsfpn(unit, "rec.txt", "new", "formatted", c.dsrecl, acrecl, openok, errmes); });
        EXPECT_TRUE(openok);
        EXPECT_EQ(acrecl, c.acrecl) << c.dsrecl;
        // zqunit takes the unit number and returns the width in the same variable, so a separate
        // one is needed to keep unit for the close.
        std::int32_t width = unit;
        zqunit("width", width, errmes);
        EXPECT_EQ(width, c.width) << c.dsrecl;
        clseq(unit, "delete", errmes);
    }
}

TEST_F(Opening, NewFileHeldByAnotherUnit)
{
    testsupport::write_file(path("data.txt"), "line\n");
    const std::int32_t reader = new_unit();
    bool openok = false;
    run([&] { opflpn(reader, "data.txt", "old", "formatted", openok, errmes); });
    ASSERT_TRUE(openok);
    // An output named like an open input is refused; the input survives.
    const std::int32_t writer = new_unit();
    // The refusal has to come before the file is emptied, or the reader would lose its input.
    std::string out = run([&] { opflpn(writer, "data.txt", "new", "formatted", openok, errmes); });
    EXPECT_FALSE(openok);
    EXPECT_TRUE(has(out, "UNABLE TO CREATE NEW FILE 'data.txt'")) << out;
    EXPECT_EQ(testsupport::read_file(path("data.txt")), "line\n");
    // A unit that holds the file for writing is closed with delete.
    clseq(reader, "keep", errmes);
    run([&] { opflpn(reader, "data.txt", "wro", "formatted", openok, errmes); });
    ASSERT_TRUE(openok);
    // The reader is not closed by the test: this open closes it with delete and creates the file
    // anew, so the reader's registration is gone as well.
    out = run([&] { opflpn(writer, "data.txt", "new", "formatted", openok, errmes); });
    EXPECT_TRUE(openok);
    EXPECT_TRUE(has(out, "(Existing file 'data.txt' has been deleted.)")) << out;
    EXPECT_EQ(testsupport::read_file(path("data.txt")), "");
    EXPECT_EQ(termination_types::find_file_handle(reader), nullptr);
}

TEST_F(Opening, OldTextFileWithCreationInformation)
{
    const std::int32_t unit = new_unit();
    bool openok = false;
    // The block takes the first three lines, so the text written after it is the fourth.
    run([&] {
        opflpn(unit, "made.txt", "new", "formatted", openok, errmes);
        wrcref(unit, "PROG 1.0", "formatted", errmes);
        units::write_line(unit, "fourth line");
        clseq(unit, "keep", errmes);
    });
    const std::string out = run([&] { opflpn(unit, "made.txt", "old", "formatted", openok, errmes); });
    ASSERT_TRUE(openok);
    EXPECT_TRUE(has(out, "(Opened, as text, existing file '")) << out;
    EXPECT_TRUE(has(out, "!  This file was created  by the program")) << out;
    EXPECT_TRUE(has(out, "!    PROG 1.0")) << out;
    std::string line;
    // Showing the block leaves the unit behind it, so the program's own data is read first.
    EXPECT_EQ(units::read_line(unit, line), 0);
    EXPECT_EQ(line, "fourth line");
}

TEST_F(Opening, HeaderArrayFileForWritingStandsAtItsStartWithItsIndex)
{
    const std::int32_t unit = new_unit();
    bool openok = false;
    run([&] {
        opflpn(unit, "data.har", "nwk", "header", openok, errmes);
        const std::array<ftext, 1> value{ftext(4, "abcd")};
        putcv(unit, "NAME", value, 1, 1, 1, 4, "a name", errmes);
        clseq(unit, "keep", errmes);
    });
    ASSERT_TRUE(openok);
    const std::string out = run([&] { opflpn(unit, "data.har", "wro", "header", openok, errmes); });
    ASSERT_TRUE(openok);
    EXPECT_TRUE(has(out, "(Opened, for writing, header file 'data.har'.)")) << out;
    // The index was built at the open, from a file last written before the previous close. The
    // name is found in lower case although it was put as NAME.
    EXPECT_TRUE(har_files::file_has_header(unit, "name"));
    units::unit_info info;
    units::inquire(unit, info);
    // Positions count from 1. Building the index reads through the file, so it has to be rewound
    // before the caller gets the unit.
    EXPECT_EQ(info.position, 1);
    bool isha = false;
    zqbas1_procedures::getzqishafile(unit, isha, errmes);
    EXPECT_TRUE(isha);
    clseq(unit, "keep", errmes);
    // The index goes with the close; kept, it would describe the wrong file once the unit number
    // is used again.
    EXPECT_FALSE(har_files::file_has_header(unit, "name"));
}

}  // namespace
