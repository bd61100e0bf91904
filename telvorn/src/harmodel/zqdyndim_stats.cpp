// Statistics of real matrices, the all-zero test and the reduction of a
// matrix to a table of its two innermost dimensions.
#include "zqdyndim.h"

#include <cmath>

namespace telvorn {

namespace {

// Per element type: whether a cell counts as non-zero, and the combination
// of the elements along a dimension.
template <typename T> struct cell_rules;
// Sums run in double and are rounded to Single once per output cell, so partial sums keep the
// wider precision.
template <> struct cell_rules<Single> {
    static bool non_zero(Single v) { return v > 0 || v < 0; }  // a NaN cell counts as zero
    using sum_type = double;
    static sum_type start() { return 0.0; }
    static void add(sum_type& s, Single v) { s += v; }
    static Single result(sum_type s) { return static_cast<Single>(s); }
};
template <> struct cell_rules<Integer> {
    static bool non_zero(Integer v) { return v != 0; }
    using sum_type = int64_t;
    static sum_type start() { return 0; }
    static void add(sum_type& s, Integer v) { s += v; }
    static Integer result(sum_type s) { return static_cast<Integer>(s); }
};
// Combining strings joins them: "a" and "b" give "a", CR LF, "b", CR LF. The last element gets its
// line break too, and an empty one still adds a break.
template <> struct cell_rules<std::string> {
    static bool non_zero(const std::string& v) { return !v.empty(); }
    using sum_type = std::string;
    static sum_type start() { return {}; }
    static void add(sum_type& s, const std::string& v) { s += v + "\r\n"; }
    static std::string result(sum_type s) { return s; }
};
// Combining is a logical AND, so one false element makes the result false. The start value true
// leaves the first element's value unchanged.
template <> struct cell_rules<Boolean> {
    static bool non_zero(Boolean v) { return v; }
    using sum_type = bool;
    static sum_type start() { return true; }
    static void add(sum_type& s, Boolean v) { s = s && v; }
    static Boolean result(sum_type s) { return s; }
};

// The index vector (outermost first) of the cell at a flat position.
TDims index_of(const TDims& ADimLen, int64_t APos)
{
    // Peels off the fastest dimension first: with lengths 2 and 3 in dimensions 6 and 7, position
    // 4 gives 4 % 3 + 1 = 2 for dimension 7, then 4 / 3 = 1 gives 2 for dimension 6. Each length
    // is a divisor, so none may be 0.
    TDims ix;
    for (int k = 7; k >= 1; --k) {
        ix[k] = static_cast<int32_t>(APos % ADimLen[k]) + 1;
        APos /= ADimLen[k];
    }
    return ix;
}

// True when the matrix has cells but no storage for them.
template <typename T>
bool storage_missing(const TZQMatBase<T>& AMat)
{
    // A matrix with a zero length has no cells to store and so never counts as missing; a cell
    // count that differs from the lengths does.
    const int64_t n = DimsElemCount(AMat.DimLen);
    return n > 0 && static_cast<int64_t>(AMat.Cells().size()) != n;
}

// Fills N from C along dimension k: element m of it (m >= 1), or the
// combination of all its elements. C's cells are (outer, k, inner) with
// inner fastest; N's are (outer, inner).
template <typename T>
TResult condense(const TZQMatBase<T>& C, int k, int32_t m, TZQMatBase<T>& N)
{
    TResult r;
    if (!N.HasRoot()) return r.SetResult(false, 1, "Unexpected Nil Pointer");
    // With k = 6 and lengths 2 and 3 in dimensions 6 and 7, outer is 1, len 2 and inner 3. Cell 1
    // of N then combines source cells 1 and 4, or takes cell 4 alone when m is 2.
    int64_t outer = 1;
    int64_t inner = 1;
    for (int j = 1; j < k; ++j) outer *= C.DimLen[j];
    for (int j = k + 1; j <= 7; ++j) inner *= C.DimLen[j];
    const int64_t len = C.DimLen[k];
    std::span<const T> src = C.Cells();
    std::span<T> dst = N.Cells();
    using rules = cell_rules<T>;
    for (int64_t o = 0; o < outer; ++o) {
        const std::size_t base = static_cast<std::size_t>(o * len * inner);
        for (int64_t i = 0; i < inner; ++i) {
            T& out = dst[static_cast<std::size_t>(o * inner + i)];
            // An m of 0 or below selects the combination. The upper bound is not tested here;
            // ReduceMat checks m against the length before the call.
            if (m >= 1) {
                out = src[base + static_cast<std::size_t>((m - 1) * inner + i)];
                continue;
            }
            typename rules::sum_type sum = rules::start();
            for (int64_t e = 0; e < len; ++e) rules::add(sum, src[base + static_cast<std::size_t>(e * inner + i)]);
            out = rules::result(std::move(sum));
        }
    }
    return r.SetResult(true, 0, "");
}

// The dimension that the next reduction step drops: of those not kept, the
// longest (the lowest number among equals); 0 when none is left.
template <typename T>
int next_dimension(const TZQMatBase<T>& C, TMask& M)
{
    // Marks leading dimensions of length 1 as kept, in the caller's mask, up to the first longer
    // one. Their mask entries are therefore never used as an element number, and a matrix with all
    // lengths 1 needs no step.
    for (int k = 1; k <= 7 && C.DimLen[k] == 1; ++k) M[k] = -1;
    int chosen = 0;
    // The strict > lets the lower number win a tie. For strings the order of the steps shows in
    // the result, as each step adds its own line breaks.
    for (int k = 1; k <= 7; ++k)
        if (M[k] != -1 && (chosen == 0 || C.DimLen[k] > C.DimLen[chosen])) chosen = k;
    return chosen;
}

TResult not_available()
{
    TResult r;
    return r.SetResult(false, 1, "Not available");
}

}  // namespace

// Succeeds when no cell counts as non-zero, which includes a matrix without cells. Otherwise the
// scan stops at the first hit in storage order and reports its seven indexes as text, with the
// innermost one as the result's number.
template <typename T>
TResult TZQMatBase<T>::TestZeroMat() const
{
    TResult r;
    r.SetResult(true, 0, "");
    if (storage_missing(*this)) return r.SetResult(false, 1, "Unexpected Nil Root Pointer");
    const std::span<const T> cells = Cells();
    for (std::size_t p = 0; p < cells.size(); ++p) {
        if (!cell_rules<T>::non_zero(cells[p])) continue;
        const TDims ix = index_of(DimLen, static_cast<int64_t>(p));
        std::string text;
        DimsToText(ix, 7, 'x', text);
        return r.SetResult(false, ix[7], "First non-zero at " + text);
    }
    return r;
}

// Drops one dimension per pass until the mask holds nothing but -1: an entry of 1 or more picks
// that element, 0 combines them all, and -1 keeps the dimension. Success needs dimensions 1 to 5
// to end at length 1, leaving the table in 6 and 7.
template <typename T>
TResult TZQMatBase<T>::ReduceMat(const TMask& ACondense, TZQMatBase& ANewZQMat) const
{
    // Nothing reads this local, but it must stay a named variable: it lives until the function
    // returns, whereas a discarded temporary would be destroyed at once.
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    TResult r;
    r.Clear(false, 0);
    if (!HasRoot() || Cells().empty() || storage_missing(*this))
        return r.SetResult(false, 1, "Unexpected Nil Root Pointer");
    r = ANewZQMat.FreeMat();
    // C is the source of the current pass: this matrix first, then the intermediate held in step.
    // The original is never written.
    const TZQMatBase* C = this;
    TZQMatBase step;
    TMask M = ACondense;
    int steps = 0;
    for (int k = next_dimension(*C, M); k != 0; k = next_dimension(*C, M)) {
        ++steps;
        const int32_t m = M[k];
        // The dimension number in the message counts within the current intermediate, which may
        // differ from the number in the caller's mask after earlier drops.
        if (m > C->DimLen[k])
            return r.SetResult(false, 1, "Mask entry " + std::to_string(m) + " of dimension " + std::to_string(k) +
                                             " beyond its length " + std::to_string(C->DimLen[k]) + " [ReduceMat]");
        TDims lengths;
        TMask next_mask;
        std::string msg;
        // Lengths and mask lose the same dimension, so that each mask entry goes on describing the
        // dimension with its number.
        DropDim(C->DimLen, lengths, k, 1, msg);
        DropDim(M, next_mask, k, -1, msg);
        TZQMatBase N;
        r = N.AllocMat(lengths);
        if (r.OK) r = condense(*C, k, m, N);
        if (!r.OK) return r;
        // The move comes after condense because C may point at step, whose cells condense was
        // still reading. Results therefore go into a separate N first.
        step = std::move(N);
        C = &step;
        M = next_mask;
    }
    // Without a pass, step was never filled, so the result has to be a copy of this matrix.
    if (steps == 0) {
        r = CopyToMat(ANewZQMat);
        if (!r.OK) return r;
    } else {
        ANewZQMat = std::move(step);
    }
    // Fails when the mask keeps too much: all entries -1 with last lengths 2, 3 and 4 leaves
    // dimension 5 at 2. The target already holds the matrix by then.
    for (int k = 1; k <= 5; ++k) {
        if (ANewZQMat.DimLen[k] == 1) continue;
        std::string text;
        DimsToText(ANewZQMat.DimLen, 7, 'x', text);
        return r.SetResult(false, 1, "Logic error, Dims are " + text);
    }
    return r;
}

template <typename T>
TResult TZQMatBase<T>::FillMat(const T&)
{
    return not_available();
}

template <typename T>
TResult TZQMatBase<T>::ArithMat(const TZQMatBase&, TZQMatBase&, bool, TMatOp)
{
    return not_available();
}

template <typename T>
TResult TZQMatBase<T>::ScaleMat(const T&)
{
    return not_available();
}

template <typename T>
TResult TZQMatBase<T>::Mat2Vec(TZQDim1<T>&)
{
    return not_available();
}

// The member bodies live in this source file, so other files can link against them just for the
// types instantiated here. A further cell type needs its own cell_rules and a line below.
#define TELVORN_STATS_MEMBERS(T)                                                                            \
    template TResult TZQMatBase<T>::TestZeroMat() const;                                                   \
    template TResult TZQMatBase<T>::ReduceMat(const TMask&, TZQMatBase<T>&) const;                         \
    template TResult TZQMatBase<T>::FillMat(const T&);                                                     \
    template TResult TZQMatBase<T>::ArithMat(const TZQMatBase<T>&, TZQMatBase<T>&, bool, TMatOp);          \
    template TResult TZQMatBase<T>::ScaleMat(const T&);                                                    \
    template TResult TZQMatBase<T>::Mat2Vec(TZQDim1<T>&);
TELVORN_STATS_MEMBERS(Single)
TELVORN_STATS_MEMBERS(Integer)
TELVORN_STATS_MEMBERS(std::string)
TELVORN_STATS_MEMBERS(Boolean)
#undef TELVORN_STATS_MEMBERS

bool GetSummaryRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg)
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    Msg.clear();
    const int64_t count = DimsElemCount(AMat.DimLen);
    // An empty matrix skips the storage check and gets a summary of zeros. Whatever UnexpectedNil
    // put into Msg is replaced by the one text.
    if (count > 0 && (UnexpectedNil(AMat, Msg) || storage_missing(AMat))) {
        Msg = "Unexpected Nil Pointer [GetSummaryRealZQMat]";
        return false;
    }
    const std::span<const Single> cells = AMat.Cells();
    Single mx = 0;
    Single mn = 0;
    // Starting from the first cell rather than 0 keeps the extremes right when all cells share a
    // sign: -3 and -5 give a maximum of -3.
    if (count > 0) mx = mn = cells[0];
    int64_t pos = 0;
    int64_t neg = 0;
    double tot_pos = 0;
    double tot_neg = 0;
    if (count > 0) {
        for (const Single v : cells) {
            if (v > mx) mx = v;
            else if (!(v >= mn)) mn = v;
            // The negated test lets a NaN through as positive: it raises the count and turns the
            // total into NaN. CountNonZeroes leaves such cells out.
            if (!(0 >= v)) {
                tot_pos += v;
                ++pos;
            } else if (0 > v) {
                tot_neg += v;
                ++neg;
            }
        }
    }
    // Keeps the sign, and the minimum wins a tie: extremes -4 and 4 store -4.
    AMat.LargestAbsValue = std::fabs(mn) >= std::fabs(mx) ? mn : mx;
    AMat.MaxValue = mx;
    AMat.MinValue = mn;
    AMat.ElmCount = count;
    AMat.Negcount = neg;
    AMat.PosCount = pos;
    AMat.NonZeroCount = pos + neg;
    AMat.ZeroCount = count - (pos + neg);
    AMat.MatTot = tot_pos + tot_neg;
    AMat.MatTotPos = tot_pos;
    AMat.MatTotNeg = tot_neg;
    // The negative total is zero or below, so subtracting it adds its magnitude: cells 3, -2 and 0
    // give 3 + 2 = 5, against a plain total of 1.
    AMat.MatTotAbs = tot_pos - tot_neg;
    return true;
}

