// Reading each header's data records by type and storage, and whole files.
// Every count, slice bound and position taken from a record is checked
// against the record's length and the header's sizes before it is used.
#include "harfile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include "lheyfile.h"
#include "recfields.h"
#include "runtime/CommonFunc.h"
#include "runtime/memstat.h"
#include "runtime/zqUtil.h"

namespace telvorn {

namespace {

// Fills headers with their data from a HAR file. ReadHarFile makes the object and hands it to
// ReadMoreIntoHarFile, which checks the memory budget, opens the file and lets read_headers take
// one header after another until none is found. For a header that is kept, ReadHeaderData picks
// the reader by type code and storage method, so the header's sizes must be set before it is
// called. The full and matrix readers work slice by slice through slice_cells and for_slice_runs,
// and a record count of 1 marks the last record. Failures return false, with the reason in Emes
// followed by a bracketed trail of method names.
const std::string crlf = "\r\n";

// Appends to the message instead of replacing it, so the innermost reason stays in front and the
// callers' names follow it. It gives false so that a method can add its name and leave in one
// statement.
bool fail(std::string& Emes, const std::string& Name)
{
    Emes += " [" + Name + "]";
    return false;
}

// Infinities count as well as NaNs, although the counter fed from this is called NaNCount.
bool not_finite(double v)
{
    return !std::isfinite(v);
}

// The first and last index of one dimension of a slice.
struct slice_range {
    // Both bounds are inclusive and start from 1, so 3..7 is five cells and 3..2 is an empty
    // range.
    int32_t first = 0;
    int32_t last = 0;
};

// The number of cells of a slice; false when a range runs backwards, the
// product does not fit, or a non-empty slice leaves the header's sizes.
bool slice_cells(const slice_range* Ranges, const int32_t* Sizes, int NDims, int64_t& Cells, std::string& Emes)
{
    Cells = 1;
    for (int d = 0; d < NDims; ++d) {
        // Widened to 64 bits before subtracting, since bounds from a damaged record can lie too
        // far apart for 32 bits. A range 3..2 gives 0 and is accepted as empty; 3..1 gives -1 and
        // is refused.
        const int64_t extent = static_cast<int64_t>(Ranges[d].last) - Ranges[d].first + 1;
        if (extent < 0 || __builtin_mul_overflow(Cells, extent, &Cells)) {
            Emes = "Slice bounds out of order";
            return false;
        }
    }
    // Bounds are compared with the sizes only when the slice holds cells. An empty slice touches
    // no storage, so its bounds may lie anywhere.
    for (int d = 0; Cells > 0 && d < NDims; ++d)
        if (Ranges[d].first < 1 || Ranges[d].last > Sizes[d]) {
            Emes = "Slice " + std::to_string(Ranges[d].first) + ".." + std::to_string(Ranges[d].last) +
                   " outside size " + std::to_string(Sizes[d]) + " of dimension " + std::to_string(d + 1);
            return false;
        }
    return true;
}

// Calls Store(offset) for every cell of the slice in order, the first
// dimension fastest; offsets are those of a store of the given sizes.
// Calls StoreRun(offset, n) for each run of n cells of the first dimension
// in the slice, offsets in the flat store.
template <class TStoreRun>
void for_slice_runs(const slice_range* Ranges, const int32_t* Sizes, int NDims, TStoreRun StoreRun)
{
    // Needed before the loop below, which hands out a run before it tests any bound. One backward
    // range in any dimension means there is nothing to store.
    for (int d = 0; d < NDims; ++d)
        if (Ranges[d].last < Ranges[d].first) return;  // an empty slice
    std::array<int32_t, 7> index{};
    for (int d = 0; d < NDims; ++d) index[static_cast<std::size_t>(d)] = Ranges[d].first;
    for (;;) {
        // Works from the slowest dimension down to the first, turning 1-based indices into a
        // 0-based position. With sizes 3 and 4, the slice 2..3 by 2..3 starts at (2-1)*3 + (2-1) =
        // 4 and its second run at (3-1)*3 + 1 = 7, each run 2 cells long.
        int64_t offset = 0;
        for (int d = NDims - 1; d >= 0; --d) offset = offset * Sizes[d] + (index[static_cast<std::size_t>(d)] - 1);
        StoreRun(offset, Ranges[0].last - Ranges[0].first + 1);
        // Steps like an odometer from the second dimension on, as the run has already covered the
        // first. A dimension that passes its last index goes back to its first and carries into
        // the next; when the carry leaves the last dimension, the slice is done.
        int d = 1;
        while (d < NDims && ++index[static_cast<std::size_t>(d)] > Ranges[d].last) {
            index[static_cast<std::size_t>(d)] = Ranges[d].first;
            ++d;
        }
        if (d >= NDims) return;
    }
}

// Whether the slice covers every index of every dimension.
bool whole_slice(const slice_range* Ranges, const int32_t* Sizes, int NDims)
{
    // Bounds 1..0 match a size of 0, so true does not mean that there are cells. GetRLData
    // therefore tests its count as well before it stores the whole record as one run.
    for (int d = 0; d < NDims; ++d)
        if (Ranges[d].first != 1 || Ranges[d].last != Sizes[d]) return false;
    return true;
}

// The header's sizes in file order (first dimension first).
std::array<int32_t, 7> file_sizes(const TDims& OrigDims)
{
    std::array<int32_t, 7> sizes{};
    // OrigDims is held backwards: entry 7 is the first, fastest dimension and entry 1 the seventh.
    // The slice helpers expect the fastest dimension at index 0.
    for (int j = 1; j <= 7; ++j) sizes[static_cast<std::size_t>(j - 1)] = OrigDims[8 - j];
    return sizes;
}

// "N values of W bytes, more than the L bytes left in the file".
std::string beyond_the_file(int64_t Cells, int32_t Width, int64_t Left)
{
    return std::to_string(Cells) + " values of " + std::to_string(Width) + " bytes, more than the " +
           std::to_string(Left) + " bytes left in the file";
}

// Full storage is made only for data the rest of the file can hold: Cells
// values of Width bytes each (the records' framing comes on top).
bool data_fits(TLaheyFile& F, const TZQHeader& H, int64_t Cells, int32_t Width, std::string& Emes)
{
    const int64_t left = F.BytesLeft();
    // Divides the bytes left instead of multiplying the cells, because cells_of can give the
    // largest 64-bit number and a product would overflow. With 100 bytes left and 8-byte values,
    // 12 cells pass and 13 are refused.
    if (Cells >= 0 && Cells <= left / Width) return true;
    Emes = "Header " + H.Header + " claims " + beyond_the_file(Cells, Width, left);
    return false;
}

// Number of cells for all seven sizes. A size of zero or less gives 0, and a product too large for
// 64 bits stops at the largest value, which data_fits then refuses because no file has that many
// bytes left.
int64_t cells_of(const TDims& Dims)
{
    int64_t n = 1;
    for (int j = 1; j <= 7; ++j) {
        if (Dims[j] <= 0) return 0;
        if (n > std::numeric_limits<int64_t>::max() / Dims[j]) return std::numeric_limits<int64_t>::max();
        n *= Dims[j];
    }
    return n;
}

bool alloc_real(TZQHeader& H, std::string& Emes)
{
    return AllocRealZQMat(H.RealMat, H.OrigDims, Emes);
}

// Values of a data record: 4- or 8-byte reals stored as 4-byte reals.
float real_at(const uint8_t* P, int64_t k, int32_t Width, bool& NotFinite)
{
    // The position is computed from k, as the read functions advance only this local pointer.
    // NotFinite is set from the value before it is narrowed, so an 8-byte 1e300 is reported as
    // finite although the returned float cannot hold it.
    const uint8_t* at = P + k * Width;
    const double v = Width == 8 ? ReadDoubleAdv(at) : ReadSingleAdv(at);
    NotFinite = not_finite(v);
    return static_cast<float>(v);
}

// The cells of a run that are not finite: all exponent bits set. Counted on
// the bits, so that the loop runs on vector registers.
int64_t count_not_finite(const float* Cells, int32_t N)
{
    int64_t n = 0;
#pragma omp simd reduction(+ : n)
    // The mask drops the sign and fraction bits. Minus infinity, 0xFF800000, leaves 0x7F800000 and
    // counts, as does a NaN with any fraction; 1.0, 0x3F800000, leaves a smaller exponent and does
    // not.
    for (int32_t i = 0; i < N; ++i) n += (std::bit_cast<uint32_t>(Cells[i]) & 0x7F800000u) == 0x7F800000u ? 1 : 0;
    return n;
}

}  // namespace

// The 4-byte branches of GetRLData and GetRLSparseData copy file bytes straight into floats, which
// would give wrong values on a machine of the other byte order.
static_assert(std::endian::native == std::endian::little, "4-byte values are copied as they lie on file");

// ---- full real data ----

bool TZQHeader::GetRLData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    // Stays in scope over the conversions below: narrowing an 8-byte value beyond the range of a
    // 4-byte real raises a floating-point overflow.
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    const int32_t width = (FHeadTypeCode == "DE" || FHeadTypeCode == "DL") ? 8 : 4;
    TRecInts ints{};
    // The size record is read to move past it, and its numbers are not used: the sizes come from
    // OrigDims. The test against the bytes left comes before the allocation, so that a false size
    // claim cannot ask for a huge matrix.
    if (!GetRecBufInts(F, ints, 9, IsFujitsu, Emes) || !data_fits(F, *this, cells_of(OrigDims), width, Emes) ||
        !alloc_real(*this, Emes))
        return fail(Emes, "GetRLData");
    const std::array<int32_t, 7> sizes = file_sizes(OrigDims);
    const std::span<float> cells = RealMat.Cells();
    for (;;) {
        if (!GetRecBufInts(F, ints, 15, IsFujitsu, Emes)) return fail(Emes, "GetRLData");
        std::array<slice_range, 7> ranges;
        // The bounds come in pairs from entry 2 on: dimension 1 in entries 2 and 3, dimension 7 in
        // entries 14 and 15.
        for (int d = 0; d < 7; ++d) ranges[static_cast<std::size_t>(d)] = {ints[2 + 2 * d], ints[3 + 2 * d]};
        const uint8_t* head = nullptr;
        const uint8_t* elms = nullptr;
        int32_t count = 0;
        // The slice bounds and the values lie in two successive records. This one has a 4-byte
        // count of records to come, then the values, with count given in units of width.
        if (!GetRecBuf(F, head, 4, elms, count, width, IsFujitsu, Emes)) return fail(Emes, "GetRLData");
        const int32_t recs_to_come = ReadInt32Adv(head);
        int64_t slice = 0;
        if (!slice_cells(ranges.data(), sizes.data(), 7, slice, Emes)) return fail(Emes, "GetRLData");
        // Keeps the reads from elms inside the record: the runs of the slice add up to exactly
        // slice values, so k never passes count.
        if (slice != count) {
            Emes = "RL record wrong length";
            return fail(Emes, "GetRLData");
        }
        // Runs on through all runs of this record, as the values lie packed in slice order while
        // their places in the matrix may have gaps between runs.
        int64_t k = 0;
        // Values are judged as stored: an 8-byte value too large for a 4-byte real counts.
        const auto store_run = [&](int64_t offset, int32_t run) {
            float* out = cells.data() + offset;
            if (width == 4) {
                // 4-byte values on file are the cells' own little-endian bytes.
                std::memcpy(out, elms + 4 * k, 4 * static_cast<std::size_t>(run));
                k += run;
            } else {
                bool bad = false;
                for (int32_t i = 0; i < run; ++i) out[i] = real_at(elms, k++, width, bad);
            }
            RealMat.NaNCount += count_not_finite(out, run);
        };
        // A slice of all the header's cells (the usual record of a small
        // header) is one run; an empty one has none.
        if (count > 0 && whole_slice(ranges.data(), sizes.data(), 7)) store_run(0, count);
        else for_slice_runs(ranges.data(), sizes.data(), 7, store_run);
        if (recs_to_come == 1) {
            bool bad = false;
            // A header without dimensions still has one cell, since its seven sizes are all 1 when
            // the data is a single value; that value is also kept as the macro value.
            if (OrigNDim == 0 && count > 0) FMacroValue = real_at(elms, 0, width, bad);
            return true;
        }
    }
}

