/*
 * Works out how much memory seven-level arrays need, checks that against the budget, and creates,
 * resizes, copies and frees them. Lengths go through shape_of into the byte or KB estimates;
 * AllocMat compares the estimate with the budget, stores the lengths in DimLen and lets
 * AllocStorage size the block from them. DimLen, Root and FCellCount must agree, because the
 * offset and copy code trusts them. The plain routines at the end report through a bool and Msg,
 * and allocate without the budget check.
 */
#include "zqdyndim.h"

#include <algorithm>
#include <climits>
#include <new>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <type_traits>

#include "runtime/memstat.h"
#include "runtime/slotstore.h"

namespace telvorn {

// ---- dimension vectors ----

namespace {

// Products and sums of sizes stop at the largest 64-bit value instead of
// wrapping, so that lengths read from a corrupt file can never pass a
// memory check as a small or negative size.
constexpr int64_t size_limit = INT64_MAX;

int64_t sat_mul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? -size_limit : size_limit;
    return r;
}

// A sum can overflow only when both operands have the same sign, so the sign of a alone tells
// which limit to return.
int64_t sat_add(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return a < 0 ? -size_limit : size_limit;
    return r;
}

}  // namespace

int64_t DimsElemCount(const TDims& ADims)
{
    int64_t n = 1;
    for (int k = 1; k <= 7; ++k) n = sat_mul(n, ADims[k]);
    return n;
}

void SetDimsToOne(TDims& ADims)
{
    ADims.V.fill(1);
}

// Removes entry APos, moves the entries before it one place inward and puts AFill in front. With
// APos 3 and AFill 1, (2,3,4,5,6,7,8) becomes (1,2,3,5,6,7,8).
bool DropDim(const TDims& ASrc, TDims& ADst, TDimNo APos, int32_t AFill, std::string& Msg)
{
    Msg.clear();
    // Working from a copy lets ASrc and ADst be the same object; otherwise the shift would read
    // entries it had already overwritten.
    const TDims src = ASrc;
    ADst[1] = AFill;
    for (int k = 2; k <= APos; ++k) ADst[k] = src[k - 1];
    for (int k = APos + 1; k <= 7; ++k) ADst[k] = src[k];
    return true;
}

namespace {

std::string join_dims(const TDims& ADims, int first, int last, int step, char ASep)
{
    std::string text;
    // Stopping at last + step includes last itself whether the walk goes up or down.
    for (int k = first; k != last + step; k += step) {
        if (!text.empty()) text += ASep;
        text += std::to_string(ADims[k]);
    }
    return text;
}

}  // namespace

void DimsToText(const TDims& ADims, uint8_t ACount, char ASep, std::string& AText)
{
    const int count = std::min<int>(ACount, 7);
    AText = count == 0 ? std::string() : join_dims(ADims, 1, count, 1, ASep);
}

// Takes the innermost ACount entries, starting at entry 7, whereas DimsToText takes the outermost
// ones from entry 1. For (1,1,1,1,4,3,2), a count of 3 and '*' this gives "2*3*4".
void DimsToTextRev(const TDims& ADims, uint8_t ACount, char ASep, std::string& AText)
{
    const int count = std::min<int>(ACount, 7);
    AText = count == 0 ? std::string() : join_dims(ADims, 7, 8 - count, -1, ASep);
}

std::string DimsToTextRev(const TDims& ADims, uint8_t ACount, char ASep)
{
    std::string text;
    DimsToTextRev(ADims, ACount, ASep, text);
    return text;
}

void UnpackDims(const TDims& ADims, int32_t& D1, int32_t& D2, int32_t& D3, int32_t& D4, int32_t& D5, int32_t& D6,
                int32_t& D7)
{
    D1 = ADims[1];
    D2 = ADims[2];
    D3 = ADims[3];
    D4 = ADims[4];
    D5 = ADims[5];
    D6 = ADims[6];
    D7 = ADims[7];
}

// ---- memory figures ----

