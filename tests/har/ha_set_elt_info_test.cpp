/*
 * Checks the record that describes a coefficient's sets and fixed elements: its text form, its
 * size limits, its copying and clearing, and its dump. The helper record fills such a record from
 * a list of arguments, and text_form and dump_of turn one into a string to compare. The element
 * strings in stel are not filled by the helper, so tests that need them set the characters, the
 * count and the length themselves. A bad argument status ends in a stop, which is caught and
 * examined as output and code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "har/ha_info_records.h"

namespace {

using zqbas1_procedures::tphabasicinfo;
using zqbas1_procedures::tphasetandeltinfo;

struct arg {
    std::string set;
    char status;
    std::string element;  // for status 'e'
};

// The dimension is the number of arguments and is always marked as known; setinfo alone decides
// whether the set names count as known. The list must fit the record's arrays, which have 15
// places in the dump.
tphasetandeltinfo record(std::string_view csname, const std::vector<arg>& args, bool setinfo = true)
{
    tphasetandeltinfo r;
    r.coeffdimknown = true;
    r.setinfoknown = setinfo;
    r.coeffdim = static_cast<std::int32_t>(args.size());
    r.csname = csname;
    std::size_t ne = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        r.setnames[i] = args[i].set;
        r.argstatus[i] = args[i].status;
        // Element names are packed by their order among the fixed arguments, not by argument
        // position. With S1 fixed to a, S2 free and S3 fixed to b, the names land in places 0 and
        // 1, and place 2 stays blank.
        if (args[i].status == 'e') r.argeltnames[ne++] = args[i].element;
    }
    return r;
}

std::string text_form(const tphasetandeltinfo& r, std::size_t width = 128)
{
    // The buffer starts with other text, so a call that left it untouched would show up as "junk"
    // instead of an empty result.
    platform::ftext out(width, "junk");
    platform::ftext err(80);
    zqbas1_procedures::workoutcoeffplusargsasstring(r, out, err);
    return std::string(out.trimmed());
}

TEST(ha_set_elt_info, text_forms_of_a_coefficient)
{
    struct text_case {
        const char* what;
        tphasetandeltinfo rec;
        std::string expected;
    };
    const std::string long_set(40, 'S');
    std::vector<arg> many;
    // Five names of 40 overrun the width of 128: "c(" takes 2, three names with their commas 123,
    // and 3 characters of the fourth name fill the rest.
    for (int k = 0; k < 5; ++k) many.push_back({long_set, 'k', ""});
    // A blank coefficient or element name still takes one blank in the text, while unknown set
    // information gives a wholly blank result.
    const text_case cases[] = {
        {"two sets", record("c1", {{"SETA", 'k', ""}, {"SETB", 'k', ""}}), "c1(SETA,SETB)"},
        {"first fixed to an element", record("c1", {{"SETA", 'e', "alpha"}, {"SETB", 'u', ""}}),
         "c1(\"alpha\":SETA,SETB)"},
        {"second element name goes to the second fixed argument",
         record("c2", {{"S1", 'e', "a"}, {"S2", 'k', ""}, {"S3", 'e', "b"}}), "c2(\"a\":S1,S2,\"b\":S3)"},
        {"no arguments", record("scalar", {}), "scalar"},
        {"set information unknown", record("c1", {{"SETA", 'k', ""}}, false), ""},
        {"blank coefficient name", record("", {{"SETA", 'k', ""}}), " (SETA)"},
        {"blank element name", record("c", {{"SETA", 'e', ""}}), "c(\" \":SETA)"},
        {"cut at 128 without closing parenthesis", record("c", many),
         "c(" + long_set + "," + long_set + "," + long_set + ",SSS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_form(c.rec), c.expected);
    }
    // The limit is the width of the caller's buffer when that is smaller: "c1(SETA" is exactly 7
    // characters.
    EXPECT_EQ(text_form(record("c1", {{"SETA", 'k', ""}, {"SETB", 'k', ""}}), 7), "c1(SETA");
}

TEST(ha_set_elt_info, unknown_status_stops)
{
    auto r = record("c1", {{"SETA", 'x', ""}});
    termination_seams::set_internal_error_occurred(false);
    const auto out = core_tests::capture_run([&] { text_form(r); });
    EXPECT_EQ(out.code, 4);
    EXPECT_NE(out.out.find("E-Unexpected ArgStatus: x"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("WorkOutCoeffPlusArgsAsString"), std::string::npos);
}

TEST(ha_set_elt_info, sizes_above_a_four_byte_integer)
{
    platform::ftext err(80);
    struct size_case {
        std::int32_t numdims;
        std::int64_t dim2;
        std::int64_t total;
        bool bigger;
    };
    // The largest four-byte integer is 2147483647, so that value passes and one more does not. In
    // the third case the large size sits in dimension 2 of a one-dimensional array and is ignored;
    // in the last the total alone is too large.
    for (const auto c : {size_case{2, 2147483648LL, 10, true}, size_case{2, 2147483647LL, 10, false},
                         size_case{1, 2147483648LL, 10, false}, size_case{2, 1, 2147483648LL, true}}) {
        SCOPED_TRACE(c.dim2);
        tphabasicinfo b;
        b.numdims = c.numdims;
        // Sizes of 1 elsewhere leave dimension 2 and the total as the only values that can decide.
        b.sizearrayi8.fill(1);
        b.sizearrayi8[1] = c.dim2;
        b.totalarraysizei8 = c.total;
        EXPECT_EQ(zqbas1_procedures::hasizebiggerthani4(b, err), c.bigger);
    }
    tphasetandeltinfo r;
    r.numstringsinstel = 2147483648LL;  // not compared
    EXPECT_FALSE(zqbas1_procedures::haeltsizebiggerthani4(r, err));
    r.totalsizestel = 2147483648LL;
    EXPECT_TRUE(zqbas1_procedures::haeltsizebiggerthani4(r, err));
    r.totalsizestel = 2147483647LL;
    EXPECT_FALSE(zqbas1_procedures::haeltsizebiggerthani4(r, err));
}

TEST(ha_set_elt_info, init_and_copy)
{
    platform::ftext err(80);
    auto r = record("c1", {{"SETA", 'e', "alpha"}});
    // Four characters make two strings of two, matching the count and length set below.
    r.stel = std::vector<char>{'a', 'b', 'c', 'd'};
    r.numstringsinstel = 2;
    r.lenstringsinstel = 2;
    r.argelad[0] = 3;

    tphasetandeltinfo kept;
    kept.stel = std::vector<char>{'x'};
    // With false the names and addresses are copied but the target keeps its own element strings.
    // Its total size is then that of its own single character, not of the source's four.
    zqbas1_procedures::copyhasetandeltinfo(r, false, kept, err);
    EXPECT_EQ(kept.csname, "c1");
    EXPECT_EQ(kept.argeltnames[0], "alpha");
    EXPECT_EQ(kept.argelad[0], 3);
    EXPECT_EQ(*kept.stel, std::vector<char>{'x'});
    EXPECT_EQ(kept.totalsizestel, 1);

    tphasetandeltinfo full;
    zqbas1_procedures::copyhasetandeltinfo(r, true, full, err);
    EXPECT_EQ(*full.stel, *r.stel);
    EXPECT_EQ(full.totalsizestel, 4);
    EXPECT_EQ(full.numstringsinstel, 2);

    tphasetandeltinfo none;
    none.stel = std::vector<char>{'x'};
    // Copying with true from a source without element strings also removes those of the target,
    // and the size becomes 0.
    zqbas1_procedures::copyhasetandeltinfo(tphasetandeltinfo{}, true, none, err);
    EXPECT_FALSE(none.stel.has_value());
    EXPECT_EQ(none.totalsizestel, 0);

    // Clearing sets counts and lengths to -1, meaning not known, and names and statuses to blanks.
    zqbas1_procedures::inithasetandeltinfo(full, err);
    EXPECT_FALSE(full.coeffdimknown);
    EXPECT_EQ(full.coeffdim, -1);
    EXPECT_TRUE(full.csname.is_blank());
    EXPECT_EQ(full.argstatus[0], ' ');
    EXPECT_EQ(full.argelad[0], 0);
    EXPECT_TRUE(full.argeltnames[0].is_blank());
    EXPECT_EQ(full.numstringsinstel, -1);
    EXPECT_EQ(full.lenstringsinstel, -1);
    EXPECT_EQ(full.numsetargwitheltshere, -1);
    EXPECT_EQ(full.numargwhichareelements, -1);
    ASSERT_TRUE(full.stel.has_value());  // left alone, its size recorded
    EXPECT_EQ(full.totalsizestel, 4);
}

// The dump goes to standard output, so it is captured there. Trailing blanks of start are dropped
// in the heading but kept in the closing line.
std::string dump_of(const tphasetandeltinfo& r, std::string_view start)
{
    platform::ftext err(80);
    testing::internal::CaptureStdout();
    zqbas1_procedures::dumphaseteltinfo(start, r, err);
    return testing::internal::GetCapturedStdout();
}

TEST(ha_set_elt_info, dump_of_a_fresh_record)
{
    std::string expected = " \n  Fresh:\n ThisHASetAndEltInfo%CoeffDimKnownFalse\n";
    // With the dimension unknown the dump lists the full 15 places. A known dimension limits it,
    // as the record with one argument shows.
    for (int i = 1; i <= 15; ++i) {
        const std::string n = std::to_string(i);
        expected += " SetNames(" + n + ")=\"\"\n ArgStatus(" + n + ")=\" \"\n ArgElNo(" + n + ")=0\n ArgELAD(" + n +
                    ")=0 [I4]\n ArgEltNames(" + n + ")=\"\"\n";
    }
    expected += " End of: Fresh  \n  \n";
    EXPECT_EQ(dump_of(tphasetandeltinfo{}, "Fresh  "), expected);
}

TEST(ha_set_elt_info, dump_of_a_filled_record_with_elements)
{
    auto r = record("c1", {{"SETA", 'k', ""}});
    // The value is 2 to the power 32 plus 1, so its low half is 1, the number in the expected
    // text.
    r.argelad[0] = 4294967297LL;  // written from its low 32 bits
    // Two strings of three characters, each ending in a blank that the dump leaves out.
    r.stel = std::vector<char>{'a', 'b', ' ', 'c', 'd', ' '};
    r.numstringsinstel = 2;
    r.lenstringsinstel = 3;
    EXPECT_EQ(dump_of(r, "Filled"), " \n  Filled:\n ThisHASetAndEltInfo%CoeffDimKnownTrue\n"
                                    " SetNames(1)=\"SETA\"\n ArgStatus(1)=\"k\"\n ArgElNo(1)=0\n ArgELAD(1)=1 [I4]\n"
                                    " ArgEltNames(1)=\"\"\n STEL(1)=\"ab\"\n STEL(2)=\"cd\"\n End of: Filled\n  \n");
}

}  // namespace