// ---- sparse real data ----

namespace {

// One sparse record taken apart. The two pointers point into the record's bytes and own nothing,
// so they are used up before the next record is read.
struct sparse_record {
    int32_t recs_to_come = 0;
    int32_t nhere = 0;
    const uint8_t* positions = nullptr;
    const uint8_t* values = nullptr;
};

bool read_sparse_record(TLaheyFile& F, bool IsFujitsu, int32_t Width, int32_t NNZ, sparse_record& R,
                        std::string& Emes)
{
    const uint8_t* head = nullptr;
    const uint8_t* elms = nullptr;
    int32_t count = 0;
    if (!GetRecBuf(F, head, 12, elms, count, 4, IsFujitsu, Emes)) return false;
    R.recs_to_come = ReadInt32Adv(head);
    const int32_t total = ReadInt32Adv(head);
    R.nhere = ReadInt32Adv(head);
    // The count is in 4-byte units, and a value takes one unit for its position plus one or two
    // for itself. Ten 8-byte values make 30 units, and 30 / 3 = 10 must equal the number the
    // record states.
    const int32_t per_value = Width == 8 ? 3 : 2;
    if (R.nhere != count / per_value) {
        Emes = "Nhere(" + std::to_string(R.nhere) + ") <>(Extra(" + std::to_string(count) + ") div " +
               std::to_string(per_value) + ") at KREC=" + std::to_string(R.recs_to_come);
        return false;
    }
    // The total is repeated in each record and has to agree with the number from the size record.
    if (total != NNZ) {
        Emes = "TOTAL <> NNZ";
        return false;
    }
    R.positions = elms;
    // All positions come first, then all values. For 10 entries the values begin 40 bytes in,
    // whatever their width.
    R.values = elms + static_cast<int64_t>(R.nhere) * 4;
    return true;
}

}  // namespace

