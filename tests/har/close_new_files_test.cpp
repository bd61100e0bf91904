// Closing new header-array files: the listing of their headers, the report
// of duplicate headers under each duplicate-header policy, and the closing
// itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_test_fixture.h"
#include "core/termination.h"
#include "har/close_new_files.h"
#include "har/har_classic_put.h"
#include "har/read_header_methods.h"
#include "runctl/zqrcon.h"
#include "seq_fixture.h"

namespace {

using platform::ftext;
using seq_fixture::seq_writer;

// Each test here opens the same file name, new.har, on a unit taken anew, so a second open_file in
// one test replaces the bytes left by the first. The earlier unit must be closed by then.
class close_new_files : public files_tests::FileTest {
protected:
    // A file of the given bytes on a new unit of the table.
    std::int32_t open_file(const std::string& bytes, bool stream)
    {
        // The bytes go to disk before the open because the status old asks for a file that already
        // exists; an empty string still gives a file of length zero.
        testsupport::write_file(path("new.har"), bytes);
        platform::units::open_spec spec;
        spec.name = path("new.har");
        spec.status = platform::units::file_status::old;
        spec.access = stream ? platform::units::file_access::stream : platform::units::file_access::sequential;
        spec.form = platform::units::file_form::unformatted;
        const std::int32_t unit = new_unit();
        EXPECT_EQ(platform::units::open(unit, spec), 0);
        // Only a stream unit gets a header index and the HA mark. A sequential unit stays
        // unmarked, and clnwhf refuses it for that reason.
        if (stream) {
            read_header_methods::create_har_file_index(unit);
            zqbas1_procedures::setzqishafile(unit, true, errmes);
        }
        return unit;
    }
    void set_policy(char policy)
    {
        // The mode "s" stores both values and "?" reads them back. Storing "n" clears the record
        // of an earlier duplicate, so a later "y" can only come from the close under test.
        ftext dupfat(1, std::string(1, policy));
        ftext dupocc(1, "n");
        zqdphs("s", dupfat, dupocc, 0, errmes);
    }
    bool connected(std::int32_t unit)
    {
        platform::units::unit_info info;
        return platform::units::inquire(unit, info) == 0 && info.opened;
    }
    // The terminal text with the file's place replaced by <dir>.
    std::string masked(std::string text) const
    {
        const std::string dir = dir_.path().string();
        // The search starts again from the front after each replacement. It ends because the text
        // put in does not contain the directory, which must not be empty.
        for (std::size_t at = text.find(dir); at != std::string::npos; at = text.find(dir))
            text.replace(at, dir.size(), "<dir>");
        return text;
    }
};

std::string four_headers_4b()
{
    // ABCD stands at positions 1, 3 and 4 once case is ignored, and XYZ1 at 2 only. Each integer
    // equals the position of its header.
    return seq_writer().name("ABCD").ints({1}).name("XYZ1").ints({2}).name("abcd").ints({3}).name("ABCD").ints({4}).str();
}

TEST_F(close_new_files, duplicates_on_a_4b_file_under_each_policy)
{
    // A code of -1 means that the close returned, and 1 that the duplicates stopped the run. Two
    // policies share each golden text.
    struct policy_case {
        char policy;
        int code;
        std::string golden;
    };
    const std::vector<policy_case> cases{
        {'w', -1, "har4b/duplicates_go_on.txt"},
        {'i', -1, "har4b/duplicates_go_on.txt"},
        {'d', 1, "har4b/duplicates_fatal.txt"},
        {'k', 1, "har4b/duplicates_fatal.txt"},
    };
    for (const policy_case& c : cases) {
        // Each case counts its own warning.
        if (!termination::warning_count.hash_entries.empty())
            zq_dict_str_int::dict_str_int_destroy(termination::warning_count);
        set_policy(c.policy);
        const std::int32_t unit = open_file(four_headers_4b(), false);
        // Blanked so that the warning checked below was put there by this close and not by the
        // previous case.
        errmes.blank();
        int code = 0;
        const std::string out = run([&] { clnw4bh4(unit, "keep", false, errmes); }, code);
        EXPECT_EQ(code, c.code) << c.policy;
        testsupport::expect_golden(c.golden, masked(out));
        // A fatal policy stops the run before the close.
        EXPECT_EQ(connected(unit), c.code != -1) << c.policy;
        // After a fatal policy the unit is still connected and has to be released before the next
        // case rewrites new.har. After 'w' and 'i' it is already closed.
        platform::units::close(unit);
        EXPECT_TRUE(std::filesystem::exists(path("new.har"))) << c.policy;
        if (c.code == -1) {
            EXPECT_EQ(errmes.trimmed(), "W-Duplicate headers") << c.policy;
        }
        ftext dupfat(1);
        ftext dupocc(1);
        zqdphs("?", dupfat, dupocc, 0, errmes);
        // The flag reads "y" for the fatal policies too, so it is set before the run stops.
        EXPECT_EQ(dupocc.full(), "y") << c.policy;
    }
}

// Three names occur more than once, in mixed case and interleaved: each is
// reported once, under its first position, groups in the order of their
// first positions and each group's later positions in file order. Only
// letters are compared case-blind: "AB[1" and "ab{1" differ.
TEST_F(close_new_files, several_duplicates_reported_in_file_order)
{
    // Counting from 1, ABCD is at 5 and 12 again, XYZ1 at 2, 4 and 8, and Ab12 at 6 and 9. The
    // characters [ and { are 32 apart in ASCII, just like the two cases of a letter, so folding by
    // that bit alone would wrongly join positions 7 and 10.
    const std::vector<std::string> names{"ABCD", "XYZ1", "ONE1", "xyz1", "abcd", "Ab12", "AB[1",
                                         "XyZ1", "AB12", "ab{1", "TWO2", "AbCd"};
    std::vector<ftext> head;
    for (const std::string& name : names) head.emplace_back(40, name);
    // One spare name past nhead takes no part.
    head.emplace_back(40, "two2");
    const auto nhead = static_cast<std::int32_t>(names.size());
    bool disthd = true;
    errmes.blank();
    // The first number is the size of the array, 13, and the second the count of names to compare,
    // 12. The flag goes in true, so the false below comes from the call.
    const std::string out = run([&] { duphd(nhead + 1, nhead, head, disthd, errmes); });
    testsupport::expect_golden("har4b/duplicates_several.txt", out);
    EXPECT_FALSE(disthd);
    EXPECT_EQ(errmes.trimmed(), "W-Duplicate headers");

    // ABCD, XYZ1 and ONE1 differ. The flag is still false from the call above, so this run must
    // set it back to true.
    head.resize(3);
    errmes.blank();
    EXPECT_EQ(run([&] { duphd(3, 3, head, disthd, errmes); }), "");
    EXPECT_TRUE(disthd);
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(close_new_files, a_new_ha_file_without_duplicates_closes_quietly)
{
    const std::int32_t unit = open_file("", true);
    const std::vector<ftext> strings{ftext(3, "one"), ftext(3, "two")};
    putcv(unit, "ABCD", strings, 2, 1, 2, 3, "first", errmes);
    putcv(unit, "EFGH", strings, 2, 2, 1, 3, "second", errmes);
    // There is room for three names while the file holds two, so nhead has to come from the
    // listing and not from the size of the array.
    std::vector<ftext> head(3, ftext(40));
    std::int32_t nhead = 0;
    lsthd2(unit, false, true, 3, "MMHEAD", head, nhead, errmes);
    EXPECT_EQ(nhead, 2);
    EXPECT_EQ(head[1].trimmed(), "EFGH");
    errmes.blank();
    const std::string out = run([&] { clnwhf(unit, "keep", errmes); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(errmes.is_blank());
    EXPECT_FALSE(connected(unit));
    bool ishafile = true;
    // The variable starts true, so false shows that the close also took the HA mark off the unit
    // number, which a later file may use again.
    zqbas1_procedures::getzqishafile(unit, ishafile, errmes);
    EXPECT_FALSE(ishafile);
    EXPECT_GT(std::filesystem::file_size(path("new.har")), 0U);
}

TEST_F(close_new_files, delete_and_empty_files)
{
    std::int32_t unit = open_file(four_headers_4b(), false);
    // ABCD occurs three times in this file, yet nothing is written when the file is deleted. The
    // capitals show that the disposition is read without regard to case.
    std::string out = run([&] { clnw4bh4(unit, "DELETE", false, errmes); });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists(path("new.har")));

    unit = open_file("", false);
    out = run([&] { clnw4bh4(unit, "keep", false, errmes); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(errmes.is_blank());
    EXPECT_TRUE(std::filesystem::exists(path("new.har")));
}

TEST_F(close_new_files, refusals)
{
    int code = 0;
    std::int32_t unit = open_file(four_headers_4b(), false);
    std::string out = run([&] { clnwhf(unit, "keep", errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(files_tests::has(out, "E-Expect IsHAFile to be true")) << out;

    // One character short of the 40 that the other listings pass. The stop comes from the length
    // of the strings, whatever names the file holds.
    std::vector<ftext> short_names(4, ftext(39));
    std::int32_t nhead = 0;
    out = run([&] { lsthd2(unit, false, false, 4, "MMHEAD", short_names, nhead, errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(files_tests::has(out, "E-Strings in HEAD() array may be too short")) << out;

    std::vector<ftext> three(3, ftext(40));
    // These strings have the full 40 characters, so the length check passes and the stop is due to
    // the argument DNAME.
    out = run([&] { lsthd2(unit, false, false, 3, "DNAME", three, nhead, errmes); }, code);
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(files_tests::has(out, "(Parameter problem with 'DNAME'.)")) << out;
}

}  // namespace
