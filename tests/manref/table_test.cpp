// The built-in table, its loader and printable dates, the lookup cases and
// the two entry points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "manref/zqmanref.h"
#include "manual_index_fixture.h"
#include "platform/process_end.h"
#include "support/process.h"

namespace {

using testing::HasSubstr;

// The exit code of a call that must end the run, or -1 when it returns; the
// terminal text it wrote goes to out.
template <typename F>
int end_code(F&& call, std::string* out = nullptr)
{
    // Capturing starts before the call and ends after the catch, so the report is kept whether the
    // call returns or stops the run.
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        call();
    } catch (const platform::process_end& end) {
        code = end.code;
    }
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return code;
}

// Starts with ZQDIR unset and the module reset, so a load finds no local manual and uses the
// built-in table alone. Tests that need a local table fill the htm_ variables by hand after
// loading, or set ZQDIR themselves.
class Manref : public testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZQDIR");
        zqmanref::reset();
    }
    void TearDown() override
    {
        unsetenv("ZQDIR");
        zqmanref::reset();
    }
    // Runs the loader directly. The entry point manrefr2l loads by itself, so tests of it do not
    // need this.
    void load()
    {
        platform::ftext errmes(80);
        zqmanref::zqimanrefs(errmes);
    }
    // The lookup of one id; its results are dropped.
    void look_up(const char* id)
    {
        // The widths match the table's section number and title columns, 12 and 70.
        platform::ftext secno(12), longtext(70);
        bool have = false;
        std::vector<platform::ftext> notes(10, platform::ftext(80));
        zqmanref::zqwhichmanref(id, secno, longtext, have, 10, notes, errmes);
    }
    platform::ftext errmes{80};
};