bool TZQHeader::GetRLSparseData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    const int32_t width = FHeadTypeCode == "DE" ? 8 : 4;
    TRecInts ints{};
    if (!GetRecBufInts(F, ints, 3, IsFujitsu, Emes)) return fail(Emes, "GetRLSparseData");
    const int32_t nnz = ints[1];
    // Only the first mismatch is reported. Emes was cleared above and so doubles as the failure
    // flag tested after this chain, before any storage is made.
    if (ints[2] != 4) Emes = "Expected 4 byte integer kind: found " + std::to_string(ints[2]);
    else if (ints[3] != width)
        Emes = "Expected " + std::to_string(width) + " byte real kind: found " + std::to_string(ints[3]);
    else if (nnz < 0 || nnz > cells_of(OrigDims))
        Emes = "Header " + Header + " claims " + std::to_string(nnz) + " non-zero values for " +
               std::to_string(cells_of(OrigDims)) + " cells";
    if (!Emes.empty() || !alloc_real(*this, Emes)) return fail(Emes, "GetRLSparseData");
    const std::span<float> cells = RealMat.Cells();
    int64_t nread = 0;
    for (;;) {
        sparse_record rec;
        if (!read_sparse_record(F, IsFujitsu, width, nnz, rec, Emes)) return fail(Emes, "GetRLSparseData");
        for (int32_t k = 0; k < rec.nhere; ++k) {
            // Positions count from 1 through the flat store, first dimension fastest. A stored
            // number above the 32-bit signed range turns negative here and is refused below
            // together with zero.
            const int32_t p = static_cast<int32_t>(LoadUInt32LE(rec.positions + static_cast<int64_t>(k) * 4));
            if (p <= 0 || static_cast<std::size_t>(p) > cells.size()) {
                Emes = p < 0 ? "unexpected offset<0"
                             : "Sparse position " + std::to_string(p) + " outside the " +
                                   std::to_string(cells.size()) + " cells of the header";
                return fail(Emes, "GetRLSparseData");
            }
            float& cell = cells[static_cast<std::size_t>(p - 1)];
            if (width == 4) {
                // 4-byte values on file are the cells' own little-endian bytes.
                std::memcpy(&cell, rec.values + static_cast<int64_t>(k) * 4, 4);
                RealMat.NaNCount += count_not_finite(&cell, 1);
            } else {
                // Values are judged in their width on file.
                bool bad = false;
                cell = real_at(rec.values, k, width, bad);
                if (bad) ++RealMat.NaNCount;
            }
        }
        nread += rec.nhere;
        if (rec.recs_to_come == 1) break;
    }
    // Each record agreed with its own length, but only the sum shows whether the records together
    // brought the promised number of values.
    if (nread != nnz) {
        Emes = "NRead(" + std::to_string(nread) + ") <> NNZ(" + std::to_string(nnz) + ")";
        return fail(Emes, "GetRLSparseData");
    }
    return true;
}

