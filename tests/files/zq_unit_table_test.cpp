/*
 * Drives the table that hands out unit numbers 51 to 290 and keeps a description, a width, a
 * temporary-copy mark and a header-array flag for each. The unit argument goes both ways: it names
 * the unit for most actions, but "new" returns a number in it and "width" returns the width, so
 * tests set it again before the next call. SetUp starts the table afresh, which is why a first
 * request yields 51. Calls that may stop are wrapped in end_code, where -1 means a normal return.
 */
#include "files/zq_unit_table.h"

#include <gtest/gtest.h>

#include "../core/conv_test_util.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "support/process.h"

namespace {

using platform::ftext;

class UnitTable : public testing::Test {
protected:
    // The table outlives a test, so without "begin" the units taken by one test would shift the
    // numbers the next one expects.
    void SetUp() override
    {
        zqrcon::reset();
        std::int32_t unit = 0;
        zqunit("begin", unit, errmes);
    }
    // Descriptions are held in 6 characters, so "Solution" is stored as "Soluti" and shorter ones
    // are padded with blanks.
    std::int32_t take(std::string_view description = "      ")
    {
        std::int32_t unit = 0;
        ftext desc(6, description);
        zquni2("new", unit, desc, errmes);
        return unit;
    }
    ftext errmes{70};
};

TEST_F(UnitTable, HandsOutEveryUnitOnceThenRefuses)
{
    for (std::int32_t expected = 51; expected <= 290; ++expected) ASSERT_EQ(take(), expected);
    std::int32_t unit = 0;
    const std::string out = conv_test::terminal_text([&] {
        // All 240 units are out by now, so one more request stops with code 1.
        EXPECT_EQ(conv_test::end_code([&] { zqunit("new", unit, errmes); }), 1);
    });
    EXPECT_NE(out.find("E - No unit numbers left"), std::string::npos) << out;
}

TEST_F(UnitTable, ReturnedUnitIsTakenAgainFresh)
{
    take("first");
    take("second");
    const std::int32_t third = take("third");
    EXPECT_EQ(third, 53);
    std::int32_t unit = third;
    // The width, the copy mark and the header-array flag are all moved off their initial values,
    // so that the checks after the unit is taken again show each one reset.
    zqunit("w512", unit, errmes);
    ftext unused(6);
    zquni2("tempcopy", unit, unused, errmes);
    zqbas1_procedures::setzqishafile(53, true, errmes);
    zqunit("end", unit, errmes);
    // The lowest free number is handed out again; 51 and 52 are still in use.
    EXPECT_EQ(take("again"), 53);
    unit = 53;
    zqunit("width", unit, errmes);
    EXPECT_EQ(unit, 132);
    ftext mark(3);
    unit = 53;
    zquni2("tempc?", unit, mark, errmes);
    EXPECT_EQ(mark.full(), "n  ");
    bool isha = true;
    zqbas1_procedures::getzqishafile(53, isha, errmes);
    EXPECT_FALSE(isha);
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(UnitTable, WidthsDescriptionsAndMarks)
{
    const std::int32_t u = take("Solution");
    struct row {
        const char* action;
        std::int32_t width;
    };
    // A width above 999 is held at 999, and text that is no number also gives 999 instead of
    // stopping the run.
    const row rows[] = {{"w1200", 999}, {"w80", 80}, {"w999 ", 999}, {"wx", 999}, {"w", 999}};
    for (const auto& r : rows) {
        std::int32_t unit = u;
        // An unreadable width leaves an error text behind, so a separate field keeps errmes clear
        // for the later calls.
        ftext own(70);
        conv_test::terminal_text([&] { zqunit(r.action, unit, own); });
        unit = u;
        zqunit("width", unit, errmes);
        EXPECT_EQ(unit, r.width) << r.action;
    }
    std::int32_t unit = u;
    // The width of the caller's field decides how much of the 6 stored characters arrives: 3 give
    // "Sol", and 10 give "Soluti" with four blanks.
    ftext short_desc(3);
    zquni2("desc", unit, short_desc, errmes);
    EXPECT_EQ(short_desc.full(), "Sol");
    ftext long_desc(10);
    zquni2("desc", unit, long_desc, errmes);
    EXPECT_EQ(long_desc.full(), "Soluti    ");
    ftext mark(1);
    zquni2("tempcopy", unit, mark, errmes);
    zquni2("tempc?", unit, mark, errmes);
    EXPECT_EQ(mark.full(), "y");
    zquni2("nottempc", unit, mark, errmes);
    zquni2("tempc?", unit, mark, errmes);
    EXPECT_EQ(mark.full(), "n");
}

TEST_F(UnitTable, UnreadableWidthLeavesAnErrorText)
{
    std::int32_t unit = take();
    ftext own(70);
    // The call returns in spite of the error, so a caller can only notice it by looking at the
    // text.
    conv_test::terminal_text([&] { zqunit("wx", unit, own); });
    EXPECT_EQ(own.trimmed(), "E-Character is not a digit");
}

TEST_F(UnitTable, Refusals)
{
    struct row {
        const char* action;
        std::int32_t unit;
        int code;
        const char* text;
    };
    // 7 and 291 lie on either side of the range 51 to 290. A width action with an unusable letter
    // is an internal error with code 4, while an unknown action gives 1.
    const row rows[] = {{"end", 7, 1, "E - LUNIT does not exist"},
                        {"end", 291, 1, "E - LUNIT does not exist"},
                        {"w?", 51, 4, "E - bad ZQUNIT action (w?)"},
                        {"bogus", 51, 1, "E - Unexpected Action - bogus"}};
    for (const auto& r : rows) {
        std::int32_t unit = r.unit;
        ftext desc(6);
        ftext own(70);
        const std::string out =
            conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zquni2(r.action, unit, desc, own); }), r.code); });
        EXPECT_NE(out.find(r.text), std::string::npos) << out;
    }
    std::int32_t unit = 60;
    ftext own(70);
    // Returning a unit inside the range that was never handed out is accepted quietly.
    EXPECT_EQ(conv_test::end_code([&] { zqunit("end", unit, own); }), -1);
    // "desc" needs a text argument, so zquni2 accepts it and zqunit refuses it.
    const std::string out =
        conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqunit("desc", unit, own); }), 4); });
    EXPECT_NE(out.find("E-Unexpected ACTION:desc"), std::string::npos) << out;
}