namespace {

struct shape_counts {
    int64_t cells;     // P: the product of the seven lengths
    int64_t subarrays; // S: D1 + D1*D2 + ... + D1*..*D6
    int64_t heap;      // H: 8 when the innermost length is 1, else 4
};

// The running product after each of the first six levels is the number of sub-arrays there, so one
// pass gives both figures. Lengths (1,1,1,1,2,3,4) give products 1, 1, 1, 1, 2, 6, hence 12
// sub-arrays, and then 24 cells.
shape_counts shape_of(const TDims& d)
{
    shape_counts c{1, 0, d[7] == 1 ? 8 : 4};
    for (int k = 1; k <= 6; ++k) {
        c.cells = sat_mul(c.cells, d[k]);
        c.subarrays = sat_add(c.subarrays, c.cells);
    }
    c.cells = sat_mul(c.cells, d[7]);
    return c;
}

// Rounds x / 1024 to the nearest integer, halves to even.
int64_t round_kb(int64_t x)
{
    int64_t q = x / 1024, r = x % 1024;
    // Division truncates toward zero; this turns it into a floor with a remainder of 0..1023, so
    // the tie test below also holds for negative values.
    if (r < 0) {
        q -= 1;
        r += 1024;
    }
    // 1536 bytes is 1.5 KB and goes up to 2, as 1 is odd; 2560 bytes is 2.5 KB and stays at 2.
    if (r > 512 || (r == 512 && (q & 1) != 0)) ++q;
    return q;
}

struct mem_type {
    const char* name;
    int32_t bytes;
};
// The order is the type index passed to CheckArrayMem. These sizes are separate from TZQCellInfo's
// DataBytes, so the two checks can reach different totals for the same lengths, notably for
// strings.
constexpr mem_type mem_types[] = {{"Real", 4}, {"Integer", 4}, {"String", 16}, {"Logical", 1}, {"Double", 8}};

const char* const crlf = "\r\n";

}  // namespace

// For lengths (1,1,1,1,2,3,4) and 4-byte cells: data 96, references 4*12 + 8*13 = 152, heap 4*12 =
// 48, together 296 bytes. Strings add the heap figure once more for each cell.
int64_t MemNeededBytes(const TDims& ADimLen, int64_t ADataBytes, bool AIsString)
{
    const shape_counts c = shape_of(ADimLen);
    int64_t data = sat_mul(ADataBytes, c.cells);
    if (AIsString) data = sat_add(data, sat_mul(c.heap, c.cells));
    const int64_t refs = sat_add(sat_mul(4, c.subarrays), sat_mul(8, sat_add(c.subarrays, 1)));
    return sat_add(sat_add(data, refs), sat_mul(c.heap, c.subarrays));
}

// Rounds each part on its own and returns the sum of the rounded parts, so the total matches the
// figures shown beside it but can differ from rounding the byte sum: three parts of 400 bytes give
// 0 KB, not 1. Unlike MemNeededBytes it leaves out the 8-byte share per sub-array and the per-cell
// heap of strings.
int64_t EstimateArrayKB(const TDims& ADims, int32_t AElemSize, int64_t& ADataKB, int64_t& APointersKB,
                        int64_t& AHeapKB)
{
    const shape_counts c = shape_of(ADims);
    ADataKB = round_kb(sat_mul(c.cells, AElemSize));
    APointersKB = round_kb(sat_mul(4, c.subarrays));
    AHeapKB = round_kb(sat_mul(c.heap, c.subarrays));
    return sat_add(sat_add(ADataKB, APointersKB), AHeapKB);
}

