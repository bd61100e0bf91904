/*
 * Calls the header writers with small inputs held in memory and checks either the values copied
 * out or the stop that a bad call gives. A refusal table holds one change per entry; each change
 * is applied to a fresh, otherwise valid call, whose write() must then stop with the given
 * message, routine and code. Two kinds of call go through that path: v3_call for putv3haess, and
 * the labelled coefficient for put7re. Successful copies are checked directly in the arrays that
 * v3_call owns. Call stack and options are global, so the fixture sets them anew before every
 * test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "core/zq_callinfo.h"
#include "har/putheaders.h"
#include "putheaders_fixture.h"
#include "runctl/zqbasopt.h"

namespace {

using platform::ftext;

void expect_stop(const std::function<void()>& f, const std::string& message, const std::string& routine, int code)
{
    // Messages in the tables leave out the "E-" prefix, which is added here for all of them.
    hartext_tests::expect_stop(f, "E-" + message, routine, code);
}

// A change to a call and the stop it must give.
template <class Call>
struct refusal {
    // Receives a default-built call and should spoil one thing only, so that the stop can be
    // traced to it.
    std::function<void(Call&)> set;
    std::string message;
    std::string routine;
};

// Call must be default-constructible and have a write() without required arguments. One exit code
// serves the whole table, so refusals with another code need a table of their own.
template <class Call>
void expect_refusals(const std::vector<refusal<Call>>& cases, int code)
{
    for (const auto& k : cases) {
        Call c;
        k.set(c);
        expect_stop([&] { c.write(); }, k.message, k.routine, code);
    }
}

class putheaders_test : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});
        zqbasopt::reset();
    }
    void TearDown() override { zqbasopt::reset(); }
};

// A 3 x 2 input of each type, values 1..6, and 15-entry shape tables.
struct v3_call {
    std::vector<float> singles{1, 2, 3, 4, 5, 6};
    std::vector<double> doubles{1.25, 2, 3, 4, 5, 6.5};
    std::vector<std::int32_t> ints{1, 2, 3, 4, 5, 6};
    std::vector<char> chars = std::vector<char>(6, 'a');
    // With the first index running fastest, element (i, j) is number i + 3(j - 1). Starting at (2,
    // 1) and taking 2 x 2 selects elements 2, 3, 5 and 6, a slice with a gap in it.
    std::array<std::int64_t, 15> dims = ones({3, 2});
    std::array<std::int64_t, 15> starts = ones({2, 1});
    std::array<std::int64_t, 15> counts = ones({2, 2});
    std::array<std::int64_t, 15> out_dims = ones({});
    std::array<std::int32_t, 15> nssmap{};
    // The outputs are filled with -1 so that an entry the copy should not touch can be recognised.
    std::vector<float> out_r = std::vector<float>(5, -1);
    std::vector<double> out_d = std::vector<double>(5, -1);
    std::vector<std::int32_t> out_i = std::vector<std::int32_t>(5, -1);
    putheaders::copy_targets to;
    putheaders::input_data in;
    putheaders::selection sel;
    putheaders::tphasetandeltinfo hsei;

    // Entries not given are 1, the neutral size and start for unused dimensions. At most 15 values
    // may be passed, since the copy does not check the length.
    static std::array<std::int64_t, 15> ones(std::initializer_list<std::int64_t> first)
    {
        std::array<std::int64_t, 15> a{};
        a.fill(1);
        std::copy(first.begin(), first.end(), a.begin());
        return a;
    }
    v3_call()
    {
        // The output arguments refer to this object's own vectors, which is how the tests see the
        // results in out_r, out_d and out_i. A copied v3_call would still write into the
        // original's vectors, so build a new one instead. No source or target type is chosen here;
        // each test has to do that.
        to.copystyle = "nogaps";
        to.outarraydims = out_dims;
        to.outarray = out_r;
        to.dimoutarray = 5;
        // Four selected values from position 2 on fill entries 2 to 5, so the size of 5 is exactly
        // enough and entry 1 stays -1.
        to.outarraystartpos = 2;
        to.outarraydbl = out_d;
        to.dimoutarraydbl = 5;
        to.outarraydblstartpos = 2;
        to.outintarray = out_i;
        to.dimoutintarray = 5;
        to.outintarraystartpos = 2;
        in.numdims = 2;
        in.dimarray = dims;
        in.singlearr = singles;
        in.sizesinglearray = 6;
        in.doublearr = doubles;
        in.sizedoublearray = 6;
        in.intarr = ints;
        in.sizeintarray = 6;
        in.chararr = chars;
        in.sizechararray = 6;
        sel.stposarray = starts;
        sel.hmtowritearray = counts;
        sel.nssmap = nssmap;
    }
    void write()
    {
        ftext errmes(80);
        putheaders::putv3haess(40, "ABCD", to, in, sel, false, hsei, "long", false, errmes);
    }
};

TEST_F(putheaders_test, copies_into_the_chosen_output_with_conversion)
{
    struct copy_case {
        char from;
        char to;
        std::vector<double> expected;  // out(1..5)
    };
    // Elements 2, 3, 5 and 6 follow each other without gaps after the untouched -1. From the
    // doubles the last one is 6.5, which a float holds exactly, so even d to r can be compared for
    // equality. Real or double to integer is absent because it is refused.
    const std::vector<copy_case> cases = {
        {'r', 'r', {-1, 2, 3, 5, 6}}, {'r', 'd', {-1, 2, 3, 5, 6}},    {'d', 'r', {-1, 2, 3, 5, 6.5}},
        {'d', 'd', {-1, 2, 3, 5, 6.5}}, {'i', 'r', {-1, 2, 3, 5, 6}}, {'i', 'd', {-1, 2, 3, 5, 6}},
        {'i', 'i', {-1, 2, 3, 5, 6}},
    };
    for (const auto& c : cases) {
        v3_call v;
        v.in.writefromsingle = c.from == 'r';
        v.in.writefromdouble = c.from == 'd';
        v.in.writefromint = c.from == 'i';
        v.to.copytooutarray = c.to == 'r';
        v.to.copytooutarraydbl = c.to == 'd';
        v.to.copytooutintarray = c.to == 'i';
        v.write();
        // All three output types widen to double without loss, so one expected list serves every
        // target.
        std::vector<double> got;
        for (std::size_t k = 0; k < 5; ++k)
            got.push_back(c.to == 'r' ? v.out_r[k] : c.to == 'd' ? v.out_d[k] : v.out_i[k]);
        EXPECT_EQ(got, c.expected) << c.from << c.to;
    }
}

TEST_F(putheaders_test, refused_type_choices)
{
    // Choosing no source gives the same message as choosing two, but with no type letters after
    // the colon. The pairs that follow each have one source and one target, and are refused for
    // the conversion itself.
    expect_refusals<v3_call>({
        {[](v3_call&) {}, "Multiple From arguments:", "determine_in_out_types"},
        {[](v3_call& v) { v.in.writefromsingle = v.in.writefromint = true; }, "Multiple From arguments: ri",
         "determine_in_out_types"},
        {[](v3_call& v) {
             // The source is valid here, so the stop comes from the two targets.
             v.in.writefromdouble = true;
             v.to.copytooutarray = v.to.copytooutintarray = true;
         },
         "Multiple Copy arguments: ri", "determine_in_out_types"},
        {[](v3_call& v) { v.in.writefromsingle = v.to.copytooutintarray = true; }, "no real to int or char",
         "PUTV3HAESS"},
        {[](v3_call& v) { v.in.writefromdouble = v.to.copytooutintarray = true; }, "no double to int or char",
         "PUTV3HAESS"},
        {[](v3_call& v) { v.in.writefromchar = v.to.copytooutarray = true; }, "String copy NYI", "putheaders"},
                             },
                             4);
}

TEST_F(putheaders_test, copy_sizes_checked_against_the_arrays)
{
    v3_call v;
    v.in.writefromsingle = v.to.copytooutarray = true;
    // Sizes are passed apart from the arrays and checked against them: 7 is claimed for 6 values.
    v.in.sizesinglearray = 7;  // more than the array holds
    expect_stop([&] { v.write(); }, "Array size larger than the array", "PUTV3HAESS", 1);
    v3_call w;
    w.in.writefromsingle = w.to.copytooutarray = true;
    w.sel.dssdecn = 3;  // no such table
    expect_stop([&] { w.write(); }, "Table size larger than the table", "PUTV3HAESS", 1);
    v3_call x;
    x.in.writefromint = x.to.copytooutarray = true;
    // The larger size passes the first checks and is caught only in the copy routine for this pair
    // of types, whose name the stop therefore carries.
    x.to.dimoutarray = 6;  // the output holds 5
    expect_stop([&] { x.write(); }, "Output array smaller than its size", "copy_Header_i_r", 1);
}

TEST_F(putheaders_test, put7re_refuses_slices_and_set_tables_that_do_not_fit)
{
    // Positions count from 1, so a start of 0 is outside just as one beyond the dimension is.
    // Dropping a value leaves the array shorter than its dimensions require. In the set tables, a
    // count of 5 names exceeds the 4 present, and a single status letter is too short for the
    // arguments.
    expect_refusals<putheaders_tests::labelled>({
        {[](putheaders_tests::labelled& c) { c.starts[1] = 2; }, "Selected position outside the input array", "put7re"},
        {[](putheaders_tests::labelled& c) { c.starts[0] = 0; }, "Selected position outside the input array", "put7re"},
        {[](putheaders_tests::labelled& c) { c.arr.pop_back(); }, "Slice outside the array", "put7re"},
        {[](putheaders_tests::labelled& c) { c.dims[2] = -1; }, "Array dimension outside the range of the indexer", "put7re"},
        {[](putheaders_tests::labelled& c) { c.args.ddset = 1; }, "Set tables smaller than ACDIM, DDSET or MMEL", "put7re"},
        {[](putheaders_tests::labelled& c) { c.args.mmel = 5; }, "Set tables smaller than ACDIM, DDSET or MMEL", "put7re"},
        {[](putheaders_tests::labelled& c) { c.args.stelst = "k"; }, "Set tables smaller than ACDIM, DDSET or MMEL", "put7re"},
        {[](putheaders_tests::labelled& c) { c.args.ddset = 8; }, "Set tables smaller than ACDIM, DDSET or MMEL", "put7re"},
                                  },
                                  1);
}

}  // namespace
