/*
 * Checks dates, times and elapsed-time reports against a clock set by hand. The fixture installs a
 * manual source, and each test sets the moment it needs. For an elapsed time, zqielaps first
 * stores the start as year, day of the year and second of the day; the clock is then moved, and
 * zqrelaps or zqrelaps2 compares those three numbers with the new present. A report file, once
 * named through zqsrpt, also receives the total in seconds.
 */
#include "runctl/zq_time.h"

#include <gtest/gtest.h>

#include <ostream>

#include "../core/conv_test_util.h"
#include "core/conv_links.h"
#include "platform/clock.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"
#include "support/process.h"

namespace {

using platform::ftext;

conv_links::civil_time at(int y, int mo, int d, int h, int mi, int s) { return {y, mo, d, h, mi, s}; }

// Gives each test a manual clock and freshly reset zqrcon state. The source is held by address, so
// TearDown detaches it before the member is destroyed.
class Clock : public testing::Test {
protected:
    void SetUp() override
    {
        zqrcon::reset();
        platform::clock::use_source(&clock_);
    }
    void TearDown() override { platform::clock::use_source(nullptr); }
    // Passes the fields on unchecked, which lets a test set month 13.
    void set(conv_links::civil_time t) { clock_.time = {t.year, t.month, t.day, t.hour, t.minute, t.second, 0}; }

private:
    platform::clock::manual_source clock_;
};

TEST(ZqDno, DayNumbersWithEveryFourthYearLeap)
{
    struct row {
        std::int32_t mm, dd, yy, day;
    };
    // Every year divisible by four is leap here, 1900 included, so March 1 is 31 + 29 + 1 = 61.
    // The day is not checked against the month: 2/29/2001 gives 60, the same as 3/1/2001.
    const row rows[] = {{3, 1, 2000, 61}, {3, 1, 1900, 61}, {3, 1, 2001, 60}, {2, 29, 2001, 60},
                        {2, 29, 2000, 60}, {1, 1, 2023, 1}, {12, 31, 2023, 365}, {12, 31, 2024, 366}};
    for (const auto& r : rows) EXPECT_EQ(zqdno(r.mm, r.dd, r.yy), r.day) << r.mm << "/" << r.dd << "/" << r.yy;
}

TEST(ZqCmn, MonthNumbersAndNames)
{
    std::int32_t month = 77;
    bool isok = true;
    ftext errmes(70);
    // Names match in capitals only; a failed match clears isok and leaves the month at 77.
    zqcmn("Jan", month, isok, errmes);
    EXPECT_FALSE(isok);
    EXPECT_EQ(month, 77);
    zqcmn("DEC", month, isok, errmes);
    EXPECT_TRUE(isok);
    EXPECT_EQ(month, 12);
    ftext name(3);
    zqmnth("07", name, errmes);
    EXPECT_EQ(name.full(), "JUL");
    ftext pending(70, "E-earlier");
    zqmnth("13", name, pending);
    EXPECT_EQ(name.full(), "???");
    EXPECT_EQ(pending.trimmed(), "E-earlier");
    EXPECT_EQ(conv_test::end_code([&] { zqmnth("13", name, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-Unexpected MM");
}

TEST_F(Clock, DateTimeAndPhrase)
{
    set(at(2026, 3, 5, 7, 8, 9));
    ftext errmes(70);
    ftext date(12);
    zqdate(date, errmes);
    EXPECT_EQ(date.full(), "05-MAR-2026 ");
    ftext time(8);
    zqtime(time, errmes);
    EXPECT_EQ(time.full(), "07:08:09");
    ftext phrase(40);
    zqtdc(phrase, errmes);
    // The phrase takes 26 characters, so 14 blanks fill the field of 40.
    EXPECT_EQ(phrase.full(), "at 07:08:09 on 05-MAR-2026" + std::string(14, ' '));
    EXPECT_TRUE(errmes.is_blank());
    // A field that is too short cuts the date without an error, unlike zqtdc, which refuses short
    // fields.
    ftext short_date(6);
    zqdate(short_date, errmes);
    EXPECT_EQ(short_date.full(), "05-MAR");
}

TEST_F(Clock, DateFromThePlatformClock)
{
    platform::clock::manual_source fake;
    fake.time = {2025, 11, 30, 23, 5, 1, 0};
    // Takes the place of the fixture's clock for this test; being local, it is detached again
    // before the test returns.
    platform::clock::use_source(&fake);
    ftext errmes(70);
    ftext phrase(40);
    zqtdc(phrase, errmes);
    platform::clock::use_source(nullptr);
    EXPECT_EQ(phrase.trimmed(), "at 23:05:01 on 30-NOV-2025");
}

TEST_F(Clock, PhraseNeedsFortyCharacters)
{
    set(at(2026, 3, 5, 7, 8, 9));
    ftext errmes(70);
    // Thirty characters would hold the 26 of the phrase, yet the call still ends the program. A
    // field of 20 is refused with a different message.
    ftext thirty(30);
    EXPECT_EQ(conv_test::end_code([&] { zqtdc(thirty, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-LEN(TMDATE) problem");
    ftext twenty(20);
    // Blanked so that the second check cannot be met by text left from the first.
    errmes.blank();
    EXPECT_EQ(conv_test::end_code([&] { zqtdc(twenty, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-TMDATE too short");
}

TEST_F(Clock, BadClockMonthStopsTheDate)
{
    set(at(2026, 13, 5, 7, 8, 9));
    ftext errmes(70);
    ftext date(11);
    // The month name is looked up on the way to the date, so the failure carries the same message
    // and code as zqmnth.
    EXPECT_EQ(conv_test::end_code([&] { zqdate(date, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-Unexpected MM");
}

TEST_F(Clock, PresentMoment)
{
    set(at(2024, 3, 1, 12, 30, 15));
    std::int32_t year = 0, day = 0, seconds = 0;
    ftext errmes(70);
    zqielaps(year, day, seconds, errmes);
    EXPECT_EQ(year, 2024);
    // Day 61 is 31 + 29 + 1 in a leap year, and 45015 is 12 * 3600 + 30 * 60 + 15.
    EXPECT_EQ(day, 61);
    EXPECT_EQ(seconds, 45015);
}

struct elapsed_case {
    const char* name;
    conv_links::civil_time start;
    conv_links::civil_time end;
    // Holds the trailing blank where there is one, because the returned length counts it.
    const char* message;
};

// The case's name in test names and failure messages.
void PrintTo(const elapsed_case& c, std::ostream* os) { *os << c.name; }

class Elapsed : public Clock, public testing::WithParamInterface<elapsed_case> {};

TEST_P(Elapsed, MessageAndLength)
{
    const auto& c = GetParam();
    set(c.start);
    std::int32_t sy = 0, sd = 0, ss = 0;
    ftext errmes(70);
    // Stores the start; the clock must move to the end only after this call, since zqrelaps2 reads
    // the present itself.
    zqielaps(sy, sd, ss, errmes);
    set(c.end);
    ftext message(80);
    std::int32_t length = 0;
    const std::string out = conv_test::terminal_text(
        [&] { zqrelaps2(" Total elapsed time is:", " ", " ", " ", sy, sd, ss, message, length, errmes); });
    EXPECT_EQ(message.trimmed(), platform::ftext::trim_right(c.message));
    // The length includes the closing blank: " 1 minutes, " counts 12 although its trimmed text
    // has 11.
    EXPECT_EQ(length, static_cast<std::int32_t>(std::string_view(c.message).size()));
    // The writer drops the blank that ends "days, " and the like.
    const std::string shown(platform::ftext::trim_right(c.message));
    EXPECT_NE(out.find(" Total elapsed time is: " + shown + "\n"), std::string::npos) << out;
}

// Parts that are zero are left out, and no time or a negative time gives "less than one second."
// From day 59 at 23:00 to day 61 at 0:00 is 25 hours, hence one day and one hour. Sixty years are
// 21915 days, five digits for a four-character number, so stars appear.
INSTANTIATE_TEST_SUITE_P(
    ZqRelaps2, Elapsed,
    testing::Values(
        elapsed_case{"forty_seconds_across_new_year", at(2023, 12, 31, 23, 59, 30), at(2024, 1, 1, 0, 0, 10),
                     "40 seconds."},
        // Across New Year after a leap year: the real difference, not a negative time.
        elapsed_case{"forty_seconds_after_a_leap_year", at(2024, 12, 31, 23, 59, 30), at(2025, 1, 1, 0, 0, 10),
                     "40 seconds."},
        elapsed_case{"one_day_one_hour_over_a_leap_day", at(2024, 2, 28, 23, 0, 0), at(2024, 3, 1, 0, 0, 0),
                     "   1 days,  1 hours, "},
        elapsed_case{"one_minute", at(2026, 5, 1, 10, 0, 0), at(2026, 5, 1, 10, 1, 0), " 1 minutes, "},
        elapsed_case{"one_hour", at(2026, 5, 1, 10, 0, 0), at(2026, 5, 1, 11, 0, 0), " 1 hours, "},
        elapsed_case{"one_of_each", at(2026, 5, 1, 10, 0, 0), at(2026, 5, 2, 11, 1, 1),
                     "   1 days,  1 hours,  1 minutes,  1 seconds."},
        elapsed_case{"no_time", at(2026, 5, 1, 10, 0, 0), at(2026, 5, 1, 10, 0, 0), "less than one second."},
        elapsed_case{"end_before_start", at(2026, 5, 1, 10, 0, 0), at(2026, 5, 1, 9, 0, 0), "less than one second."},
        elapsed_case{"sixty_years_overflow", at(2000, 1, 1, 0, 0, 0), at(2060, 1, 1, 0, 0, 0), "**** days, "}),
    [](const testing::TestParamInfo<elapsed_case>& info) { return std::string(info.param.name); });

TEST_F(Clock, LongLastLineSplitsTheMessage)
{
    set(at(2026, 5, 1, 10, 0, 0));
    ftext message(80);
    std::int32_t length = 0;
    ftext errmes(70);
    // Joined by a blank, these 70 characters and the 11 of "40 seconds." would make 82, so the
    // message goes on a line of its own after two blanks.
    const std::string line(70, 'x');
    std::int32_t sy = 0, sd = 0, ss = 0;
    zqielaps(sy, sd, ss, errmes);
    set(at(2026, 5, 1, 10, 0, 40));
    std::string out = conv_test::terminal_text(
        [&] { zqrelaps2("first", "", line, "", sy, sd, ss, message, length, errmes); });
    // The length is that of the message alone, whether or not it was split from the last line.
    EXPECT_EQ(length, 11);
    EXPECT_NE(out.find("first\n"), std::string::npos) << out;
    EXPECT_NE(out.find(line + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  40 seconds.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(line + " 40"), std::string::npos) << out;
    out = conv_test::terminal_text([&] { zqrelaps("", "", "", "", sy, sd, ss, errmes); });
    EXPECT_NE(out.find("  40 seconds.\n"), std::string::npos) << out;
}

TEST_F(Clock, ReportFileGetsTheTotalSeconds)
{
    testsupport::temp_dir dir;
    const std::int32_t unit = 77;
    platform::units::open_spec spec;
    spec.name = (dir / "report.txt").string();
    spec.status = platform::units::file_status::new_file;
    ASSERT_EQ(platform::units::open(unit, spec), 0);
    ftext errmes(70);
    // Directs the report to the open unit; it is switched off below so that later calls do not
    // write to a closed unit.
    zqsrpt(true, unit, errmes);
    set(at(2026, 5, 1, 10, 0, 0));
    std::int32_t sy = 0, sd = 0, ss = 0;
    zqielaps(sy, sd, ss, errmes);
    ftext message(80);
    std::int32_t length = 0;
    // The clock has not moved, so the line with 0 seconds can come only from this call; the blanks
    // after the title do not prevent it.
    conv_test::terminal_text([&] { zqrelaps2(" Total elapsed time is:  ", "", "", "", sy, sd, ss, message, length, errmes); });
    set(at(2026, 5, 1, 10, 0, 7));
    // This call and the next both see 7 seconds elapsed, but the report must not hold two such
    // lines in a row.
    conv_test::terminal_text([&] { zqrelaps2(" Total elapsed time is:", "x", "", "", sy, sd, ss, message, length, errmes); });
    conv_test::terminal_text([&] { zqrelaps(" Total elapsed time is:", "", "", "", sy, sd, ss, errmes); });
    // Closed before the file is read, so that everything written to the unit is in it.
    platform::units::close(unit);
    zqsrpt(false, 0, errmes);
    const std::string text = testsupport::read_file(spec.name);
    EXPECT_NE(text.find("TotalElapsedSeconds = 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TotalElapsedSeconds = 7\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("TotalElapsedSeconds = 7\nTotalElapsedSeconds = 7"), std::string::npos) << text;
}

}  // namespace
