/*
 * Runs the copy_header routines on small arrays and compares the output with hand-worked
 * positions, an element-by-element reference, or an expected stop. A copy_spec holds the arguments
 * of one copy; helpers build a spec, a test changes a few fields, and call unpacks it into the
 * routine. For the real-to-real cases, copy_r supplies numbered input and a prefilled output, so
 * the result shows both which element arrived and which places stayed untouched. Stops are matched
 * on message, routine name and code, where 4 and 1 separate two groups of checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "core/zq_callinfo.h"
#include "hardata/har_data_copy.h"

namespace {

using i64v = std::vector<std::int64_t>;
using i32v = std::vector<std::int32_t>;

// One copy call; fields default to a plain direct selection.
struct copy_spec {
    // With acdim 1 the shape lists still start empty, so a test has to fill dims, start and count
    // itself before a copy can select anything.
    std::int32_t acdim = 1;
    std::string style = "nogaps";
    // One entry per dimension: 0 takes positions directly, -1 shifts them, and a positive n sends
    // them through n mapping tables in turn. Left empty, call fills in zeros.
    i32v nssmap;
    // Relation numbers, used up from left to right across the dimensions: a shifted dimension
    // takes one, a dimension with n maps takes n.
    i32v ssdecn;
    i64v ssmp;
    // For each relation number, the 1-based place in ssmp where its table begins.
    i64v ssmpst;
    // Shift per relation number, added to the position: relation 5 reads the fifth entry.
    i64v ssios;
    i64v count;
    // The first dimension varies fastest, so in a 3x4 array element (2,2) is position 2 + 1*3 = 5.
    i64v dims;
    i64v start;
    i64v out_dims;
    std::int64_t out_size = 0;
    // 1-based place in the output that receives the first element of the output block.
    std::int64_t out_start = 1;
};

// Input values 1, 2, 3, ...: each value tells its input position.
std::vector<float> positions(std::size_t n)
{
    std::vector<float> v(n);
    std::iota(v.begin(), v.end(), 1.0f);
    return v;
}

// An empty list gives 1, which fits the zero-dimensional case, where a single element is copied.
std::size_t product(const i64v& v)
{
    std::size_t p = 1;
    for (const auto x : v) p *= static_cast<std::size_t>(x);
    return p;
}

// The routines share one parameter list apart from the element types, so a single pointer type
// lets call drive each of them.
template <class In, class Out>
using member = void (*)(HAR_DATA_COPY_ARGS(In, Out));

template <class In, class Out>
void call(member<In, Out> f, const copy_spec& c, const std::vector<In>& in, std::vector<Out>& out)
{
    // Direct selection needs one zero per dimension. The max keeps a negative acdim from turning
    // into a huge unsigned length.
    i32v nssmap = c.nssmap.empty() ? i32v(static_cast<std::size_t>(std::max(c.acdim, 0)), 0) : c.nssmap;
    f(c.acdim, c.style, nssmap, c.ssdecn, c.ssmp, c.ssmpst, c.ssios, c.count, c.dims, c.start, in, c.out_dims,
      c.out_size, c.out_start, out);
}

// The copy of r_r with the output prefilled with -1.
std::vector<float> copy_r(const copy_spec& c)
{
    const std::vector<float> in = positions(product(c.dims));
    // Input values start at 1, so a -1 left in the result can only be a place the copy did not
    // write.
    std::vector<float> out(static_cast<std::size_t>(c.out_size), -1.0f);
    call<float, float>(har_data_write_r_r::copy_header_r_r, c, in, out);
    return out;
}

// Takes pairs of 1-based output position and value; positions not listed keep the -1 that copy_r
// prefills.
std::vector<float> expected(std::size_t size, const std::vector<std::pair<std::size_t, float>>& set)
{
    std::vector<float> v(size, -1.0f);
    for (const auto& [pos, value] : set) v[pos - 1] = value;
    return v;
}

void expect_stop(const std::function<void()>& f, const std::string& message, const std::string& routine, int code)
{
    // The "E-" prefix is added here, so the case tables can hold the bare message text.
    hartext_tests::expect_stop(f, "E-" + message, routine, code);
}

class copy_header : public testing::Test {
protected:
    void SetUp() override { zq_callinfo::init_callinfo(0, false, 0, {}); }
};

// Rows 2-3 of columns 2-4 in a 3x4 array, which are input positions 5, 6, 8, 9, 11 and 12. Many
// tests start from this valid spec and break one thing in it.
copy_spec two_by_slice()
{
    copy_spec c;
    c.acdim = 2;
    c.dims = {3, 4};
    c.start = {2, 2};
    c.count = {2, 3};
    c.out_dims = {3, 4};
    c.out_size = 12;
    return c;
}

// One dimension sent through two tables: relation 1 is {3, 1}, relation 2 is {2, 4, 6}. Element 1
// goes 1 -> 3 -> 6 and element 2 goes 2 -> 1 -> 2, so the copy reads positions 6 and 2, in that
// order.
copy_spec mapped_chain()
{
    copy_spec c;
    c.dims = {6};
    c.nssmap = {2};
    c.ssdecn = {1, 2};
    c.ssmpst = {1, 3};
    c.ssmp = {3, 1, 2, 4, 6};
    c.count = {2};
    c.start = {1};
    c.out_dims = {6};
    c.out_size = 8;
    c.out_start = 3;
    return c;
}

TEST_F(copy_header, worked_examples)
{
    copy_spec c = two_by_slice();
    EXPECT_EQ(copy_r(c), expected(12, {{1, 5}, {2, 6}, {3, 8}, {4, 9}, {5, 11}, {6, 12}}));
    c.style = "gaps";
    // The output shape equals the input shape, so with "gaps" each value lands at its own input
    // position, while "nogaps" packed the same six values into places 1 to 6.
    EXPECT_EQ(copy_r(c), expected(12, {{5, 5}, {6, 6}, {8, 8}, {9, 9}, {11, 11}, {12, 12}}));

    c = mapped_chain();
    EXPECT_EQ(copy_r(c), expected(8, {{3, 6}, {4, 2}}));
    c.style = "gaps  ";  // trailing blanks do not count
    // With "gaps" the mapped position also sets the output place: 6 goes to 3 + 6 - 1 = 8 and 2
    // goes to 3 + 2 - 1 = 4.
    EXPECT_EQ(copy_r(c), expected(8, {{8, 6}, {4, 2}}));

    c = copy_spec{};
    c.dims = {6};
    c.nssmap = {-1};
    c.ssdecn = {5};
    // Relation 5 shifts by 3, so elements 1 and 2 read positions 4 and 5.
    c.ssios = {0, 0, 0, 0, 3};
    c.start = {1};
    c.count = {2};
    c.out_size = 2;
    EXPECT_EQ(copy_r(c), expected(2, {{1, 4}, {2, 5}}));
}

// The coordinates of each selected element by the definition, for comparing
// the runs of the copy with an element-by-element walk.
std::vector<float> reference(const copy_spec& c, const std::vector<std::vector<std::int64_t>>& coords)
{
    std::vector<float> out(static_cast<std::size_t>(c.out_size), -1.0f);
    const bool gaps = c.style == "gaps";
    std::size_t total = 1;
    for (const auto& d : coords) total *= d.size();
    for (std::size_t t = 0; t < total; ++t) {
        // Splits the running number t into one index per dimension, first dimension fastest, which
        // is also the order in which "nogaps" packs the elements.
        std::size_t rest = t;
        std::int64_t pin = 1;
        std::int64_t pout = 1;
        std::int64_t sin = 1;
        std::int64_t sout = 1;
        for (std::size_t i = 0; i < coords.size(); ++i) {
            const std::int64_t ci = coords[i][rest % coords[i].size()];
            rest /= coords[i].size();
            pin += (ci - 1) * sin;
            // The stride grows by the full array dimension, not by the number of selected
            // elements, because skipped elements still take up room.
            sin *= c.dims[i];
            if (gaps) {
                pout += (ci - 1) * sout;
                sout *= c.out_dims[i];
            }
        }
        // With "gaps" the place follows from the coordinates in the output shape; otherwise it is
        // simply the count of elements before this one.
        const auto at = static_cast<std::size_t>(c.out_start - 1 + (gaps ? pout - 1 : static_cast<std::int64_t>(t)));
        out[at] = static_cast<float>(pin);
    }
    return out;
}

TEST_F(copy_header, runs_and_single_elements_agree_with_the_definition)
{
    struct run_case {
        copy_spec spec;
        std::vector<std::vector<std::int64_t>> coords;
    };
    copy_spec whole;  // leading dimensions whole: runs of 3, then of 12
    whole.acdim = 3;
    whole.dims = {3, 4, 2};
    whole.start = {1, 2, 1};
    whole.count = {3, 2, 2};
    whole.out_dims = {3, 4, 2};
    // The largest block is 24 elements from place 4, ending at 27, so 30 leaves untouched room on
    // both sides.
    whole.out_size = 30;
    whole.out_start = 4;
    copy_spec all = whole;
    all.start = {1, 1, 1};
    all.count = {3, 4, 2};
    copy_spec mixed = whole;  // dimension 2 shifted, dimension 3 mapped
    mixed.nssmap = {0, -1, 1};
    // Dimension 2 takes relation 1, a shift of 1, giving 2 and 3; dimension 3 takes relation 2,
    // whose table {2, 1} reverses the order.
    mixed.ssdecn = {1, 2};
    mixed.ssios = {1, 0};
    mixed.ssmpst = {1, 1};
    mixed.ssmp = {2, 1};
    mixed.start = {1, 1, 1};
    std::vector<run_case> cases = {
        {whole, {{1, 2, 3}, {2, 3}, {1, 2}}},
        {all, {{1, 2, 3}, {1, 2, 3, 4}, {1, 2}}},
        {mixed, {{1, 2, 3}, {2, 3}, {2, 1}}},
    };
    // In "gaps" the elements read from 7 and 8 go to places 16 and 18: the output stride of 2
    // separates neighbours, so they cannot be moved as one run.
    copy_spec narrow = whole;  // output wider in dimension 1: one element at a time in "gaps"
    narrow.dims = {1, 4, 2};
    narrow.out_dims = {2, 4, 2};
    narrow.count = {1, 2, 1};
    narrow.start = {1, 3, 2};
    narrow.out_size = 20;
    cases.push_back({narrow, {{1}, {3, 4}, {2}}});
    // Taken by non-const reference because the style is set in the stored spec before each of the
    // two runs.
    for (auto& c : cases) {
        for (const char* style : {"nogaps", "gaps"}) {
            c.spec.style = style;
            EXPECT_EQ(copy_r(c.spec), reference(c.spec, c.coords)) << style;
        }
    }
}

TEST_F(copy_header, empty_selection_and_zero_dimensions)
{
    copy_spec c = two_by_slice();
    c.count = {2, 0};
    c.style = "unknown";
    EXPECT_EQ(copy_r(c), expected(12, {}));  // nothing checked, nothing copied

    std::vector<m_str::str> in{m_str::str("a")};
    std::vector<m_str::str> out{m_str::str("x"), m_str::str("y")};
    copy_spec e;
    e.count = {0};
    e.dims = {1};
    e.start = {1};
    e.out_size = 2;
    call<m_str::str, m_str::str>(har_data_write_s_c::copy_header_s_s, e, in, out);
    EXPECT_EQ(out[0].length(), 0);  // emptied all the same
    EXPECT_EQ(out[1].length(), 0);

    // With no dimensions exactly one element is copied, the first of the input, to out_start.
    // Place 3 is the last that fits; 4 has to stop.
    copy_spec z;
    z.acdim = 0;
    z.dims = {};
    z.count = {};
    z.start = {};
    z.out_size = 3;
    z.out_start = 3;
    const std::vector<float> one{7.5f, 8.5f};
    std::vector<float> o(3, -1.0f);
    call<float, float>(har_data_write_r_r::copy_header_r_r, z, one, o);
    EXPECT_EQ(o, (std::vector<float>{-1.0f, -1.0f, 7.5f}));
    z.out_start = 4;
    expect_stop([&] { call<float, float>(har_data_write_r_r::copy_header_r_r, z, one, o); },
                "OutArray to small for Ccopy", "copy_Header_r_r", 4);
}

TEST_F(copy_header, input_checks_of_the_part)
{
    struct check_case {
        const char* what;
        std::function<void(copy_spec&)> change;
        std::string message;
        std::string routine;
    };
    const std::vector<check_case> cases = {
        {"capital style", [](copy_spec& c) { c.style = "GAPS"; }, "Invalid Copy Style", "copy_Header_r_r"},
        {"mapped start 2",
         [](copy_spec& c) {
             c = mapped_chain();
             c.start = {2};
             // A count of 9 fits neither the 6 inputs nor the 8 outputs, yet the start is what
             // gets reported, so that check must come first.
             c.count = {9};
         },
         "no mapping allowed with CStPos/=1", "copy_Header_r_r"},
        {"past the input", [](copy_spec& c) { c.start = {2, 3}; }, "Out of Range input Carray", "copy_Header_r_r"},
        {"count above output",
         [](copy_spec& c) {
             c.style = "gaps";
             c.out_dims = {1, 4};
         },
         "Out of range COutarray", "copy_Header_r_r"},
        {"output larger",
         [](copy_spec& c) {
             c.style = "gaps";
             c.out_dims = {4, 4};
             // Size 16 matches the 4x4 shape, which keeps the size check quiet and leaves only the
             // wider first dimension, 4 against 3, to be refused.
             c.out_size = 16;
         },
         "OutArray larger than CInArray in 'gaps'", "copy_Header_r_r"},
        {"gaps needs the whole shape",
         [](copy_spec& c) {
             c.style = "gaps";
             // The 3x4 output shape placed from 2 would end at 13, one past the 12 available.
             c.out_start = 2;
         },
         "OutArray to small for Ccopy", "copy_Header_r_r"},
        {"nogaps needs the selection",
         [](copy_spec& c) {
             c.out_size = 6;
             // Six packed elements from place 2 end at 7, one past the size of 6.
             c.out_start = 2;
         },
         "OutArray to small for Ccopy", "copy_Header_r_r"},
    };
    for (const auto& k : cases) {
        copy_spec c = two_by_slice();
        k.change(c);
        expect_stop([&] { copy_r(c); }, k.message, k.routine, 4);
    }
    // The style is refused in the member's own name; the shared checks name r_r.
    copy_spec c = two_by_slice();
    c.style = "GAPS";
    const std::vector<double> in(12, 1.0);
    std::vector<float> out(12);
    expect_stop([&] { call<double, float>(har_data_write_d_r::copy_header_d_r, c, in, out); }, "Invalid Copy Style",
                "copy_Header_d_r", 4);
    c.style = "nogaps";
    // Rows 3 to 4 of a dimension of 3, so the shared range check stops the copy.
    c.start = {3, 1};
    expect_stop([&] { call<double, float>(har_data_write_d_r::copy_header_d_r, c, in, out); },
                "Out of Range input Carray", "copy_Header_r_r", 4);
}

TEST_F(copy_header, loose_checks_pass_where_the_part_allows)
{
    copy_spec c = two_by_slice();
    c.out_dims = {0, 0};  // nogaps never reads the output shape
    c.out_size = 7;
    c.out_start = 2;
    EXPECT_EQ(copy_r(c), expected(7, {{2, 5}, {3, 6}, {4, 8}, {5, 9}, {6, 11}, {7, 12}}));

    // With a count of 1 in dimension 1, the wider 5 against 3 is accepted. Columns 2 to 4 then
    // start at output places 6, 11 and 16.
    c = two_by_slice();  // one selected element may sit in a larger output dimension
    c.style = "gaps";
    c.count = {1, 3};
    c.start = {1, 2};
    c.out_dims = {5, 4};
    c.out_size = 20;
    EXPECT_EQ(copy_r(c), expected(20, {{6, 4}, {11, 7}, {16, 10}}));
}

TEST_F(copy_header, selections_outside_either_array_are_refused)
{
    struct mend_case {
        const char* what;
        std::function<void(copy_spec&)> change;
        std::string message;
    };
    const std::vector<mend_case> cases = {
        {"shift past the input",
         [](copy_spec& c) {
             c.nssmap = {0, -1};
             c.ssdecn = {1};
             // Start 2 with count 3 ends at 4 and passes the plain range check; only after the
             // shift of 2 do the columns become 4, 5 and 6, past the 4 there are.
             c.ssios = {2};
         },
         "Selected position outside the input array"},
        {"mapped position past the input", [](copy_spec& c) { c = mapped_chain(); c.ssmp = {3, 1, 2, 4, 7}; },
         "Selected position outside the input array"},
        {"mapped position 0", [](copy_spec& c) { c = mapped_chain(); c.ssmp = {3, 1, 0, 4, 6}; },
         "Selected position outside the input array"},
        {"direct start 0", [](copy_spec& c) { c.start = {0, 2}; }, "Selected position outside the input array"},
        {"start past the output shape",
         [](copy_spec& c) {
             c.style = "gaps";
             c.count = {1, 3};
             c.start = {3, 2};
             // A count of 1 fits the output dimension of 2, but its position is 3, so comparing
             // counts alone would not catch it.
             c.out_dims = {2, 4};
             c.out_size = 8;
         },
         "Selected position outside the output array"},
        {"relation list short", [](copy_spec& c) { c = mapped_chain(); c.ssdecn = {1}; },
         "Subset tables too short for the selection"},
        {"relation number too big", [](copy_spec& c) { c = mapped_chain(); c.ssdecn = {1, 3}; },
         "Subset tables too short for the selection"},
        {"map past its table", [](copy_spec& c) { c = mapped_chain(); c.ssmpst = {1, 4}; },
         "Subset tables too short for the selection"},
        {"tables shorter than acdim", [](copy_spec& c) { c.acdim = 3; c.nssmap = {0, 0, 0}; },
         "Selection tables shorter than ACDIM"},
        {"output before its first element", [](copy_spec& c) { c.out_start = 0; },
         "Output position outside the output array"},
        {"negative count", [](copy_spec& c) { c.count = {-1, 3}; }, "Count of selected elements out of range"},
    };
    for (const auto& k : cases) {
        copy_spec c = two_by_slice();
        // A change may adjust the slice or replace the whole spec, so each case begins with a
        // fresh one.
        k.change(c);
        expect_stop([&] { copy_r(c); }, k.message, "copy_Header_r_r", 1);
    }
    copy_spec c = two_by_slice();
    const std::vector<float> in(11);  // one short of 3x4
    std::vector<float> out(12);
    expect_stop([&] { call<float, float>(har_data_write_r_r::copy_header_r_r, c, in, out); },
                "Input array smaller than its dimensions", "copy_Header_r_r", 1);
    const std::vector<float> full(12);
    // out_size still says 12 while the vector holds 5, so the real length is checked against the
    // stated size.
    std::vector<float> short_out(5);
    expect_stop([&] { call<float, float>(har_data_write_r_r::copy_header_r_r, c, full, short_out); },
                "Output array smaller than its size", "copy_Header_r_r", 1);
}

TEST_F(copy_header, conversions)
{
    copy_spec c;
    c.dims = {4};
    c.start = {1};
    c.count = {4};
    c.out_size = 4;
    std::vector<std::int32_t> ints(4);
    call<float, std::int32_t>(har_data_write_r_i::copy_header_r_i, c, {2.5f, -2.5f, 1.49f, -0.5f}, ints);
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and -0.5 gives -1.
    EXPECT_EQ(ints, (i32v{3, -3, 1, -1}));
    call<double, std::int32_t>(har_data_write_d_i::copy_header_d_i, c, {16777217.0, 2.5, -3.5, 1e3}, ints);
    // 16777217 has no 4-byte real of its own and comes out as 16777216, so the double is narrowed
    // to a float before it is rounded to an integer.
    EXPECT_EQ(ints, (i32v{16777216, 3, -4, 1000}));
    std::vector<float> reals(4);
    const double tie = 1.0 + 0x1p-24;       // halfway between two 4-byte reals: to the even one
    const double tie_up = 1.0 + 3 * 0x1p-24;
    call<double, float>(har_data_write_d_r::copy_header_d_r, c, {tie, tie_up, -tie, 0.1}, reals);
    EXPECT_EQ(reals, (std::vector<float>{1.0f, 1.0f + 0x1p-22f, -1.0f, 0.1f}));
    call<std::int32_t, float>(har_data_write_i_r::copy_header_i_r, c, {16777217, 16777219, -7, 0}, reals);
    // Both large integers lie halfway between two floats and go to the even one, one downwards and
    // the other upwards.
    EXPECT_EQ(reals, (std::vector<float>{16777216.0f, 16777220.0f, -7.0f, 0.0f}));
    std::vector<double> doubles(4);
    call<float, double>(har_data_write_r_d::copy_header_r_d, c, {0.1f, 1, 2, 3}, doubles);
    // Widening keeps the float's own value, which differs from the double 0.1.
    EXPECT_EQ(doubles[0], static_cast<double>(0.1f));
    call<std::int32_t, double>(har_data_write_i_d::copy_header_i_d, c, {2147483647, 1, 2, 3}, doubles);
    // A float could not hold 2147483647 exactly, so this value shows that the integer goes
    // straight to double.
    EXPECT_EQ(doubles[0], 2147483647.0);
    std::vector<std::int64_t> q(4);
    call<std::int64_t, std::int64_t>(har_data_write_q_q::copy_header_q_q, c, {1LL << 40, 2, 3, 4}, q);
    EXPECT_EQ(q[0], 1LL << 40);
    std::vector<std::int32_t> l(4);
    call<std::int32_t, std::int32_t>(har_data_write_l_l::copy_header_l_l, c, {0, 1, -1, 5}, l);
    // The values are carried over as they are; -1 and 5 are not reduced to 1.
    EXPECT_EQ(l, (i32v{0, 1, -1, 5}));
}

TEST_F(copy_header, characters_and_strings)
{
    // Two strings of 3 characters; the second and third characters of each.
    copy_spec c;
    // The characters of a string form the first dimension, so start 2 and count 2 pick "bc" from
    // "abc" and "ef" from "def".
    c.acdim = 2;
    c.dims = {3, 2};
    c.start = {2, 1};
    c.count = {2, 2};
    c.out_size = 4;
    std::vector<char> out(4, '.');
    const std::string in = "abcdef";
    call<char, char>(har_data_write_c_c::copy_header_c_c, c, std::vector<char>(in.begin(), in.end()), out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "bcef");

    copy_spec s;
    s.style = "gaps";
    s.dims = {3};
    s.start = {2};
    s.count = {1};
    s.out_dims = {3};
    s.out_size = 3;
    std::vector<m_str::str> strings{m_str::str("one"), m_str::str("two"), m_str::str("three")};
    std::vector<m_str::str> held{m_str::str("x"), m_str::str("y"), m_str::str("z")};
    call<m_str::str, m_str::str>(har_data_write_s_c::copy_header_s_s, s, strings, held);
    // Unlike numbers, which keep their old value in the gaps, strings that are not selected are
    // emptied.
    EXPECT_EQ(held[0].length(), 0);
    EXPECT_EQ(held[1].view(), "two");
    EXPECT_EQ(held[2].length(), 0);
}

TEST_F(copy_header, checks_alone_and_contiguous_dimensions)
{
    const i64v st{1, 1, 2};
    const i64v n{3, 4, 1};
    const i64v d{3, 4, 5};
    const i32v direct{0, 0, 0};
    // Counts the leading dimensions that are taken directly and whole: 3 of 3 and 4 of 4 qualify,
    // 1 of 5 ends the count at 2.
    EXPECT_EQ(har_data_write_methods::determine_mem_cont_dim(3, n, d, direct, st), 2);
    EXPECT_EQ(har_data_write_methods::determine_mem_cont_dim(0, n, d, direct, st), 0);
    // A shifted dimension ends the count even though all 4 of its elements are selected.
    EXPECT_EQ(har_data_write_methods::determine_mem_cont_dim(3, n, d, i32v{0, -1, 0}, st), 1);
    EXPECT_EQ(har_data_write_methods::determine_mem_cont_dim(3, i64v{2, 4, 1}, d, direct, st), 0);
    har_data_write_methods::test_write_input(st, n, d, direct, 3);  // passes
    // Dimension 3 is out of range as well, with start 9 in 5, but the mapped start in dimension 1
    // is reported. The next call drops the mapping and then gets the range message.
    expect_stop([&] { har_data_write_methods::test_write_input(i64v{2, 1, 9}, n, d, i32v{1, 0, 0}, 3); },
                "no mapping allowed with CStPos/=1", "copy_Header_r_r", 4);
    expect_stop([&] { har_data_write_methods::test_write_input(i64v{1, 1, 9}, n, d, direct, 3); },
                "Out of Range input Carray", "copy_Header_r_r", 4);
}

}  // namespace