// ---- integer and real matrices ----

namespace {

// Reads the slices of a 2I or 2R matrix; Store(offset, element) takes each
// value, offsets running rows fastest.
template <class TStore>
bool read_matrix_slices(TLaheyFile& F, bool IsFujitsu, int32_t NumRow, int32_t NumCol, const char* WrongLength,
                        TStore Store, std::string& Emes)
{
    const int32_t sizes[2] = {NumRow, NumCol};
    for (;;) {
        const uint8_t* head = nullptr;
        const uint8_t* elms = nullptr;
        int32_t count = 0;
        if (!GetRecBuf(F, head, 28, elms, count, 4, IsFujitsu, Emes)) return false;
        // The 28 bytes in front of the values are this count, 8 bytes passed over, and four 4-byte
        // bounds: first and last row, then first and last column.
        const int32_t recs_to_come = ReadInt32Adv(head);
        PtrAdvance(head, 8);
        slice_range ranges[2];
        for (auto& r : ranges) {
            r.first = ReadInt32Adv(head);
            r.last = ReadInt32Adv(head);
        }
        int64_t slice = 0;
        if (!slice_cells(ranges, sizes, 2, slice, Emes)) return false;
        if (slice != count) {
            Emes = WrongLength;
            return false;
        }
        // Captured by reference below, so it keeps counting over all runs of the record and takes
        // the packed values in order.
        int64_t k = 0;
        for_slice_runs(ranges, sizes, 2, [&](int64_t offset, int32_t run) {
            for (int32_t i = 0; i < run; ++i) Store(offset + i, elms + 4 * k++);
        });
        if (recs_to_come == 1) return true;
    }
}

bool check_matrix_mem(int32_t NumRow, int32_t NumCol, int32_t TypeIndex, std::string& Emes)
{
    // The integer store is rows of columns, so that each row, even one of no
    // columns, takes room of its own; the real matrix is read into one flat
    // store.
    const bool rows_outside = TypeIndex == 1;
    TDims dims;
    SetDimsToOne(dims);
    // Entry 7 is the fastest dimension. Rows go there for the flat real store; for the integer
    // store, made of separate rows, the columns run fastest and the rows are counted outside.
    dims[rows_outside ? 6 : 7] = NumRow;
    dims[rows_outside ? 7 : 6] = NumCol;
    return CheckArrayMem(dims, TypeIndex, Emes);
}

}  // namespace

