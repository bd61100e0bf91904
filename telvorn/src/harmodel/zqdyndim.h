// Nested 1-based arrays of one to seven levels, the matrix record that holds
// a header's values, and the memory estimates and checks made before header
// data are allocated.
//
// TZQDim1<T> .. TZQDim7<T> are nested vectors; an empty vector is an empty
// (unassigned) array. The "B1" sizing gives a level of high index h the
// h + 1 slots 0..h and uses 1..h; "B0" sizing uses every slot.
//
// TZQMatBase<T> keeps its cells in one flat contiguous store rather than a
// tree of vectors: cell (i1..i7), 1 <= ik <= DimLen[k], lies at the offset
// that makes i7 run fastest (the natural order), so an innermost vector is
// one contiguous run. The store is shared: a copy of the record sees the same
// cells, and the store is freed with its last holder. Its levels are reached
// as views (TZQDimView, from GetD1Nx .. GetD7Nx) indexed from 1.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/CommonFunc.h"
#include "runtime/rtl.h"

namespace telvorn {

// Seven entries indexed 1..7 (entry 1 the outermost level, 7 the innermost).
struct TDims {
    std::array<int32_t, 7> V{};
    int32_t& operator[](int k) { return V.at(static_cast<std::size_t>(k - 1)); }
    int32_t operator[](int k) const { return V.at(static_cast<std::size_t>(k - 1)); }
    bool operator==(const TDims&) const = default;
};
using TMask = TDims;
using TDimNo = int32_t;     // 1..7
using TDimNoCnt = uint8_t;  // 0..7

template <typename T> using TZQDim1 = std::vector<T>;
template <typename T> using TZQDim2 = std::vector<TZQDim1<T>>;
template <typename T> using TZQDim3 = std::vector<TZQDim2<T>>;
template <typename T> using TZQDim4 = std::vector<TZQDim3<T>>;
template <typename T> using TZQDim5 = std::vector<TZQDim4<T>>;
template <typename T> using TZQDim6 = std::vector<TZQDim5<T>>;
template <typename T> using TZQDim7 = std::vector<TZQDim6<T>>;

// The nested seven-level form of a matrix's cells (the same shape as
// TZQDim7); a matrix keeps the cells flat and gives this shape as views.
template <typename T> using TZQRoot = TZQDim7<T>;

// A set's element list (entry 0 unused, names from 1) as a header holds it.
// Headers of one file mostly carry the same few lists, so a copy shares the
// names with its source instead of copying them; a change through a copy
// (a non-const entry, push_back, Edit) first gives the copy names of its own,
// so that every holder sees the list as if it were its own vector. Reading
// may go on from several threads; a holder is changed by one thread only.
//
//     TZQElementList a = names;    // a vector, taken over or copied
//     TZQElementList b = a;        // shares a's names
//     b[1] = "x";                  // b's own names now; a is unchanged
class TZQElementList {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    TZQElementList() = default;
    TZQElementList(std::vector<std::string> ANames) { assign(std::move(ANames)); }
    TZQElementList(std::initializer_list<std::string> ANames) { assign(std::vector<std::string>(ANames)); }

    // The names as a vector (empty when there are none).
    const std::vector<std::string>& Items() const { return FNames ? *FNames : no_names(); }
    operator const std::vector<std::string>&() const { return Items(); }
    // The names to change, this holder's own.
    std::vector<std::string>& Edit()
    {
        if (!FNames) FNames = std::make_shared<std::vector<std::string>>();
        else if (FNames.use_count() > 1) FNames = std::make_shared<std::vector<std::string>>(*FNames);
        return *FNames;
    }

    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const std::string& operator[](std::size_t I) const { return Items()[I]; }
    std::string& operator[](std::size_t I) { return Edit()[I]; }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }
    void clear() { FNames.reset(); }
    void push_back(std::string AName) { Edit().push_back(std::move(AName)); }
    // Whether both hold the same names (at once when they share them).
    bool operator==(const TZQElementList& A) const { return FNames == A.FNames || Items() == A.Items(); }
    bool operator==(const std::vector<std::string>& A) const { return Items() == A; }

private:
    void assign(std::vector<std::string>&& ANames)
    {
        if (!ANames.empty()) FNames = std::make_shared<std::vector<std::string>>(std::move(ANames));
    }
    static const std::vector<std::string>& no_names()
    {
        static const std::vector<std::string> none;
        return none;
    }
    std::shared_ptr<std::vector<std::string>> FNames;
};

