// Nested arrays, the matrix record and the memory figures and checks.
#include <algorithm>

#include <gtest/gtest.h>

#include "harmodel/zqdyndim.h"
#include "runtime/zqgenfunc.h"

#include "model_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;



// The highs passed here are the highest valid indexes, not lengths: {2, 3} gives 2 + 1 = 3 outer
// slots and 3 + 1 = 4 cells in each used row. Slot 0 exists so that indexes can count from 1, and
// its own row stays empty.
TEST(ZQDynDim, SetLengthB1LeavesSlotZeroEmpty)
{
    TZQDim2<Single> a;
    const int32_t highs[2] = {2, 3};
    TZQArrays::ZQSetLengthB1(a, highs);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[0].empty());
    EXPECT_EQ(a[1], (std::vector<Single>{0, 0, 0, 0}));
    EXPECT_EQ(a[2].size(), 4u);
    // Re-sizing keeps the cells within the new bounds and adds zero cells.
    a[1][3] = 7;
    a[2][1] = 5;
    const int32_t bigger[2] = {3, 4};
    TZQArrays::ZQSetLengthB1(a, bigger);
    EXPECT_EQ(a[1][3], 7);
    EXPECT_EQ(a[2][1], 5);
    EXPECT_EQ(a[3], (std::vector<Single>{0, 0, 0, 0, 0}));
    // An inner high of 0 gives an empty row, not a row holding just slot 0.
    const int32_t zero_inner[2] = {2, 0};
    TZQArrays::ZQSetLengthB1(a, zero_inner);
    EXPECT_TRUE(a[1].empty());
    TZQArrays::ZQSetLengthB1(a, std::span<const int32_t>());
    EXPECT_TRUE(a.empty());
    TZQDim1<std::string> s;
    // The length is the high plus one, so -1 means 0 elements and is accepted, not refused.
    const int32_t high[1] = {-1};
    TZQArrays::ZQSetLengthB0HighDim(s, high);
    EXPECT_TRUE(s.empty());
    // A level whose byte size does not fit 32 bits is a range error.
    TZQDim1<Integer> huge;
    // With four-byte integers this needs about 2,400,000,000 bytes. That is above the signed limit
    // of 2,147,483,647 but below the unsigned one, so the signed limit is what is tested.
    const int32_t too_many[1] = {600000000};
    EXPECT_THROW(TZQArrays::ZQSetLengthB1(huge, too_many), ERangeError);
}

TEST(ZQDynDim, MemoryFigures)
{
    // Two rows of three four-byte cells take 2 * 3 * 4 = 24 bytes. The shape adds 28 + 64 + 28,
    // the same terms as in the Boolean line below, which makes 144.
    EXPECT_EQ(TZQMatBase<Single>::MemNeeded(dims({1, 1, 1, 1, 1, 2, 3})), 144);
    // With an innermost length of 1 the heap bookkeeping is 8 per block.
    EXPECT_EQ(TZQMatBase<Single>::MemNeeded(dims({1, 1, 1, 1, 1, 2, 1})), 8 + 28 + 64 + 56);
    // Between these two lines only the first term changes with the element type: 6 one-byte cells,
    // then 6 strings at 340 each. The rest follows from the shape.
    EXPECT_EQ(TZQMatBase<Boolean>::MemNeeded(dims({1, 1, 1, 1, 1, 2, 3})), 6 + 28 + 64 + 28);
    EXPECT_EQ(TZQMatBase<std::string>::MemNeeded(dims({1, 1, 1, 1, 1, 2, 3})), 6 * 340 + 28 + 64 + 28);
    int64_t data = 0, pointers = 0, heap = 0;
    // 1000 x 1000 reals: 3906.25 KB of data, 4004 sub-arrays.
    EXPECT_EQ(EstimateArrayKB(dims({1, 1, 1, 1, 1, 1000, 1000}), 4, data, pointers, heap), 3906 + 4 + 4);
    EXPECT_EQ(data, 3906);
    EXPECT_EQ(pointers, 4);  // 4005 * 4 = 16020 bytes
    EXPECT_EQ(heap, 4);
    // Halves round to even: 512 bytes is 0 KB, 1536 bytes is 2 KB.
    EXPECT_EQ(EstimateArrayKB(dims({1, 1, 1, 1, 1, 1, 128}), 4, data, pointers, heap), 0 + 0 + 0);
    EXPECT_EQ(EstimateArrayKB(dims({1, 1, 1, 1, 1, 1, 384}), 4, data, pointers, heap), 2);
}

