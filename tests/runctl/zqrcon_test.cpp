/*
 * Exercises the run-control state of the process, which is kept as one character per flag in
 * ZQRCON with unit numbers in separate slots. After zqrcon_fill many getters meet a value they do
 * not accept and stop the run, whereas after reset or the setters they return usable answers.
 * Because the state is global, the fixture resets it around each test, and within a test the order
 * of calls decides what a getter sees. Calls that may stop go through capture_run, whose code is
 * -1 when the call simply returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/stop_capture.h"
#include "platform/units.h"
#include "core/zq_callinfo.h"
#include "runctl/zqrcon.h"
#include "support/process.h"

namespace {

using platform::ftext;

// The flags and the open units belong to the whole process, so both ends of a test clean up: SetUp
// guards against what other tests left, and TearDown frees units such as 31 and 32 for whoever
// runs next.
class RunControl : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});  // no tracing left from other tests
        zqrcon::reset();
    }
    void TearDown() override
    {
        platform::units::close_all();
        zqrcon::reset();
    }
};

// A getter called with the given error text.
using getter = std::function<void(ftext& errmes)>;

// One getter with the outcome expected after the first fill. The lambda supplies its own result
// variables, which lets getters with different parameters share one table.
struct getter_case {
    const char* name;
    getter call;
    const char* message;
    bool skips_when_pending;
    // Counts from 1 like the position in the message, while ZQRCON[] counts from 0. A row with
    // skips_when_pending set needs a position here, because the test of pending errors subtracts 1
    // without checking for 0.
    std::size_t repaired_pos;  // 0: no repair
};

const getter_case getter_cases[] = {
    {"zqfprt", [](ftext& e) { bool b; zqfprt(b, e); }, "E-UNEXPECTED VALUE OF ZQRCON(5:5)", false, 0},
    {"zqcmdf", [](ftext& e) { bool b; zqcmdf(b, e); }, "E-UNEXPECTED VALUE OF ZQRCON(7:7)", false, 0},
    {"zqsil", [](ftext& e) { bool b; zqsil(b, e); }, "E-Unexpected Report info in ZQRCON(8:8)", true, 8},
    {"zqsti", [](ftext& e) { ftext s(1); std::int32_t u; zqsti(s, u, e); }, "E-Unexpected STI info in ZQRCON(9:9)",
     true, 9},
    {"zqtlf", [](ftext& e) { bool b; zqtlf(b, e); }, "E-Unexpected Report info in ZQRCON(10:10)", true, 10},
    {"zqsif", [](ftext& e) { bool b; std::int32_t u; zqsif(b, u, e); }, "E-Unexpected SIF info in ZQRCON(11:11)",
     true, 11},
    {"zqclf", [](ftext& e) { bool a, b; zqclf(a, b, e); }, "E-Unexpected Report info in ZQRCON(12:12)", true, 12},
    {"zqeha", [](ftext& e) { ftext s(5); zqeha(s, e); }, "E-UNEXPECTED VALUE OF ZQRCON(13:13)", false, 0},
    {"zqefo", [](ftext& e) { bool b; zqefo(b, e); }, "E-UNEXPECTED VALUE OF ZQRCON(15:15)", false, 0},
    {"zqeci", [](ftext& e) { bool b; zqeci(b, e); }, "E-UNEXPECTED VALUE OF ZQRCON(17:17)", false, 0},
    {"zqlog", [](ftext& e) { ftext s(1); std::int32_t u; zqlog(s, u, e); }, "E-Unexpected LOG info in ZQRCON(19:19)",
     true, 19},
    {"zqrpt", [](ftext& e) { bool b; std::int32_t u; zqrpt(b, u, e); }, "E-Unexpected Report info in ZQRCON(23:23)",
     true, 23},
};

// With a blank errmes each getter must stop on the value of the first fill, print its message, and
// leave "n" behind where the table names a position.
TEST_F(RunControl, GettersAfterTheFirstFillStop)
{
    for (const auto& c : getter_cases) {
        // Refilled for each row, since the getter before may have repaired its flag and the stop
        // itself reads flags too.
        zqrcon::zqrcon_fill();
        // zqlog is left out because position 19 is the very flag it checks; with "n" there it
        // would have nothing to complain about.
        if (std::string_view(c.name) != "zqlog") ZQRCON.set_sub(19, "n");  // lets the report through
        ftext errmes(80);
        const auto r = core_tests::capture_run([&] { c.call(errmes); });
        EXPECT_NE(r.code, -1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
        if (c.repaired_pos != 0) {
            EXPECT_EQ(ZQRCON[c.repaired_pos - 1], 'n') << c.name;
        }
    }
}

// When errmes already holds an error, these getters return instead of stopping and keep the
// earlier text, but they still put "n" in the bad position.
TEST_F(RunControl, PendingErrorSkipsTheStopButRepairs)
{
    for (const auto& c : getter_cases) {
        if (!c.skips_when_pending) continue;
        zqrcon::zqrcon_fill();
        ftext errmes(80, "E-earlier");
        const auto r = core_tests::capture_run([&] { c.call(errmes); });
        EXPECT_EQ(r.code, -1) << c.name;
        EXPECT_EQ(errmes.trimmed(), "E-earlier") << c.name;
        EXPECT_EQ(ZQRCON[c.repaired_pos - 1], 'n') << c.name;
        // The flag is valid by now, so the second call has to return as well.
        const auto again = core_tests::capture_run([&] { c.call(errmes); });
        EXPECT_EQ(again.code, -1) << c.name;
    }
}

// Unlike the getters in the table, zqrec does not stop on a bad flag: it prints an error return,
// puts the message in errmes and answers false. It also sets position 1 to "n", so the second call
// finds a valid flag and prints nothing.
TEST_F(RunControl, RunModeGetterReturnsItsError)
{
    zqrcon::zqrcon_fill();
    ZQRCON.set_sub(19, "n");
    ftext errmes(40);
    // Starts as true so that the false seen below must come from zqrec.
    bool isrec = true;
    const auto r = core_tests::capture_run([&] { zqrec(isrec, errmes); });
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(isrec);
    EXPECT_EQ(errmes.trimmed(), "E-UNEXPECTED VALUE OF ZQRCON(1:1)");
    EXPECT_EQ(r.out, " \n   (ERROR RETURN FROM ROUTINE: ZQREC)\n   (E-UNEXPECTED VALUE OF ZQRCON(1:1))\n");
    EXPECT_EQ(ZQRCON[0], 'n');
    ftext blank(40);
    isrec = true;
    const auto again = core_tests::capture_run([&] { zqrec(isrec, blank); });
    EXPECT_FALSE(isrec);
    EXPECT_TRUE(blank.is_blank());
    EXPECT_EQ(again.out, "");
}

// These getters accept the state of the first fill and hand back its placeholders, padded with
// blanks to the width of the caller's text.
TEST_F(RunControl, UnfailingGettersAfterTheFirstFill)
{
    zqrcon::zqrcon_fill();
    ftext errmes(40);
    bool stop = true;
    zqistp(stop);
    EXPECT_FALSE(stop);
    ftext abbrev(3);
    zqapn(abbrev);
    EXPECT_EQ(abbrev.full(), "?  ");
    ftext cmpile(6);
    zqccmp(cmpile, errmes);
    EXPECT_EQ(cmpile.full(), "??    ");
    std::int32_t version = 0;
    zqpvi(version, errmes);
    EXPECT_EQ(version, 1);
    zqspvi(0);
    zqpvi(version, errmes);
    EXPECT_EQ(version, 0);
}

// Runs the setters with the start values and compares the 28 characters they leave. One character
// can carry two answers: zqsclf(true, true) leaves "Y" at position 12, from which zqclf returns
// both flags as true.
TEST_F(RunControl, StartValuesThroughTheSetters)
{
    // Wipes out what SetUp's reset stored, so a start value found below was written by a setter.
    zqrcon::zqrcon_fill();
    ftext e(40);
    zqsrec(true, e); zqsapn(""); zqsscc(false, e); zqsfpr(true, e); zqscmf(false, e); zqssil(false, e);
    zqssti("n", 0, e); zqstlf(true, e); zqssif(false, 0, e); zqsclf(true, true, e); zqseha("on", e);
    zqsefo(true, e); zqseci(true, e); ftext d(1, "d"), n(1, "n"); zqdphs("s", d, n, 0, e); zqslog(false, 0, "", e);
    zqsstp(false); zqsrpt(false, 0, e); zqswer(false, e); zqscmp(e);
    bool fired = false;
    zqdfro("so", fired, zqrcni[0], d, e);
    zqdfro("se", fired, zqrcni[0], d, e);
    const std::string_view used = ZQRCON.sub(1, 28);
    EXPECT_EQ(used, "r n?f?nnnynYy?ydynnnnnn?n?G3");
    zqrcon::reset();
    EXPECT_EQ(ZQRCON.sub(1, 28), used);

    ftext cmpile(6), eha(5), issti(1), logch(1);
    zqccmp(cmpile, e);
    EXPECT_EQ(cmpile.full(), "GF32  ");
    zqeha(eha, e);
    EXPECT_EQ(eha.full(), "on   ");
    bool convlf = false, echcon = false, full = false;
    zqclf(convlf, echcon, e);
    zqfprt(full, e);
    EXPECT_TRUE(convlf && echcon && full);
    // With both flags at "n" the getters leave the caller's unit alone, so 99 has to survive the
    // two calls.
    std::int32_t unit = 99;
    zqsti(issti, unit, e);
    zqlog(logch, unit, e);
    EXPECT_EQ(issti.full(), "n");
    EXPECT_EQ(logch.full(), "n");
    EXPECT_EQ(unit, 99);
    EXPECT_TRUE(e.is_blank());
}

TEST_F(RunControl, SettersAndTheirChecks)
{
    ftext e(40);
    bool convlf = true, echcon = true;
    // Echoing counts only together with conversion: false with true reads back as false for both,
    // while true with false is kept as given.
    zqsclf(false, true, e);
    zqclf(convlf, echcon, e);
    EXPECT_FALSE(convlf || echcon);
    zqsclf(true, false, e);
    zqclf(convlf, echcon, e);
    EXPECT_TRUE(convlf && !echcon);

    // The names tell the variants apart. The text "on" is case sensitive, zqseha refuses a text of
    // 6 characters even if the extra ones are blanks, and zqeha wants a text of exactly 5, so both
    // 4 and 6 stop.
    struct stop_case { const char* name; std::function<void()> call; const char* message; };
    const stop_case stops[] = {
        {"zqssti x", [&] { zqssti("x", 3, e); }, "E-Unexpected ISSTI"},
        {"zqslog x", [&] { zqslog(true, 12, "x", e); }, "E-Unexpected OUTCH"},
        {"zqseha ON", [&] { zqseha("ON", e); }, "E-Unexpected EHA"},
        {"zqseha 6", [&] { zqseha("on    ", e); }, "E-LEN(EHA) problem"},
        {"zqeha 4", [&] { ftext t(4); zqeha(t, e); }, "E-LLEHA problem"},
        {"zqeha 6", [&] { ftext t(6); zqeha(t, e); }, "E-LLEHA problem"},
        {"zqccmp 5", [&] { ftext t(5); zqccmp(t, e); }, "E-CMPILE not long enough"},
    };
    for (const auto& c : stops) {
        // A message left by the stop before would look like an earlier error, and some of the
        // run-control routines do not stop when they find one.
        e.blank();
        const auto r = core_tests::capture_run(c.call);
        EXPECT_NE(r.code, -1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
    // The error stop reads the Stored-input flag, and its getter repairs
    // the flag that the refused setter left.
    EXPECT_EQ(ZQRCON[8], 'n');
    // zqslog stores its unit before it checks the last argument, so the 12 of the refused call
    // stays. The refused zqseha calls, in contrast, leave position 13 as it was.
    EXPECT_EQ(zqrcon::slot(3), 12);
    EXPECT_EQ(ZQRCON[12], 'y');

    zqseha("local", e);
    ftext eha(5);
    zqeha(eha, e);
    EXPECT_EQ(eha.full(), "local");
    zqssif(true, 55, e);
    bool sif = false;
    std::int32_t unit = 0;
    zqsif(sif, unit, e);
    EXPECT_TRUE(sif);
    EXPECT_EQ(unit, 55);
    // A unit passed with false is not stored: slot 2 keeps the 55 of the call before, not 66.
    zqssif(false, 66, e);
    zqsif(sif, unit, e);
    EXPECT_FALSE(sif);
    EXPECT_EQ(zqrcon::slot(2), 55);
}

// The action has two letters: "s" sets or "?" asks, and then "o" or "e" picks the entry. Before
// anything is set, a query for "o" answers false with unit -1 and a blank name.
TEST_F(RunControl, FilesToDeleteOnOutcome)
{
    ftext e(40), name(10);
    bool dfro = true;
    std::int32_t unit = 0;
    zqdfro("?o", dfro, unit, name, e);
    EXPECT_FALSE(dfro);
    EXPECT_EQ(unit, -1);
    EXPECT_TRUE(name.is_blank());

    dfro = false;
    unit = 77;
    // Setting false stores -1000 in place of the unit given, so the 77 is dropped and the query
    // below returns -1000.
    zqdfro("so", dfro, unit, name, e);
    EXPECT_EQ(zqrcon::slot(6), -1000);
    dfro = true;
    zqdfro("?o", dfro, unit, name, e);
    EXPECT_FALSE(dfro);
    EXPECT_EQ(unit, -1000);

    dfro = true;
    unit = 61;
    ftext file(600, "out.dat");
    zqdfro("se", dfro, unit, file, e);
    // Both variables are changed before the query, so that true and 61 can only come from the
    // stored state.
    dfro = false;
    unit = 0;
    // The blank after "?e" does no harm. The stored name is cut or padded to the caller's width,
    // here 10 characters.
    zqdfro("?e ", dfro, unit, name, e);
    EXPECT_TRUE(dfro);
    EXPECT_EQ(unit, 61);
    EXPECT_EQ(name.full(), "out.dat   ");
    EXPECT_EQ(ZQRCON[21], 'y');

    const auto r = core_tests::capture_run([&] { zqdfro("sx", dfro, unit, name, e); });
    EXPECT_NE(r.code, -1);
    EXPECT_NE(r.out.find("E-Unexpected ACTION sx"), std::string::npos) << r.out;
    // With an earlier error in the text even an unknown action returns silently.
    ftext pending(40, "E-before");
    const auto quiet = core_tests::capture_run([&] { zqdfro("xx", dfro, unit, name, pending); });
    EXPECT_EQ(quiet.code, -1);
    EXPECT_EQ(quiet.out, "");
}

// Follows zqdphs through its actions: "s" sets, "o" notes a duplicate on a unit, "m" prints the
// warning and "?" asks. What is done about a duplicate depends on the letter at position 16: with
// "w" the run goes on and is warned later, with "k" the first "o" stops it.
TEST_F(RunControl, DuplicateHeaders)
{
    testsupport::temp_dir dir;
    const std::string first = (dir / "first.har").string();
    ASSERT_EQ(platform::units::open(31, {.name = first, .status = platform::units::file_status::replace}), 0);
    ASSERT_EQ(platform::units::open(32, {.name = (dir / "second.har").string(),
                                         .status = platform::units::file_status::replace}), 0);
    ftext e(40), fat(1, "w"), occ(1, " ");
    // Put there by hand to show that a blank occ leaves position 18 alone, while "w" goes to
    // position 16.
    ZQRCON.set_sub(18, "y");
    zqdphs("s", fat, occ, 0, e);
    EXPECT_EQ(ZQRCON.sub(16, 18), "wyy");

    ftext seen(1, "y"), got(3);
    zqdphs("o", got, seen, 30, e);  // the inquiry fails: asked again later
    zqdphs("o", got, seen, 31, e);
    // The first name found is kept: unit 31 supplies it and unit 32 does not replace it, so the
    // warning names first.har.
    zqdphs("o", got, seen, 32, e);
    EXPECT_EQ(got.full(), "w  ");
    ftext warned(40);
    auto r = core_tests::capture_run([&] { zqdphs("m", fat, occ, 0, warned); });
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.out, " \n %%WARNING. There have been duplicate headers on at least one file.\n"
                     " First such file is\n " + first + "\n See the LOG file (if is one) for details.\n \n");
    EXPECT_EQ(warned.trimmed(), "W-Have been duplicate headers");

    // No file name known: four lines; a text in errmes stays.
    zqdphs("s", fat, seen, 0, e);
    ftext kept(40, "W-other");
    r = core_tests::capture_run([&] { zqdphs("m", fat, occ, 0, kept); });
    EXPECT_EQ(r.out, " \n %%WARNING. There have been duplicate headers on at least one file.\n"
                     " See the LOG file (if is one) for details.\n \n");
    EXPECT_EQ(kept.trimmed(), "W-other");

    ftext query_fat(2), query_occ(2);
    zqdphs("?", query_fat, query_occ, 0, e);
    EXPECT_EQ(query_fat.full(), "w ");
    EXPECT_EQ(query_occ.full(), "y ");

    ftext bad(1, "x");
    r = core_tests::capture_run([&] { zqdphs("s", bad, occ, 0, e); });
    EXPECT_NE(r.out.find("E-Unexpected DUPFAT value to set"), std::string::npos);
    // After the refused "x" the position holds "d", not the "w" that was set before.
    EXPECT_EQ(ZQRCON[15], 'd');
    r = core_tests::capture_run([&] { zqdphs("m", fat, occ, 0, e); });
    EXPECT_EQ(r.out, "");

    ftext k(1, "k");
    zqdphs("s", k, occ, 0, e);
    r = core_tests::capture_run([&] { zqdphs("o", got, seen, 31, e); });
    EXPECT_NE(r.code, -1);
    EXPECT_NE(r.out.find("E-Duplicate headers"), std::string::npos);
    r = core_tests::capture_run([&] { zqdphs("z", got, seen, 31, e); });
    EXPECT_NE(r.out.find("E-Unexpected ACTION=z"), std::string::npos);
}

}  // namespace
