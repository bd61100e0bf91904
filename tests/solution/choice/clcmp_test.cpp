// Component-number lists typed as text: ranges, commas, the three ends of a
// list, duplicates, the explanation of mistakes and the no-room stops.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hartext/text_test_util.h"
#include "solution/choice/clcmp.h"

namespace {

using hartext_tests::expect_stop;
using platform::ftext;

class typed_lists : public hartext_tests::fresh_state {};

// How a list ends: after ntot numbers, at a word that is not a number, or at ";".
struct list_end {
    // The ways to end a list exclude each other in part: with ntot 0 one of the flags has to be
    // set, and a positive ntot does not go with endsco. Otherwise clcmp stops, as bad_calls_stop
    // shows.
    std::int32_t ntot = 0;
    bool endni = false;
    bool endsco = true;
};
constexpr list_end at_semicolon{};
constexpr list_end at_non_number{0, true, false};
constexpr list_end three_numbers{3, false, false};

struct list_case {
    const char* name;
    // "w" passes a whole list in one line; a longer one starts with "s", goes on with "c" and may
    // close with "e".
    std::vector<std::pair<const char*, std::string>> lines;  // action and text of each call
    list_end end;
    bool dupok;
    std::vector<std::int32_t> comp;
    bool ok;
    // True while each number is larger than the one before, so an accepted "3 3" makes it false
    // just as "5 3" does.
    bool isinc;
    bool fndend;
    // Counts from 1. For ";" it is the place after the mark, so "4 ; 9" gives 4; for a word that
    // is not a number it is the word itself, so "1 2 x" gives 5.
    std::int32_t endpos;  // checked when fndend
    std::string out;
};

struct list_result {
    std::vector<std::int32_t> comp;
    bool ok = false;
    bool isinc = false;
    bool fndend = false;
    std::int32_t endpos = 0;
    std::string out;
    int code = -1;
};

// Feeds the lines of a case to clcmp one at a time with a shared nsofar. A number or dash still
// pending at the end of a line is remembered by clcmp itself, which is how "1 -" followed by "4;"
// becomes 1 2 3 4.
list_result read_list(const list_case& c, std::int32_t dcomp = 20)
{
    list_result r;
    // The filler -7 shows up in the result if nsofar counts an entry that was never stored.
    std::vector<std::int32_t> comp(static_cast<std::size_t>(dcomp), -7);
    std::int32_t nsofar = 0;
    const auto run = hartext_tests::run([&] {
        for (const auto& [action, text] : c.lines) {
            ftext errmes(80);
            clcmp(action, text, {{comp, dcomp, "MMNCPS"}, 0, c.end.ntot}, {c.end.endni, c.end.endsco, c.dupok},
                  {nsofar, r.ok, r.isinc, r.fndend, r.endpos}, errmes);
            // After a mistake the remaining lines are not read, and the results stay those of the
            // failing call.
            if (!r.ok) break;
        }
    });
    r.out = run.out;
    r.code = run.code;
    // Cut to the count reported, so nsofar is checked through the length of comp; it must not
    // exceed dcomp here.
    r.comp.assign(comp.begin(), comp.begin() + nsofar);
    return r;
}

// A number is held back until the next item shows whether it begins a range, which is why "5-2"
// and "1 -;" store nothing. A refused duplicate, in contrast, is already stored and counted when
// the mistake is found.
TEST_F(typed_lists, lists_and_their_mistakes)
{
    // In the expected output the typed line is printed after one blank, and the "?" stands under
    // the item at fault: for "5-2" under the 2. Tabs of the typed line are repeated in the line of
    // the "?", so the two stay aligned. With a fixed count fndend is true when a single number
    // completes it, but stays false when a range does, as "1-3" shows.
    const std::vector<list_case> cases = {
        {"ranges_commas_semicolon", {{"w", "1-3, 5 7;"}}, at_semicolon, false, {1, 2, 3, 5, 7}, true, true, true, 10, ""},
        {"numbers_after_the_semicolon_are_not_read", {{"w", "4 ; 9"}}, at_semicolon, false, {4}, true, true, true, 4, ""},
        {"decreasing", {{"w", "5 3"}}, at_semicolon, false, {5, 3}, true, false, false, 0, ""},
        {"duplicate_refused", {{"w", "3 3"}}, at_semicolon, false, {3, 3}, false, false, false, 0,
         " 3 3\n   ?\n  Number 3 is duplicated.\n"},
        {"duplicate_accepted", {{"w", "3 3"}}, at_semicolon, true, {3, 3}, true, false, false, 0, ""},
        {"duplicate_inside_an_earlier_range", {{"w", "2 - 4, 3"}}, at_semicolon, false, {2, 3, 4, 3}, false, false,
         false, 0, " 2 - 4, 3\n        ?\n  Number 3 is duplicated.\n"},
        {"range_backwards", {{"w", "5-2"}}, at_semicolon, false, {}, false, true, false, 0,
         " 5-2\n   ?\n  Input of the form M - N is only accepted if M is less than or equal to N.\n"},
        {"two_commas_after_a_number", {{"w", "1,,2"}}, at_semicolon, false, {1}, false, true, false, 0,
         " 1,,2\n   ?\n  Expecting an integer.\n"},
        {"two_commas_after_a_range", {{"w", "1-2,,3"}}, at_semicolon, false, {1, 2}, false, true, false, 0,
         " 1-2,,3\n     ?\n  Expecting an integer.\n"},
        {"comma_allowed_by_the_range_before", {{"w", "1-2 7,,8"}}, at_semicolon, false, {1, 2, 7, 8}, true, true,
         false, 0, ""},
        {"comma_or_integer_after_a_range", {{"w", "1-2 x"}}, at_semicolon, false, {1, 2}, false, true, false, 0,
         " 1-2 x\n     ?\n  Expecting ',' or an integer.\n"},
        {"range_across_lines", {{"s", "1 -"}, {"c", "4;"}}, at_semicolon, false, {1, 2, 3, 4}, true, true, true, 3, ""},
        {"number_pending_across_lines", {{"s", "1 2"}, {"c", "- 4;"}}, at_semicolon, false, {1, 2, 3, 4}, true, true,
         true, 5, ""},
        {"semicolon_after_a_dash", {{"w", "1 -;"}}, at_semicolon, false, {}, false, true, false, 0,
         " 1 -;\n    ?\n  Expecting an integer.\n"},
        {"dash_pending_at_the_end", {{"s", "1 -"}, {"e", " "}}, at_non_number, false, {}, false, true, false, 0,
         " \n ?\n  Expecting an integer.\n"},
        // nsofar counts the 4, which is not stored.
        {"too_many_numbers", {{"s", "1 2 3 4"}}, three_numbers, false, {1, 2, 3, -7}, false, true, true, 0,
         " \n  Expected 3 integers but found 4.\n"},
        {"pending_number_completes_the_count", {{"s", "1 2 3"}}, three_numbers, false, {1, 2, 3}, true, true, true, 0,
         ""},
        {"range_reaches_the_count", {{"s", "1-3"}}, three_numbers, false, {1, 2, 3}, true, true, false, 0, ""},
        {"count_over_two_lines", {{"s", "2"}, {"c", "4 6"}}, three_numbers, false, {2, 4, 6}, true, true, true, 0, ""},
        {"too_few_at_the_last_line", {{"s", "2"}, {"e", "4"}}, three_numbers, false, {2, 4}, false, true, false, 0,
         " \n  Expected 3 integers but found 2.\n"},
        {"word_that_ends_the_list", {{"s", "1 2 x"}}, at_non_number, false, {1, 2}, true, true, true, 5, ""},
        {"second_dash_ends_the_list", {{"s", "1-3 - 5"}}, at_non_number, false, {1, 2, 3}, true, true, true, 5, ""},
        {"dash_after_a_number_is_a_range", {{"w", "1 2 - 5"}}, at_non_number, false, {1, 2, 3, 4, 5}, true, true,
         false, 0, ""},
        {"number_too_big_for_four_bytes", {{"w", "1 2147483648"}}, at_semicolon, false, {1}, false, true, false, 0,
         " 1 2147483648\n   ?\n  Expecting an integer.\n"},
        {"zero_and_tabs", {{"w", "0\t2\t,,3"}}, at_semicolon, false, {0, 2}, false, true, false, 0,
         " 0\t2\t,,3\n  \t \t ?\n  Expecting an integer.\n"},
    };
    for (const auto& c : cases) {
        const list_result r = read_list(c);
        // A typing mistake is no stop: the call returns with ok false after printing the
        // explanation.
        EXPECT_EQ(r.code, -1) << c.name;
        EXPECT_EQ(r.comp, c.comp) << c.name;
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.isinc, c.isinc) << c.name;
        EXPECT_EQ(r.fndend, c.fndend) << c.name;
        // With a fixed count the endpos column is only a filler and is not compared.
        if (c.fndend && c.end.ntot == 0) {
            EXPECT_EQ(r.endpos, c.endpos) << c.name;
        }
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

TEST_F(typed_lists, mistake_far_along_a_long_line_is_explained)
{
    // The "x" stands at position 300 of the text, after the 1 and 298 blanks. Both the line and
    // its marker have to come out in one piece. The empty fields of the row are not compared.
    const list_case c{"column_300", {{"w", "1" + std::string(298, ' ') + "x 5"}}, at_semicolon, false, {}, {}, {}, {},
                      0, ""};
    const list_result r = read_list(c);
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, " 1" + std::string(298, ' ') + "x 5\n " + std::string(299, ' ') + "?\n  Expecting an integer.\n");
}

// Checks which stop a list without room leads to. With knvcsz true the user is told that the
// variable has too few components and the code is 1; with false the array parameter is blamed and
// the code is 4.
TEST_F(typed_lists, lists_that_do_not_fit_stop)
{
    ftext errmes(80);
    std::vector<std::int32_t> comp(10);
    std::int32_t nsofar = 0;
    bool ok = false, isinc = false, fndend = false;
    std::int32_t endpos = 0;
    const auto list = [&](const std::string& text, bool knvcsz, std::int32_t dcomp = 10) {
        clcmp2("w", text, knvcsz, "v", 4, {{comp, dcomp, "MMNCPS"}, 0, 0}, {false, true, false},
               {nsofar, ok, isinc, fndend, endpos}, errmes);
    };
    auto r = hartext_tests::run([&] { list("1-6", true, 4); });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(" \n  You have specified at least 6 components of\n  variable 'v' but this only has 4 components.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("(E-Too many components specified)"), std::string::npos) << r.out;

    // The count of a range is taken in 64 bits: no wrap past the largest
    // 4-byte integer, and the message shows the true position.
    for (const char* text : {"0-2147483647", "5 1-2147483647"}) {
        // Both texts ask for 2147483648 numbers: 0 to 2147483647 is that many, and so is the
        // single 5 plus the 2147483647 numbers of its range.
        r = hartext_tests::run([&] { list(text, true); });
        EXPECT_EQ(r.code, 1) << text;
        EXPECT_NE(r.out.find("at least 2147483648 components"), std::string::npos) << r.out;
        r = hartext_tests::run([&] { list(text, false); });
        EXPECT_EQ(r.code, 4) << text;
        EXPECT_NE(r.out.find("(Current value is 10 but should be at least 2147483648.)"), std::string::npos) << r.out;
    }
    // Ten single numbers fill the array, and the eleventh is the one that stops.
    r = hartext_tests::run([&] { list("1 2 3 4 5 6 7 8 9 10 11", false); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("(Parameter problem with 'MMNCPS'.)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(Current value is 10 but should be at least 11.)"), std::string::npos) << r.out;
    // The number before the range counts too: 1 plus 10 makes 11 for an array of 10.
    r = hartext_tests::run([&] { list("3 1-10", true); });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("at least 11 components"), std::string::npos) << r.out;
}

TEST_F(typed_lists, bad_calls_stop)
{
    ftext errmes(80);
    std::vector<std::int32_t> comp(10);
    std::int32_t nsofar = 0;
    bool ok = false, isinc = false, fndend = false;
    std::int32_t endpos = 0;
    // The text "1" is valid in itself, so a stop can only come from the action, the end conditions
    // or the skip.
    const auto call = [&](const char* action, std::int32_t ntot, bool endni, bool endsco, std::int32_t skip = 0) {
        clcmp(action, "1", {{comp, 10, "MMNCPS"}, skip, ntot}, {endni, endsco, false},
              {nsofar, ok, isinc, fndend, endpos}, errmes);
    };
    expect_stop([&] { call("x", 0, false, true); }, "E-Unexpected ACTION", "CLCMP2");
    expect_stop([&] { call("s", 0, false, false); }, "E-NTOT,ENDNI,ENDSCO problem", "CLCMP2");
    expect_stop([&] { call("s", 2, false, true); }, "E-NTOT,ENDNI,ENDSCO problem", "CLCMP2");
    // The skip may be neither larger than the array of 10 nor negative.
    expect_stop([&] { call("s", 0, false, true, 11); }, "E--TYPE: 1  POSITION: 120", "TSTLEI");
    expect_stop([&] { call("s", 0, false, true, -1); }, "E--TYPE: 1  POSITION: 110", "TSTLEI");
    // The skip and the count are added: 3 plus 8 needs 11 entries, one more than there are.
    expect_stop([&] { call("s", 8, false, false, 3); }, "E-Parameter value problem", "INCPAR");
}

// pone and prange print nothing and report through ernum: 0 is success, 1 a duplicate, 2 a range
// that runs backwards and 3 no room. erval then holds the duplicated number or the size that would
// be needed.
TEST_F(typed_lists, numbers_and_ranges_added_after_a_skip)
{
    std::vector<std::int32_t> comp{99, 98, 0, 0, 0, 0};
    std::int32_t nsofar = 0;
    bool isinc = true;
    std::int32_t ernum = -1;
    std::int64_t erval = -1;
    ftext errmes(80);
    prange(6, "DCOMP", comp, 2, 3, 5, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 0);
    EXPECT_EQ(comp, (std::vector<std::int32_t>{99, 98, 3, 4, 5, 0}));
    // The 4 is already in the range 3 to 5, but it is stored and counted all the same, so nsofar
    // goes from 3 to 4 and the array of 6 is full with its skip of 2.
    pone(6, "DCOMP", comp, 2, 4, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 1);
    EXPECT_EQ(erval, 4);
    EXPECT_FALSE(isinc);
    EXPECT_EQ(nsofar, 4);
    // Needs entry 2 + 4 + 1 = 7, which is the value reported.
    pone(6, "DCOMP", comp, 2, 7, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 3);
    EXPECT_EQ(erval, 7);
    // Going back to 2 keeps only 3 and 4 as earlier numbers. The range 2 to 5 would then need 2 +
    // 2 + 4 = 8 entries, and the lack of room is reported rather than the duplicates.
    nsofar = 2;
    prange(6, "DCOMP", comp, 2, 2, 5, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 3);
    EXPECT_EQ(erval, 8);
    prange(6, "DCOMP", comp, 2, 6, 5, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 2);
    EXPECT_EQ(nsofar, 2);
    prange(6, "DCOMP", comp, 2, 1, 2, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 0);  // 3 and 4 before it are outside 1..2
    // The assignments inside the call reset nsofar and isinc and pass the variables themselves on,
    // so 3 and 4 are stored from the first entry.
    prange(4, "DCOMP", comp, 0, 3, 4, nsofar = 0, isinc = true, ernum, erval, errmes);
    nsofar = 2;
    prange(6, "DCOMP", comp, 0, 2, 4, nsofar, isinc, ernum, erval, errmes);
    EXPECT_EQ(ernum, 1);
    EXPECT_EQ(erval, 3);  // the first earlier entry inside 2..4
}

}  // namespace