using TZQSetElements = std::array<TZQElementList, 8>;  // slots 1..7 used

// Element types of the matrices.
using Single = float;
using Integer = int32_t;
using Boolean = bool;

// Per-type facts: the name in memory messages, data bytes per cell in the
// estimates, and the bytes of one slot as the sizing checks count it.
template <typename T> struct TZQCellInfo;
template <> struct TZQCellInfo<Single> {
    static constexpr const char* Name = "Single";
    static constexpr int64_t DataBytes = 4;
    static constexpr int64_t SlotBytes = 4;
};
template <> struct TZQCellInfo<Integer> {
    static constexpr const char* Name = "Integer";
    static constexpr int64_t DataBytes = 4;
    static constexpr int64_t SlotBytes = 4;
};
template <> struct TZQCellInfo<std::string> {
    static constexpr const char* Name = "string";
    static constexpr int64_t DataBytes = 336;  // 28 x 12 bytes per text
    static constexpr int64_t SlotBytes = 4;
};
template <> struct TZQCellInfo<Boolean> {
    static constexpr const char* Name = "Boolean";
    static constexpr int64_t DataBytes = 1;
    static constexpr int64_t SlotBytes = 1;
};
template <typename T> struct TZQCellInfo<std::vector<T>> {
    static constexpr int64_t SlotBytes = 4;  // a reference to a sub-array
};

// Sizing of nested arrays (the class methods of TZQArrays). Entries are
// given outermost first; none releases the array. A level whose byte size
// would not fit a signed 32-bit value raises ERangeError.
struct TZQArrays {
    template <typename X> static void ZQSetLengthB1(X& A, std::span<const int32_t> AArrayDimsHigh);
    template <typename X> static void ZQSetLengthB0DimLen(X& A, std::span<const int32_t> AArrayDimsLength);
    template <typename X> static void ZQSetLengthB0HighDim(X& A, std::span<const int32_t> AArrayDimsHigh);
};

// Routines on dimension vectors.
int64_t DimsElemCount(const TDims& ADims);
void SetDimsToOne(TDims& ADims);
bool DropDim(const TDims& ASrc, TDims& ADst, TDimNo APos, int32_t AFill, std::string& Msg);
void DimsToText(const TDims& ADims, uint8_t ACount, char ASep, std::string& AText);
void DimsToTextRev(const TDims& ADims, uint8_t ACount, char ASep, std::string& AText);
std::string DimsToTextRev(const TDims& ADims, uint8_t ACount, char ASep);
void UnpackDims(const TDims& ADims, int32_t& D1, int32_t& D2, int32_t& D3, int32_t& D4, int32_t& D5, int32_t& D6,
                int32_t& D7);

// Memory figures: bytes a matrix of these lengths needs (data, references,
// block headers and heap bookkeeping), for DataBytes bytes per cell.
int64_t MemNeededBytes(const TDims& ADimLen, int64_t ADataBytes, bool AIsString);
int64_t EstimateArrayKB(const TDims& ADims, int32_t AElemSize, int64_t& ADataKB, int64_t& APointersKB,
                        int64_t& AHeapKB);
// Largest accepted dimension length.
constexpr int32_t MaxArrayDim = 536870910;
// Type index: 0 Real, 1 Integer, 2 String, 3 Logical, 4 Double.
bool CheckArrayMem(const TDims& ADims, int32_t ATypeIndex, std::string& Msg);
bool CheckArrayMem(const TDims& ADims, std::string& Msg);

// N innermost levels of a matrix's cells, sharing them (the cells stay
// alive while a view holds them). Every level is indexed from 1 to its
// length; an index outside raises ERangeError. Level 1 gives the cells.
template <typename T, int N>
class TZQDimView {
public:
    TZQDimView() = default;
    TZQDimView(std::shared_ptr<T[]> ACells, std::span<const int32_t, N> ALengths) : FCells(std::move(ACells))
    {
        std::copy(ALengths.begin(), ALengths.end(), FLen.begin());
        for (int k = 1; k < N; ++k) FStride *= FLen[static_cast<std::size_t>(k)];
    }

    int32_t Length() const { return FCells ? FLen[0] : 0; }
    int32_t High() const { return Length(); }