bool TZQHeader::Get2IData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    const int64_t cells = static_cast<int64_t>(NumRow) * NumCol;
    if (!data_fits(F, *this, cells, 4, Emes) || !check_matrix_mem(NumRow, NumCol, 1, Emes))
        return fail(Emes, "Get2IData");
    // The values are read into one flat store, rows fastest, and the matrix,
    // whose rows take room even when they hold no values, is made only once
    // they all have been read: a damaged file is refused before that.
    std::vector<int32_t> flat(static_cast<std::size_t>(cells), 0);
    auto store = [&](int64_t offset, const uint8_t* at) { flat[static_cast<std::size_t>(offset)] = ReadInt32Adv(at); };
    if (!read_matrix_slices(F, IsFujitsu, NumRow, NumCol, "2I record wrong length", store, Emes) ||
        !AllocIntArr2(IntArr, NumRow, NumCol, Emes))
        return fail(Emes, "Get2IData");
    const int64_t rows = NumRow;
    // Turns a flat position into 1-based row and column: with 3 rows, position 4 is row 4 % 3 + 1
    // = 2 and column 4 / 3 + 1 = 2. With no rows the loop does not run, so there is no division by
    // zero.
    for (int64_t offset = 0; offset < cells; ++offset)
        IntArr[static_cast<std::size_t>(offset % rows + 1)][static_cast<std::size_t>(offset / rows + 1)] =
            flat[static_cast<std::size_t>(offset)];
    return true;
}

// A 2R matrix is read straight into a flat store, rows fastest: the order
// of the real array it becomes.
bool TZQHeader::Get2RData(TLaheyFile& F, bool IsFujitsu, TZQDim1<float>& Mat, std::string& Emes)
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    if (!data_fits(F, *this, static_cast<int64_t>(NumRow) * NumCol, 4, Emes) ||
        !check_matrix_mem(NumRow, NumCol, 0, Emes))
        return fail(Emes, "Get2RData");
    Mat.assign(static_cast<std::size_t>(static_cast<int64_t>(NumRow) * NumCol), 0.0f);
    auto store = [&](int64_t offset, const uint8_t* at) { Mat[static_cast<std::size_t>(offset)] = ReadSingleAdv(at); };
    if (!read_matrix_slices(F, IsFujitsu, NumRow, NumCol, "2R record wrong length", store, Emes)) {
        // A failure can come after some slices were stored; the caller gets an empty matrix
        // instead of a half-filled one.
        Mat.clear();
        return fail(Emes, "Get2RData");
    }
    return true;
}

bool TZQHeader::Turn2RtoRL(TZQDim1<float>& Mat, std::string& Emes)
{
    Emes.clear();
    SetDimsToOne(OrigDims);
    // A single row or column becomes a vector. A 1 by 5 and a 5 by 1 matrix both get 5 as first
    // size, 1 as second, and one dimension; a 3 by 4 matrix keeps both.
    OrigNDim = (NumRow < 2 || NumCol < 2) ? 1 : 2;
    if (NumRow < 2) {
        OrigDims[7] = NumCol;
        OrigDims[6] = NumRow;
    } else {
        OrigDims[7] = NumRow;
        OrigDims[6] = NumCol;
    }
    if (!alloc_real(*this, Emes)) return fail(Emes, "Turn2RtoRL");
    const std::span<float> cells = RealMat.Cells();
    // A straight copy is enough for both shapes: Mat runs rows fastest, and with a single row that
    // order is simply the order of the columns.
    for (std::size_t i = 0; i < cells.size() && i < Mat.size(); ++i) {
        cells[i] = Mat[i];
        if (not_finite(Mat[i])) ++RealMat.NaNCount;
    }
    Mat.clear();
    // From here the header passes for full real data, which lets ReadHeaderData go on with
    // TurnRLtoRE.
    FHeadTypeCode = "RL";
    return true;
}