TEST_F(UnitTable, MarkOfAFreeUnitIsAnInternalError)
{
    std::int32_t unit = take("freed");
    // Returning a unit sets its mark to "?", which is neither yes nor no, but keeps the
    // description, so the message can still name "freed".
    zqunit("end", unit, errmes);
    ftext desc(6, "abc");
    const std::string out = conv_test::terminal_text([&] {
        EXPECT_EQ(conv_test::end_code([&] { zquni2("tempc?", unit, desc, errmes); }), 4);
    });
    // The caller's text has already been overwritten with a 'z' when the stop comes.
    EXPECT_EQ(desc.first(), 'z');
    EXPECT_NE(out.find("ZQUNI2. ACTION=tempc?. UNIT=    51. UNDESC=freed"), std::string::npos) << out;
    EXPECT_NE(out.find("E-Unexpected value \"?\" in IsTempCopyOpen array"), std::string::npos) << out;
}

TEST_F(UnitTable, HeaderArrayFlagNeedsAHandedOutUnit)
{
    const std::int32_t u = take();
    zqbas1_procedures::setzqishafile(u, true, errmes);
    bool isha = false;
    zqbas1_procedures::getzqishafile(u, isha, errmes);
    EXPECT_TRUE(isha);
    std::string out = conv_test::terminal_text([&] {
        EXPECT_EQ(conv_test::end_code([&] { zqbas1_procedures::setzqishafile(u + 1, true, errmes); }), 4);
    });
    EXPECT_NE(out.find("SetZQIsHAFile"), std::string::npos) << out;
    EXPECT_NE(out.find("E-Unit not allocated"), std::string::npos) << out;
    out = conv_test::terminal_text([&] {
        EXPECT_EQ(conv_test::end_code([&] { zqbas1_procedures::getzqishafile(u + 1, isha, errmes); }), 4);
    });
    EXPECT_NE(out.find("GetZQISHAFile"), std::string::npos) << out;
    // isha was true from the read above; the refused read clears it before stopping.
    EXPECT_FALSE(isha);
}

TEST_F(UnitTable, ConnectedUnitsAndTheirReport)
{
    testsupport::temp_dir dir;
    const std::int32_t u = take("Result");
    platform::units::open_spec spec;
    spec.name = (dir / "out.txt").string();
    spec.status = platform::units::file_status::new_file;
    ASSERT_EQ(platform::units::open(u, spec), 0);
    bool attached = false;
    std::string out = conv_test::terminal_text([&] { zqflatun(u, true, "fatal", attached, errmes); });
    EXPECT_TRUE(attached);
    EXPECT_EQ(out, "");
    out = conv_test::terminal_text([&] { zqtun(u); });
    EXPECT_NE(out.find("[Unit is Result]"), std::string::npos) << out;
    EXPECT_NE(out.find("File is: " + spec.name), std::string::npos) << out;
    platform::units::close(u);
    // A unit outside the table has no description to show.
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqtun(7); }), -1); });
    EXPECT_EQ(out, "");
}

TEST_F(UnitTable, UnconnectedUnit)
{
    const std::int32_t u = take("Lost");
    bool attached = true;
    // With false as second argument the call only answers through attached: no output, no stop.
    std::string out = conv_test::terminal_text([&] { zqflatun(u, false, "fatal", attached, errmes); });
    EXPECT_FALSE(attached);
    EXPECT_EQ(out, "");
    out = conv_test::terminal_text([&] {
        EXPECT_EQ(conv_test::end_code([&] {
                      // After zqsstp(true) the missing connection is still reported in full, but
                      // the call returns and leaves errmes blank.
                      zqsstp(true);
                      zqflatun(u, true, "fatal", attached, errmes);
                  }),
                  -1);
    });
    EXPECT_NE(out.find("[ZQFLATUN. %% There is no file connected to unit 51]"), std::string::npos) << out;
    EXPECT_NE(out.find("[Unit is Lost  ]"), std::string::npos) << out;
    EXPECT_TRUE(errmes.is_blank());
    ftext pending(70, "E-earlier");
    // An earlier error text is kept, not replaced by the one about the unit, and this call returns
    // too.
    conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqflatun(u, true, "fatal", attached, pending); }), -1); });
    EXPECT_EQ(pending.trimmed(), "E-earlier");
    // With no earlier error and no new zqsstp(true), the same request now stops with code 1.
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqflatun(u, true, "fatal", attached, errmes); }), 1); });
    EXPECT_NE(out.find("[ %% There is no file connected to unit 51]"), std::string::npos) << out;
    EXPECT_NE(out.find("E-No file connected to unit"), std::string::npos) << out;
    ftext fresh(70);
    // The word "internal" in place of "fatal" turns the exit code from 1 into 4.
    EXPECT_EQ(conv_test::end_code([&] { zqflatun(u, true, "internal", attached, fresh); }), 4);
}

}  // namespace