    decltype(auto) operator[](int32_t i) const
    {
        if (i < 1 || i > Length()) throw ERangeError();
        if constexpr (N == 1) {
            return FCells[static_cast<std::size_t>(i - 1)];
        } else {
            std::shared_ptr<T[]> sub(FCells, FCells.get() + int64_t{i - 1} * FStride);
            return TZQDimView<T, N - 1>(std::move(sub), std::span<const int32_t, N - 1>(FLen.data() + 1, N - 1));
        }
    }

    // The cells of an innermost vector as one run (positions 1.. at 0..).
    std::span<T> Run() const
        requires(N == 1)
    {
        return {FCells.get(), static_cast<std::size_t>(Length())};
    }

private:
    std::shared_ptr<T[]> FCells;
    std::array<int32_t, N> FLen{};
    int64_t FStride = 1;
};

// The matrix record: a seven-level array of T with its lengths and statistics.
// Copies share the cells (see the copy routines for independent copies).
template <typename T>
class TZQMatBase {
public:
    TZQMatBase() = default;

    // The cells in natural order; empty when the matrix has no storage.
    std::span<T> Cells() { return {Root.get(), FCellCount}; }
    std::span<const T> Cells() const { return {Root.get(), FCellCount}; }
    bool HasRoot() const { return Root != nullptr; }

    // Offset of cell aDimIx (outermost first); no check against DimLen.
    int64_t OffsetNx(const TDims& aDimIx) const;
    int64_t OffsetRx(const TDims& aDimIx) const;

    T GetValueNx(const TDims& aDimIx) const { return Root[OffsetNx(aDimIx)]; }
    void SetValueNx(const T& aValue, const TDims& aDimIx) { Root[OffsetNx(aDimIx)] = aValue; }
    // Index vector in header order (entry 1 is the header's first dimension).
    T GetValueRx(const TDims& aDimIx) const { return Root[OffsetRx(aDimIx)]; }
    void SetValueRx(const T& aValue, const TDims& aDimIx) { Root[OffsetRx(aDimIx)] = aValue; }
    T* GetValueAddrNx(const TDims& aDimIx) { return &Root[OffsetNx(aDimIx)]; }
    // The sub-array of the named level holding cell aDimIx: GetD1Nx the
    // innermost vector (aDimIx[1..6] choose it), GetD2Nx the two innermost
    // levels (aDimIx[1..5]), and so on to GetD7Nx, the whole array. An index
    // outside DimLen, or a matrix without storage below GetD7Nx, raises
    // ERangeError.
    TZQDimView<T, 1> GetD1Nx(const TDims& aDimIx) { return SubView<1>(aDimIx); }
    TZQDimView<T, 2> GetD2Nx(const TDims& aDimIx) { return SubView<2>(aDimIx); }
    TZQDimView<T, 3> GetD3Nx(const TDims& aDimIx) { return SubView<3>(aDimIx); }
    TZQDimView<T, 4> GetD4Nx(const TDims& aDimIx) { return SubView<4>(aDimIx); }
    TZQDimView<T, 5> GetD5Nx(const TDims& aDimIx) { return SubView<5>(aDimIx); }
    TZQDimView<T, 6> GetD6Nx(const TDims& aDimIx) { return SubView<6>(aDimIx); }
    TZQDimView<T, 7> GetD7Nx(const TDims& aDimIx) { return SubView<7>(aDimIx); }

    static int64_t MemNeeded(const TDims& ADimLen);
    static TResult EnoughMem(const TDims& ADimLen);
    TResult AllocMat(const TDims& ANewDims);
    TResult FreeMat();
    TResult CopyToMat(TZQMatBase& ADestMat) const;
    TResult ReDimMat(const TDims& ANewDims);
    // Fills the cells in natural order from a 1-based vector.
    TResult Vec2Mat(const TZQDim1<T>& AVec);
    static TResult TransposeMat(TZQDim2<T>& AMat);
    // As the Nx accessors, but the type's default (and nothing written) when
    // the matrix has no storage or an index is outside DimLen.
    T GetValue(const TDims& aDimIx) const;
    void SetValue(const T& aValue, const TDims& aDimIx);

    // The operations of ArithMat.
    enum TMatOp { moAdd, moSub, moAbsDiff, moPercChg, moCumPercChg, moDiffPercChg, moVostekDiff };