TEST(ZQDynDim, CheckArrayMemLimitsAndMessages)
{
    // The figures are physical memory, available virtual memory and memory in use, in MB. The
    // budget is the smaller of the first two less 50, so 2048 - 50 = 1998, the number quoted in
    // the messages below.
    fixed_memory mem(2048, 3900, 12);
    std::string msg;
    EXPECT_FALSE(CheckArrayMem(dims({1, 1, 1, 1, 1, 1, 536870911}), msg));
    EXPECT_EQ(msg, "Dimension too large(536870911), max is 536870910");
    EXPECT_TRUE(CheckArrayMem(dims({1, 1, 1, 1, 1, 1000, 1000}), msg));
    // Success clears msg, which still held the dimension error from the call before.
    EXPECT_EQ(msg, "");
    // 536,870,910 passes the dimension test and fails on memory.
    EXPECT_FALSE(CheckArrayMem(dims({1, 1, 1, 1, 1, 1, 536870910}), msg));
    // The lengths are printed innermost first. The reals need 2,147,483,640 bytes, 8 short of 2048
    // MB, so the MB figure is rounded and not cut down to 2047.
    EXPECT_EQ(msg,
              "Not enough memory for Real array size (536870910*1*1*1*1*1*1) \r\n"
              "Required: 2048 MB, [Reals:2048MB, Pointers:0MB, Heap overhead:0MB]\r\n"
              "Available: 1998 MB.   Already used: 12 MB. \r\n");
    // Lengths whose product does not fit 64 bits are refused, not wrapped.
    EXPECT_FALSE(CheckArrayMem(dims({536870910, 536870910, 536870910, 536870910, 1, 1, 1}), msg));
    // Four lengths near 2^29 multiply to about 2^116, and a wrapped product could look small
    // enough to pass. Only the start of the message is compared, so the size figures for such a
    // case are left open.
    EXPECT_EQ(msg.substr(0, 69), "Not enough memory for Real array size (1*1*1*536870910*536870910*5368");
    EXPECT_FALSE(TZQMatBase<Single>::EnoughMem(dims({536870910, 536870910, 536870910, 4, 1, 1, 1})).OK);
    // 600,000,000 four-byte cells take about 2289 MB against a budget of 1998. EnoughMem reports
    // through a TResult with code -1, and its message names the element type and gives no
    // breakdown, unlike that of CheckArrayMem.
    const TResult r = TZQMatBase<Single>::EnoughMem(dims({1, 1, 1, 1, 1, 30000, 20000}));
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, -1);
    EXPECT_EQ(r.Msg,
              "Not enough memory for Single array size (20000*30000*1*1*1*1*1) \r\n"
              "Required: 2289 MB, \r\nAvailable: 1998 MB. \r\nAlready used: 12 MB. \r\n");
    TZQMatBase<Single> m;
    // A refused allocation must leave the matrix without a root, so that later calls see it as
    // unallocated.
    EXPECT_FALSE(m.AllocMat(dims({1, 1, 1, 1, 1, 30000, 20000})).OK);
    EXPECT_FALSE(m.HasRoot());
}

