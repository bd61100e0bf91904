// Statistics of real matrices, the all-zero test and the reduction of a
// matrix to a table, for each element type.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "harmodel/zqdyndim.h"

#include "model_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;



template <typename T>
TZQMatBase<T> matrix(std::array<int32_t, 7> lengths, const std::vector<T>& cells)
{
    TZQMatBase<T> m;
    // EXPECT, because ASSERT can't be used in a function that returns a value; the test goes on
    // after a failure here.
    EXPECT_TRUE(m.AllocMat(dims(lengths)).OK);
    // Cells are given in flat order, dimension 7 running fastest. There must be no more of them
    // than the product of the lengths, since the copy has no bound of its own.
    std::copy(cells.begin(), cells.end(), m.Cells().begin());
    return m;
}

TEST(MatrixStatistics, SummaryOfEachCase)
{
    fixed_memory memory;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct stats_case {
        const char* name;
        std::vector<float> cells;
        int64_t pos, neg, non_zero, zero;
        double tot_pos, tot_neg, max, min, largest_abs, smallest_abs;
    };
    // The two magnitudes keep their sign, so "mixed" has -4 as its largest, and a tie goes to the
    // negative value. Zero cells count for the maximum, which is 0 in "negative only", but not for
    // the smallest magnitude unless there is nothing else.
    const stats_case cases[] = {
        {"mixed", {1, -2, 0, 3, 0, -4}, 2, 2, 4, 2, 4, -6, 3, -4, -4, 1},
        {"tie", {2, -2, 0, 0, 0, 0}, 1, 1, 2, 4, 2, -2, 2, -2, -2, -2},
        {"zeros", {0, 0, 0, 0, 0, 0}, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0},
        {"negative only", {-1, -5, 0, 0, 0, -0.5f}, 0, 3, 3, 3, 0, -6.5, 0, -5, -5, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZQMatBase<Single> m = matrix<Single>({1, 1, 1, 1, 1, 2, 3}, c.cells);
        // A leftover text, to show that success clears the message.
        std::string msg = "x";
        ASSERT_TRUE(GetSummaryRealZQMat(m, msg));
        EXPECT_EQ(msg, "");
        EXPECT_EQ(m.ElmCount, 6);
        EXPECT_EQ(m.PosCount, c.pos);
        EXPECT_EQ(m.Negcount, c.neg);
        EXPECT_EQ(m.NonZeroCount, c.non_zero);
        EXPECT_EQ(m.ZeroCount, c.zero);
        EXPECT_EQ(m.MatTotPos, c.tot_pos);
        EXPECT_EQ(m.MatTotNeg, c.tot_neg);
        EXPECT_EQ(m.MatTot, c.tot_pos + c.tot_neg);
        // The negative total is itself below zero, so subtracting it adds the magnitudes: 4 - (-6)
        // = 10 for "mixed".
        EXPECT_EQ(m.MatTotAbs, c.tot_pos - c.tot_neg);
        EXPECT_EQ(m.MaxValue, c.max);
        EXPECT_EQ(m.MinValue, c.min);
        EXPECT_EQ(m.LargestAbsValue, c.largest_abs);
        ASSERT_TRUE(GetSummaryMinAbsRealZQMat(m, msg));
        EXPECT_EQ(m.SmallestAbsValue, c.smallest_abs);
        // Counts again into the field that the summary has filled; the two ways must agree when no
        // cell is NaN.
        ASSERT_TRUE(CountNonZeroes(m, msg));
        EXPECT_EQ(m.NonZeroCount, c.non_zero);
        // OK here means that all cells are zero, so a matrix with content gives a failed result.
        EXPECT_EQ(m.TestZeroMat().OK, c.non_zero == 0);
    }
    // A NaN cell is positive for the summary, and becomes the minimum; it is
    // no non-zero cell for CountNonZeroes.
    TZQMatBase<Single> m = matrix<Single>({1, 1, 1, 1, 1, 1, 3}, {1, nan, 2});
    std::string msg;
    ASSERT_TRUE(GetSummaryRealZQMat(m, msg));
    EXPECT_EQ(m.PosCount, 3);
    EXPECT_TRUE(std::isnan(m.MinValue));
    ASSERT_TRUE(CountNonZeroes(m, msg));
    EXPECT_EQ(m.NonZeroCount, 2);
    // The start values of the smallest-magnitude search are the single nearest 3.4E38.
    EXPECT_EQ(std::bit_cast<uint32_t>(3.4E38f), 0x7F7FC99Eu);
    // The one non-zero cell equals the start value, so it is not taken as smaller, and the result
    // is 0 as for a matrix of zeros.
    m = matrix<Single>({1, 1, 1, 1, 1, 1, 2}, {3.4E38f, 0});
    ASSERT_TRUE(GetSummaryMinAbsRealZQMat(m, msg));
    EXPECT_EQ(m.SmallestAbsValue, 0);
}

TEST(MatrixStatistics, MissingStorage)
{
    TZQMatBase<Single> empty;
    // A length of 0 makes the product 0, so there is nothing to read and the absent storage
    // doesn't matter.
    empty.DimLen = dims({1, 1, 1, 1, 1, 0, 3});
    std::string msg;
    // No cells: the summary stores zeros and succeeds without storage.
    EXPECT_TRUE(GetSummaryRealZQMat(empty, msg));
    EXPECT_EQ(empty.ElmCount, 0);
    EXPECT_TRUE(GetSummaryMinAbsRealZQMat(empty, msg));
    TZQMatBase<Single> missing;
    // These lengths promise six cells, but AllocMat was not called.
    missing.DimLen = dims({1, 1, 1, 1, 1, 2, 3});
    // A marker value: it must still be 9 after the failure, so the missing storage is noticed
    // before this field is reset.
    missing.MaxValue = 9;
    EXPECT_FALSE(GetSummaryRealZQMat(missing, msg));
    EXPECT_EQ(msg, "Unexpected Nil Pointer [GetSummaryRealZQMat]");
    EXPECT_EQ(missing.MaxValue, 9);
    EXPECT_FALSE(GetSummaryMinAbsRealZQMat(missing, msg));
    EXPECT_EQ(msg, "Unexpected Nil Pointer [GetSummaryMinAbsRealZQMat]");
    EXPECT_FALSE(CountNonZeroes(missing, msg));
    EXPECT_EQ(msg, "Unexpected Nil Pointer [CountNonZeroes]");
    TZQMatBase<Single> out;
    // The mask asks for no reduction, yet the missing storage of the source is reported.
    const TResult r = missing.ReduceMat(dims({-1, -1, -1, -1, -1, -1, -1}), out);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Msg, "Unexpected Nil Root Pointer");
    EXPECT_EQ(r.Code, 1);
}

