/*
 * Checks the type check, the size check and the one-line echo of a transfer by the flags they set
 * and the exact terminal text they print. Calls expected to come back go through run, which
 * captures the text, while calls expected to stop go through expect_stop with the message and the
 * name of the stopping routine. The echo follows a mode that zqseha sets and that lasts between
 * calls, so the mode is set before each echo here.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/rprwhsv3.h"
#include "hartext/zqcdt2.h"
#include "hartext/zqchmd2.h"
#include "text_test_util.h"

namespace {

using platform::ftext;

class checks_and_echo : public hartext_tests::fresh_state {};

// Without needexact, r and d stand in for each other in both directions; with it, r against d
// fails. A trailing blank in newtp does not count, so "d " still passes as d.
struct type_case {
    bool needexact;
    const char* extp;
    const char* newtp;
    bool dtok;
    std::string out;  // terminal text
};

TEST_F(checks_and_echo, data_type_check)
{
    const std::string real_double = "  \n Expected real data but found double precision data on the file.\n";
    const std::vector<type_case> cases = {
        {true, "r", "r", true, ""},
        {true, "r", "d", false, real_double},
        {false, "r", "d", true, ""},
        {false, "d", "r", true, ""},
        {false, "d", "d ", true, ""},
        {false, "i", "c", false, "  \n Expected integer data but found character data on the file.\n"},
        {true, "c", "i", false, "  \n Expected character data but found integer data on the file.\n"},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the expected answer, so a call that leaves dtok untouched
        // fails the case.
        bool dtok = !c.dtok;
        ftext errmes(40);
        const auto r = hartext_tests::run([&] { zqcdt2(c.needexact, c.extp, c.newtp, dtok, errmes); });
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(dtok, c.dtok) << c.extp << c.newtp;
        EXPECT_EQ(r.out, c.out) << c.extp << c.newtp;
        // A mismatch is told on the terminal and through dtok; errmes stays blank even then.
        EXPECT_TRUE(errmes.is_blank());
    }
    bool dtok = true;
    ftext errmes(40);
    // zqcdt takes no needexact and acts as if it were true: r against d is refused with the same
    // text as in the table.
    const auto r = hartext_tests::run([&] { zqcdt("r", "d", dtok, errmes); });
    EXPECT_FALSE(dtok);
    EXPECT_EQ(r.out, real_double);
}

TEST_F(checks_and_echo, data_type_stops)
{
    bool dtok = false;
    ftext errmes(40);
    // zqcdt does not take d as the expected type, although zqcdt2 does. The routine name is
    // compared at six characters, hence the blank after ZQCDT.
    hartext_tests::expect_stop([&] { zqcdt("d", "d", dtok, errmes); }, "E-Unexpected EXTP: d", "ZQCDT ");
    // Equal letters are not enough: x against x stops because x is no known type.
    hartext_tests::expect_stop([&] { zqcdt2(true, "x", "x", dtok, errmes); }, "E-Unexpected EXTP: x", "ZQCDT2");
    hartext_tests::expect_stop([&] { zqcdt2(false, "r", "x", dtok, errmes); }, "E-Unexpected NEWTP: x", "ZQCDT2");
}

// szok tells whether the sizes agree once those of 1 are passed over, perfm whether they also
// agree position by position. So 3x1x4 against 3x4 is szok but not perfm, and 2x3 against 3x2 is
// neither, although both hold 6 values.
struct size_case {
    std::vector<std::int32_t> rq;  // the rest 1
    std::vector<std::int32_t> fl;  // fldim = its size
    bool szok;
    bool perfm;
    std::string out;
};

// Spreads a short size list over the 15 entries the routines take. v may hold at most 15 sizes,
// since the copy has no bound of its own.
std::array<std::int32_t, 15> table(const std::vector<std::int32_t>& v, std::int32_t rest)
{
    std::array<std::int32_t, 15> t{};
    t.fill(rest);
    std::copy(v.begin(), v.end(), t.begin());
    return t;
}

TEST_F(checks_and_echo, size_check)
{
    const std::vector<size_case> cases = {
        {{}, {1, 1}, true, true, ""},
        {{3, 4}, {3, 4}, true, true, ""},
        {{3, 1, 4}, {3, 4}, true, false, ""},
        {{5}, {1, 5}, true, false, ""},
        {{4, 0}, {4}, true, false, ""},
        {{2, 3}, {3, 2}, false, false,
         " \n  Expecting data of size 2x3 but found\n      data of size 3x2 on the file.\n"},
        {{2, 3}, {2, 3, 5}, false, false,
         " \n  Expecting data of size 2x3 but found\n      data of size 2x3x5 on the file.\n"},
        {{}, {7}, false, false, " \n  Expecting data of size 1 but found\n      data of size 7 on the file.\n"},
    };
    for (const auto& c : cases) {
        const auto rq = table(c.rq, 1);
        const auto fl = table(c.fl, 99);  // entries past fldim are not read
        const auto fldim = static_cast<std::int32_t>(c.fl.size());
        bool szok = !c.szok;
        bool perfm = !c.perfm;
        ftext errmes(40);
        const auto r = hartext_tests::run([&] { zqchmd(rq, fldim, fl, szok, perfm, errmes); });
        EXPECT_EQ(szok, c.szok) << c.out;
        EXPECT_EQ(perfm, c.perfm) << c.out;
        EXPECT_EQ(r.out, c.out);

        // The same sizes in 8 bytes must give the same flags and text. fl8 also takes over the 99s
        // past fldim, which makes the later check on those entries meaningful.
        std::array<std::int64_t, 15> rq8{};
        std::array<std::int64_t, 15> fl8{};
        std::copy(rq.begin(), rq.end(), rq8.begin());
        std::copy(fl.begin(), fl.end(), fl8.begin());
        const auto r8 = hartext_tests::run([&] { zqchmdi8(rq8, fldim, fl8, szok, perfm, errmes); });
        EXPECT_EQ(szok, c.szok) << c.out;
        EXPECT_EQ(perfm, c.perfm) << c.out;
        EXPECT_EQ(r8.out, c.out);
        for (std::size_t i = c.fl.size(); i < 15; ++i) EXPECT_EQ(fl8[i], 1);  // set to 1 in the caller's table
    }
}

TEST_F(checks_and_echo, size_check_names_the_data_and_refuses_a_bad_count)
{
    const auto rq = table({2}, 1);
    const auto fl = table({3}, 1);
    bool szok = true;
    bool perfm = true;
    ftext errmes(40);
    // The given name replaces "data" in both lines of the message, without its trailing blanks.
    const auto r = hartext_tests::run([&] { zqchmd2(rq, 1, fl, "column 3   ", szok, perfm, errmes); });
    EXPECT_EQ(r.out, " \n  Expecting column 3 of size 2 but found\n      column 3 of size 3 on the file.\n");
    // 16 is one more than the 15 entries of the table. The stop names ZQCHMD2 although zqchmd was
    // called, so the check on the count sits in the routine that zqchmd hands over to.
    hartext_tests::expect_stop([&] { zqchmd(rq, 16, fl, szok, perfm, errmes); }, "E-FLDIM is out of range",
                               "ZQCHMD2");
}

struct echo_case {
    const char* act;
    const char* type;
    std::vector<std::int64_t> sizes;
    std::int32_t stringlength;
    bool rphead;
    const char* header;
    std::string line;
};

TEST_F(checks_and_echo, echo_lines)
{
    ftext errmes(40);
    zqseha("on", errmes);
    // Trailing sizes of 1 are left out of the text, so {2, 0, 1} shows as 2x0 and {1, 1} as 1. A
    // header loses its trailing blanks but keeps one character, so four blanks show as a single
    // one.
    const std::vector<echo_case> cases = {
        {"w", "r", {4, 3, 1, 1, 1, 1, 1}, 12, true, "ABCD", "(Written real array, size 4x3, header \"ABCD\".)"},
        {"r", "c", {10}, 12, false, "ABCD", "(Read array of strings, each of length 12, size 10.)"},
        {"r", "s", {1, 1}, 1, true, "AB  ", "(Read real (single) array, size 1, header \"AB\".)"},
        {"w", "d", {2, 0, 1}, 1, true, "    ", "(Written real (double) array, size 2x0, header \" \".)"},
        {"w", "i", {5}, 1, false, "", "(Written integer array, size 5.)"},
    };
    for (const auto& c : cases) {
        std::array<std::int64_t, 15> t{};
        t.fill(77);  // entries past nsize are taken as 1
        std::copy(c.sizes.begin(), c.sizes.end(), t.begin());
        const auto r = hartext_tests::run([&] {
            zqseha("on", errmes);
            rprwhsv3(c.act, c.type, static_cast<std::int32_t>(c.sizes.size()), t, c.stringlength, c.rphead,
                     c.header, 78, errmes);
        });
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.out, " " + c.line + "\n");
    }
    const std::vector<std::int32_t> four{4, 3};
    auto r = hartext_tests::run([&] {
        // In the "local" mode this call is echoed just as in "on". The vector holds only the two
        // sizes that are counted.
        zqseha("local", errmes);
        rprwhs("w", "r", 2, four, false, " ", 78, errmes);
    });
    EXPECT_EQ(r.out, " (Written real array, size 4x3.)\n");
    r = hartext_tests::run([&] {
        zqseha("off", errmes);
        rprwhs("w", "r", 2, four, true, "ABCD", 78, errmes);
        const std::array<std::int64_t, 15> t{};
        rprwhsv3("bad", "q", 15, t, 1, true, "ABCD", 1, errmes);  // nothing is checked when off
    });
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(checks_and_echo, echo_line_stops)
{
    std::array<std::int64_t, 15> t{};
    t.fill(1);
    // The returned call copies act, type, linwid and t, because the parameters are gone by the
    // time it runs. It sets the mode itself and so does not lean on an earlier call.
    const auto echo = [&](const char* act, const char* type, std::int32_t linwid) {
        return [=] {
            ftext errmes(40);
            zqseha("on", errmes);
            rprwhsv3(act, type, 15, t, 1, true, "ABCD", linwid, errmes);
        };
    };
    // The length of act and type is checked before their value: two letters or none give the
    // length error, one unknown letter the other message.
    hartext_tests::expect_stop(echo("wr", "r", 78), "E-length error", "RPRWHSV3");
    hartext_tests::expect_stop(echo("w", "", 78), "E-length error", "RPRWHSV3");
    hartext_tests::expect_stop(echo("x", "r", 78), "E-ACT or TYPE incorrect", "RPRWHSV3");
    hartext_tests::expect_stop(echo("w", "q", 78), "E-ACT or TYPE incorrect", "RPRWHSV3");
    // "(Written real array, size 1" is 27 characters: 27 + 1 + 4 reaches 32.
    hartext_tests::expect_stop(echo("w", "r", 32), "E-LINWID too small", "RPRWHSV3");
    // The limit concerns the part before the header, which needs linwid above 32. At 33 the whole
    // line of 44 characters is printed unbroken.
    const auto r = hartext_tests::run(echo("w", "r", 33));
    EXPECT_EQ(r.out, " (Written real array, size 1, header \"ABCD\".)\n");
    const std::vector<std::int32_t> one{1};
    hartext_tests::expect_stop(
        [&] {
            ftext errmes(40);
            // Even with the echo off, rprwhs checks its type and refuses d, whereas rprwhsv3
            // checks nothing in that mode.
            zqseha("off", errmes);
            rprwhs("w", "d", 1, one, false, "", 78, errmes);
        },
        "E-Unexpected TYPE: d", "RPRWHS");
}

}  // namespace