TEST(ZQDynDim, MemoryBudget)
{
    struct Case {
        uint32_t phys, avail_virtual, budget;
    };
    // Each budget is the smaller figure less 50. Virtual memory limits the first case, 3900 - 50,
    // and physical memory the second, 2048 - 50. The last case is the lower edge, 50 - 50 = 0.
    const Case cases[] = {{16384, 3900, 3850}, {2048, 3900, 1998}, {3900, 3900, 3850}, {50, 100, 0}};
    for (const auto& c : cases) {
        TMemStatusMB s;
        s.TotalPhys = c.phys;
        s.AvailVirtual = c.avail_virtual;
        EXPECT_EQ(MemBudgetFromStatus(s), c.budget);
    }
    // One MB below that edge the unsigned result would wrap to a huge budget, so the call has to
    // throw instead.
    TMemStatusMB low;
    low.TotalPhys = 49;
    low.AvailVirtual = 4000;
    EXPECT_THROW(MemBudgetFromStatus(low), EIntOverflow);
    // Bytes are cut down to whole MB here: one byte short of a megabyte counts as 0, unlike the
    // rounded MB in the memory messages.
    EXPECT_EQ(BytesToMB(1048575), 0u);
    EXPECT_EQ(BytesToMB(1048576), 1u);
    // The machine's own figures: some physical memory, and a budget below it.
    TMemStatusMB now;
    // This test sets up no fixed_memory, so the figures differ between machines and only bounds
    // can be checked.
    GetMemStatus(now);
    EXPECT_GT(now.TotalPhys, 50u);
    EXPECT_LE(now.MemoryLoad, 100u);
    EXPECT_LT(AvailMemBudgetMB(), now.TotalPhys);
    EXPECT_GT(ProcessWorkingSetMB(), 0u);
}

TEST(ZQDynDim, MatrixCellsAndAccessors)
{
    TZQMatBase<Single> m;
    // Before allocation a read gives the zero of the type and a write has no cell to go to. Both
    // must return quietly, since an exception would fail the test.
    EXPECT_EQ(m.GetValue(dims({1, 1, 1, 1, 1, 1, 1})), 0.0f);
    m.SetValue(3, dims({1, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(m.AllocMat(dims({1, 1, 1, 1, 2, 3, 4})).OK);
    // Natural order: the innermost index runs fastest.
    m.SetValueNx(9, dims({1, 1, 1, 1, 2, 1, 3}));
    // In a 2 x 3 x 4 block, cell (2,1,3) lies at (2-1)*12 + (1-1)*4 + (3-1) = 14, counting from 0.
    EXPECT_EQ(m.Cells()[12 + 2], 9);
    // Header order is the reverse.
    EXPECT_EQ(m.GetValueRx(dims({3, 1, 2, 1, 1, 1, 1})), 9);
    // The index vector selects the run (2,1) and the subscript selects the cell in it; the
    // vector's last entry is 1 here and does not shift the view.
    EXPECT_EQ(m.GetD1Nx(dims({1, 1, 1, 1, 2, 1, 1}))[3], 9);
    EXPECT_EQ(m.GetValue(dims({1, 1, 1, 1, 3, 1, 1})), 0.0f);  // outside the lengths

    TZQMatBase<Single> copy;
    ASSERT_TRUE(m.CopyToMat(copy).OK);
    EXPECT_EQ(copy.GetValueNx(dims({1, 1, 1, 1, 2, 1, 3})), 9);
    copy.SetValueNx(1, dims({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 1, 1})), 0);

    ASSERT_TRUE(m.ReDimMat(dims({1, 1, 1, 1, 2, 3, 4})).OK);
    // Values keep their indexes, not their offsets: (2,1,3) moves from offset 14 to 1*6 + 0*3 + 2
    // = 8, and the store shrinks to 3 * 2 * 3 = 18 cells.
    ASSERT_TRUE(m.ReDimMat(dims({1, 1, 1, 1, 3, 2, 3})).OK);
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 2, 1, 3})), 9);
    EXPECT_EQ(m.Cells().size(), 18u);
    ASSERT_TRUE(m.FreeMat().OK);
    // With no root after FreeMat, ReDimMat refuses with code 1 and does not allocate, even for a
    // valid shape.
    const TResult r = m.ReDimMat(dims({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Msg, "Unexpected nil Root");

    TZQMatBase<std::string> s;
    EXPECT_EQ(s.GetValue(dims({1, 1, 1, 1, 1, 1, 1})), "");
    TZQMatBase<Boolean> b;
    ASSERT_TRUE(b.AllocMat(dims({1, 1, 1, 1, 1, 2, 2})).OK);
    // Entry 0 of the vector is skipped, so five values fill four cells: true, false, false, true
    // for (1,1), (1,2), (2,1), (2,2). Reading from entry 0 would turn both checks below round.
    ASSERT_TRUE(b.Vec2Mat({false, true, false, false, true}).OK);
    EXPECT_TRUE(b.GetValue(dims({1, 1, 1, 1, 1, 2, 2})));
    EXPECT_FALSE(b.GetValue(dims({1, 1, 1, 1, 1, 1, 2})));

    TZQDim2<Integer> t;
    std::string msg;
    // Sizes 2 and 3 give 3 by 4 slots, since slot 0 is spare at both levels. After the transpose
    // the outer level therefore has 3 + 1 = 4.
    AllocIntArr2(t, 2, 3, msg);
    t[1][3] = 13;
    t[2][1] = 21;
    ASSERT_TRUE(TZQMatBase<Integer>::TransposeMat(t).OK);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3][1], 13);
    EXPECT_EQ(t[1][2], 21);
}