TEST(MatrixStatistics, FirstNonZeroCellOfEachType)
{
    fixed_memory memory;
    const std::array<int32_t, 7> lengths{1, 1, 1, 1, 1, 2, 3};
    // The NaN is the fourth cell, which is row 2, column 1 with three columns. It counts as
    // non-zero here, although CountNonZeroes passes over it, so the 5 after it is not reached.
    const TResult reals = matrix<Single>(lengths, {0, 0, std::numeric_limits<float>::quiet_NaN(), 5, 0, 0}).TestZeroMat();
    const TResult ints = matrix<Integer>(lengths, {0, 0, 0, 0, 0, 7}).TestZeroMat();
    const TResult texts = matrix<std::string>(lengths, {"", "a", "", "", "", ""}).TestZeroMat();
    const TResult flags = matrix<Boolean>(lengths, {false, false, false, false, false, false}).TestZeroMat();
    EXPECT_FALSE(reals.OK);
    EXPECT_EQ(reals.Msg, "First non-zero at 1x1x1x1x1x2x1");
    EXPECT_EQ(reals.Code, 1);
    EXPECT_EQ(ints.Msg, "First non-zero at 1x1x1x1x1x2x3");
    // In both numeric cases Code is the position in dimension 7, the last number of the message: 1
    // above, 3 here.
    EXPECT_EQ(ints.Code, 3);
    EXPECT_EQ(texts.Msg, "First non-zero at 1x1x1x1x1x1x2");
    EXPECT_TRUE(flags.OK);
}