TEST_F(Manref, BuiltInTable)
{
    // The numbers below are tied to the built-in table: a change to its entries or date has to be
    // carried over to this test and to the others that use 1421, 819 or 20131202.
    load();
    EXPECT_EQ(zqmanref::nmanref, 1421);
    EXPECT_EQ(zqmanref::manref_creation_date, 20131202);
    EXPECT_EQ(zqmanref::mr_cd_pstring.trimmed(), "02 December 2013");
    EXPECT_EQ(zqmanref::len_mr_cd_pstring, 16);
    EXPECT_FALSE(zqmanref::havehtmmanrefs);
    struct row {
        int entry;
        const char* id;
        const char* secno;
        const char* title;
    };
    const row rows[] = {
        {1, "zqd1.1", "", ""},
        {786, "zqd4.6", "39", "Syntax of MODLARK text data files"},
        {819, "zqd4.8.6.1", "40.3.1", "Header mapping file"},
        {829, "zqd4.8.7", "40.9", "MODLARK text data file output using options SIR, SIC or SS"},
        {830, "zqd4.8.9", "40.10", "Other RAVLIN options"},
        {831, "zqd4.8.6.2", "40.10.1", "RAVLIN option VAI: variable arguments ignored in HAR output"},
        {835, "zqd4.8.8", "40.10.5", "RAVLIN option SHK: shock CMF output"},
        {837, "zqd4.9", "41", "RAVLIN for spreadsheets"},
        {1056, "zqd1.5.3", "50.3", "Interactive and batch operation, stored-input and log files"},
        {1059, "zqd1.5.3.3", "50.3.3", "Terminal output and log files"},
        {1063, "zqd1.5.4", "50.4", "Other program options"},
        {1081, "zqd9.4.1.1", "51.3.4", "Other size limits"},
        {1420, "index", "", ""},
        {1421, "docend", "86", "End of document"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(zqmanref::manref_id[r.entry - 1].trimmed(), r.id) << r.entry;
        EXPECT_EQ(zqmanref::manref_sectionno[r.entry - 1].trimmed(), r.secno) << r.entry;
        EXPECT_EQ(zqmanref::manref_text[r.entry - 1].trimmed(), r.title) << r.entry;
    }
    // Lookups go by id, so a repeated id would make the result depend on which entry is met first.
    std::set<std::string> ids;
    for (int i = 0; i < 1421; ++i) {
        const std::string id(zqmanref::manref_id[i].trimmed());
        EXPECT_FALSE(id.empty()) << i + 1;
        // A NUL marks a field that was never written, as the check behind the last entry shows.
        // One inside the counted part would mean a missed or partly filled id.
        EXPECT_EQ(zqmanref::manref_id[i].full().find('\0'), std::string_view::npos) << i + 1;
        EXPECT_TRUE(ids.insert(id).second) << "twice: " << id;
    }
    // Beyond the count nothing was written.
    EXPECT_EQ(zqmanref::manref_id[1421].first(), '\0');
}

TEST_F(Manref, PrintableDates)
{
    struct date_case {
        std::int32_t date;
        const char* text;
    };
    // The day is not checked against the month: 20130931 gives "31 September 2013". That text is
    // 17 characters long and fills the buffer, while "02 December 2013" has 16.
    for (const date_case& c : {date_case{20131202, "02 December 2013"}, date_case{20130931, "31 September 2013"},
                               date_case{20110101, "01 January 2011"}}) {
        platform::ftext pstring(17);
        std::int32_t length = 0;
        zqmanref::zqmrcdps(c.date, pstring, length, errmes);
        EXPECT_EQ(pstring.trimmed(), c.text);
        EXPECT_EQ(length, static_cast<std::int32_t>(std::string(c.text).size()));
    }
    struct bad_case {
        std::int32_t date;
        const char* message;
    };
    // The sign is refused before the digits are looked at: -20131202 has eight digits and a good
    // month, yet gets the message about negative integers. The number of digits comes next, so 0
    // and 2013120 never get as far as the month.
    for (const bad_case& c : {bad_case{2013120, "E-DateInt must be exactly 8 digits"},
                              bad_case{0, "E-DateInt must be exactly 8 digits"},
                              bad_case{201312021, "E-DateInt must be exactly 8 digits"},
                              bad_case{20131302, "E-Month identifier must be one of 01,...,12"},
                              bad_case{20130002, "E-Month identifier must be one of 01,...,12"},
                              bad_case{-20131202, "Negative integer not allowed"}}) {
        std::string out;
        // The run must stop with exit code 4, and the text captured in out shows which check
        // stopped it.
        EXPECT_EQ(end_code(
                      [&] {
                          platform::ftext pstring(17);
                          std::int32_t length = 0;
                          zqmanref::zqmrcdps(c.date, pstring, length, errmes);
                      },
                      &out),
                  4)
            << c.date;
        EXPECT_THAT(out, HasSubstr(c.message)) << c.date;
    }
}

// The replacement callbacks in LoaderChecks capture nothing, so the count and date of the current
// case reach them through these two variables.
std::int32_t fake_count = 0;
std::int32_t fake_date = 0;

TEST_F(Manref, LoaderChecks)
{
    struct load_case {
        std::int32_t count;
        std::int32_t date;
        const char* message;  // nullptr: loads
    };
    // The count must lie between 1 and 2000 and the date between 20110101 and 21110101, ends
    // included. Within the range of counts, the entry at the count must have been written: 1420
    // loads although one more entry follows, while 1422 and 2000 stop at an entry that was not
    // filled. 20131302 passes the date range and is refused later, when the printable date is
    // formed.
    const load_case cases[] = {
        {0, 20131202, "E-Bad NManRef value: 0"},
        {2001, 20131202, "E-Bad NManRef value: 2001"},
        {-1, 20131202, "Negative integer not allowed"},
        {1, 20131202, nullptr},
        {1420, 20131202, nullptr},
        {1422, 20131202, "E-ManRef_ID(1422) is NULL"},
        {2000, 20131202, "E-ManRef_ID(2000) is NULL"},
        {1421, 20110101, nullptr},
        {1421, 21110101, nullptr},
        {1421, 20110100, "E-Bad ManRef_Creation_Date value: 20110100"},
        {1421, 21110102, "E-Bad ManRef_Creation_Date value: 21110102"},
        {1421, 20131302, "E-Month identifier must be one of 01,...,12"},
    };
    for (const load_case& c : cases) {
        zqmanref::reset();
        fake_count = c.count;
        fake_date = c.date;
        // Starts from the built-in source and replaces just count and date, so the columns still
        // hold their 1421 real entries.
        zqmanref::table_source source = zqmanref::builtin_source();
        source.count = [](std::int32_t& n) { n = fake_count; };
        source.date = [](std::int32_t& date) { date = fake_date; };
        zqmanref::set_table_source(source);
        std::string out;
        const int code = end_code([&] { load(); }, &out);
        if (c.message) {
            EXPECT_EQ(code, 4) << c.count << " " << c.date;
            EXPECT_THAT(out, HasSubstr(c.message));
            const std::string_view m(c.message);
            // The message tells which routine must be named: the month check belongs to the date
            // routine, other "E-" messages to the loader and the rest to the integer conversion.
            // "E-Month" also begins with "E-", so it has to be tested first.
            EXPECT_THAT(out, HasSubstr(m.starts_with("E-Month")  ? "ZQMRCDPS"
                                       : m.starts_with("E-") ? "ZQIZQMANREFS"
                                                             : "ZQPITC"));
        } else {
            EXPECT_EQ(code, -1) << c.count << " " << c.date << out;
        }
    }
}

// A column the source leaves unwritten at the count is refused by name.
TEST_F(Manref, LoaderRefusesUnwrittenColumns)
{
    // Replaces the chosen column's writer by one that does nothing. The count stays at 1421, so
    // the missing column is noticed at that entry.
    auto with_columns = [&](bool sectionnos, bool texts) {
        zqmanref::reset();
        zqmanref::table_source source = zqmanref::builtin_source();
        if (!sectionnos) source.sectionnos = [](std::span<zqmanref::field<12>>, std::int32_t) {};
        if (!texts) source.texts = [](std::span<zqmanref::field<70>>, std::int32_t) {};
        zqmanref::set_table_source(source);
        std::string out;
        EXPECT_EQ(end_code([&] { load(); }, &out), 4);
        return out;
    };
    // Leaving out one column at a time shows that each has a check of its own, with its own name
    // in the message.
    EXPECT_THAT(with_columns(false, true), HasSubstr("E-ManRef_SectionNo(1421) is NULL"));
    EXPECT_THAT(with_columns(true, false), HasSubstr("E-ManRef_Text(1421) is NULL"));
}

TEST_F(Manref, UnknownIdStopsEvenWhenTheLocalTableHoldsIt)
{
    // Loading decides havehtmmanrefs itself, so it has to come before the local table is set up by
    // hand.
    load();
    zqmanref::havehtmmanrefs = true;
    zqmanref::htm_nmanref = 1;
    // The built-in table has no such id. The local table can replace the details of a known id but
    // cannot add a new one.
    zqmanref::htm_manref_id[0].set("localonly");
    std::string out;
    EXPECT_EQ(end_code([&] { look_up("localonly"); }, &out), 4);
    EXPECT_THAT(out, HasSubstr("E-ManRef identifier not found:localonly"));
    EXPECT_THAT(out, HasSubstr("ZQFindManRefID"));
}

// The lookup's choice of section number, title and notes for zqd4.8.6.1
// (built-in entry 819: 40.3.1, "Header mapping file").
TEST_F(Manref, LookupCases)
{
    using manual_index_fixture::entry;
    // One local table and the result expected from it. With local false the date and entries play
    // no part in the choice.
    struct lookup_case {
        const char* name;
        bool local;
        std::int32_t date;
        std::vector<entry> entries;
        const char* secno;
        const char* title;
        const char* note4;  // nullptr: no notes
    };
    // Both local entries give section 77.7, so the section number in the result tells which table
    // it came from. Their titles differ in how far they depart from the built-in one: one in
    // wording, the other just in upper and lower case.
    const entry other_title{"zqd4.8.6.1", "77.7", "Header mapping files, revised"};
    const entry same_title_other_case{"zqd4.8.6.1", "77.7", "HEADER Mapping File"};
    // With equal dates the local entry is used even if its title differs, whether it stands at
    // number 819 or has to be searched for. With another date the title must agree, upper and
    // lower case aside; "Header mapping files, revised" does not, so 40.3.1 stays and notes warn
    // of the difference. An id that the local table lacks also keeps the built-in section and
    // gives notes.
    const lookup_case cases[] = {
        {"no local copy", false, 0, {}, "40.3.1", "Header mapping file", "    https://"},
        {"same date by entry number", true, 20131202, manual_index_fixture::entries_with_at(819, other_title),
         "77.7", "Header mapping files, revised", nullptr},
        {"same date, another id at the number: searched", true, 20131202, {same_title_other_case}, "77.7",
         "Header mapping file", nullptr},
        {"same date, not held", true, 20131202, {{"zqd1.1", "1.1", "Intro"}}, "40.3.1", "Header mapping file",
         "  is dated 02 December 2013 and does not contain"},
        {"other date, title agrees but for case", true, 20150301, {{"x", "1", "y"}, same_title_other_case},
         "77.7", "Header mapping file", nullptr},
        {"other date, title differs", true, 20150301, {other_title}, "40.3.1", "Header mapping file",
         "  is dated 01 March 2015 and may be significantly different"},
        {"other date, not held", true, 20150301, {}, "40.3.1", "Header mapping file",
         "  is dated 01 March 2015 and does not contain"},
    };
    for (const lookup_case& c : cases) {
        zqmanref::reset();
        // With ZQDIR unset this leaves no local table, and the lines below then put the case's own
        // in its place.
        load();
        zqmanref::havehtmmanrefs = c.local;
        zqmanref::htm_manref_creation_date = c.date;
        zqmanref::htm_nmanref = static_cast<std::int32_t>(c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            zqmanref::htm_manref_id[i].set(c.entries[i].id);
            zqmanref::htm_manref_sectionno[i].set(c.entries[i].secno);
            zqmanref::htm_manref_text[i].set(c.entries[i].title);
        }
        // The notes quote the printable date, so it must be formed as the loader would. The
        // condition matters: the case without a local copy has date 0, which zqmrcdps refuses by
        // stopping the run.
        if (c.local) zqmanref::zqmrcdps(c.date, zqmanref::htm_mr_cd_pstring, zqmanref::len_htm_mr_cd_pstring, errmes);
        platform::ftext secno(12), longtext(70);
        bool have = false;
        std::vector<platform::ftext> notes(10, platform::ftext(80));
        zqmanref::zqwhichmanref("zqd4.8.6.1", secno, longtext, have, 10, notes, errmes);
        EXPECT_EQ(secno.trimmed(), c.secno) << c.name;
        EXPECT_EQ(longtext.trimmed(), c.title) << c.name;
        // The flag must be set exactly when there are notes for the caller to print.
        EXPECT_EQ(have, c.note4 != nullptr) << c.name;
        if (c.note4) {
            EXPECT_TRUE(notes[3].full().starts_with(c.note4)) << c.name << ": " << notes[3].full();
        }
        // These cases use no more than the first six note lines. The rest must come back blank.
        for (int i = 6; i < 10; ++i) EXPECT_TRUE(notes[i].is_blank()) << c.name;
    }
}

// A long local file name is cut at the width of its note line.
TEST_F(Manref, LongFileNameCutInTheNotes)
{
    // No entry is put into the local table, so the id is not held there and the lookup has to give
    // notes that name the file.
    load();
    zqmanref::havehtmmanrefs = true;
    zqmanref::htm_manref_creation_date = 20150301;
    zqmanref::zqmrcdps(20150301, zqmanref::htm_mr_cd_pstring, zqmanref::len_htm_mr_cd_pstring, errmes);
    // 100 characters in all. The note line is 80 wide and starts with 4 blanks, so 76 characters
    // of the name remain.
    const std::string name = "/" + std::string(99, 'd');
    zqmanref::fullnamezqhtmmanfile = name;
    zqmanref::lenfullnamezqhtm = 100;
    platform::ftext secno(12), longtext(70);
    bool have = false;
    std::vector<platform::ftext> notes(10, platform::ftext(80));
    zqmanref::zqwhichmanref("zqd4.6", secno, longtext, have, 10, notes, errmes);
    EXPECT_TRUE(have);
    EXPECT_EQ(notes[2].full(), "    " + name.substr(0, 76));
}

// The lengths start at -1, so one that the call leaves unset differs from the valid results 0 and
// 1.
struct r2l_result {
    std::string line1;
    std::string line2;
    std::int32_t len1 = -1;
    std::int32_t len2 = -1;
};

// Calls manrefr2l with the layout of help text: margins 11 and 12 and line length 67 unless told
// otherwise. The lines are returned at their full width of 79, so the tests can check the blank
// padding too.
r2l_result help_lines(const char* id, const char* oldmess, int margin1 = 11, int maxll = 67)
{
    platform::ftext errmes(80), line1(79), line2(79);
    r2l_result r;
    zqmanref::manrefr2l(id, oldmess, maxll, margin1, line1, r.len1, 12, line2, r.len2, errmes);
    r.line1 = line1.full();
    r.line2 = line2.full();
    return r;
}

TEST_F(Manref, HelpLinesFromTheTable)
{
    // The caller's own text is passed along but must not appear, because this entry has a section
    // in the table.
    const r2l_result r = help_lines("zqd4.8.6.2", "[See Section 8.6.2 of ZQD-4.]");
    EXPECT_EQ(r.line1, manual_index_fixture::padded(
                           "           [See Section 40.10.1 of the MODLARK Manual, \"RAVLIN", 79));
    // 11 blanks, 45 characters up to the opening quote and the 6 of "RAVLIN" make 62. The next
    // word with its blank would give 69, over the limit of 67.
    EXPECT_EQ(r.len1, 62);
    EXPECT_EQ(r.line2.substr(0, 67), "            option VAI: variable arguments ignored in HAR output\".]");
    // The second line fills the limit exactly, which leaves no room for the topic id, so it is
    // dropped.
    EXPECT_EQ(r.len2, 67);
    // No test code has loaded the tables here: the first reference did it.
    EXPECT_TRUE(zqmanref::zqrefinitialised);

    // Length 0 asks for the longest line, 79. The text with its topic id takes 74, so it stays on
    // one line, which it could not do at 67.
    const r2l_result one = help_lines("docend", "[x]", 0, 0);
    EXPECT_EQ(one.line1.substr(0, one.len1),
              "[See Chapter 86 of the MODLARK Manual, \"End of document\".][TopicID:docend]");
    EXPECT_EQ(one.len2, 1);
    EXPECT_EQ(one.line2, std::string(79, ' '));
}

// An entry without a section of its own, and the table switched off, give
// the caller's text at margin 1 and an empty second line.
TEST_F(Manref, HelpLinesFromTheCallersText)
{
    // Twelve blanks, not eleven: the margin gives 11 and the caller's text begins with a blank of
    // its own, which is kept. With the 27 characters that follow, the length is 39.
    const std::string expected = manual_index_fixture::padded("            [See section 5.3 of ZQD-1.]", 79);
    for (const bool off : {false, true}) {
        // The first pass has loaded the tables, so without a reset the second could not show that
        // switching the table off prevents the load.
        zqmanref::reset();
        zqmanref::use_zqmanref = !off;
        const r2l_result r = help_lines("zqd1.1", " [See section 5.3 of ZQD-1.]");
        EXPECT_EQ(r.line1, expected);
        EXPECT_EQ(r.len1, 39);
        EXPECT_EQ(r.line2, std::string(79, ' '));
        // 0 here, against 1 for a reference from the table that fits on one line. A caller can
        // thus meet either value for an empty second line.
        EXPECT_EQ(r.len2, 0);
        EXPECT_EQ(zqmanref::zqrefinitialised, !off);
        // Switched off, the module does not load its table at all, so the count stays 0.
        EXPECT_EQ(zqmanref::nmanref, off ? 0 : 1421);
    }
}

TEST_F(Manref, CallersTextLimits)
{
    zqmanref::use_zqmanref = false;
    // With margin 11 this ends at column 79, the last one allowed. One more character stops the
    // run. The requested length of 67 does not apply to the caller's text, which is not wrapped.
    const std::string text68(68, 'o');
    EXPECT_EQ(end_code([&] { help_lines("zqd1.1", text68.c_str()); }), -1);
    std::string out;
    EXPECT_EQ(end_code([&] { help_lines("zqd1.1", (text68 + "o").c_str()); }, &out), 4);
    EXPECT_THAT(out, HasSubstr("E-Old manual ref string longer than defaultMaxLL"));

    // Trailing blanks do not count towards the limit of 79 and are not printed. The three blanks
    // in front are added on output and do not count either, so the printed line is 82 wide.
    EXPECT_EQ(end_code([&] { zqmanref::manreftt("zqd1.1", std::string(79, 'o') + "   ", errmes); }, &out), -1);
    EXPECT_EQ(out, "   " + std::string(79, 'o') + "\n");
    EXPECT_EQ(end_code([&] { zqmanref::manreftt("zqd1.1", std::string(80, 'o'), errmes); }, &out), 4);
    EXPECT_THAT(out, HasSubstr("E-Old manual reference string too long"));
    EXPECT_THAT(out, HasSubstr("MANREFTT"));
    // Neither the printed references nor the refused ones caused a load while the table was off.
    EXPECT_EQ(zqmanref::nmanref, 0);
}

TEST_F(Manref, LookupRefusedWhileSwitchedOff)
{
    // The entry points fall back on the caller's text in this state. The lookup has no such text
    // to give, so a direct call to it stops the run.
    zqmanref::use_zqmanref = false;
    std::string out;
    EXPECT_EQ(end_code([&] { look_up("zqd4.6"); }, &out), 4);
    EXPECT_THAT(out, HasSubstr("E-USE_ZQMANREF is FALSE"));
}

// The tables load once: a manual file that appears after the first
// reference is not noticed.
TEST_F(Manref, LoadsOncePerRun)
{
    testsupport::temp_dir dir;
    // The directory is set but still empty, so the first reference loads without a local table.
    setenv("ZQDIR", dir.path().c_str(), 1);
    help_lines("zqd4.6", "x");
    EXPECT_FALSE(zqmanref::havehtmmanrefs);
    // A block with count 0 is valid and enough to switch the local table on, so the flag would
    // change if the file were read.
    testsupport::write_file(dir / "zqmanual.htm", manual_index_fixture::index_file(0, 20131202, {}));
    help_lines("zqd4.6", "x");
    EXPECT_FALSE(zqmanref::havehtmmanrefs);
    // The reset makes the next reference load again, and now the file is found. This also proves
    // that the file was good and had simply not been looked for.
    zqmanref::reset();
    help_lines("zqd4.6", "x");
    EXPECT_TRUE(zqmanref::havehtmmanrefs);
}

}  // namespace