TEST(ZQDynDim, DimensionVectors)
{
    std::string text, msg;
    DimsToTextRev(dims({1, 1, 1, 1, 1, 4, 3}), 7, '*', text);
    EXPECT_EQ(text, "3*4*1*1*1*1*1");
    DimsToText(dims({1, 1, 1, 1, 1, 4, 3}), 7, 'x', text);
    EXPECT_EQ(text, "1x1x1x1x1x4x3");
    // A count of 0 lengths clears the text left by the call before.
    DimsToTextRev(dims({1, 1, 1, 1, 1, 4, 3}), 0, '*', text);
    EXPECT_EQ(text, "");
    struct Case {
        int pos, fill;
        std::array<int32_t, 7> want;
    };
    // DropDim removes the entry at pos, counted from 1, shifts the earlier ones one place right
    // and puts fill in front. With pos 3 the length 4 goes, and 2 and 3 move into places 2 and 3.
    const Case cases[] = {{3, -1, {-1, 2, 3, 5, 6, 7, 8}}, {1, 1, {1, 3, 4, 5, 6, 7, 8}}, {7, 1, {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& c : cases) {
        TDims out;
        EXPECT_TRUE(DropDim(dims({2, 3, 4, 5, 6, 7, 8}), out, c.pos, c.fill, msg));
        EXPECT_EQ(out.V, c.want) << c.pos;
    }
    // The product has to be formed in 64 bits: 1000 * 1000 * 1000 * 5 is beyond the 32-bit range
    // of the single lengths.
    EXPECT_EQ(DimsElemCount(dims({1000, 1000, 1000, 1, 1, 1, 5})), 5000000000LL);
}

TEST(ZQDynDim, PlainRoutines)
{
    std::string msg;
    void* p = nullptr;
    // A request for 0 bytes succeeds and leaves the pointer nil, so success has to be read from
    // the result and not from the pointer.
    EXPECT_TRUE(SafeGetMem(p, msg, 0));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(SafeGetMem(p, msg, -1));
    EXPECT_EQ(msg, "Size<0 [SafeGetMem]");
    EXPECT_TRUE(SafeGetMem(p, msg, 16));
    // A refused call sets its pointer to nil, so a copy is passed. The block's address stays in p
    // and can still be freed below.
    void* q = p;
    EXPECT_FALSE(SafeGetMem(q, msg, 16));
    EXPECT_EQ(msg, "pointer should be nil [SafeGetMem]");
    EXPECT_EQ(q, nullptr);
    EXPECT_TRUE(SafeFreeMem(p, msg, 16));
    EXPECT_EQ(p, nullptr);

    TZQDim1<std::string> v;
    // The number passed is the highest index in use: 0 puts "one" at index 1 with slot 0 left
    // empty, and 1 puts the next string at index 2.
    AppendStringVec(v, "one", 0, msg);
    EXPECT_EQ(v, (std::vector<std::string>{"", "one"}));
    AppendStringVec(v, "two", 1, msg);
    EXPECT_EQ(v, (std::vector<std::string>{"", "one", "two"}));
    TZQDim1<std::string> dst;
    int32_t max_len = 0;
    CopyStringVec(v, dst, max_len, 2, msg);
    EXPECT_EQ(max_len, 3);
    EXPECT_EQ(dst, v);
    // The longest of these empty strings has length 0, yet the reported maximum is held to at
    // least 1.
    CopyStringVec(TZQDim1<std::string>(3), dst, max_len, 2, msg);
    EXPECT_EQ(max_len, 1);

    TZQDim1<Integer> iv;
    AllocIntVec(iv, 3, msg);
    EXPECT_EQ(iv.size(), 4u);
    TZQDim1<Single> rv;
    AllocRealVec(rv, 3, msg);
    EXPECT_EQ(rv.size(), 4u);
    // These checks return true when the expectation is broken: ExpectedNil for an array that has
    // storage, UnexpectedNil for a matrix that has none.
    EXPECT_TRUE(ExpectedNil(rv, msg));
    EXPECT_EQ(msg, "Expected Nil Pointer");
    TZQMatBase<Single> m;
    EXPECT_TRUE(UnexpectedNil(m, msg));
    EXPECT_EQ(msg, "Unexpected Nil Pointer");
    EXPECT_FALSE(CopyRealZQMat(m, m, msg));
    EXPECT_EQ(msg, "Unexpected nil Root [CopyRealZQMat]");

    TZQDim2<Integer> a;
    AllocIntArr2(a, 2, 2, msg);
    a[2][2] = 4;
    // The old sizes 2, 2 come before the new sizes 3, 1. Cell [2][2] is beyond the new inner
    // bound, so the 4 is dropped and row 2 keeps slot 0 and one zero cell.
    ReDimIntArr2(a, 2, 2, 3, 1, msg);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a[2], (std::vector<Integer>{0, 0}));
}

TEST(ZQDynDim, DynArray)
{
    // A negative length is taken as 0.
    auto d = TDynArray<std::string>::Create(-2);
    EXPECT_EQ(d.Length(), 0);
    // Index -1 means the last element, or an append if there is none: it stores "a" in the empty
    // array and later turns "c" into "C". Indexes count from 0 here, so 1 replaces "b", and 9,
    // past the end, appends.
    d.SetVal("a", -1);
    d.Add("b").Add("c");
    d.SetVal("B", 1);
    d.SetVal("C", -1);
    d.SetVal("d", 9);
    EXPECT_EQ(d.A, (std::vector<std::string>{"a", "B", "C", "d"}));
    EXPECT_EQ(TDynArray<std::string>::Create(2).Length(), 2);
}

}  // namespace

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;