bool CheckArrayMem(const TDims& ADims, int32_t ATypeIndex, std::string& Msg)
{
    Msg.clear();
    for (int k = 1; k <= 7; ++k) {
        if (ADims[k] > MaxArrayDim) {
            Msg = "Dimension too large(" + std::to_string(ADims[k]) + "), max is " + std::to_string(MaxArrayDim);
            return false;
        }
    }
    // An index below 0 is treated as Real and one above 4 as Double, so the table is not read
    // outside its bounds.
    const mem_type& type = mem_types[std::clamp(ATypeIndex, 0, 4)];
    int64_t data_kb = 0, pointers_kb = 0, heap_kb = 0;
    const int64_t size = EstimateArrayKB(ADims, type.bytes, data_kb, pointers_kb, heap_kb);
    const int64_t budget_kb = int64_t{AvailMemBudgetMB()} * 1024;
    // A product that reached size_limit still counts as 2^53 KB here, so huge lengths fail against
    // the budget instead of wrapping past it.
    if (size <= budget_kb) return true;
    const std::string name = type.name;
    Msg = "Not enough memory for " + name + " array size (" + DimsToTextRev(ADims, 7, '*') + ") " + crlf +
          "Required: " + std::to_string(size / 1024) + " MB, " + "[" + name + "s:" + std::to_string(data_kb / 1024) +
          "MB, " + "Pointers:" + std::to_string(pointers_kb / 1024) + "MB, " +
          "Heap overhead:" + std::to_string(heap_kb / 1024) + "MB]" + crlf +
          "Available: " + std::to_string(budget_kb / 1024) + " MB.   Already used: " +
          std::to_string(ProcessWorkingSetMB()) + " MB. " + crlf;
    return false;
}

bool CheckArrayMem(const TDims& ADims, std::string& Msg)
{
    return CheckArrayMem(ADims, 0, Msg);
}

// ---- TZQMatBase ----

template <typename T>
int64_t TZQMatBase<T>::OffsetNx(const TDims& aDimIx) const
{
    // Each step scales the offset so far by the next length and adds the zero-based index. With
    // lengths (1,1,1,1,2,3,4), index (1,1,1,1,2,1,3) goes 1, then 1*3+0 = 3, then 3*4+2 = 14.
    int64_t off = 0;
    for (int k = 1; k <= 7; ++k) off = off * DimLen[k] + (aDimIx[k] - 1);
    return off;
}

template <typename T>
int64_t TZQMatBase<T>::OffsetRx(const TDims& aDimIx) const
{
    // The lengths stay in natural order and only the index is read backwards: (3,1,2,1,1,1,1) here
    // reaches the same offset 14 as (1,1,1,1,2,1,3) does in OffsetNx.
    int64_t off = 0;
    for (int k = 1; k <= 7; ++k) off = off * DimLen[k] + (aDimIx[8 - k] - 1);
    return off;
}

template <typename T>
int64_t TZQMatBase<T>::MemNeeded(const TDims& ADimLen)
{
    return MemNeededBytes(ADimLen, TZQCellInfo<T>::DataBytes, std::is_same_v<T, std::string>);
}

// Only compares the estimate with the budget and reserves nothing, so the allocation that follows
// can still throw std::bad_alloc. Too little memory gives code -1.
template <typename T>
TResult TZQMatBase<T>::EnoughMem(const TDims& ADimLen)
{
    TResult r;
    r.Clear(false, 0);
    const int64_t need = MemNeeded(ADimLen);
    const int64_t budget = int64_t{AvailMemBudgetMB()} * 1048576;
    if (need <= budget) return r.SetResult(true, 0, "");
    const std::string crlf = "\r\n";
    return r.SetResult(false, -1,
                       "Not enough memory for " + std::string(TZQCellInfo<T>::Name) + " array size (" +
                           DimsToTextRev(ADimLen, 7, '*') + ") " + crlf + "Required: " +
                           std::to_string(need / 1048576) + " MB, " + crlf + "Available: " +
                           std::to_string(budget / 1048576) + " MB. " + crlf + "Already used: " +
                           std::to_string(ProcessWorkingSetMB()) + " MB. " + crlf);
}

namespace {

// The address sanitizer watches only the blocks of its own allocator.
constexpr bool map_large_stores = !AddressSanitizerOn;

// Stores of numbers this large come straight from the kernel, all pages
// filled in one call: filling a fresh heap block otherwise costs one page
// fault per 4 KB page. Fresh anonymous pages are already zero.
constexpr std::size_t mapped_store_bytes = std::size_t{1} << 20;

// Returns n value-initialised cells on either path: zeros for numbers, empty texts for strings.
// Only arithmetic types may be mapped, since zeroed pages do not run constructors. For 4-byte
// cells mapping starts at 262144 of them.
template <typename T>
std::shared_ptr<T[]> new_cells(std::size_t n)
{
    if constexpr (map_large_stores && std::is_arithmetic_v<T>) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= mapped_store_bytes) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            // munmap needs the length, so the deleter carries it; it stays with the shared block
            // and runs correctly whichever copy or view lets go last.
            return std::shared_ptr<T[]>(static_cast<T*>(p), [bytes](T* q) { ::munmap(q, bytes); });
        }
    }
    return std::make_shared<T[]>(n);
}

}  // namespace