bool TZQHeader::Get1CData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    if (FHeadTypeCode != "1C") {
        Emes = "Not a String Header";
        return fail(Emes, "Get1CData");
    }
    if (!GetHarStrings(F, StringRec, NumString, LenString, WasV3, IsFujitsu, Emes)) return fail(Emes, "Get1CData");
    return true;
}

// ---- "03" data ----

namespace {

bool is_v3_int(const std::string& t) { return t == "2I" || t == "il" || t == "ie"; }
bool is_v3_double(const std::string& t) { return t == "dl" || t == "de"; }
bool is_v3_real(const std::string& t) { return t == "2R" || t == "RL" || t == "RE" || t == "rl" || t == "re"; }

}  // namespace

bool ReadV3Data(TLaheyFile& F, bool IsFujitsu, const THAV3Info& V3Info, const TDims& Dims,
                TZQDim1<int32_t>& IntVec, TZQDim1<float>& RealVec, std::string& Emes)
{
    Emes.clear();
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    const std::string& V3DType = V3Info.V3DType;
    if (V3DType == "1C" || V3DType == "cl" || V3DType == "ce") {
        Emes = "IsChar not implemented here yet";
        return fail(Emes, "ReadV3Data");
    }
    const bool is_int = is_v3_int(V3DType);
    const int32_t width = is_v3_double(V3DType) ? 8 : 4;
    int64_t count = 0;
    // The checks that follow run only while ok holds, so Emes keeps the first reason found.
    bool ok = ReadV3BlockStart(F, IsFujitsu, "Expect 4 bytes start of V3 1C data", count, Emes);
    int64_t cells = 1;
    // The sizes multiplied are 64-bit numbers from the file. The loop stops at the first overflow,
    // which counts as a mismatch below even if the wrapped product happens to equal count.
    bool overflow = false;
    for (int c = 1; c <= V3Info.V3NumDims && !overflow; ++c)
        overflow = __builtin_mul_overflow(cells, V3Info.V3SizeArrayI8[static_cast<std::size_t>(c)], &cells);
    if (ok && count > INT32_MAX) {
        Emes = "V3 data size " + std::to_string(count) + " exceeds 32 bits";
        ok = false;
    }
    if (ok && (overflow || count != cells)) {
        Emes = "V3 data size " + std::to_string(count) + " differs from the header's " + std::to_string(cells) +
               " cells";
        ok = false;
    }
    const int64_t left = F.BytesLeft();
    if (ok && count > left / width) {
        Emes = "V3 data of " + beyond_the_file(count, width, left);
        ok = false;
    }
    ok = ok && CheckArrayMem(Dims, is_int ? 1 : 0, Emes);
    if (!ok) return fail(Emes, "ReadV3Data");
    // One entry more than there are values: entry 0 stays unused and value k sits at index k, as
    // TransferV3Data expects.
    if (is_int) IntVec.assign(static_cast<std::size_t>(count) + 1, 0);
    else RealVec.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    int64_t filled = 0;
    for (;;) {
        const uint8_t* head = nullptr;
        const uint8_t* elms = nullptr;
        int32_t n = 0;
        if (!GetRecBuf(F, head, 24, elms, n, 1, IsFujitsu, Emes)) return fail(Emes, "ReadV3Data");
        const int64_t recs_to_come = ReadInt64Adv(head);
        const int64_t here = ReadInt64Adv(head);
        // The order matters: once here is known to be within the values still wanted, at most a
        // 32-bit number, multiplying it by the width cannot overflow. The record's length n is in
        // bytes.
        if (here < 0 || here > count - filled || here * width > n) {
            Emes = "V3 data record wrong length";
            return fail(Emes, "ReadV3Data");
        }
        for (int64_t k = 0; k < here; ++k) {
            const uint8_t* at = elms + k * width;
            bool bad = false;
            if (is_int) IntVec[static_cast<std::size_t>(filled + k + 1)] = ReadInt32Adv(at);
            else RealVec[static_cast<std::size_t>(filled + k + 1)] = real_at(elms, k, width, bad);
        }
        filled += here;
        // Too many values were refused above, so a difference at the last record can only mean
        // that some are lacking.
        if (recs_to_come == 1 && filled != count) {
            Emes = "V3 data of " + std::to_string(count) + " values ends after " + std::to_string(filled);
            return fail(Emes, "ReadV3Data");
        }
        if (recs_to_come == 1) return true;
    }
}