// A value unlike the zero of each element type, and the type's name in the
// memory message.
template <typename T> struct cell_case;
// The primary template is only declared, so a type added to cell_types without a specialisation
// here does not compile. The name must be the one EnoughMem prints, because a test below compares
// it with the message.
template <> struct cell_case<Single> {
    static Single value() { return 2.5f; }
    static constexpr const char* name = "Single";
};
template <> struct cell_case<Integer> {
    static Integer value() { return -7; }
    static constexpr const char* name = "Integer";
};
template <> struct cell_case<std::string> {
    static std::string value() { return "cell"; }
    static constexpr const char* name = "string";
};
template <> struct cell_case<Boolean> {
    static Boolean value() { return true; }
    static constexpr const char* name = "Boolean";
};

template <typename T> class MatrixInstances : public ::testing::Test {};
using cell_types = ::testing::Types<Single, Integer, std::string, Boolean>;
// GoogleTest calls GetName for each type in the list, so results are labelled with the element
// type instead of its position.
class cell_type_names {
public:
    template <typename T> static std::string GetName(int) { return cell_case<T>::name; }
};
TYPED_TEST_SUITE(MatrixInstances, cell_types, cell_type_names);

TYPED_TEST(MatrixInstances, LevelViewsShareTheCellsAndCountFromOne)
{
    using T = TypeParam;
    fixed_memory memory;
    const T v = cell_case<T>::value();
    TZQMatBase<T> m;
    ASSERT_TRUE(m.AllocMat(dims({1, 1, 1, 1, 2, 3, 4})).OK);
    const TDims cell = dims({1, 1, 1, 1, 2, 3, 4});

    // A write through the whole array's view lands in cell (1,1,1,1,2,3,4).
    m.GetD7Nx(cell)[1][1][1][1][2][3][4] = v;
    EXPECT_EQ(m.GetValueNx(cell), v);
    EXPECT_EQ(m.Cells()[23], v);  // the last cell in natural order
    // Each level from the same index vector, its indexes from 1.
    EXPECT_EQ(m.GetD1Nx(cell)[4], v);
    EXPECT_EQ(m.GetD2Nx(cell)[3][4], v);
    EXPECT_EQ(m.GetD3Nx(cell)[2][3][4], v);
    EXPECT_EQ(m.GetD4Nx(cell)[1][2][3][4], v);
    EXPECT_EQ(m.GetD5Nx(cell)[1][1][2][3][4], v);
    EXPECT_EQ(m.GetD6Nx(cell)[1][1][1][2][3][4], v);
    EXPECT_EQ(m.GetD1Nx(cell).Length(), 4);
    EXPECT_EQ(m.GetD2Nx(cell).Length(), 3);
    EXPECT_EQ(m.GetD3Nx(cell).Length(), 2);
    EXPECT_EQ(m.GetD1Nx(dims({1, 1, 1, 1, 1, 3, 1})).Run().size(), 4u);
    // Row (1,1) is another run than row (2,3), so its fourth cell is still empty.
    EXPECT_EQ(m.GetD1Nx(dims({1, 1, 1, 1, 1, 1, 1}))[4], T{});

    // Slot 0 and slots beyond the length are outside, at every level, and
    // so is an index vector outside the lengths.
    EXPECT_THROW(m.GetD1Nx(cell)[0], ERangeError);
    EXPECT_THROW(m.GetD1Nx(cell)[5], ERangeError);
    // The fifth level has length 2, so index 3 is refused there, before an inner level is reached.
    EXPECT_THROW(m.GetD7Nx(cell)[1][1][1][1][3], ERangeError);
    EXPECT_THROW(m.GetD1Nx(dims({1, 1, 1, 1, 3, 1, 1})), ERangeError);
    EXPECT_THROW(m.GetD2Nx(dims({0, 1, 1, 1, 1, 1, 1})), ERangeError);

    // A record copy shares the cells; CopyToMat gives cells of their own.
    TZQMatBase<T> shared = m;
    shared.GetD1Nx(dims({1, 1, 1, 1, 1, 1, 1}))[1] = v;
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 1, 1})), v);
    TZQMatBase<T> own;
    ASSERT_TRUE(m.CopyToMat(own).OK);
    own.SetValueNx(T{}, cell);
    EXPECT_EQ(m.GetValueNx(cell), v);

    // A view and a copy keep the cells alive after the matrix lets go.
    TZQDimView<T, 1> innermost = m.GetD1Nx(cell);
    ASSERT_TRUE(m.FreeMat().OK);
    EXPECT_EQ(innermost[4], v);
    EXPECT_EQ(shared.GetValueNx(cell), v);
    // With the cells gone, the view of the whole array is merely empty, while a view of one run
    // needs an index vector within the lengths and throws. GetValue falls back to the zero value.
    EXPECT_EQ(m.GetD7Nx(cell).Length(), 0);
    EXPECT_THROW(m.GetD1Nx(cell), ERangeError);
    EXPECT_EQ(m.GetValue(cell), T{});
}

