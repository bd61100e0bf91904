/*
 * Writes creation information into new files and checks it twice: as bytes on disk and as the text
 * shown when the file is opened again. make opens a file, lets wrcref write the block and closes
 * it; open_old then opens it as an old file, which shows the block and leaves the unit behind it.
 * The layout depends on the file type, and so does whether the time is kept. The last test covers
 * the related time-and-date stamps, written by wrtmdt and found again by rdtmdt through their
 * label.
 */
#include "files/zq_creation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../file_test_fixture.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "runctl/zqrcon.h"

namespace {

using files_tests::has;
using platform::ftext;
namespace units = platform::units;

// These two texts must match what wrcref writes, character for character. The time can be a
// constant because the fixture runs on a manual clock.
const std::string release = "<MODLARK Release 12.0.000   February 2018>";
const std::string stamp = "at 03:04:05 on 02-JAN-2026";

// The value filled with blanks to n characters, as the fixed-length texts stand in the files.
std::string pad(const std::string& text, std::size_t n) { return std::string(ftext(n, text).full()); }

// The data between two copies of its length, each four bytes with the lowest byte first. The block
// of 4 + 3 * 70 = 214 bytes, for example, starts and ends with D6 00 00 00.
std::string record(const std::string& data)
{
    std::string length;
    for (int i = 0; i < 4; ++i) length.push_back(static_cast<char>((data.size() >> (8 * i)) & 0xFF));
    return length + data + length;
}

class CreationInformation : public files_tests::FileTest {
protected:
    // Creates name with the creation information of type and closes it.
    void make(const std::string& name, const std::string& open_type, const std::string& type)
    {
        const std::int32_t unit = new_unit();
        bool openok = false;
        run([&] {
            opflpn(unit, name, "new", open_type, openok, errmes);
            // Has to come straight after the open, since the opener looks for the block at the
            // start of the file.
            wrcref(unit, "PROG 1.5", type, errmes);
            clseq(unit, "keep", errmes);
        });
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(openok);
    }
    // Opens name as an old file of type with both echoes on; the terminal text.
    std::string open_old(std::int32_t& unit, const std::string& name, const std::string& type)
    {
        unit = new_unit();
        bool openok = false;
        const std::string out = run([&] { opflpn(unit, name, "old", type, openok, errmes); });
        EXPECT_TRUE(openok) << out;
        return out;
    }
    // With an empty time the two blanks around it remain, which gives "created  by" with a double
    // blank.
    std::string shown(const std::string& program, const std::string& time) const
    {
        return "  !  This file was created " + time + " by the program\n  !    " + program +
               "\n  !  which accesses some of the routines in the MODLARK software release\n  !    " + release + "\n";
    }
};

TEST_F(CreationInformation, TextFileRoundTrip)
{
    make("made.txt", "formatted", "formatted");
    // A text file keeps the program and the release but no time, so the text shown after reopening
    // has an empty one.
    EXPECT_EQ(testsupport::read_file(path("made.txt")), "CREI\n" + pad("PROG 1.5", 70) + "\n" + pad(release, 70) + "\n");
    std::int32_t unit = 0;
    const std::string out = open_old(unit, "made.txt", "formatted");
    EXPECT_TRUE(has(out, shown("PROG 1.5", "")));
    EXPECT_TRUE(has(out, "!  This file was created  by the program")) << out;
    std::string line;
    // Opening has read past all three lines of the block, and nothing follows them.
    EXPECT_EQ(units::read_line(unit, line), units::ios_end_of_file);
}

TEST_F(CreationInformation, UnformattedRoundTripAndOlderBlock)
{
    make("made.bin", "unformatted", "unformatted");
    const std::string texts = pad("PROG 1.5", 70) + pad(release, 70) + pad(stamp, 70);
    EXPECT_EQ(testsupport::read_file(path("made.bin")), record("CREI") + record("    " + texts));
    std::int32_t unit = 0;
    std::string out = open_old(unit, "made.bin", "unformatted");
    EXPECT_TRUE(has(out, "(Opened, as binary, existing file '")) << out;
    EXPECT_TRUE(has(out, shown("PROG 1.5", stamp))) << out;
    clseq(unit, "keep", errmes);
    // The older block holds two texts only.
    testsupport::write_file(path("older.bin"), record("CREI") + record("    " + texts.substr(0, 140)) + record("DATA"));
    // The first 140 characters are the program and release texts of 70 each. Without the third
    // text the block must still be accepted and shown with an empty time.
    out = open_old(unit, "older.bin", "unformatted");
    EXPECT_TRUE(has(out, shown("PROG 1.5", ""))) << out;
    std::vector<std::uint8_t> next;
    // The record after the block is the next one read, so the shorter block was not read too far.
    ASSERT_EQ(units::read_record(unit, next), 0);
    EXPECT_EQ(std::string(next.begin(), next.end()), "DATA");
}

TEST_F(CreationInformation, HeaderArrayFileRoundTrip)
{
    make("made.har", "header", "header");
    std::int32_t unit = 0;
    std::string out = open_old(unit, "made.har", "header");
    EXPECT_TRUE(has(out, "(Opened, as header, existing file '")) << out;
    EXPECT_TRUE(has(out, shown("PROG 1.5", stamp) + "  !  [The program which created this file was compiled with GF32.]\n"))
        << out;
    // The block is spread over three headers here, and they are found through the index built when
    // the file was opened.
    EXPECT_TRUE(har_files::file_has_header(unit, "XXCR") && har_files::file_has_header(unit, "XXCD") && har_files::file_has_header(unit, "XXCP"));
    clseq(unit, "keep", errmes);
    // Read without printing: only rewound.
    zqsefo(false, errmes);
    out = open_old(unit, "made.har", "header");
    EXPECT_EQ(out, "");
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(CreationInformation, OldUnformattedFileMarkedAsHeaderArray)
{
    const std::int32_t unit = new_unit();
    bool openok = false;
    run([&] {
        opflpn(unit, "marked.har", "new", "header", openok, errmes);
        const std::array<ftext, 1> form{ftext(2, "ha")};
        // The header XXWT with the value "ha" is what marks the file. Opened below as
        // "unformatted", it is nevertheless reported as a header file and answers true to
        // getzqishafile until it is closed.
        putcv(unit, "XXWT", form, 1, 1, 1, 2, "How this file is written - ha or 4b", errmes);
        wrcref(unit, "PROG 1.5", "header", errmes);
        clseq(unit, "keep", errmes);
    });
    std::int32_t again = 0;
    const std::string out = open_old(again, "marked.har", "unformatted");
    EXPECT_TRUE(has(out, "(Opened, as header, existing file '")) << out;
    bool isha = false;
    zqbas1_procedures::getzqishafile(again, isha, errmes);
    EXPECT_TRUE(isha);
    clseq(again, "keep", errmes);
    zqbas1_procedures::getzqishafile(again, isha, errmes);
    EXPECT_FALSE(isha);
}

TEST_F(CreationInformation, PrintFileAndMissingInformation)
{
    make("made.prn", "print", "print");
    const std::string text = testsupport::read_file(path("made.prn"));
    EXPECT_TRUE(has(text, " ! This file was created " + stamp + " by the program\n !  PROG 1.5\n")) << text;
    EXPECT_TRUE(has(text, " ! which accesses some of the routines in the MODLARK software release\n !  " + release))
        << text;
    testsupport::write_file(path("plain.txt"), "first\nsecond\n");
    std::int32_t unit = 0;
    const std::string out = open_old(unit, "plain.txt", "formatted");
    EXPECT_TRUE(has(out, "  !  (There is no CREATION information on this file.)\n")) << out;
    std::string line;
    // The search for a block must not use up the data: the first line can still be read.
    EXPECT_EQ(units::read_line(unit, line), 0);
    EXPECT_EQ(line, "first");
}

TEST_F(CreationInformation, TimeDateStamps)
{
    const std::int32_t unit = new_unit();
    bool openok = false;
    // wrtmdt wants the full 40 characters; the five of "short" at the end of this test are refused
    // with code 4.
    const std::string tmdate = pad(stamp, 40);
    run([&] {
        opflpn(unit, "stamped.txt", "new", "formatted", openok, errmes);
        wrtmdt(unit, "formatted", tmdate, "#TMDATE", "", errmes);
    });
    bool found = false;
    ftext read_back(40);
    ftext lname(70);
    // The unit has just been written and is not reopened, so rdtmdt has to find the label from
    // wherever the file stands.
    rdtmdt(unit, "formatted", "#TMDATE", found, read_back, lname, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(read_back.full(), tmdate);
    // A label that is absent is no error: found turns false and both texts are overwritten with
    // question marks, so nothing of the earlier stamp remains.
    rdtmdt(unit, "formatted", "#OTHER", found, read_back, lname, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(read_back.str(), "??");
    EXPECT_EQ(lname.str(), "?");
    clseq(unit, "keep", errmes);
    EXPECT_EQ(testsupport::read_file(path("stamped.txt")), "#TMDATE\n" + tmdate + "\n");

    run([&] {
        opflpn(unit, "stamped.har", "new", "header", openok, errmes);
        wrtmdt(unit, "unformatted", tmdate, "XXTD", "Time and date", errmes);
    });
    // The header was written as XXTD and is found in lower case too. The long name given to wrtmdt
    // comes back in lname.
    rdtmdt(unit, "unformatted", "xxtd", found, read_back, lname, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(read_back.full(), tmdate);
    EXPECT_EQ(lname.str(), "Time and date");
    int code = 0;
    run([&] { wrtmdt(unit, "unformatted", "short", "XXTT", "", errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(errmes.str(), "E-Unexpected TMDATE length");
}

}  // namespace