TEST(MatrixReduction, StepsAndResults)
{
    fixed_memory memory;
    // Lengths 2 x 4 x 3 (dimension 5 outermost); cell value 100 d5 + 10 d6 + d7.
    std::vector<float> cells;
    // The loops follow the flat order, so each value tells its own place: index 23 = 1 * 12 + 3 *
    // 3 + 2 holds 243.
    for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 3; ++c) cells.push_back(static_cast<float>(100 * a + 10 * b + c));
    const TZQMatBase<Single> src = matrix<Single>({1, 1, 1, 1, 2, 4, 3}, cells);

    // Combining dimension 5 sums its two elements.
    TZQMatBase<Single> out;
    // In a mask, -1 keeps a dimension, 0 combines its elements, and a positive number takes that
    // one element.
    TResult r = src.ReduceMat(dims({-1, -1, -1, -1, 0, -1, -1}), out);
    ASSERT_TRUE(r.OK) << r.Msg;
    EXPECT_EQ(out.DimLen, dims({1, 1, 1, 1, 1, 4, 3}));
    // 322: the same place in both elements of dimension 5, which are 12 cells apart in the source.
    EXPECT_EQ(out.Cells()[0], 111 + 211);
    EXPECT_EQ(out.Cells()[11], 143 + 243);
    // Taking element 2 of dimension 5, then combining the longest remaining (6).
    r = src.ReduceMat(dims({-1, -1, -1, -1, 2, 0, -1}), out);
    ASSERT_TRUE(r.OK) << r.Msg;
    EXPECT_EQ(out.DimLen, dims({1, 1, 1, 1, 1, 1, 3}));
    // Taking element 2 leaves the values from 211 up; the four rows of column 1 then add up to
    // 904.
    EXPECT_EQ(out.Cells()[0], 211 + 221 + 231 + 241);
    // Nothing to reduce on a table: an independent copy.
    const TZQMatBase<Single> table = matrix<Single>({1, 1, 1, 1, 1, 4, 3}, std::vector<float>(12, 2.5f));
    r = table.ReduceMat(dims({-1, -1, -1, -1, -1, -1, -1}), out);
    ASSERT_TRUE(r.OK);
    EXPECT_EQ(out.DimLen, table.DimLen);
    // Different storage, so a later change to the result can't reach the table.
    EXPECT_NE(out.Cells().data(), table.Cells().data());
    EXPECT_EQ(out.Cells()[11], 2.5f);
    // Three long dimensions kept: the logic error, the matrix kept in the result.
    r = src.ReduceMat(dims({-1, -1, -1, -1, -1, -1, -1}), out);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Msg, "Logic error, Dims are 1x1x1x1x2x4x3");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(out.DimLen, src.DimLen);
    // A mask entry beyond its dimension's length.
    r = src.ReduceMat(dims({-1, -1, -1, -1, 3, -1, -1}), out);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Msg, "Mask entry 3 of dimension 5 beyond its length 2 [ReduceMat]");
    // The source is never changed.
    EXPECT_EQ(src.Cells()[23], 243);
}

TEST(MatrixReduction, CombinesEachType)
{
    fixed_memory memory;
    // Two elements of two cells each, so the cells at 0 and 2 are combined, and those at 1 and 3.
    const std::array<int32_t, 7> lengths{1, 1, 1, 1, 2, 1, 2};
    const TMask all = dims({-1, -1, -1, -1, 0, -1, -1});
    TZQMatBase<Integer> ints;
    ASSERT_TRUE(matrix<Integer>(lengths, {1, 2, 30, 40}).ReduceMat(all, ints).OK);
    EXPECT_EQ(ints.Cells()[0], 31);
    EXPECT_EQ(ints.Cells()[1], 42);
    TZQMatBase<std::string> texts;
    ASSERT_TRUE(matrix<std::string>(lengths, {"a", "b", "c", "d"}).ReduceMat(all, texts).OK);
    // Texts are joined with a line break after each one, also after the last.
    EXPECT_EQ(texts.Cells()[0], "a\r\nc\r\n");
    TZQMatBase<Boolean> flags;
    ASSERT_TRUE(matrix<Boolean>(lengths, {true, true, false, true}).ReduceMat(all, flags).OK);
    // Flags combine by "and": true with false is false, while true with true in the next cell
    // stays true.
    EXPECT_FALSE(flags.Cells()[0]);
    EXPECT_TRUE(flags.Cells()[1]);
}

TEST(MatrixOperations, ChangeNothingAndAreNotAvailable)
{
    fixed_memory memory;
    TZQMatBase<Single> m = matrix<Single>({1, 1, 1, 1, 1, 1, 2}, {1, 2});
    TZQMatBase<Single> to;
    TZQDim1<Single> vec;
    // The calls run one after another on the same matrix while the list is built, before the first
    // check.
    for (const TResult& r : {m.FillMat(5), m.ScaleMat(2), m.Mat2Vec(vec),
                             m.ArithMat(m, to, true, TZQMatBase<Single>::moPercChg)}) {
        EXPECT_FALSE(r.OK);
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Msg, "Not available");
    }
    // Filling would have made this 5 and scaling 4.
    EXPECT_EQ(m.Cells()[1], 2);
    EXPECT_TRUE(vec.empty());
    // The target of the arithmetic was not even allocated.
    EXPECT_FALSE(to.HasRoot());
}

}  // namespace