// Stores of a megabyte and more are taken from the system apart from the
// heap: they too start empty, outlive the matrix in a view, and come back
// empty when allocated again after being written.
TYPED_TEST(MatrixInstances, LargeStoresStartEmptyAndOutliveTheMatrixInAView)
{
    using T = TypeParam;
    fixed_memory memory;
    const T v = cell_case<T>::value();
    // 1200 * 1000 = 1,200,000 cells pass a megabyte (1,048,576 bytes) even at one byte a cell.
    const TDims large = dims({1, 1, 1, 1, 1, 1200, 1000});
    const TDims last = dims({1, 1, 1, 1, 1, 1200, 1000});
    // The second round may be given storage that the first filled with v, so its count of empty
    // cells catches a store reused without clearing.
    for (int round = 0; round < 2; ++round) {
        TZQMatBase<T> m;
        ASSERT_TRUE(m.AllocMat(large).OK);
        ASSERT_EQ(m.Cells().size(), 1200000u);
        EXPECT_EQ(std::count(m.Cells().begin(), m.Cells().end(), T{}), 1200000) << "round " << round;
        std::fill(m.Cells().begin(), m.Cells().end(), v);
        // The view has to be taken before FreeMat, since it alone keeps the store alive for the
        // reads after it.
        TZQDimView<T, 1> row = m.GetD1Nx(last);
        ASSERT_TRUE(m.FreeMat().OK);
        EXPECT_EQ(row[1000], v);
        EXPECT_EQ(row[1], v);
    }
}