    // Success when no cell is non-zero; otherwise a failure naming the first
    // non-zero cell, its code the cell's index in the innermost vector.
    TResult TestZeroMat() const;
    // Reduces the matrix to at most its two innermost dimensions: a mask
    // entry -1 keeps a dimension, k >= 1 takes its element k, other values
    // combine all its elements. The source is not changed.
    TResult ReduceMat(const TMask& ACondense, TZQMatBase& ANewZQMat) const;
    // Declared operations that the program does not use: they change nothing
    // and answer "Not available" (code 1).
    TResult FillMat(const T& AValue);
    TResult ArithMat(const TZQMatBase& AWithMat, TZQMatBase& AToMat, bool AAllocOutMat, TMatOp AMatOp);
    TResult ScaleMat(const T& AScaleVal);
    TResult Mat2Vec(TZQDim1<T>& AVec);

    // Sizes the storage to DimLen (a length of 0 or less leaves it empty);
    // cells are zero.
    void AllocStorage();
    void ReleaseStorage();

    std::shared_ptr<T[]> Root;
    TDims DimLen;
    TDimNoCnt DimCnt = 0;
    int64_t NaNCount = 0, NSignChange = 0, Negcount = 0, PosCount = 0, ZeroCount = 0, NonZeroCount = 0, ElmCount = 0;
    double LargestAbsValue = 0, SmallestAbsValue = 0, MaxValue = 0, MinValue = 0, MatTot = 0, MatTotPos = 0,
           MatTotNeg = 0, MatTotAbs = 0;

private:
    bool InRange(const TDims& aDimIx) const;
    void ClearFields();
    template <int N> TZQDimView<T, N> SubView(const TDims& aDimIx);
    std::size_t FCellCount = 0;
};

template <typename T>
template <int N>
TZQDimView<T, N> TZQMatBase<T>::SubView(const TDims& aDimIx)
{
    if (!HasRoot()) {
        if constexpr (N == 7) return {};
        throw ERangeError();
    }
    TDims first;
    SetDimsToOne(first);
    for (int k = 1; k <= 7 - N; ++k) {
        if (aDimIx[k] < 1 || aDimIx[k] > DimLen[k]) throw ERangeError();
        first[k] = aDimIx[k];
    }
    std::shared_ptr<T[]> sub(Root, Root.get() + OffsetNx(first));
    return {std::move(sub), std::span<const int32_t, N>(DimLen.V.data() + (7 - N), N)};
}

// Statistics of a real matrix (counts, sums, extremes); sums are formed in
// 8-byte reals, counts in 64 bits.
bool GetSummaryRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg);
// The signed non-zero cell nearest to zero, into SmallestAbsValue.
bool GetSummaryMinAbsRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg);
// ElmCount and NonZeroCount (cells unequal to 0; NaN cells do not count).
bool CountNonZeroes(TZQMatBase<Single>& AMat, std::string& Msg);

// Plain routines on the typed arrays.
bool UnexpectedNil(const TZQMatBase<Single>& AMat, std::string& Msg);
template <typename TRec>
bool UnexpectedNil(const TRec* ASetRec, std::string_view AName, std::string& Msg)
{
    Msg.clear();
    if (ASetRec != nullptr) return false;
    Msg = "Unexpected Nil Pointer " + std::string(AName);
    return true;
}
// True (a failure) when the reference is already assigned.
template <typename TRef>
bool ExpectedNil(const TRef& ARef, std::string& Msg)
{
    Msg.clear();
    bool assigned = false;
    if constexpr (requires { ARef.empty(); }) assigned = !ARef.empty();
    else assigned = ARef != nullptr;
    if (assigned) Msg = "Expected Nil Pointer";
    return assigned;
}
bool SafeGetMem(void*& P, std::string& Msg, int64_t ASize);
bool SafeFreeMem(void*& P, std::string& Msg, int64_t ASize);
bool SafeFreeMem(void*& P, int32_t ACount, int32_t AElemSize, std::string& Msg);