bool TZQHeader::TransferV3Data(const std::string& NewType, std::string& Emes)
{
    Emes.clear();
    if (NewType != "2I" && NewType != "RE" && NewType != "RL") {
        Emes = "Not implemented here";
        return fail(Emes, "TransferV3Data");
    }
    if (HAV3Info.Get().V3NumDims > 7) {
        Emes = "Too many dimensions";
        return fail(Emes, "TransferV3Data");
    }
    // The sizes are the header's (taken from the version-3 sizes).
    if (NewType == "2I") {
        if (!check_matrix_mem(NumRow, NumCol, 1, Emes) || !AllocIntArr2(IntArr, NumRow, NumCol, Emes))
            return fail(Emes, "TransferV3Data");
        // The vector runs rows fastest from index 1: with 3 rows, row 1 of column 2 is entry 1 + 1
        // * 3 = 4.
        for (int32_t col = 1; col <= NumCol; ++col)
            for (int32_t row = 1; row <= NumRow; ++row)
                IntArr[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                    PIntVec[static_cast<std::size_t>(row + static_cast<int64_t>(col - 1) * NumRow)];
        PIntVec.clear();
        return true;
    }
    if (!alloc_real(*this, Emes)) return fail(Emes, "TransferV3Data");
    const std::span<float> cells = RealMat.Cells();
    // Shifts from the 1-based vector to the 0-based cells; the order is the same. The vector is
    // then emptied, as the matrix now holds the values.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = PSingleVec3[i + 1];
    PSingleVec3.clear();
    return true;
}

bool TZQHeader::ReadV3HeaderData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    const std::string& t = HAV3Info.Get().V3DType;
    // Refuses text and unknown types before any data is read, as ReadV3Data has no path for them.
    if (!is_v3_real(t) && !is_v3_double(t) && !is_v3_int(t)) {
        Emes = "Cannot convert this header " + Header + " type " + t + " to V1";
        return false;
    }
    std::string code;
    if (!ReadV3Data(F, IsFujitsu, HAV3Info.Get(), OrigDims, PIntVec, PSingleVec3, Emes)) return false;
    // Fills code with the older type the header can become, which tells TransferV3Data whether to
    // build the integer matrix or the real one. The data has to be read first, as the transfer
    // takes it from the two vectors.
    if (!CouldBeV1Header(HAV3Info.Get(), HAExtraInfo, code, Emes)) {
        Emes = "Cannot convert this header " + Header + " to V1";
        return false;
    }
    if (!TransferV3Data(code, Emes)) return false;
    // Must come before the element count below, which multiplies only the first OrigNDim sizes,
    // entry 7 downwards.
    if (!is_v3_int(t)) OrigNDim = std::min(redetails.AcDim, 7);
    HasSetLabels = t == "RE" || t == "re" || t == "de" || t == "ie" || t == "ce";
    FElemCount = 1;
    for (int i = 7; i > 7 - OrigNDim; --i)
        if (__builtin_mul_overflow(FElemCount, static_cast<int64_t>(OrigDims[i]), &FElemCount)) {
            Emes = "Number of elements exceeds 64 bits";
            return false;
        }
    IsRealType = !is_v3_int(t);
    return true;
}

bool TZQHeader::ReadHeaderData(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    bool ok = true;
    // A reference, so it changes when Turn2RtoRL sets the type to RL. The branch has been chosen
    // by then, and the data is not read a second time.
    const std::string& code = FHeadTypeCode;
    if (WasV3) {
        ok = ReadV3HeaderData(F, IsFujitsu, Emes);
    } else if (code == "RE" || code == "DE") {
        if (StoreMethod == "FULL") ok = GetRLData(F, IsFujitsu, Emes);
        else if (StoreMethod == "SPSE") ok = GetRLSparseData(F, IsFujitsu, Emes);
        else {
            Emes = "Unrecognized Storage Method: \"" + StoreMethod + "\"";
            ok = false;
        }
    } else if (code == "RL" || code == "DL") {
        ok = GetRLData(F, IsFujitsu, Emes) && TurnRLtoRE(Emes);
    } else if (code == "2I") {
        ok = Get2IData(F, IsFujitsu, Emes);
    } else if (code == "2R") {
        TZQDim1<float> mat;
        // Each step needs the result of the one before: the flat matrix, then the real array with
        // its sizes, then the RE form. The first failure skips the rest.
        ok = Get2RData(F, IsFujitsu, mat, Emes) && Turn2RtoRL(mat, Emes) && TurnRLtoRE(Emes);
    } else if (code == "1C") {
        ok = Get1CData(F, IsFujitsu, Emes);
    } else {
        Emes = "Bad HeadType: " + code.substr(0, 2);
        ok = false;
    }
    if (!ok) Emes += " [ReadHeaderData:" + Header + "]";
    return ok;
}

// ---- whole files ----