TYPED_TEST(MatrixInstances, EachInstanceSizesCopiesAndRefusesByItsOwnRules)
{
    using T = TypeParam;
    fixed_memory memory(2048, 3900, 12);
    const T v = cell_case<T>::value();
    // 3,600,000,000 cells need over 3400 MB even at one byte each, so the 1998 MB budget refuses
    // all four types.
    const TResult big = TZQMatBase<T>::EnoughMem(dims({1, 1, 1, 1, 1, 60000, 60000}));
    EXPECT_FALSE(big.OK);
    EXPECT_EQ(big.Code, -1);
    EXPECT_TRUE(big.Msg.starts_with(std::string("Not enough memory for ") + cell_case<T>::name +
                                    " array size (60000*60000*1*1*1*1*1) \r\n"))
        << big.Msg;

    TZQMatBase<T> m;
    ASSERT_TRUE(m.AllocMat(dims({1, 1, 1, 1, 1, 2, 3})).OK);
    // Entry 0 is skipped, so the two v values land in (1,3) and (2,3), the last column.
    ASSERT_TRUE(m.Vec2Mat({T{}, T{}, T{}, v, T{}, T{}, v}).OK);
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 1, 3})), v);
    EXPECT_EQ(m.GetValueRx(dims({3, 2, 1, 1, 1, 1, 1})), v);
    // Narrowing to two columns drops both values. If the flat store were kept as it was, the v at
    // offset 2 would turn up in cell (2,1), which is read below.
    ASSERT_TRUE(m.ReDimMat(dims({1, 1, 1, 1, 1, 3, 2})).OK);
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 2, 2})), T{});
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 2, 1})), T{});
    EXPECT_EQ(m.GetValueNx(dims({1, 1, 1, 1, 1, 1, 2})), T{});
    EXPECT_EQ(m.Cells().size(), 6u);

    TZQDim2<T> t;
    const int32_t highs[2] = {1, 2};
    TZQArrays::ZQSetLengthB1(t, highs);
    t[1][2] = v;
    ASSERT_TRUE(TZQMatBase<T>::TransposeMat(t).OK);
    EXPECT_EQ(t[2][1], v);

    // The nested form has the shape of the seven-level array.
    TZQRoot<T> root;
    const int32_t root_highs[7] = {1, 1, 1, 1, 1, 2, 3};
    TZQArrays::ZQSetLengthB1(root, root_highs);
    EXPECT_EQ(root.size(), 2u);
    EXPECT_TRUE(root[0].empty());
    EXPECT_EQ(root[1][1][1][1][1][2].size(), 4u);
}

// An element list copied shares its names; a change through any holder
// leaves every other holder's names as they were.
TEST(ElementList, CopiesShareUntilChanged)
{
    const std::vector<std::string> names{"", "c1", "c2"};
    TZQElementList a = names;
    TZQElementList b = a;
    // Equal addresses prove sharing; equal contents alone would also fit a copy.
    EXPECT_EQ(&a.Items(), &b.Items());
    EXPECT_EQ(b, names);
    // A write through a non-const holder first gives that holder names of its own, so a still has
    // "c1".
    b[1] = "x";
    EXPECT_EQ(a, names);
    EXPECT_EQ(b, (std::vector<std::string>{"", "x", "c2"}));
    TZQElementList c = a;
    c.push_back("c3");
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(c.size(), 4u);
    // Assignment drops the four names c held and shares those of a again, so Edit has to separate
    // them before the clear.
    c = a;
    c.Edit().clear();
    EXPECT_EQ(a, names);
    EXPECT_TRUE(c.empty());
    // Reading through a const holder never makes names of its own.
    const TZQElementList d = a;
    EXPECT_EQ(d[2], "c2");
    EXPECT_EQ(&d.Items(), &a.Items());
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(d, names);
    EXPECT_EQ(TZQElementList(), TZQElementList(std::vector<std::string>{}));
}

}  // namespace
