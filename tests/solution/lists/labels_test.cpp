// Argument texts and component labels built from the set tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "solution/lists/zqagst.h"
#include "solution/lists/zqatc2.h"

namespace {

using hartext_tests::expect_stop;
using platform::ftext;

// Adds nothing to fresh_state; deriving from it gives the tests below that fixture and one suite
// name.
class labels : public hartext_tests::fresh_state {};

// Sets: 1 REG (known: USA, EU), 2 COM (known: AGR, MAN, SER), 3 blank name
// (known, one blank element), 4 POS (positions only), 5 ONE (a single element).
struct set_tables {
    // Set numbers in the calls are one-based, so set 1 is stnam[0]. The first three vectors run in
    // parallel with one entry per set, and a set added to one must be added to the others and to
    // the set count 5 passed in the calls.
    std::vector<ftext> stnam;
    // One status letter per set: for 'k' the element names are found in stel, 'u' gives positions
    // only, and 'e' marks the single-element set.
    std::vector<char> stelst{'k', 'k', 'k', 'u', 'e'};
    // One-based position in stel of a set's first element, 0 where the set has no names there.
    // Element 2 of COM is at 3 + 2 - 1 = 4, which is MAN.
    std::vector<std::int32_t> elad{1, 3, 6, 0, 0};
    std::vector<ftext> stel;
    set_tables()
    {
        for (const char* n : {"REG", "COM", "", "POS", "ONE"}) stnam.emplace_back(12, n);
        for (const char* e : {"USA", "EU", "AGR", "MAN", "SER", ""}) stel.emplace_back(12, e);
    }
};

// Builds the argument text through zqagst and checks lchar against the text itself, so callers
// need to compare only the returned string and the length.
std::string argument_text(const set_tables& t, std::vector<std::int32_t> sets, std::string_view sep,
                          std::int32_t& lchar)
{
    // Filled beforehand so that leftovers show: with no sets the result must be blank, not "old
    // text".
    ftext chr(30, "old text");
    ftext errmes(80);
    // The leading 9 lies past the five sets, so a call that started at position 1 instead of 2
    // would not give the expected texts.
    const std::vector<std::int32_t> agsetn = [&] {
        std::vector<std::int32_t> v{9};  // the variables before: one argument
        v.insert(v.end(), sets.begin(), sets.end());
        return v;
    }();
    zqagst(static_cast<std::int32_t>(sets.size()), static_cast<std::int32_t>(agsetn.size()), agsetn, 2, 5, t.stnam,
           sep, chr, lchar, errmes);
    EXPECT_TRUE(errmes.is_blank());
    EXPECT_EQ(chr.len_trim(), static_cast<std::size_t>(lchar));
    return std::string(chr.trimmed());
}

TEST_F(labels, argument_texts)
{
    const set_tables t;
    struct text_case {
        std::vector<std::int32_t> sets;
        std::string_view sep;
        std::string text;
    };
    const std::vector<text_case> cases = {
        {{}, ",", ""},
        {{1}, ",", "(REG)"},
        {{1, 2}, ",", "(REG,COM)"},
        {{1, 2}, ";;", "(REG;COM)"},  // the first character of the separator only
        {{1, 2}, "", "(REG COM)"},
        {{3, 1}, ",", "( ,REG)"},     // a blank name is one blank
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a call which leaves it unset fails, even in the case without
        // arguments, where 0 is expected.
        std::int32_t lchar = -1;
        EXPECT_EQ(argument_text(t, c.sets, c.sep, lchar), c.text);
        EXPECT_EQ(lchar, static_cast<std::int32_t>(c.text.size())) << c.text;
    }
}

TEST_F(labels, argument_text_refusals)
{
    const set_tables t;
    // Positions 1 and 2 hold valid sets; position 3 holds 6, one past the five sets, which the
    // second call runs into.
    const std::vector<std::int32_t> agsetn{1, 2, 6};
    ftext errmes(80);
    std::int32_t lchar = 0;
    // "(REG,COM)" takes 9 characters, one more than there is room for.
    ftext short_chr(8);
    expect_stop([&] { zqagst(2, 3, agsetn, 1, 5, t.stnam, ",", short_chr, lchar, errmes); },
                "E--TYPE: 3  POSITION: 110", "ZQAGST", 1);
    ftext chr(30);
    expect_stop([&] { zqagst(2, 3, agsetn, 2, 5, t.stnam, ",", chr, lchar, errmes); }, "E-Bad SETNO", "ZQAGST");
    // Three arguments from position 2 need positions 2 to 4, but agsetn has 3. The expected
    // message is about the position, although the bad set 6 lies in that range too.
    expect_stop([&] { zqagst(3, 3, agsetn, 2, 5, t.stnam, ",", chr, lchar, errmes); },
                "E-Position outside AGSETN", "ZQAGST");
}

// arg[i] is the one-based position of an element within set sets[i], and text is the label
// expected for that pair of lists.
struct label_case {
    std::vector<std::int32_t> arg;
    std::vector<std::int32_t> sets;
    std::string_view sep;
    bool addquo;
    std::string text;
};

TEST_F(labels, component_labels)
{
    const set_tables t;
    const std::vector<label_case> cases = {
        {{}, {}, ",", false, "1"},
        {{1}, {2}, ",", false, "AGR"},
        {{1}, {2}, ",", true, "\"AGR\""},
        {{1, 1}, {2, 1}, ",", false, "(AGR,USA)"},
        {{1, 1}, {2, 1}, ",", true, "(\"AGR\",\"USA\")"},
        {{3, 1}, {4, 1}, ",", false, "(3,USA)"},
        {{3, 1}, {4, 1}, ",", true, "(3,\"USA\")"},  // a position is never quoted
        {{2, 2}, {2, 1}, " - ", false, "(MAN - EU)"},  // the whole separator
        {{1, 2}, {3, 1}, ",", false, "( ,EU)"},
        {{4}, {5}, ",", false, "4"},  // status 'e' is a position here
    };
    for (const auto& c : cases) {
        ftext chr(30, "old text");
        ftext errmes(80);
        std::int32_t lchar = -1;
        // The 7 is the declared number of arguments and may exceed the number used, as it does in
        // these cases; a smaller one is refused in the next test.
        zqatc2(static_cast<std::int32_t>(c.arg.size()), 7, c.arg, c.sets, 5, t.stelst, t.elad, 6, t.stel, c.sep,
               c.addquo, chr, lchar, errmes);
        EXPECT_EQ(chr.trimmed(), c.text);
        EXPECT_EQ(lchar, static_cast<std::int32_t>(c.text.size())) << c.text;
        EXPECT_TRUE(errmes.is_blank());
    }
}

TEST_F(labels, component_label_refusals)
{
    const set_tables t;
    ftext errmes(80);
    std::int32_t lchar = 0;
    const std::vector<std::int32_t> arg{1, 1};
    // Runs zqatc2 with the tables fixed, so that a refusal below comes from the element positions,
    // the sets, the room in chr or the declared size. The label itself is dropped.
    const auto label = [&](std::vector<std::int32_t> a, std::vector<std::int32_t> sets, std::size_t length,
                           std::int32_t darg = 7) {
        ftext chr(length);
        zqatc2(static_cast<std::int32_t>(a.size()), darg, a, sets, 5, t.stelst, t.elad, 6, t.stel, ",", false, chr,
               lchar, errmes);
    };
    // "(AGR,USA)" is 9 characters: each piece must fit, the parenthesis too.
    label({1, 1}, {2, 1}, 9);
    EXPECT_TRUE(errmes.is_blank());
    // With 8 the closing parenthesis is left over, with 4 the separator after "(AGR", with 3 the
    // end of "(AGR", and with 0 even the opening parenthesis.
    for (std::size_t length : {8u, 4u, 3u, 0u})
        expect_stop([&] { label({1, 1}, {2, 1}, length); }, "E-CHAR too short", "ZQATC2", 1);
    expect_stop([&] { label({1, 1}, {2, 1}, 30, 1); }, "E--TYPE: 1  POSITION: 110", "ZQATC2", 1);
    expect_stop([&] { label({1, 1}, {2, 6}, 30); }, "E-Bad SETNO", "ZQATC2");
    // Element 5 of COM would be at 3 + 5 - 1 = 7, past the six names in stel.
    expect_stop([&] { label({5, 1}, {2, 1}, 30); }, "E-Element position outside STEL", "ZQATC2");
    // The lower end: element 0 of REG would be at 1 + 0 - 1 = 0.
    expect_stop([&] { label({0, 1}, {1, 1}, 30); }, "E-Element position outside STEL", "ZQATC2");
    std::vector<ftext> long_names(6, ftext(41));
    expect_stop(
        [&] {
            ftext chr(30);
            zqatc2(1, 7, arg, arg, 5, t.stelst, t.elad, 6, long_names, ",", false, chr, lchar, errmes);
        },
        "E--TYPE: 1  POSITION: 120", "ZQATC2", 1);
}

TEST_F(labels, later_variants_with_single_elements_and_wide_positions)
{
    const set_tables t;
    // Names for the arguments over 'e' sets, taken in the order of those arguments: below, the
    // first argument gets ONLY and the third gets SECOND, though both have position 1.
    const std::vector<ftext> eltnam{ftext(12, "ONLY"), ftext(12, "SECOND")};
    ftext errmes(80);
    std::int32_t lchar = 0;
    ftext chr(40);
    const std::vector<std::int32_t> sets{5, 2, 5};
    const atc3_sets<std::int32_t> tables{5, t.stelst, t.elad, 6, 12, t.stel};
    zqatc3i4(3, std::vector<std::int32_t>{1, 2, 1}, true, sets, tables, {",", true, true, eltnam}, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "(\"ONLY\",\"MAN\",\"SECOND\")");
    // With the names switched off the positions come out, unquoted although quotes are asked for.
    zqatc3i4(2, std::vector<std::int32_t>{3, 2}, false, sets, tables, {",", true, false, eltnam}, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "(3,2)");
    // The i8 variant takes its address table in 64 bits, so the 32-bit one is widened.
    const std::vector<std::int64_t> elad8(t.elad.begin(), t.elad.end());
    // 3000000000 does not fit in 32 bits. Set 4 has positions only, so the number itself is
    // printed: 1 + 10 + 1 + 3 + 1 = 16 characters.
    zqatc3i8(2, std::vector<std::int64_t>{3000000000LL, 1}, true, std::vector<std::int32_t>{4, 1},
             {5, t.stelst, elad8, 6, 12, t.stel}, {",", false, false, eltnam}, chr, lchar, errmes);
    EXPECT_EQ(chr.trimmed(), "(3000000000,USA)");
    EXPECT_EQ(lchar, 16);
    EXPECT_TRUE(errmes.is_blank());
    expect_stop(
        [&] {
            // The first set is number 5 with status 'e', and the third flag is now false, so its
            // name may not be taken from eltnam.
            zqatc3i4(1, std::vector<std::int32_t>{1}, true, sets, tables, {",", false, false, eltnam}, chr, lchar,
                     errmes);
        },
        "E-STELST=\"e\" not allowed here", "ZQATC3I4");
    expect_stop(
        [&] {
            // Set 5 would be refused here as well, but the expected message is the one about the
            // name length 41.
            zqatc3i8(1, std::vector<std::int64_t>{1}, true, sets, {5, t.stelst, elad8, 6, 41, t.stel},
                     {",", false, false, eltnam}, chr, lchar, errmes);
        },
        "E-ELTNAM is too short", "ZQATC3I8");
}

}  // namespace