bool AllocRealZQMat(TZQMatBase<Single>& AMat, const TDims& ADimsHigh, std::string& Msg);
bool FreeRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg);
bool CopyRealZQMat(const TZQMatBase<Single>& ASrc, TZQMatBase<Single>& ADst, std::string& Msg);
bool AllocRealArr2(TZQDim2<Single>& A, int32_t ARows, int32_t ACols, std::string& Msg);
bool FreeRealArr2(TZQDim2<Single>& A, int32_t ARows, int32_t ACols, std::string& Msg);
bool AllocIntArr2(TZQDim2<Integer>& A, int32_t ARows, int32_t ACols, std::string& Msg);
bool FreeIntArr2(TZQDim2<Integer>& A, int32_t ARows, int32_t ACols, std::string& Msg);
bool CopyIntArr2(const TZQDim2<Integer>& ASrc, TZQDim2<Integer>& ADst, int32_t ARows, int32_t ACols, std::string& Msg);
bool ReDimIntArr2(TZQDim2<Integer>& A, int32_t AOldRows, int32_t AOldCols, int32_t ANewRows, int32_t ANewCols,
                  std::string& Msg);
bool AllocIntVec(TZQDim1<Integer>& V, int32_t ACount, std::string& Msg);
bool FreeIntVec(TZQDim1<Integer>& V, int32_t ACount, std::string& Msg);
bool AllocRealVec(TZQDim1<Single>& V, int32_t AHigh, std::string& Msg);
bool FreeRealVec(TZQDim1<Single>& V, int32_t AHigh, std::string& Msg);
bool AllocStringVec(TZQDim1<std::string>& V, int32_t AHigh, std::string& Msg);
bool FreeStringVec(TZQDim1<std::string>& V, int32_t AHigh, std::string& Msg);
bool AppendStringVec(TZQDim1<std::string>& V, const std::string& AText, int32_t AIndex, std::string& Msg);
// ACount must not exceed the high index of ASrc.
bool CopyStringVec(const TZQDim1<std::string>& ASrc, TZQDim1<std::string>& ADst, int32_t& AMaxLen, int32_t ACount,
                   std::string& Msg);

// ---- sizing of nested arrays ----

namespace zqdyndim_detail {

template <typename X> struct is_level : std::false_type {};
template <typename T> struct is_level<std::vector<T>> : std::true_type {};

template <typename X>
void resize_level(X& A, int64_t n)
{
    using E = typename X::value_type;
    if (n * TZQCellInfo<E>::SlotBytes + 8 > INT32_MAX) throw ERangeError();
    A.resize(static_cast<std::size_t>(n));
}

// One level of the 1-based sizing: slots 1..h are sized further, slot 0 is
// left as it is (empty in a new level).
template <typename X>
void set_length_b1(X& A, std::span<const int32_t> highs)
{
    if (highs[0] <= 0) {
        X().swap(A);
        return;
    }
    const int64_t n = int64_t{highs[0]} + 1;
    resize_level(A, n);
    if constexpr (is_level<typename X::value_type>::value) {
        if (highs.size() < 2) return;
        try {
            for (int64_t i = 1; i < n; ++i) set_length_b1(A[static_cast<std::size_t>(i)], highs.subspan(1));
        } catch (...) {
            X().swap(A);
            throw;
        }
    }
}

// One level of the 0-based sizing from lengths: every slot is sized further.
template <typename X>
void set_length_b0(X& A, std::span<const int32_t> lengths)
{
    if (lengths[0] <= 0) {
        X().swap(A);
        return;
    }
    resize_level(A, lengths[0]);
    if constexpr (is_level<typename X::value_type>::value) {
        if (lengths.size() < 2) return;
        try {
            for (auto& sub : A) set_length_b0(sub, lengths.subspan(1));
        } catch (...) {
            X().swap(A);
            throw;
        }
    }
}

}  // namespace zqdyndim_detail

template <typename X>
void TZQArrays::ZQSetLengthB1(X& A, std::span<const int32_t> AArrayDimsHigh)
{
    if (AArrayDimsHigh.empty()) X().swap(A);
    else zqdyndim_detail::set_length_b1(A, AArrayDimsHigh);
}

template <typename X>
void TZQArrays::ZQSetLengthB0DimLen(X& A, std::span<const int32_t> AArrayDimsLength)
{
    if (AArrayDimsLength.empty()) X().swap(A);
    else zqdyndim_detail::set_length_b0(A, AArrayDimsLength);
}

template <typename X>
void TZQArrays::ZQSetLengthB0HighDim(X& A, std::span<const int32_t> AArrayDimsHigh)
{
    std::vector<int32_t> lengths;
    for (int32_t h : AArrayDimsHigh) lengths.push_back(h + 1);
    ZQSetLengthB0DimLen(A, lengths);
}

}  // namespace telvorn
