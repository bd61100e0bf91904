/*
 * Checks what happens when a unit is closed: which status words are accepted, what a unit without
 * a file does, and when a converted temporary copy disappears. Report lines and direct-access
 * records are covered at the end. The calls that may stop run inside run, which turns a process
 * end into an exit code and gives -1 when the body returned. All calls share errmes, and a text
 * left in it changes how the next close behaves, so a test blanks it before going on to a case
 * that expects a clean start.
 */
#include "files/zq_close.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/termination_types.h"
#include "../file_test_fixture.h"
#include "files/zq_open.h"
#include "files/zq_report_lines.h"
#include "runctl/zqrcon.h"

namespace {

using files_tests::bytes;
using files_tests::has;
using platform::ftext;
namespace units = platform::units;

// The access modes (O_RDONLY, O_WRONLY, O_RDWR) of this process's open
// descriptors of the file.
std::vector<int> access_modes_of(const std::string& name)
{
    // The links in /proc/self/fd point to absolute resolved paths, so the name has to be brought
    // to the same form before the comparison.
    const std::filesystem::path file = std::filesystem::canonical(name);
    std::vector<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // The error_code form returns an empty path for a link that cannot be read, so that entry
        // is skipped instead of throwing.
        if (std::filesystem::read_symlink(entry.path(), ec) != file) continue;
        std::istringstream info(testsupport::read_file("/proc/self/fdinfo/" + entry.path().filename().string()));
        std::string key;
        std::string flags;
        // The fdinfo text is a series of key and value words; the empty loop stops with the value
        // after "flags:" in flags.
        while (info >> key >> flags && key != "flags:") {}
        // The flags are printed in octal, hence base 8. The mask keeps the access mode alone:
        // 0100002 becomes 2, which is O_RDWR.
        modes.push_back(static_cast<int>(std::stoul(flags, nullptr, 8)) & O_ACCMODE);
    }
    return modes;
}

class Closing : public files_tests::FileTest {
protected:
    std::int32_t open_text(const std::string& name, const char* status = "new")
    {
        const std::int32_t unit = new_unit();
        bool openok = false;
        zqsefo(false, errmes);
        run([&] { opflpn(unit, name, status, "formatted", openok, errmes); });
        // An ASSERT cannot be used here because the function returns a value.
        EXPECT_TRUE(openok);
        return unit;
    }
    std::size_t files_in(const std::string& dir) const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
        return n;
    }
};