template <typename T>
void TZQMatBase<T>::AllocStorage()
{
    // The old cells go first, so both blocks need not fit at once and a throw below leaves Root
    // null with FCellCount 0.
    ReleaseStorage();
    bool empty = false;
    // Tested for each length, because the product alone would hide two negative lengths behind a
    // positive count.
    for (int k = 1; k <= 7; ++k) empty = empty || DimLen[k] <= 0;
    if (empty) return;
    const int64_t n = DimsElemCount(DimLen);
    // Keeps n * sizeof(T) within range. The >= also catches a saturated count when T is one byte
    // wide and the division changes nothing.
    if (n >= size_limit / static_cast<int64_t>(sizeof(T))) throw std::bad_alloc();
    Root = new_cells<T>(static_cast<std::size_t>(n));
    FCellCount = static_cast<std::size_t>(n);
}

template <typename T>
void TZQMatBase<T>::ReleaseStorage()
{
    Root.reset();
    FCellCount = 0;
}

template <typename T>
void TZQMatBase<T>::ClearFields()
{
    DimLen = TDims{};
    DimCnt = 0;
    NaNCount = NSignChange = Negcount = PosCount = ZeroCount = NonZeroCount = ElmCount = 0;
    LargestAbsValue = SmallestAbsValue = MaxValue = MinValue = MatTot = MatTotPos = MatTotNeg = MatTotAbs = 0;
}

// Frees the old contents before the check, so a refusal leaves the matrix empty with zero lengths.
// ANewDims must not refer to this matrix's own DimLen, which FreeMat zeroes before it is read. A
// length of 0 or less succeeds without storage.
template <typename T>
TResult TZQMatBase<T>::AllocMat(const TDims& ANewDims)
{
    FreeMat();
    TResult r = EnoughMem(ANewDims);
    if (!r.OK) return r;
    DimLen = ANewDims;
    AllocStorage();
    return r;
}

// Drops only this record's hold on the cells; copies and views that share them keep them alive.
// Lengths and statistics are zeroed too, unlike in FreeRealZQMat.
template <typename T>
TResult TZQMatBase<T>::FreeMat()
{
    ReleaseStorage();
    ClearFields();
    TResult r;
    return r.SetResult(true, 0, "");
}

// Gives the target cells of its own, even if it shared them with this matrix before. Only lengths
// and cells are carried over: DimCnt and the statistics of the target are left at zero. The target
// must be a different object.
template <typename T>
TResult TZQMatBase<T>::CopyToMat(TZQMatBase& ADestMat) const
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    TResult r = ADestMat.AllocMat(DimLen);
    if (!r.OK) return r;
    std::copy(Cells().begin(), Cells().end(), ADestMat.Cells().begin());
    return r;
}

// Keeps the cells whose indices exist in both shapes and leaves the other new cells at their
// default. The new block is filled beside the old one, so a refused allocation leaves this matrix
// untouched, but both must fit in memory for a while.
template <typename T>
TResult TZQMatBase<T>::ReDimMat(const TDims& ANewDims)
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    TResult r;
    r.Clear(false, 0);
    if (!HasRoot()) return r.SetResult(false, 1, "Unexpected nil Root");
    if (ANewDims == DimLen) return r.SetResult(true, 0, "");
    TZQMatBase fresh;
    r = fresh.AllocMat(ANewDims);
    if (!r.OK) return r;
    TDims common, ix;
    bool overlap = true;
    // A length below 1 in either shape means there is nothing to copy, and the walk must then not
    // start.
    for (int k = 1; k <= 7; ++k) {
        common[k] = std::min(ANewDims[k], DimLen[k]);
        overlap = overlap && common[k] >= 1;
    }
    const int64_t run = common[7];
    SetDimsToOne(ix);
    // The odometer walk over the upper six levels within the common range.
    while (overlap && ix[1] <= common[1]) {
        std::copy_n(&Root[OffsetNx(ix)], run, &fresh.Root[fresh.OffsetNx(ix)]);
        int k = 6;
        // Index 6 turns fastest and carries outward; ix[7] stays 1 because a whole run is copied
        // at once. Common lengths (1,1,1,1,2,3,4) give six runs of 4 cells. Running past level 1
        // brings k to 0 and ends the walk.
        while (k >= 1 && ++ix[k] > common[k]) {
            if (k > 1) ix[k] = 1;
            --k;
        }
        if (k < 1) break;
    }
    // Other holders keep the old cells and lengths. DimCnt and the statistics end up zero, as they
    // are in the fresh matrix.
    FreeMat();
    *this = std::move(fresh);
    return r.SetResult(true, 0, "");
}

