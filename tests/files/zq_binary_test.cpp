/*
 * Checks the conversion between two record layouts for unformatted files, Lahey and Fujitsu, from
 * single length fields up to whole files. zqtclf both copies and answers queries, chosen by its
 * first word; doneok tells that it came to an answer and result what the answer is.
 * copy_to_temporary does the same work but hands back an open file, and zqlahcvb uses a temporary
 * copy for a file that needs converting. Throughout, a conversion that fails must leave no output
 * behind, and the new copy is passed on as an open handle and not by name.
 */
#include "files/zq_binary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_test_fixture.h"
#include "files/zq_open.h"

namespace {

using files_tests::bytes;
using files_tests::has;
using platform::ftext;
namespace units = platform::units;

class BinaryLayouts : public files_tests::FileTest {
protected:
    // The bytes that wr_lse writes for one field.
    std::string field(std::string_view action, std::int32_t value, std::int32_t& nextra)
    {
        // The unit is opened directly and not by the opener, as a stream, so the file holds the
        // bytes of the field and nothing else.
        const std::int32_t unit = new_unit();
        units::open_spec spec{.name = path("field.bin"), .status = units::file_status::replace,
                              .access = units::file_access::stream, .form = units::file_form::unformatted};
        EXPECT_EQ(units::open(unit, spec), 0);
        wr_lse(unit, action, value, nextra, errmes);
        // Closed before the read so that the bytes have reached the file.
        units::close(unit);
        return testsupport::read_file(path("field.bin"));
    }
    bool copy(std::string_view from, std::string_view to, bool silent = true)
    {
        bool doneok = false;
        bool result = false;
        zqtclf(from, path("in.bin"), to, path("out.bin"), silent, doneok, result, errmes);
        // Checked apart from result, because a refused input is also a completed call: doneok is
        // true and result false.
        EXPECT_TRUE(doneok);
        return result;
    }
};

TEST_F(BinaryLayouts, LaheyLengthFields)
{
    struct field_case {
        std::int32_t data_length;
        std::string leading;
        std::string trailing;
    };
    // Each field is four times its value, plus 1 when it takes two bytes. 100 gives 401 = 0x191,
    // stored as 91 01; the trailing value 102 gives 409 = 0x199, stored the other way round as 01
    // 99. With 63 the leading field still fits one byte, but 64 at the end does not.
    const field_case cases[] = {
        {63, bytes({0xFC}), bytes({0x01, 0x01})},
        {61, bytes({0xF4}), bytes({0xF8})},
        {100, bytes({0x91, 0x01}), bytes({0x01, 0x99})},
        {4, bytes({0x10}), bytes({0x14})},
    };
    for (const field_case& c : cases) {
        std::int32_t n = -1;
        // n returns the number of bytes beyond the first and is needed for the next line: the
        // trailing value counts the data and the whole leading field, so 100 + 1 + 1 = 102.
        EXPECT_EQ(field("s", c.data_length, n), c.leading) << c.data_length;
        EXPECT_EQ(field("e", c.data_length + 1 + n, n), c.trailing) << c.data_length;
    }
}

TEST_F(BinaryLayouts, TwoRecordsConvertedBothWays)
{
    // The byte 0xFD stands once at the start of a Lahey file, not before each record. The Fujitsu
    // layout has no such byte and puts the plain four-byte length on both sides of the data.
    const std::string lahey = bytes({0xFD, 0x10}) + "ABCD" + bytes({0x14, 0x10}) + "WXYZ" + bytes({0x14});
    const std::string fujitsu = bytes({4, 0, 0, 0}) + "ABCD" + bytes({4, 0, 0, 0}) + bytes({4, 0, 0, 0}) + "WXYZ" +
                                bytes({4, 0, 0, 0});
    testsupport::write_file(path("in.bin"), lahey);
    EXPECT_TRUE(copy("lah", "fuj"));
    EXPECT_EQ(testsupport::read_file(path("out.bin")), fujitsu);
    testsupport::write_file(path("in.bin"), fujitsu);
    EXPECT_TRUE(copy("fuj", "lah"));
    EXPECT_EQ(testsupport::read_file(path("out.bin")), lahey);
    // Longer records: the fields grow and the copy back is exact.
    std::string long_lahey = bytes({0xFD, 0x91, 0x01}) + std::string(100, 'x') + bytes({0x01, 0x99});
    testsupport::write_file(path("in.bin"), long_lahey);
    EXPECT_TRUE(copy("lah", "fuj"));
    // The output becomes the next input, so any difference after the way back comes from one of
    // the two conversions.
    testsupport::write_file(path("in.bin"), testsupport::read_file(path("out.bin")));
    EXPECT_TRUE(copy("fuj", "lah"));
    EXPECT_EQ(testsupport::read_file(path("out.bin")), long_lahey);
    // No unit is left taken or file left registered.
    EXPECT_EQ(new_unit(), 51);
}

TEST_F(BinaryLayouts, Queries)
{
    struct query_case {
        std::string contents;
        const char* query;
        bool answer;
        const char* notice;
    };
    const std::string fujitsu_ha = bytes({4, 0, 0, 0}) + "XXCR" + bytes({4, 0, 0, 0});
    // Correct framing alone is not enough for a yes: the five-byte Lahey record and the 63-byte
    // Fujitsu record are both well formed and still refused, while the four-byte records with XXCR
    // are accepted.
    const query_case cases[] = {
        {fujitsu_ha, "fuq", true, ""},
        {fujitsu_ha, "laq", false, " This is not a Lahey file."},
        {"", "fuq", false, " This is an emtpy file."},
        {bytes({0xFD, 0x10}) + "XXCR" + bytes({0x14}), "laq", true, ""},
        {bytes({0xFD, 0x14}) + "XXCRX" + bytes({0x18}), "laq", false, " This is not a Lahey file."},
        {bytes({0x3F, 0, 0, 0}) + std::string(63, 'q') + bytes({0x3F, 0, 0, 0}), "fuq", false,
         " This is not a Fujitsu file."},
    };
    for (const query_case& c : cases) {
        testsupport::write_file(path("in.bin"), c.contents);
        bool doneok = false;
        // Starts as the opposite of the expected answer, so a query that does not set it fails.
        bool result = !c.answer;
        const std::string out = run([&] { zqtclf(c.query, path("in.bin"), "", "", false, doneok, result, errmes); });
        EXPECT_TRUE(doneok);
        EXPECT_EQ(result, c.answer) << c.query << " " << c.notice;
        EXPECT_EQ(out, std::string(c.notice).empty() ? "" : " \n " + std::string(c.notice) + "\n \n") << out;
    }
}

TEST_F(BinaryLayouts, TruncatedRecordStopsAndLeavesNoCopy)
{
    // The inputs end within the data, within the trailing length, and after a length of 0x7FFFFFFF
    // with two bytes behind it. The last must end as a plain end of file and not as an attempt to
    // hold the claimed length.
    for (const std::string& contents :
         {bytes({0xFD, 0x10}) + "AB", bytes({4, 0, 0, 0}) + "ABCD" + bytes({4, 0}),
          bytes({0xFF, 0xFF, 0xFF, 0x7F}) + "AB"}) {
        // The first byte decides the direction here, since of these inputs only the Lahey one
        // starts with 0xFD.
        const bool lahey = static_cast<unsigned char>(contents[0]) == 0xFD;
        testsupport::write_file(path("in.bin"), contents);
        int code = 0;
        // The stop leaves copy by an exception, so its own check of doneok is not reached.
        const std::string out = run([&] { copy(lahey ? "lah" : "fuj", lahey ? "fuj" : "lah"); }, code);
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(has(out, "end of file")) << out;
        EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    }
}

TEST_F(BinaryLayouts, MismatchedTrailerIsNoLaheyFileAndLeavesNoCopy)
{
    // The trailing field should be 0x14 for four bytes of data. The mismatch shows only after the
    // data has been read, so an output begun by then has to be removed.
    testsupport::write_file(path("in.bin"), bytes({0xFD, 0x10}) + "ABCD" + bytes({0x18}));
    std::string out = run([&] { EXPECT_FALSE(copy("lah", "fuj", false)); });
    EXPECT_TRUE(has(out, " This is not a Lahey file.")) << out;
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    out = run([&] {
        bool doneok = false;
        bool result = true;
        zqtclf("lah", path("absent.bin"), "fuj", path("out.bin"), false, doneok, result, errmes);
        EXPECT_FALSE(result);
    });
    EXPECT_TRUE(has(out, "Unable to open old file " + path("absent.bin"))) << out;
}

TEST_F(BinaryLayouts, ConversionIntoTemp)
{
    std::filesystem::create_directory(path("tmp"));
    ::setenv("TEMP", path("tmp").c_str(), 1);
    testsupport::write_file(path("lahey.har"), bytes({0xFD, 0x10}) + "XXCR" + bytes({0x14}));
    bool isconv = false;
    ftext convnm(512);
    // convnm receives the name of the copy; TEMP is needed only during this call.
    const std::string out = run([&] { zqlahcvb(path("lahey.har"), true, isconv, convnm, errmes); });
    ::unsetenv("TEMP");
    ASSERT_TRUE(isconv);
    const std::string prefix = path("tmp") + "/zq";
    EXPECT_EQ(convnm.str().substr(0, prefix.size()), prefix);
    // The name is the prefix, 19 more characters and the four of ".tmg".
    EXPECT_EQ(convnm.str().size(), prefix.size() + 19 + 4);
    EXPECT_EQ(convnm.str().substr(convnm.str().size() - 4), ".tmg");
    EXPECT_EQ(testsupport::read_file(convnm.str()), bytes({4, 0, 0, 0}) + "XXCR" + bytes({4, 0, 0, 0}));
    EXPECT_EQ(out, " [Converted Lahey file \"" + path("lahey.har") + "\" to Fujitsu file \"" + convnm.str() + "\".]\n");
    // The copy stays open for the opener, who reads it on that handle even
    // when another file has taken its name meanwhile.
    EXPECT_FALSE(zq_binary::take_converted_copy(path("other.tmg")).holds());
    // Moves the copy away and puts a different file under its name. Reading XXCR below, and not
    // WXYZ, shows that the open handle is used.
    std::filesystem::rename(convnm.str(), path("moved.tmg"));
    testsupport::write_file(convnm.str(), bytes({4, 0, 0, 0}) + "WXYZ" + bytes({4, 0, 0, 0}));
    // The request under another name came back empty and left the copy in place. This one, given
    // the name with its trailing blanks, takes it out, so converted_copy holds nothing afterwards.
    units::held_file copy = zq_binary::take_converted_copy(convnm.full());
    ASSERT_TRUE(copy.holds());
    EXPECT_FALSE(zq_binary::converted_copy.holds());
    const std::int32_t unit = new_unit();
    bool openok = false;
    opseq_held(unit, copy, "unformatted", openok, errmes);
    ASSERT_TRUE(openok);
    std::vector<std::uint8_t> rec;
    ASSERT_EQ(units::read_record(unit, rec), 0);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), "XXCR");
    units::close(unit);
    // A Fujitsu file is used as it is.
    bool again = true;
    run([&] { zqlahcvb(convnm.str(), true, again, convnm, errmes); });
    EXPECT_FALSE(again);
}