namespace {

// The per-header memory check of a real header; false when it is left out.
bool real_header_fits(const TZQHeader& H, const std::string& FileName)
{
    // Holds the reason from CheckArrayMem apart from the caller's Emes, since a header that does
    // not fit is only warned about and does not fail the file.
    std::string msg;
    if (!H.IsRealHeader() || CheckArrayMem(H.OrigDims, msg)) return true;
    std::string text = "At header " + H.Header + "   " + H.Name + crlf + "of file " + FileName + crlf + msg + crlf +
                       "This header will be ignored. ";
    if (sizeof(void*) == 4) text += crlf + "Running exe is 32-bit." + crlf + "Consider using 64-bit version.";
    std::cout << "Warning: " << text << '\n';
    return false;
}

bool check_file_budget(const std::string& FileName, std::string& Emes)
{
    const int32_t size_kb = FileSizeKB(FileName);
    if (size_kb < 0) {
        Emes = "File " + FileName + " does not exist. ";
        return false;
    }
    const uint32_t budget = AvailMemBudgetMB();
    // Whole megabytes, rounded down: 1535 KB counts as 1 MB, and a file under 1 MB needs 0 and
    // passes with any budget.
    const int32_t size_mb = size_kb / 1024;
    if (budget < static_cast<uint32_t>(size_mb)) {
        Emes = "Insufficient Memory to read HAR file " + FileName + crlf + "  required:" + std::to_string(size_mb) +
               "MB  available:" + std::to_string(budget) + "MB";
        return false;
    }
    return true;
}

// Reads the headers one after the other until the end of the file.
bool read_headers(TLaheyFile& F, bool IsFujitsu, const std::string& FileName, THarData& HarData, bool SortHeads,
                  bool IgnoreBadHeaders, bool& SomeBadHeaders, std::string& Emes)
{
    for (;;) {
        PZQHeader head = std::make_unique<TZQHeader>();
        bool found = false;
        bool bad = false;
        if (!head->GetHeaderRecord(F, found, bad, IsFujitsu, IgnoreBadHeaders, Emes)) return false;
        // Only ever set, so one bad header is remembered to the end of the file. It is tested
        // before found, so that a bad header reported together with the end still counts.
        if (bad) SomeBadHeaders = true;
        if (!found) return HarData.CompleteHarFile(SortHeads, Emes);
        // The data records of a header left out are not read here, so the next GetHeaderRecord
        // call starts at them.
        if (!real_header_fits(*head, FileName)) continue;
        if (!head->ReadHeaderData(F, IsFujitsu, Emes)) return false;
        // Ownership passes to HarData only after the data is complete; on the earlier returns the
        // header is freed with its pointer.
        HarData.KeepOrAddHeader(std::move(head));
    }
}

}  // namespace

bool ReadMoreIntoHarFile(const std::string& FileName, THarData& HarData, bool SortHeads, bool IgnoreBadHeaders,
                         bool& SomeBadHeaders, std::string& Emes)
{
    Emes.clear();
    SomeBadHeaders = false;
    // The budget is consulted for every header: the machine's figures are
    // asked once for the file.
    const TMemBudgetFiguresHeld figures;
    TLaheyFile F;
    bool is_fujitsu = true;
    bool ok = check_file_budget(FileName, Emes) && OpenLaheyFile(F, FileName, is_fujitsu, Emes);
    if (ok) {
        // Set once the file is open, as OpenLaheyFile settles is_fujitsu, which the record readers
        // are then given throughout.
        HarData.OldLahey = !is_fujitsu;
        ok = read_headers(F, is_fujitsu, FileName, HarData, SortHeads, IgnoreBadHeaders, SomeBadHeaders, Emes);
    }
    // Reached on success and failure alike, also when the file was never opened. Headers added
    // before a failure stay in HarData, so a caller reading into existing data has to expect a
    // partial addition.
    F.Close();
    if (!ok) return fail(Emes, "ReadMoreIntoHarFile");
    return true;
}

bool ReadHarFile(const std::string& FileName, PHarData& HarData, bool SortHeads, bool IgnoreBadHeaders,
                 bool& SomeBadHeaders, std::string& Emes)
{
    // Replaces what HarData held before reading starts, so a failed read does not bring the
    // earlier data back.
    HarData = std::make_unique<THarData>();
    if (!ReadMoreIntoHarFile(FileName, *HarData, SortHeads, IgnoreBadHeaders, SomeBadHeaders, Emes)) {
        Emes += " [ReadHarFile]";
        // Freeing gets a message text of its own, so that Emes keeps the reason the read failed.
        std::string ignored;
        FreeHarData(HarData, ignored);
        return false;
    }
    // Both steps work on the whole set of headers, so they wait until the file has been read to
    // its end.
    HarData->MoveXXHeadersFirst();
    HarData->ApplyTreskalRule();
    return true;
}

}  // namespace telvorn