template <typename T>
TResult TZQMatBase<T>::Vec2Mat(const TZQDim1<T>& AVec)
{
    TResult r;
    r.SetResult(true, 0, "");
    // An empty vector must leave here, since size() - 1 below would wrap to a huge count. Success
    // is reported although nothing was written.
    if (AVec.empty() || !HasRoot()) return r;
    // Slot 0 of the vector is not read; a short vector fills what it holds.
    const std::size_t n = std::min(FCellCount, AVec.size() - 1);
    std::copy_n(AVec.begin() + 1, n, Root.get());
    return r;
}

// The width is taken from row 1: longer rows are cut to it, and cells that shorter rows lack
// become the type's default. A 2 by 3 array becomes 3 by 2, with cell (1,3) moving to (3,1). An
// array without rows is left as it is.
template <typename T>
TResult TZQMatBase<T>::TransposeMat(TZQDim2<T>& AMat)
{
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    TResult r;
    r.SetResult(true, 0, "");
    const int32_t rows = static_cast<int32_t>(AMat.size()) - 1;
    if (rows < 1) return r;
    const int32_t cols = static_cast<int32_t>(AMat[1].size()) - 1;
    TZQDim2<T> out;
    const int32_t highs[2] = {cols, rows};
    TZQArrays::ZQSetLengthB1(out, highs);
    for (int32_t i = 1; i <= rows; ++i) {
        const auto& row = AMat[static_cast<std::size_t>(i)];
        for (int32_t j = 1; j <= cols && static_cast<std::size_t>(j) < row.size(); ++j)
            out[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(j)];
    }
    AMat = std::move(out);
    return r;
}

// Checks what the Nx accessors take for granted. Each index is tested separately because a wrong
// one can still yield an offset inside the store, belonging to another cell.
template <typename T>
bool TZQMatBase<T>::InRange(const TDims& aDimIx) const
{
    if (!HasRoot()) return false;
    for (int k = 1; k <= 7; ++k)
        if (aDimIx[k] < 1 || aDimIx[k] > DimLen[k]) return false;
    return true;
}

template <typename T>
T TZQMatBase<T>::GetValue(const TDims& aDimIx) const
{
    return InRange(aDimIx) ? GetValueNx(aDimIx) : T{};
}

template <typename T>
void TZQMatBase<T>::SetValue(const T& aValue, const TDims& aDimIx)
{
    if (InRange(aDimIx)) SetValueNx(aValue, aDimIx);
}

// The members are defined in this source file, so a further element type needs its own line here
// as well as a TZQCellInfo specialisation.
template class TZQMatBase<Single>;
template class TZQMatBase<Integer>;
template class TZQMatBase<std::string>;
template class TZQMatBase<Boolean>;

// ---- plain routines ----

bool UnexpectedNil(const TZQMatBase<Single>& AMat, std::string& Msg)
{
    Msg.clear();
    // True means failure here, the reverse of the allocation routines that follow.
    if (AMat.HasRoot()) return false;
    Msg = "Unexpected Nil Pointer";
    return true;
}

// Msg doubles as the failure flag: it is cleared first, and any text in it at the end means
// failure. The block is zero-filled. A size of 0 succeeds and leaves P null.
bool SafeGetMem(void*& P, std::string& Msg, int64_t ASize)
{
    Msg.clear();
    if (P != nullptr) Msg = "pointer should be nil";
    else if (ASize > 0) {
        P = std::calloc(static_cast<std::size_t>(ASize), 1);
        if (P == nullptr) Msg = "Out of Memory - SafeGetMem";
    } else if (ASize < 0) {
        Msg = "Size<0";
    }
    if (Msg.empty()) return true;
    Msg += " [SafeGetMem]";
    P = nullptr;
    return false;
}