TEST_F(BinaryLayouts, TemporaryCopyRefusesANameThatExists)
{
    testsupport::write_file(path("in.bin"), bytes({0xFD, 0x10}) + "ABCD" + bytes({0x14}));
    testsupport::write_file(path("taken.tmg"), "someone's");
    units::held_file copy;
    bool doneok = false;
    bool result = true;
    // An existing name is refused through result, with doneok true and no stop, and the other
    // file's contents stay as they were.
    zq_binary::copy_to_temporary("lah", path("in.bin"), "fuj", path("taken.tmg"), copy, doneok, result, errmes);
    EXPECT_TRUE(doneok);
    EXPECT_FALSE(result);
    EXPECT_FALSE(copy.holds());
    EXPECT_EQ(testsupport::read_file(path("taken.tmg")), "someone's");
    // An output that is not temporary replaces the file of its name.
    zqtclf("lah", path("in.bin"), "fuj", path("taken.tmg"), true, doneok, result, errmes);
    EXPECT_TRUE(result);
    // A copy that breaks off midway leaves nothing behind.
    testsupport::write_file(path("in.bin"), bytes({0xFD, 0x10}) + "ABCD" + bytes({0x15}));
    // The trailer 0x15 does not match 0x14. result is still true from the copy before, so the
    // false below is set by this call.
    zq_binary::copy_to_temporary("lah", path("in.bin"), "fuj", path("new.tmg"), copy, doneok, result, errmes);
    EXPECT_FALSE(result);
    EXPECT_FALSE(copy.holds());
    EXPECT_FALSE(std::filesystem::exists(path("new.tmg")));
}

TEST_F(BinaryLayouts, StatusReports)
{
    std::string out = run([] { zqtios(5008); });
    EXPECT_TRUE(has(out, "Tried to read past end-of-file record")) << out;
    EXPECT_EQ(run([] { zqtios(29); }), "");
    // zqtios gets only the number, so the system's message has to be placed in this shared
    // variable before the call.
    zqbas1_variables::iomsgstring = "No such file or directory";
    out = run([] { zqtios(2); });
    EXPECT_TRUE(has(out, " No such file or directory\n")) << out;
}

}  // namespace
