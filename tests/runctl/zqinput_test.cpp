// The comment cutter, the control-character scan and the item readers of
// the number lists.
#include <gtest/gtest.h>

#include <string>

#include "platform/ftext.h"
#include "platform/process_end.h"
#include "runctl/zqinput.h"
#include "runctl/zqnumlist.h"
#include "runctl/zqrcon.h"

namespace {

using platform::ftext;

// A single "!" cuts the line: it and everything after it become blanks. A doubled "!!" stands for
// one real "!", and the text behind it moves left. newlen counts what stays before the cut, blanks
// included, so "x ! y" gives 2 and "   !x" gives 3. In "a!!b!c" the pair shrinks to one mark first
// and the later single mark cuts, which leaves "a!b" and a newlen of 3.
TEST(Zqisex, CommentsAndDoubledMarks)
{
    struct comment_case {
        std::string line;
        std::string cut;  // the line afterwards
        std::int32_t newlen;
    };
    const comment_case cases[] = {
        {"abc!!def", "abc!def ", 7}, {"abc!!", "abc! ", 4},     {"abc!", "abc ", 3},
        {"!!abc", "!abc ", 4},       {"!comment", "        ", 0}, {"   !x", "     ", 3},
        {"a!!b!!", "a!b!  ", 4},     {"a!!b!c", "a!b   ", 3},    {"no marks", "no marks", 8},
        {"!", " ", 0},               {"!!", "! ", 1},           {"x ! y", "x    ", 2},
    };
    for (const comment_case& c : cases) {
        // The text is exactly as wide as the input, so each expected cut has to be filled up with
        // blanks to the length of its line.
        ftext line(c.line.size(), c.line);
        // Starts at -1 because 0 is a real answer here, for "!comment" and "!".
        std::int32_t newlen = -1;
        ftext errmes(80);
        zqisex(line, newlen, errmes);
        EXPECT_EQ(std::string(line.full()), c.cut) << c.line;
        EXPECT_EQ(newlen, c.newlen) << c.line;
    }
}

// Characters in the first list become blanks and are not counted, those in the second list pass
// unchanged, and other control characters turn into "#". The tab at position 2 is therefore
// skipped by fstpos, which names the BEL at position 4. BEL, 0x1f and 0x7f make numcc 3, while
// 0xe9 is not taken for a control character.
TEST(Zqrmcc2, ControlCharactersReplacedAndCounted)
{
    ftext out(10);
    bool anycc = false;
    std::int32_t fstpos = 0;
    std::int32_t numcc = 0;
    ftext errmes(80);
    zqrmcc2("a\tb\ac\x1f\x7f\xe9", "\t", "", '#', true, out, anycc, fstpos, numcc, errmes);
    EXPECT_EQ(std::string(out.full()), "a b#c##\xe9  ");
    EXPECT_TRUE(anycc);
    EXPECT_EQ(fstpos, 4);
    EXPECT_EQ(numcc, 3);

    // With BEL in the second list nothing is left to report, and the results of the call before
    // must be overwritten, fstpos going back to 0.
    zqrmcc2("a\ab", "", "\a", '#', true, out, anycc, fstpos, numcc, errmes);
    EXPECT_FALSE(anycc);
    EXPECT_EQ(fstpos, 0);
    EXPECT_EQ(std::string(out.full()), "a\ab       ");
}

// Only an optional "-" and digits that fit in four bytes are accepted. 2147483648 is one past the
// largest value and is refused just like "+5"; the refused texts in the table set the value to -1.
TEST(Zqctai, SignedIntegers)
{
    struct int_case {
        const char* text;
        bool isint;
        std::int32_t value;
    };
    const int_case cases[] = {
        {"-5", true, -5},         {"-0", true, 0},  {"17", true, 17},         {"2147483647", true, 2147483647},
        {"2147483648", false, -1}, {"+5", false, -1}, {"2.5", false, -1},      {"-x", false, -1},
    };
    for (const int_case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that does not set it fails the
        // check.
        bool isint = !c.isint;
        std::int32_t value = 99;
        ftext errmes(80);
        zqctai(c.text, isint, value, errmes);
        EXPECT_EQ(isint, c.isint) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    bool isint = true;
    std::int32_t value = 99;
    ftext errmes(80);
    zqctai("-", isint, value, errmes);
    EXPECT_FALSE(isint);
    EXPECT_EQ(value, 99);  // a lone "-" leaves the value alone
}

// An item is a value with an optional count and "*" before it. A count of 0 is accepted although
// the messages speak of a positive integer. errpos counts from 1 within the item: for "12*2.5" it
// is 4, the first character after the "*", and for "4*" it is 2, the "*" itself.
TEST(Zqctmrdi, ItemsWithRepeatCounts)
{
    struct item_case {
        const char* text;
        bool integer;
        bool isok;
        std::int64_t count;
        double value;
        std::int32_t errpos;
        std::string mes;
    };
    const item_case cases[] = {
        {"1.5", false, true, 1, 1.5, 0, ""},
        {"4*1.5", false, true, 4, 1.5, 0, ""},
        {"0*5", true, true, 0, 5, 0, ""},
        {"*4", false, false, 0, 0, 1, "Expecting a (positive) integer before the \"*\"."},
        {"4*", true, false, 0, 0, 2, "Expecting a real number after the \"*\"."},
        {"x*4", false, false, 0, 0, 1, "Expecting a (positive) integer before \"*\" but found \"x\"."},
        {"4*x", false, false, 0, 0, 3, "Expecting a single precision real number but found \"x\"."},
        {"12*2.5", true, false, 0, 0, 4, "Expecting an integer but found \"2.5\"."},
        {"-3*1", true, false, 0, 0, 1, "Expecting a (positive) integer before \"*\" but found \"-3\"."},
    };
    for (const item_case& c : cases) {
        bool isok = false;
        std::int64_t count = -1;
        float single = 0.0F;
        double dbl = 0.0;
        std::int32_t integer = 0;
        ftext mes(80);
        std::int32_t errpos = 0;
        ftext errmes(80);
        // Exactly one of the two kind flags is true, so a row is read either as a single precision
        // real or as an integer.
        zqctmrdi(c.text, !c.integer, c.integer, isok, count, single, dbl, integer, mes, errpos, errmes);
        EXPECT_EQ(isok, c.isok) << c.text;
        EXPECT_EQ(mes.str(), c.mes) << c.text;
        // The count and value columns of refused rows are fillers and are not compared; an
        // accepted row must leave mes blank.
        if (c.isok) {
            EXPECT_EQ(count, c.count) << c.text;
            EXPECT_EQ(c.integer ? integer : single, c.value) << c.text;
        } else {
            EXPECT_EQ(errpos, c.errpos) << c.text;
        }
    }
}

}  // namespace

namespace {

// The slots "n" and "u" each keep their own line count and error place between calls, so the order
// of the calls below matters.
TEST(Zqstil, SlotsPerKindOfInput)
{
    ftext errch(1);
    std::int32_t errlno = 0;
    std::int32_t errcno = 0;
    std::int32_t curlno = 0;
    ftext errmes(80);
    // "b" comes first because the slots outlive a test and may hold counts from earlier calls.
    zqstil("b", "n", errch, errlno, errcno, curlno, errmes);
    zqstil("i", "n", errch, errlno, errcno, curlno, errmes);
    zqstil("i", "n", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(curlno, 2);
    zqstil("i", "u", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(curlno, 1);  // Stored-input lines are numbered on their own
    errch = "\x1a";
    errlno = 1;
    errcno = 4;
    // This store with "a" lands in the slot "u", the one used by the last "i" call: the queries
    // below find "n" still blank and "u" holding the three values.
    zqstil("s", "a", errch, errlno, errcno, curlno, errmes);
    errch = " ";
    zqstil("?", "n", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(errch.first(), ' ');
    EXPECT_EQ(curlno, 2);
    zqstil("?", "u", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(errch.first(), '\x1a');
    EXPECT_EQ(errlno, 1);
    EXPECT_EQ(errcno, 4);
    zqstil("L", "u", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(curlno, 1);
    EXPECT_TRUE(errmes.is_blank());
    // "b" is given only "n" here, yet it clears "u" as well, as the query after it shows.
    zqstil("b", "n", errch, errlno, errcno, curlno, errmes);
    zqstil("?", "u", errch, errlno, errcno, curlno, errmes);
    EXPECT_EQ(errch.first(), ' ');
    EXPECT_EQ(curlno, 0);
}

// Wrong calls end the run by throwing process_end, and the error text is already filled in when
// the exception leaves the routine.
TEST(InputInternalErrors, StopTheRun)
{
    ftext errch(1);
    std::int32_t n = 0;
    ftext errmes(80);
    EXPECT_THROW(zqstil("x", "n", errch, n, n, n, errmes), platform::process_end);
    EXPECT_EQ(errmes.str(), "E-Unexpected ACTION=x");

    ftext out(2);
    bool anycc = false;
    // A new text, so that the message of the first stop cannot be taken for that of the second.
    ftext errmes2(80);
    EXPECT_THROW(zqrmcc2("abc", "", "", ' ', true, out, anycc, n, n, errmes2), platform::process_end);
    EXPECT_EQ(errmes2.str(), "E-OUTSTR not long enough");
    zqrcon::reset();  // the stops left the stop-in-progress flag set
}

}  // namespace