// ASize only decides whether there is a block to free, so a block from SafeGetMem must be passed
// with a positive size. P is null afterwards in each case.
bool SafeFreeMem(void*& P, std::string& Msg, int64_t ASize)
{
    Msg.clear();
    if (P != nullptr) {
        // A block of size 0 was never allocated by SafeGetMem.
        if (ASize > 0) std::free(P);
        P = nullptr;
    }
    return true;
}

bool SafeFreeMem(void*& P, int32_t ACount, int32_t AElemSize, std::string& Msg)
{
    // Widened before multiplying: 70000 * 70000 does not fit 32 bits, and a product wrapped to a
    // negative value would skip the free.
    return SafeFreeMem(P, Msg, int64_t{ACount} * AElemSize);
}

// Unlike AllocMat, this keeps DimCnt and the statistics. ADimsHigh may be the matrix's own DimLen,
// since the release leaves that alone.
bool AllocRealZQMat(TZQMatBase<Single>& AMat, const TDims& ADimsHigh, std::string& Msg)
{
    FreeRealZQMat(AMat, Msg);
    AMat.DimLen = ADimsHigh;
    AMat.AllocStorage();
    return true;
}

bool FreeRealZQMat(TZQMatBase<Single>& AMat, std::string& Msg)
{
    Msg.clear();
    AMat.ReleaseStorage();
    return true;
}

// Makes an independent copy, statistics included. ASrc and ADst may share cells but must not be
// the same object, because the target is released before the cells are read.
bool CopyRealZQMat(const TZQMatBase<Single>& ASrc, TZQMatBase<Single>& ADst, std::string& Msg)
{
    Msg.clear();
    if (!ASrc.HasRoot()) {
        FreeRealZQMat(ADst, Msg);
        // Set after the release, which clears Msg.
        Msg = "Unexpected nil Root [CopyRealZQMat]";
        return false;
    }
    AllocRealZQMat(ADst, ASrc.DimLen, Msg);
    // Copied field by field, since assigning the whole record would make the two share cells. A
    // field added to TZQMatBase needs a line here too.
    ADst.DimCnt = ASrc.DimCnt;
    ADst.NaNCount = ASrc.NaNCount;
    ADst.NSignChange = ASrc.NSignChange;
    ADst.Negcount = ASrc.Negcount;
    ADst.PosCount = ASrc.PosCount;
    ADst.ZeroCount = ASrc.ZeroCount;
    ADst.NonZeroCount = ASrc.NonZeroCount;
    ADst.ElmCount = ASrc.ElmCount;
    ADst.LargestAbsValue = ASrc.LargestAbsValue;
    ADst.SmallestAbsValue = ASrc.SmallestAbsValue;
    ADst.MaxValue = ASrc.MaxValue;
    ADst.MinValue = ASrc.MinValue;
    ADst.MatTot = ASrc.MatTot;
    ADst.MatTotPos = ASrc.MatTotPos;
    ADst.MatTotNeg = ASrc.MatTotNeg;
    ADst.MatTotAbs = ASrc.MatTotAbs;
    std::copy(ASrc.Cells().begin(), ASrc.Cells().end(), ADst.Cells().begin());
    return true;
}

namespace {

template <typename T>
bool alloc_arr2(TZQDim2<T>& A, int32_t ARows, int32_t ACols, std::string& Msg)
{
    Msg.clear();
    // Emptying first makes every slot new, so no old values survive; ReDimIntArr2 skips this step
    // in order to keep them.
    TZQDim2<T>().swap(A);
    const int32_t highs[2] = {ARows, ACols};
    TZQArrays::ZQSetLengthB1(A, highs);
    return true;
}

template <typename V>
bool release(V& A, std::string& Msg)
{
    Msg.clear();
    // Swapping with a temporary gives the memory back, which clear() would not promise.
    V().swap(A);
    return true;
}

}  // namespace