TEST_F(Closing, StatusWords)
{
    std::int32_t unit = open_text("a.txt");
    int code = 0;
    // With errmes blank, a wrong status word is an internal error and ends with code 4. The same
    // call below, made with an error already in errmes, returns normally, closes the file with
    // keep and leaves the earlier text alone.
    std::string out = run([&] { clfile(unit, "KEEP", errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(has(out, " Status must be lowercase 'keep' or 'delete'")) << out;
    EXPECT_EQ(errmes.str(), "E-Unexpected status");
    // On an error path the file is kept.
    errmes = "E-earlier failure";
    out = run([&] { clfile(unit, "KEEP", errmes); }, code);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(has(out, " (In subroutine CLFILE,\n   status set to 'keep' for file in fatal error situation.)")) << out;
    EXPECT_EQ(errmes.str(), "E-earlier failure");
    EXPECT_TRUE(std::filesystem::exists(path("a.txt")));
    EXPECT_EQ(termination_types::find_file_handle(unit), nullptr);
    errmes.blank();
    unit = open_text("b.txt");
    clseq(unit, "delete", errmes);
    EXPECT_FALSE(std::filesystem::exists(path("b.txt")));
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(Closing, UnitWithoutAFile)
{
    const std::int32_t unit = new_unit();
    int code = 0;
    std::string out = run([&] { clseq(unit, "keep", errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(errmes.str(), "E-No file connected to unit");
    // While a stop is in progress the close goes on quietly.
    errmes.blank();
    out = run([&] {
        // The stop flag has to be set inside the body, because run clears it just before calling
        // the body.
        zqsstp(true);
        clseq(unit, "keep", errmes);
    }, code);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(has(out, "[ZQFLATUN. %% There is no file connected to unit 51]")) << out;
    errmes = "E-pending";
    // With an error pending, zqrew prints nothing about the missing file and does not overwrite
    // the text.
    EXPECT_EQ(run([&] { zqrew(unit, errmes); }), "");
    EXPECT_EQ(errmes.str(), "E-pending");
}

TEST_F(Closing, LaheyFileOpenedOldIsConvertedAndTheCopyGoesAtTheClose)
{
    std::filesystem::create_directory(path("tmp"));
    ::setenv("TEMP", path("tmp").c_str(), 1);
    // The leading field 0x10 is 4 * 4 for the four data bytes; the trailing field 0x14 is 4 * 5,
    // as it also counts the one-byte leading field.
    testsupport::write_file(path("old.bin"), bytes({0xFD, 0x10}) + "ABCD" + bytes({0x14}));
    const std::int32_t unit = new_unit();
    bool openok = false;
    const std::string out = run([&] { opflpn(unit, "old.bin", "old", "unformatted", openok, errmes); });
    ::unsetenv("TEMP");
    ASSERT_TRUE(openok) << out;
    EXPECT_TRUE(has(out, " [Converted Lahey file \"old.bin\" to Fujitsu file \"" + path("tmp") + "/zq")) << out;
    EXPECT_TRUE(has(out, " (Opened, as binary, existing file\n   '" + path("tmp") + "/zq")) << out;
    // The copy exists as long as the unit is open; the same count is 0 after the close, while the
    // original old.bin stays.
    EXPECT_EQ(files_in(path("tmp")), 1U);
    // One descriptor reaches the copy: the read-write one that created it, not
    // a read-only one opened again by name.
    EXPECT_EQ(access_modes_of(zqcvnm.convnm.str()), std::vector<int>{O_RDWR});
    std::vector<std::uint8_t> rec;
    ASSERT_EQ(units::read_record(unit, rec), 0);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), "ABCD");
    clseq(unit, "keep", errmes);
    EXPECT_EQ(files_in(path("tmp")), 0U);
    EXPECT_TRUE(std::filesystem::exists(path("old.bin")));
    ftext mark(1);
    std::int32_t u = unit;
    // After the close the unit must no longer be marked as holding a temporary copy, or a later
    // file on the same number could inherit the mark.
    zquni2("tempc?", u, mark, errmes);
    EXPECT_EQ(mark.str(), "n");
}

TEST_F(Closing, LaheyFileRefusedWhenConversionIsOff)
{
    testsupport::write_file(path("old.bin"), bytes({0xFD, 0x10}) + "ABCD" + bytes({0x14}));
    zqsclf(false, false, errmes);
    const std::int32_t unit = new_unit();
    // Starts as true so that the false below can only come from the call.
    bool openok = true;
    const std::string out = run([&] { opflpn(unit, "old.bin", "old", "unformatted", openok, errmes); });
    EXPECT_FALSE(openok);
    EXPECT_TRUE(has(out, " This file is a Lahey binary file. You need to convert it\n  to a Fujitsu binary file before this "
                         "program read it."))
        << out;
}

TEST_F(Closing, ReportLinesAndDirectRecords)
{
    const std::int32_t report = open_text("run.rpt");
    const std::int32_t data = open_text("data.txt");
    // This call comes before zqsrpt names the report unit and so leaves no line. Only the repeated
    // call does, which is why the report holds one "Input file" line. In the same way zqlfrp
    // writes its line only once zqslog has switched a log on.
    zqfnrp("Input file", data, errmes);
    zqsrpt(true, report, errmes);
    zqfnrp("Input file", data, errmes);
    zqslog(false, 0, "n", errmes);
    zqlfrp(errmes);
    const std::int32_t log = open_text("run.log");
    zqslog(true, log, "b", errmes);
    zqlfrp(errmes);
    zqslog(false, 0, "n", errmes);
    clseq(report, "keep", errmes);
    EXPECT_EQ(testsupport::read_file(path("run.rpt")), "Input file = data.txt\nLog file = run.log\n");
    EXPECT_TRUE(errmes.is_blank());

    const std::int32_t direct = new_unit();
    units::open_spec spec{.name = "recs.dat", .status = units::file_status::replace,
                          .access = units::file_access::direct, .recl = 8};
    ASSERT_EQ(units::open(direct, spec), 0);
    // Record 2 is written without a record 1. Its six characters come back filled with blanks to
    // the record length of 8.
    krptrc(direct, 2, "second", errmes);
    ftext record(8);
    krgtrc(direct, 2, record, errmes);
    EXPECT_EQ(record.full(), "second  ");
    int code = 0;
    // Record 9 lies past the last one written, so the read fails and stops with code 1, not with
    // the 4 of an internal error.
    const std::string out = run([&] { krgtrc(direct, 9, record, errmes); }, code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(has(out, "error during read from unit number " + std::to_string(direct) + ".")) << out;
}

}  // namespace