// Tracks the smallest positive cell in P and the negative cell nearest zero in N, then stores the
// one of smaller magnitude with its sign: -2, 5 and 0 give -2. Zeros are passed over.
bool GetSummaryMinAbsRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg)
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    Msg.clear();
    if (DimsElemCount(AMat.DimLen) == 0) {
        AMat.SmallestAbsValue = 0;
        return true;
    }
    const Single start = 3.4E38f;
    Single P = start;
    Single N = -start;
    if (UnexpectedNil(AMat, Msg) || storage_missing(AMat)) {
        Msg = "Unexpected Nil Pointer [GetSummaryMinAbsRealZQMat]";
        return false;
    }
    for (const Single v : AMat.Cells()) {
        if (!(0 >= v) && !(v >= P)) P = v;
        else if (0 > v && v > N) N = v;
    }
    // A start value still in place means that no cell of that sign came closer to zero, so that
    // side must not enter the comparison.
    const bool p_kept = P == start;
    const bool n_kept = N == -start;
    if (p_kept && n_kept) AMat.SmallestAbsValue = 0;
    else if (p_kept) AMat.SmallestAbsValue = N;
    else if (n_kept) AMat.SmallestAbsValue = P;
    else AMat.SmallestAbsValue = std::fabs(N) <= std::fabs(P) ? N : P;
    return true;
}

bool CountNonZeroes(TZQMatBase<Single>& AMat, std::string& Msg)
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    Msg.clear();
    const int64_t count = DimsElemCount(AMat.DimLen);
    if (UnexpectedNil(AMat, Msg) || storage_missing(AMat)) {
        Msg = "Unexpected Nil Pointer [CountNonZeroes]";
        return false;
    }
    // The bitwise | adds 0 or 1 without a branch, and the reduction clause gives each vector lane
    // its own partial count to be summed at the end.
    int64_t non_zero = 0;
    const std::span<const Single> cells = AMat.Cells();
    // NaN compares false both ways. The loop runs on vector registers.
#pragma omp simd reduction(+ : non_zero)
    for (std::size_t i = 0; i < cells.size(); ++i) non_zero += (cells[i] < 0) | (cells[i] > 0);
    // Refreshes these two fields alone; totals, extremes and the other counts keep what an earlier
    // summary stored.
    AMat.ElmCount = count;
    AMat.NonZeroCount = non_zero;
    return true;
}

}  // namespace telvorn
