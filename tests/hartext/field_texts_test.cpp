/*
 * Checks how a text is placed in a field of fixed width and how a list of sets and elements is
 * written out, as in (COM,"FOOD",%1,3). In both the width of the ftext passed in is the room
 * available, but a text too long for its field is shortened with two dots while a list too long
 * for its room is a stop. The list tests share the small set tables of set_model and hold the
 * 8-byte form against the 4-byte one.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/zqptcs.h"
#include "hartext/zqses3.h"
#include "text_test_util.h"

namespace {

using platform::ftext;

class field_texts : public hartext_tests::fresh_state {};

// posch places a text that fits and posellipsis says where the dots go in one that does not; only
// one of the two matters for a given text.
struct field_case {
    const char* posch;
    const char* text;
    std::size_t width;
    const char* posellipsis;
    std::string field;
};

TEST_F(field_texts, placed_or_shortened)
{
    // The two dots take their place from the width. With c, width 7 leaves 5 characters, 3 from
    // the front and 2 from the end; with d the dots go right before the decimal point, so
    // 123456.789 in 8 keeps "12" and ".789".
    const std::vector<field_case> cases = {
        {"c", "1.5", 12, "r", "    1.5     "},               // odd surplus: the extra blank on the right
        {"c", "12", 12, "r", "     12     "},
        {"l", "AGRI", 8, "r", "AGRI    "},
        {"r", "AGRI", 8, "r", "    AGRI"},
        {"r", "AGRI  ", 4, "r", "AGRI"},                       // trailing blanks do not count
        {"l", "ABCDEFGHIJKLMNO", 12, "r", "ABCDEFGHIJ.."},    // 15 characters into 12
        {"r", "ABCDE", 3, "r", "A.."},
        {"x", "ABCDE", 3, "l", "..E"},                         // too long: posch is not looked at
        {"c", "ABCDEFGHIJ", 7, "c", "ABC..IJ"},
        {"c", "ABCDEFGHI", 8, "c", "ABC..GHI"},
        {"r", "123456.789", 8, "d", "12...789"},
        {"c", "   ", 3, "r", "   "},                          // a blank text counts as one character
    };
    for (const auto& c : cases) {
        // The field starts with other text, so characters that are not overwritten show up in the
        // comparison of the full width.
        ftext field(c.width, "garbage-garbage");
        ftext errmes(40);
        zqptcs2(c.posch, c.text, field, c.posellipsis, errmes);
        EXPECT_EQ(field.full(), c.field) << c.text << " in " << c.width;
        EXPECT_TRUE(errmes.is_blank());
    }
    ftext field(12);
    ftext errmes(40);
    // Without a posellipsis argument the dots go to the right, as with r.
    zqptcs("l", "ABCDEFGHIJKLMNO", field, errmes);
    EXPECT_EQ(field.full(), "ABCDEFGHIJ..");
}

TEST_F(field_texts, field_stops)
{
    ftext narrow(2);
    ftext field(8);
    ftext errmes(40);
    // A width of 2 is refused even though "A" would fit; 3 is the smallest width used with success
    // above.
    hartext_tests::expect_stop([&] { zqptcs("c", "A", narrow, errmes); }, "E-WIDTH too small", "ZQPTCS2");
    // posch is checked here because the text fits and has to be placed.
    hartext_tests::expect_stop([&] { zqptcs("x", "A", field, errmes); }, "E-Unexpected POSCH", "ZQPTCS2");
}

// Sets: 1 COM (names known: FOOD at its 2nd element), 2 REG (names unknown), 3 IND (names known).
struct set_model {
    std::vector<ftext> stnm{ftext(12, "COM"), ftext(12, "REG"), ftext(12, "IND")};
    std::vector<char> stelst{'k', 'u', 'k'};
    // Position in stel of a set's first element, counted from 1, and 0 for a set without names.
    // Element e of a set is at elad + e - 1: the first of set 3 is at 4 + 1 - 1 = 4, STEEL.
    std::vector<std::int32_t> elad{1, 0, 4};
    std::vector<std::int64_t> elad8{1, 0, 4};
    std::vector<ftext> stel{ftext(12, "AGRI"), ftext(12, "FOOD"), ftext(12, "MANU"), ftext(12, "STEEL")};
};

// For each index, eln chooses the form: 0 gives the set name, a positive number an element, and a
// negative one a free index. Free indices are numbered in the order met whatever their value, so
// -5 and then -1 become %1 and %2. An element is quoted by name if its set has names, else given
// by number.
struct sech_case {
    std::vector<std::int32_t> stn;
    std::vector<std::int32_t> eln;
    const char* sep;
    std::size_t length;
    std::string text;
};

TEST_F(field_texts, set_element_texts)
{
    const set_model m;
    const std::vector<sech_case> cases = {
        {{}, {}, ",", 20, ""},
        {{1}, {0}, ",", 20, "(COM)"},
        {{1, 1, 2, 2}, {0, 2, -1, 3}, ",", 20, "(COM,\"FOOD\",%1,3)"},
        {{1, 1, 2, 2}, {0, 2, -1, 3}, ",", 17, "(COM,\"FOOD\",%1,3)"},   // exactly fills sech
        {{2, 3, 2}, {-5, 1, -1}, ":", 20, "(%1:\"STEEL\":%2)"},
        {{1, 2}, {0, 0}, "", 20, "(COM REG)"},                          // an empty separator is a blank
        {{2}, {1234}, ";;", 20, "(1234)"},
    };
    for (const auto& c : cases) {
        ftext sech(c.length, "garbage");
        std::int32_t lsech = -1;
        ftext errmes(40);
        const auto actdim = static_cast<std::int32_t>(c.stn.size());
        zqses3(actdim, c.sep, actdim, c.stn, c.eln, 3, m.stnm, m.stelst, m.elad, 4, m.stel, sech, lsech, errmes);
        EXPECT_EQ(sech.full(), ftext(c.length, c.text).full()) << c.text;
        // lsech is 1, not 0, for an empty list, although sech is then blank.
        EXPECT_EQ(lsech, c.text.empty() ? 1 : static_cast<std::int32_t>(c.text.size())) << c.text;
        std::vector<std::int64_t> eln8(c.eln.begin(), c.eln.end());
        ftext sech8(c.length);
        std::int32_t lsech8 = -1;
        zqses3i8(actdim, c.sep, actdim, c.stn, eln8, 3, m.stnm, m.stelst, m.elad8, 4, m.stel, sech8, lsech8, errmes);
        EXPECT_EQ(sech8.full(), sech.full());
        EXPECT_EQ(lsech8, lsech);
    }
    ftext sech(20);
    std::int32_t lsech = 0;
    ftext errmes(40);
    // The seven-entry form reads just the first 4 entries; the zeros after them would be refused
    // as set numbers.
    zqses2(4, ",", {1, 1, 2, 2, 0, 0, 0}, {0, 2, -1, 3, 0, 0, 0}, 3, m.stnm, m.stelst, m.elad, 4, m.stel, sech, lsech,
           errmes);
    EXPECT_EQ(sech.trimmed(), "(COM,\"FOOD\",%1,3)");
    EXPECT_EQ(lsech, 17);
    zqses2(0, ",", {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}, 3, m.stnm, m.stelst, m.elad, 4, m.stel, sech, lsech,
           errmes);
    EXPECT_TRUE(sech.is_blank());
    EXPECT_EQ(lsech, 1);
}

TEST_F(field_texts, set_element_text_stops)
{
    const set_model m;
    ftext errmes(40);
    std::int32_t lsech = 0;
    // The lists and the length are copied into the returned call, as the parameters end before it
    // runs; m, errmes and lsech are locals of the test and outlive it.
    const auto call = [&](std::vector<std::int32_t> stn, std::vector<std::int32_t> eln, std::size_t length) {
        return [&m, &errmes, &lsech, stn, eln, length] {
            ftext sech(length);
            const auto n = static_cast<std::int32_t>(stn.size());
            zqses3(n, ",", n, stn, eln, 3, m.stnm, m.stelst, m.elad, 4, m.stel, sech, lsech, errmes);
        };
    };
    // One character short for the closing ")".
    hartext_tests::expect_stop(call({1, 1, 2, 2}, {0, 2, -1, 3}, 16), "E-SECH too small", "ZQSES3");
    hartext_tests::expect_stop(call({4}, {0}, 20), "E-Bad SETNO", "ZQSES3");
    hartext_tests::expect_stop(call({0}, {1}, 20), "E-Bad SETNO", "ZQSES3");
    // Set 3 starts at position 4, so its second element would be at 5, past the 4 names in stel.
    hartext_tests::expect_stop(call({3}, {2}, 20), "E-Element position outside STEL", "ZQSES3");
    ftext sech(20);
    hartext_tests::expect_stop(
        [&] {
            // 8 is refused from the count alone, since the lists of this form hold seven entries.
            zqses2(8, ",", {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}, 3, m.stnm, m.stelst, m.elad, 4, m.stel,
                   sech, lsech, errmes);
        },
        "E-Cannot handle ACTDIM>7. Use ZQSES3 instead?", "ZQSES2");
}

}  // namespace