bool AllocRealArr2(TZQDim2<Single>& A, int32_t ARows, int32_t ACols, std::string& Msg)
{
    return alloc_arr2(A, ARows, ACols, Msg);
}

bool FreeRealArr2(TZQDim2<Single>& A, int32_t, int32_t, std::string& Msg)
{
    return release(A, Msg);
}

bool AllocIntArr2(TZQDim2<Integer>& A, int32_t ARows, int32_t ACols, std::string& Msg)
{
    return alloc_arr2(A, ARows, ACols, Msg);
}

bool FreeIntArr2(TZQDim2<Integer>& A, int32_t, int32_t, std::string& Msg)
{
    return release(A, Msg);
}

bool CopyIntArr2(const TZQDim2<Integer>& ASrc, TZQDim2<Integer>& ADst, int32_t, int32_t, std::string& Msg)
{
    Msg.clear();
    ADst = ASrc;
    return true;
}

// Resizes in place: values inside both shapes stay and new slots are zero. The old sizes are not
// needed, as the vectors know their own. ANewRows of 0 or less empties the array.
bool ReDimIntArr2(TZQDim2<Integer>& A, int32_t, int32_t, int32_t ANewRows, int32_t ANewCols, std::string& Msg)
{
    Msg.clear();
    const int32_t highs[2] = {ANewRows, ANewCols};
    TZQArrays::ZQSetLengthB1(A, highs);
    return true;
}

// Allocates ACount + 1 slots for use from 1; a count of 0 or less leaves the vector empty.
bool AllocIntVec(TZQDim1<Integer>& V, int32_t ACount, std::string& Msg)
{
    release(V, Msg);
    if (ACount > 0) {
        const int32_t highs[1] = {ACount};
        TZQArrays::ZQSetLengthB1(V, highs);
    }
    return true;
}

bool FreeIntVec(TZQDim1<Integer>& V, int32_t, std::string& Msg)
{
    return release(V, Msg);
}

// AHigh is the last index, so 0 still gives one slot, where AllocIntVec would give none.
bool AllocRealVec(TZQDim1<Single>& V, int32_t AHigh, std::string& Msg)
{
    release(V, Msg);
    if (AHigh >= 0) {
        const int32_t highs[1] = {AHigh};
        TZQArrays::ZQSetLengthB0HighDim(V, highs);
    }
    return true;
}

bool FreeRealVec(TZQDim1<Single>& V, int32_t, std::string& Msg)
{
    return release(V, Msg);
}

bool AllocStringVec(TZQDim1<std::string>& V, int32_t AHigh, std::string& Msg)
{
    release(V, Msg);
    if (AHigh >= 0) {
        const int32_t highs[1] = {AHigh};
        TZQArrays::ZQSetLengthB0HighDim(V, highs);
    }
    return true;
}

bool FreeStringVec(TZQDim1<std::string>& V, int32_t, std::string& Msg)
{
    return release(V, Msg);
}

// AIndex is the current last index. With 3, the vector is sized to slots 0..4 and the text goes
// into slot 4; anything beyond that is cut off. AText must not refer to an entry of V, as resizing
// may move the strings.
bool AppendStringVec(TZQDim1<std::string>& V, const std::string& AText, int32_t AIndex, std::string& Msg)
{
    Msg.clear();
    const int32_t highs[1] = {AIndex + 1};
    TZQArrays::ZQSetLengthB0HighDim(V, highs);
    V[static_cast<std::size_t>(AIndex) + 1] = AText;
    return true;
}

// Copies the whole vector but measures only slots 0..ACount. AMaxLen is at least 1: for ("", "ab",
// "abcd") with ACount 1 it is 2, though all three texts are copied.
bool CopyStringVec(const TZQDim1<std::string>& ASrc, TZQDim1<std::string>& ADst, int32_t& AMaxLen, int32_t ACount,
                   std::string& Msg)
{
    Msg.clear();
    AMaxLen = 1;
    ADst = ASrc;
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(ACount, 0)) + 1, ADst.size());
    for (std::size_t i = 0; i < last; ++i) AMaxLen = std::max(AMaxLen, static_cast<int32_t>(ADst[i].size()));
    return true;
}

}  // namespace telvorn
