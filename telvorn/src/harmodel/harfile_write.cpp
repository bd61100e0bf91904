// Writing the model as a header-array file: the record writers of a
// version-1 header (description, sets and elements, strings, integers), the
// real writer in full and sparse storage, and the whole file.
#include "harfile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/CommonFunc.h"
#include "lheyfile.h"
#include "runtime/zqregkey.h"

namespace telvorn {

// Share of zero cells in percent above which choose_storage takes sparse storage; 100 or more
// turns it off. HarfileStartup sets it, and later writes read the same value.
int32_t SparseThreshold = 60;

namespace {

// Float cells and the sparse positions go out by copying memory, so their byte order is the
// machine's. The integers built by record_bytes are shifted out low byte first and would not need
// this.
static_assert(std::endian::native == std::endian::little, "record values are written as they lie in memory");

constexpr int64_t MaxInt = std::numeric_limits<int32_t>::max();
constexpr std::size_t ValueBufBytes = 28000;
constexpr int64_t FullValues = 7000;   // values of one full-storage data record
constexpr int64_t SparseValues = 2333; // entries of one sparse data record

// A level that gives up adds its name, so a message grows outward, such as "Not a real type Header
// [WriteRealStart] [WriteRLData]". The false lets the caller return the result directly.
bool fail(std::string& Emes, const char* Name)
{
    Emes += std::string(" [") + Name + "]";
    return false;
}

// A record under construction: little-endian fields and fixed-width texts.
class record_bytes {
public:
    record_bytes& i32(int64_t v)
    {
        const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
        for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<uint8_t>(u >> (8 * k)));
        return *this;
    }
    record_bytes& flag(bool v) { return i32(v ? -1 : 0); }
    // The text in a field of Width bytes: blank filled, cut at the width.
    record_bytes& text(std::string_view s, std::size_t Width)
    {
        for (std::size_t k = 0; k < Width; ++k) bytes_.push_back(k < s.size() ? static_cast<uint8_t>(s[k]) : ' ');
        return *this;
    }
    record_bytes& byte(uint8_t b)
    {
        bytes_.push_back(b);
        return *this;
    }
    const uint8_t* data() const { return bytes_.data(); }
    int32_t size() const { return static_cast<int32_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
};

bool write_name_record(TLaheyFile& F, const std::string& Name, bool IsFujitsu, std::string& Emes)
{
    record_bytes r;
    r.text(Name, 4);
    return WriteLaheyRec(F, r.data(), 4, IsFujitsu, Emes);
}

// Sizes of a header in file order (entry k the size of argument k).
TDims file_order(const TDims& OrigDims)
{
    TDims d;
    for (int k = 1; k <= 7; ++k) d[k] = OrigDims[8 - k];
    return d;
}

// The model must hold what its counts say, before anything is written.
bool check_real_model(const TZQHeader& H, std::string& Emes)
{
    if (!(H.RealMat.DimLen == H.OrigDims))
        Emes = "RealMat sizes " + DimsToTextRev(H.RealMat.DimLen, 7, 'x') + " differ from the header's sizes " +
               DimsToTextRev(H.OrigDims, 7, 'x');
    else if (static_cast<int64_t>(H.RealMat.Cells().size()) != DimsElemCount(H.OrigDims))
        Emes = "RealMat.Root=nil";
    for (int i = 1; Emes.empty() && i <= std::min(H.OrigNDim, 7); ++i) {
        const TZQDim1<std::string>& list = H.SetElements[8 - i];
        if (!list.empty() && static_cast<int64_t>(list.size()) <= H.OrigDims[8 - i])
            Emes = "Element list of argument " + std::to_string(i) + " holds " + std::to_string(list.size() - 1) +
                   " names for size " + std::to_string(H.OrigDims[8 - i]);
    }
    return Emes.empty();
}

// The non-zero share in percent, rounded to the nearest integer, a half to even.
int64_t non_zero_percent(int64_t NonZero, int64_t Cells)
{
    // Works in integers, so no rounding of floats can shift the choice of storage. 3 of 8 is 37
    // rest 4, an exact half after an odd number, and gives 38; 1 of 8 is 12 rest 4 and stays 12.
    // Cells must not be 0; choose_storage returns before that.
    const int64_t q = 100 * NonZero / Cells;
    const int64_t r = 100 * NonZero % Cells;
    if (2 * r > Cells || (2 * r == Cells && q % 2 == 1)) return q + 1;
    return q;
}

// Must run before write_real_start, which puts StoreMethod in the description; write_rl_data also
// picks the value writer by it. With the threshold at 60, 390 non-zero cells of 1000 leave 61
// percent zeros and give "SPSE"; 400 leave exactly 60 and stay "FULL".
bool choose_storage(TZQHeader& H, std::string& Emes)
{
    H.StoreMethod = "FULL";
    if (SparseThreshold >= 100) return true;
    if (!CountNonZeroes(H.RealMat, Emes)) return false;
    if (H.RealMat.ElmCount == 0) return true;
    if (SparseThreshold < 100 - non_zero_percent(H.RealMat.NonZeroCount, H.RealMat.ElmCount)) H.StoreMethod = "SPSE";
    return true;
}

// Writes the records that come before the values: name, description and, for RE and DE, the sets
// with their elements. The model checks come first, so a header they refuse leaves no record
// behind. A non-empty Emes counts as failure, so it must be cleared beforehand, as WriteHead does.
bool write_real_start(TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    if (!H.IsRealType) Emes = "Not a real type Header";
    else if (!H.RealMat.HasRoot() && DimsElemCount(H.OrigDims) > 0) Emes = "RealMat.Root=nil";
    else check_real_model(H, Emes);
    if (!Emes.empty()) return fail(Emes, "WriteRealStart");
    if (!write_name_record(F, H.Header, IsFujitsu, Emes)) return fail(Emes, "WriteRealStart");
    std::string code = H.FHeadTypeCode;
    bool labels = false;
    // If the set details do not hold, the values are still written, under the plain code RL or DL
    // and without labels. Only the local code changes: H keeps its own type, and msg with the
    // reason is dropped.
    if (code == "RE" || code == "DE") {
        std::string msg;
        labels = H.ValidREDetails(msg) && H.CheckDupeSetSize(msg);
        if (!labels) code = code == "RE" ? "RL" : "DL";
    }
    const TDims sizes = file_order(H.OrigDims);
    std::vector<int32_t> ints{7};
    ints.insert(ints.end(), sizes.V.begin(), sizes.V.end());
    if (!WriteDesc(F, code, H.StoreMethod, H.Name, ints, 8, IsFujitsu, Emes) ||
        (labels && !WriteOrgREData(F, H.redetails, sizes, H.SetElements, IsFujitsu, Emes)))
        return fail(Emes, "WriteRealStart");
    return true;
}

// Full storage: a dimension record, then a slice record and a data record
// per slice. A slice spans dimensions 1 .. k-1 whole and a run of dimension
// k, so its values are one contiguous run of the flat store.
bool write_real_full(const TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    if (H.FHeadTypeCode == "DE" || H.FHeadTypeCode == "DL") Emes = "WriteDouble not expected here";
    else if (H.StoreMethod != "FULL") Emes = "Unexpected Storage Method: \"" + H.StoreMethod + "\"";
    if (!Emes.empty()) return fail(Emes, "WriteV1RealFull");
    const TDims d = file_order(H.OrigDims);
    const int64_t cells = DimsElemCount(H.OrigDims);
    record_bytes dimrec;
    if (cells == 0) {
        // With no cells the file still gets three records, numbered 3, 2 and 1: the sizes, one
        // slice over 1 .. size in all dimensions, and a data record holding nothing but its
        // number.
        dimrec.i32(3).i32(7);
        record_bytes slice;
        slice.i32(2);
        for (int j = 1; j <= 7; ++j) {
            dimrec.i32(d[j]);
            slice.i32(1).i32(d[j]);
        }
        const record_bytes values = record_bytes().i32(1);
        if (!WriteRecBuf(F, dimrec.data(), dimrec.size(), nullptr, 0, 1, IsFujitsu, Emes) ||
            !WriteRecBuf(F, slice.data(), slice.size(), nullptr, 0, 1, IsFujitsu, Emes) ||
            !WriteRecBuf(F, values.data(), values.size(), nullptr, 0, 4, IsFujitsu, Emes))
            return fail(Emes, "WriteV1RealFull");
        return true;
    }
    std::array<int64_t, 8> P{};
    P[0] = 1;
    // P[i] is the number of cells spanned by dimensions 1 .. i, which is also the distance in the
    // store between neighbours along dimension i+1.
    for (int i = 1; i <= 7; ++i) P[static_cast<std::size_t>(i)] = P[static_cast<std::size_t>(i - 1)] * d[i];
    int k = 1;
    // Takes the highest dimension whose lower ones together still fit in a record. For 100 x 200 x
    // 3, P runs 1, 100, 20000, 60000, so k is 2. An array of at most 7000 cells gets k = 7 and a
    // single slice.
    for (int i = 1; i <= 7; ++i)
        if (P[static_cast<std::size_t>(i - 1)] <= FullValues) k = i;
    const int64_t below = P[static_cast<std::size_t>(k - 1)];
    // below is at most FullValues, so the quotient is at least 1 and chunk cannot be 0. For 100 x
    // 200 x 3, below is 100 and chunk 70, giving runs of 70, 70 and 60 columns; 3 runs in each of
    // 3 matrices make 9 slices.
    const int64_t chunk = std::min<int64_t>(FullValues / below, d[k]);
    const int64_t runs = (d[k] + chunk - 1) / chunk;
    const int64_t slices = runs * (cells / P[static_cast<std::size_t>(k)]);
    if (2 * slices + 1 > MaxInt) {
        Emes = "KREC>MaxInt";
        return fail(Emes, "WriteV1RealFull");
    }
    // Counts the records still to come, the next one included: 19 for 9 slices, 1 at the last data
    // record and 0 after it. The order of the decrements must follow the order of writing.
    int64_t krec = 2 * slices + 1;
    dimrec.i32(krec--).i32(7);
    for (int j = 1; j <= 7; ++j) dimrec.i32(d[j]);
    if (!WriteRecBuf(F, dimrec.data(), dimrec.size(), nullptr, 0, 1, IsFujitsu, Emes))
        return fail(Emes, "WriteV1RealFull");
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    std::array<int32_t, 8> upper{};  // indexes of dimensions k+1..7
    upper.fill(1);
    const std::span<const float> store = H.RealMat.Cells();
    int64_t written = 0;
    for (int64_t s = 0; s < slices; ++s) {
        const int64_t run = s % runs;
        const auto first = static_cast<int32_t>(run * chunk + 1);
        const auto last = static_cast<int32_t>(std::min<int64_t>(d[k], (run + 1) * chunk));
        record_bytes slice;
        slice.i32(krec--);
        // Where the slice begins in the flat store, counted from 0. For 100 x 200 x 3, columns 71
        // .. 140 of the third matrix start at 70 * 100 + 2 * 20000 = 47000.
        int64_t offset = (first - 1) * below;
        int64_t stride = P[static_cast<std::size_t>(k)];
        for (int j = 1; j <= 7; ++j) {
            if (j < k) slice.i32(1).i32(d[j]);
            else if (j == k) slice.i32(first).i32(last);
            else {
                slice.i32(upper[static_cast<std::size_t>(j)]).i32(upper[static_cast<std::size_t>(j)]);
                offset += (upper[static_cast<std::size_t>(j)] - 1) * stride;
                stride *= d[j];
            }
        }
        const int64_t n = (last - first + 1) * below;
        const record_bytes head = record_bytes().i32(krec--);
        if (!WriteRecBuf(F, slice.data(), slice.size(), nullptr, 0, 1, IsFujitsu, Emes) ||
            !WriteRecBuf(F, head.data(), head.size(), reinterpret_cast<const uint8_t*>(store.data() + offset), n, 4,
                         IsFujitsu, Emes))
            return fail(Emes, "WriteV1RealFull");
        written += n;
        // The upper indexes move on only when all runs of dimension k are out; then they carry
        // like an odometer, lowest dimension first.
        if (run + 1 < runs) continue;
        for (int j = k + 1; j <= 7 && ++upper[static_cast<std::size_t>(j)] > d[j]; ++j)
            upper[static_cast<std::size_t>(j)] = 1;
    }
    if (written != cells) Emes = "NIter*NLoop<>NReal";
    else if (krec != 0) Emes = "KREC <> 0";
    return Emes.empty() || fail(Emes, "WriteV1RealFull");
}

// A cell is written sparse unless it is zero of either sign: its bits apart
// from the sign are not all zero (NaN included).
bool sparse_written(float v)
{
    return (std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu) != 0;
}

// Gathers the next Here written cells from Pos on: their 1-based positions
// and their values of Width bytes; gives the number found (Here unless the
// cells run out). Each cell is stored at the next free entry and the entry
// is kept only when the cell is written, so that the loop has no branch
// that depends on the values.
template <int Width>
int64_t gather_sparse(std::span<const float> Cells, std::size_t& Pos, int64_t Here, uint8_t* Positions,
                      uint8_t* Values)
{
    int64_t n = 0;
    // Stops as soon as Here entries are kept, which leaves Pos on the next cell for the next block
    // and keeps entry n within the buffers. Cells 0, 5, 0, 7 with Here = 2 give positions 2 and 4:
    // the entry of a zero is overwritten by the cell that follows.
    for (; n < Here && Pos < Cells.size(); ++Pos) {
        const auto ordinal = static_cast<int32_t>(Pos + 1);
        std::memcpy(Positions + 4 * n, &ordinal, 4);
        if constexpr (Width == 4) {
            std::memcpy(Values + 4 * n, &Cells[Pos], 4);
        } else {
            const double v = Cells[Pos];
            // Copied by bytes, since the value area starts behind 4-byte positions and may not be
            // aligned for a double.
            std::memcpy(Values + 8 * n, &v, 8);
        }
        n += sparse_written(Cells[Pos]) ? 1 : 0;
    }
    return n;
}

// Sparse storage: the count record, then blocks of positions and values. A
// NaN cell is written like a non-zero one, so that it reads back as NaN.
bool write_real_sparse(const TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    const std::string& code = H.FHeadTypeCode;
    int32_t width = 0;
    if (H.StoreMethod != "SPSE") Emes = "Unexpected Storage Method: \"" + H.StoreMethod + "\"";
    else if (code == "RE" || code == "RL") width = 4;
    else if (code == "DE" || code == "DL") width = 8;
    else Emes = "Unexpected Header Type : \"" + code + "\"";
    const std::span<const float> cells = H.RealMat.Cells();
    if (Emes.empty() && static_cast<int64_t>(cells.size()) > MaxInt)
        Emes = "Number of real elements too big for sparse format (" + std::to_string(cells.size()) + ")";
    if (!Emes.empty()) return fail(Emes, "WriteRealSparse");
    // The first record and the number of blocks need the total before any cell is written. The
    // test must be the one gather_sparse uses, or the blocks would not fill as computed.
    int64_t count = 0;
#pragma omp simd reduction(+ : count)
    for (std::size_t i = 0; i < cells.size(); ++i) count += sparse_written(cells[i]) ? 1 : 0;
    record_bytes first;
    first.i32(count).i32(4).i32(width).text("", 80);
    if (!WriteRecBuf(F, first.data(), first.size(), nullptr, 0, 1, IsFujitsu, Emes))
        return fail(Emes, "WriteRealSparse");
    // 5000 written cells make 3 blocks of 2333, 2333 and 334 entries. With none at all, one block
    // with 0 entries is still written.
    const int64_t blocks = count == 0 ? 1 : (count + SparseValues - 1) / SparseValues;
    int64_t krec = blocks;
    std::vector<uint8_t> buf(ValueBufBytes + 4 * SparseValues);
    const IMathExcept mask = MathExceptMask(AllFPUExceptions);
    std::size_t pos = 0;
    for (int64_t b = 0; b < blocks; ++b) {
        const int64_t here = std::min(SparseValues, count - b * SparseValues);
        uint8_t* positions = buf.data();
        // The values start right behind the positions actually used, at byte 1336 for a block of
        // 334, so that both go out as one run.
        uint8_t* values = buf.data() + 4 * here;
        const int64_t n = width == 4 ? gather_sparse<4>(cells, pos, here, positions, values)
                                     : gather_sparse<8>(cells, pos, here, positions, values);
        if (n != here) {
            Emes = "RealsToWrite=" + std::to_string(here) + "<>ElmsLastBlock=" + std::to_string(n);
            return fail(Emes, "WriteRealSparse");
        }
        const record_bytes head = record_bytes().i32(krec--).i32(count).i32(here);
        // Positions and values as one run of bytes (4 + width per entry).
        if (!WriteRecBuf(F, head.data(), head.size(), buf.data(), here * (4 + width), 1, IsFujitsu, Emes))
            return fail(Emes, "WriteRealSparse");
    }
    if (krec != 0) {
        Emes = "KREC:" + std::to_string(krec) + "<>0";
        return fail(Emes, "WriteRealSparse");
    }
    return true;
}

bool write_rl_data(TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    const bool ok = choose_storage(H, Emes) && write_real_start(H, F, IsFujitsu, Emes) &&
                    (H.StoreMethod == "SPSE" ? write_real_sparse(H, F, IsFujitsu, Emes)
                                             : write_real_full(H, F, IsFujitsu, Emes));
    return ok || fail(Emes, "WriteRLData");
}

bool write_marker_header(TLaheyFile& F, std::string& Emes)
{
    PZQHeader marker;
    // Index 0 is a filler, as strings count from 1. write_all_headers passes over an XXWT header
    // in the model's list, so that this one takes its place.
    TZQDim1<std::string> value{"", "ha"};
    return Create1C(marker, "XXWT", "How this file is written - ha or 4b", value, 1, 2, Emes) &&
           WriteHead(*marker, F, true, Emes);
}

bool write_all_headers(THarData& D, TLaheyFile& F, std::string& Emes)
{
    for (TZQHeader* h : {D.CreationDateHeader.get(), D.CreatingProgHeader.get(), D.CreatingProgCompilerHeader.get()})
        if (h != nullptr && !WriteHead(*h, F, true, Emes)) return false;
    if (!write_marker_header(F, Emes)) return false;
    if (D.HistoryHeader && D.HistoryHeader->NumString >= 1) {
        if (D.HistoryHeader->LenString != 60) {
            Emes = "History strings are of length " + std::to_string(D.HistoryHeader->LenString) + " should be " +
                   std::to_string(60) + ".";
            return false;
        }
        if (!WriteHead(*D.HistoryHeader, F, true, Emes)) return false;
    }
    // Two passes over the model: first the headers whose names IsXXName accepts, then the others,
    // both in model order.
    for (const bool xx : {true, false}) {
        for (int i = 1; i <= D.HeadCount(); ++i) {
            TZQHeader* h = D.GetHeadItem(i);
            if (h == nullptr || h == D.EncryptHeader.get()) continue;
            const std::string name = NormalizeHeaderName(h->Header);
            if (IsXXName(name) != xx || name == "XXFF" || name == "XXWT") continue;
            if (h->FHeadTypeCode == "RE" || h->FHeadTypeCode == "DE") {
                // Writing can change the model here: unknown set names are filled in, and empty
                // SetNames take theirs from redetails. StName counts arguments forwards, SetNames
                // backwards.
                FillUnkSetNames(h->redetails, h->OrigDims);
                for (int a = 1; a <= std::min(h->redetails.AcDim, 7); ++a)
                    if (h->SetNames[8 - a].empty()) h->SetNames[8 - a] = h->redetails.StName[a];
            }
            if (!WriteHead(*h, F, true, Emes)) return false;
        }
    }
    return true;
}

}  // namespace

bool WriteDesc(TLaheyFile& F, const std::string& TypeCode, const std::string& Storage, const std::string& LongName,
               std::span<const int32_t> Ints, int32_t NInts, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    int32_t expected = 0;
    if (!GetIntsExpected(TypeCode, Storage, expected, Emes)) return fail(Emes, "WriteDesc");
    // The count must match what the type and storage call for, and Ints must hold that many, since
    // the loop below reads them without a test.
    if (NInts != expected || static_cast<int64_t>(Ints.size()) < NInts) {
        Emes = "Bad NInts";
        return fail(Emes, "WriteDesc");
    }
    record_bytes fixed;
    fixed.text(TypeCode, 2).text(Storage, 4).text(LongName, 70);
    record_bytes ints;
    for (int32_t k = 0; k < NInts; ++k) ints.i32(Ints[static_cast<std::size_t>(k)]);
    if (!WriteRecBuf(F, fixed.data(), fixed.size(), ints.data(), NInts, 4, IsFujitsu, Emes))
        return fail(Emes, "WriteDesc");
    return true;
}

bool WriteOrgREData(TLaheyFile& F, const TREDetails& Details, const TDims& Dims, const TZQSetElements& SetElements,
                    bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    const int args = std::min(Details.AcDim, 7);
    // Dims counts arguments forwards, SetElements backwards, so Dims[i] goes with SetElements[8 -
    // i]. The lists of all 'k' arguments are checked before the first record, because the name
    // loop below reads list[e + 1] without a test.
    for (int i = 1; i <= args; ++i) {
        if (Details.RDelst[i] != 'k') continue;
        const TZQDim1<std::string>& list = SetElements[8 - i];
        if (list.empty()) Emes = "nil SetElements for i=" + std::to_string(i);
        else if (static_cast<int64_t>(list.size()) <= Dims[i])
            Emes = "Element list of argument " + std::to_string(i) + " holds " + std::to_string(list.size() - 1) +
                   " names for size " + std::to_string(Dims[i]);
        if (!Emes.empty()) return fail(Emes, "WriteOrgREData");
    }
    // A set used by several arguments is written once, at its first one. With names A, B, B, all
    // 'k', arguments 1 and 2 are marked and m is 2. m leads the record and equals the number of
    // name records that follow.
    std::array<bool, 8> marked{};
    int32_t m = 0;
    for (int j = 1; j <= args; ++j) {
        if (Details.RDelst[j] != 'k') continue;
        bool earlier = false;
        for (int l = 1; l < j; ++l) earlier = earlier || (Details.RDelst[l] == 'k' && Details.StName[l] == Details.StName[j]);
        marked[static_cast<std::size_t>(j)] = !earlier;
        m += earlier ? 0 : 1;
    }
    record_bytes r;
    r.i32(m).flag(Details.AcDmKn).i32(Details.AcDim).text(Details.csname, 12).flag(Details.stknow);
    for (int i = 1; i <= args; ++i) r.text(Details.StName[i], 12);
    for (int i = 1; i <= args; ++i) r.byte(static_cast<uint8_t>(Details.RDelst[i]));
    for (int i = 1; i <= args; ++i) r.i32(Details.ElNo[i]);
    r.i32(Details.neltrd);
    for (int i = 1; i <= std::min(Details.neltrd, 7); ++i) r.text(Details.eltnam[i], 12);
    if (!WriteRecBuf(F, nullptr, 0, r.data(), r.size(), 1, IsFujitsu, Emes)) return fail(Emes, "WriteOrgREData");
    std::vector<uint8_t> names(20000);
    for (int k = 1; k <= args; ++k) {
        if (!marked[static_cast<std::size_t>(k)]) continue;
        const auto n = static_cast<std::size_t>(Dims[k]);
        // The buffer is shared by the sets and starts with room for 1666 names; it grows for a
        // larger set. Old content needs no clearing, as the 12 bytes of a name are all filled.
        if (names.size() < 12 * n) names.resize(12 * n + 12);
        const TZQDim1<std::string>& list = SetElements[8 - k];
        for (std::size_t e = 0; e < n; ++e) {
            const std::string& name = list[e + 1];
            for (std::size_t c = 0; c < 12; ++c) names[12 * e + c] = c < name.size() ? static_cast<uint8_t>(name[c]) : ' ';
        }
        const record_bytes head = record_bytes().i32(1).i32(Dims[k]).i32(Dims[k]);
        if (!WriteRecBuf(F, head.data(), head.size(), names.data(), Dims[k], 12, IsFujitsu, Emes))
            return fail(Emes, "WriteOrgREData");
    }
    return true;
}

// The checks on type, length and count come before the first record. The product of count and
// length is taken in 64 bits, since two valid 32-bit values can overflow.
bool TZQHeader::Write1CData(TLaheyFile& F, bool IsFujitsu, std::string& Emes) const
{
    Emes.clear();
    if (FHeadTypeCode != "1C") Emes = "Not a String Header";
    else if (LenString <= 0) Emes = "LenString<=0";
    else if (NumString < 0 || static_cast<int64_t>(StringRec.size()) <= NumString)
        Emes = "StringRec holds fewer than " + std::to_string(NumString) + " strings";
    else if (int64_t{NumString} * LenString > MaxInt) Emes = "String data size > MaxInt";
    if (!Emes.empty()) return fail(Emes, "Write1CData");
    const int32_t ints[3] = {2, NumString, LenString};
    record_bytes data;
    for (int32_t i = 1; i <= NumString; ++i) data.text(StringRec[static_cast<std::size_t>(i)], static_cast<std::size_t>(LenString));
    const record_bytes head = record_bytes().i32(1).i32(NumString).i32(NumString);
    if (!write_name_record(F, Header, IsFujitsu, Emes) || !WriteDesc(F, FHeadTypeCode, StoreMethod, Name, ints, 3, IsFujitsu, Emes) ||
        !WriteRecBuf(F, head.data(), head.size(), data.data(), NumString, LenString, IsFujitsu, Emes))
        return fail(Emes, "Write1CData");
    return true;
}

bool TZQHeader::Write2IData(TLaheyFile& F, bool IsFujitsu, std::string& Emes) const
{
    Emes.clear();
    if (FHeadTypeCode != "2I") Emes = "Not a 2I Header";
    else if (NumRow > 0 && NumCol > 0) {
        bool short_store = static_cast<int64_t>(IntArr.size()) <= NumRow;
        for (int32_t r = 1; !short_store && r <= NumRow; ++r)
            short_store = static_cast<int64_t>(IntArr[static_cast<std::size_t>(r)].size()) <= NumCol;
        if (short_store) Emes = "IntArr smaller than " + std::to_string(NumRow) + " x " + std::to_string(NumCol);
    }
    if (!Emes.empty()) return fail(Emes, "Write2IData");
    const int32_t ints[3] = {2, NumRow, NumCol};
    if (!write_name_record(F, Header, IsFujitsu, Emes) || !WriteDesc(F, FHeadTypeCode, StoreMethod, Name, ints, 3, IsFujitsu, Emes))
        return fail(Emes, "Write2IData");
    // An empty matrix must be caught here, before the division by NumRow: it gets one record with
    // its sizes and no values.
    if (NumRow <= 0 || NumCol <= 0) {
        const record_bytes head = record_bytes().i32(1).i32(NumRow).i32(NumCol).i32(1).i32(NumRow).i32(1).i32(NumCol);
        return WriteRecBuf(F, head.data(), head.size(), nullptr, 0, 4, IsFujitsu, Emes) || fail(Emes, "Write2IData");
    }
    // A record holds whole columns. 3 rows by 5000 columns give c = 2333 and 3 records, with
    // columns 1 .. 2333, 2334 .. 4666 and 4667 .. 5000. Above 7000 rows the quotient is 0, so one
    // column is taken and the record is longer than FullValues.
    const int32_t c = std::max<int32_t>(1, static_cast<int32_t>(FullValues / NumRow));
    const int32_t records = (NumCol + c - 1) / c;
    for (int32_t k = 0; k < records; ++k) {
        const int32_t a = k * c + 1;
        const int32_t b = std::min(a + c - 1, NumCol);
        const record_bytes head = record_bytes().i32(records - k).i32(NumRow).i32(NumCol).i32(1).i32(NumRow).i32(a).i32(b);
        record_bytes values;
        // IntArr is held by rows, but the record runs column after column, so the row index runs
        // inside.
        for (int32_t col = a; col <= b; ++col)
            for (int32_t row = 1; row <= NumRow; ++row)
                values.i32(IntArr[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        if (!WriteRecBuf(F, head.data(), head.size(), values.data(), int64_t{b - a + 1} * NumRow, 4, IsFujitsu, Emes))
            return fail(Emes, "Write2IData");
    }
    return true;
}

// Picks the writer by the kind of header. Emes is cleared first, because the real writers take
// text left in it as an error.
bool WriteHead(TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    std::string name = H.Header;
    bool ok = true;
    if (H.IsRealType && H.OrigNDim > 7) {
        Emes = "Cannot write header \"" + H.Header + "\" as v1 header, reason: More than 7 dimensions";
        name.clear();
        ok = false;
    } else if (H.IsRealType) {
        ok = write_rl_data(H, F, IsFujitsu, Emes);
    } else if (H.FHeadTypeCode == "1C") {
        ok = H.Write1CData(F, IsFujitsu, Emes);
    } else if (H.FHeadTypeCode == "2I") {
        ok = H.Write2IData(F, IsFujitsu, Emes);
    } else {
        Emes = "unknown header type: \"" + H.FHeadTypeCode + "\"";
        ok = false;
    }
    if (!ok) Emes += " [WriteHead:" + name + "]";
    return ok;
}

bool THarData::WriteHarFile(const std::string& fName, const std::string& ProgName, const std::string& DateString,
                            std::string& LabelsLostHeader, std::string& Emes)
{
    Emes.clear();
    LabelsLostHeader.clear();
    // Completing and checking come before the file is created, so a model that fails them does not
    // get as far as CreateLaheyFile. Text left in Emes counts as failure even if CheckHarFile
    // returns true.
    if (!CompleteHarFile(false, Emes)) return fail(Emes, "WriteHarFile");
    if (!CheckHarFile(Emes) || !Emes.empty()) return fail(Emes, "WriteHarFile");
    OldLahey = false;
    TLaheyFile F;
    if (!CreateLaheyFile(F, fName, true, Emes)) return fail(Emes, "WriteHarFile");
    // The two headers are set in the model first, because write_all_headers writes them ahead of
    // the others. The file is closed whatever the outcome.
    const bool ok = SetCreationDateHeader(DateString, Emes) && SetCreatingProgHeader(ProgName, Emes) &&
                    write_all_headers(*this, F, Emes);
    F.Close();
    return ok || fail(Emes, "WriteHarFile");
}

bool NewHarFile(PHarData& HarData, const std::string& ProgName, const std::string& DateString, bool SortHeads,
                std::string& Emes)
{
    Emes.clear();
    // The old model is gone from here on; after a failure the caller holds a null pointer, not a
    // half-built model.
    HarData = std::make_unique<THarData>();
    HarData->OldLahey = false;
    if (HarData->SetCreationDateHeader(DateString, Emes) && HarData->SetCreatingProgHeader(ProgName, Emes) &&
        HarData->CompleteHarFile(SortHeads, Emes))
        return true;
    HarData.reset();
    return fail(Emes, "NewHarFile");
}

bool TZQHeader::WriteHeaderAsHarFile(const std::string& fName, const std::string& ProgName,
                                     const std::string& DateString, bool& LabelsLost, std::string& Emes)
{
    LabelsLost = false;
    PHarData data;
    if (!NewHarFile(data, ProgName, DateString, false, Emes)) return fail(Emes, "WriteHeaderAsHarFile");
    // The model borrows this header: it is taken out again, whatever
    // happens, before the model goes.
    struct borrowed {
        THarData& data;
        // Gives the pointer up without deleting it, since the header belongs to the caller. It
        // takes the last entry, so this header must stay at the end of FHeadList. As lend is
        // declared after data, this runs while the list still exists.
        ~borrowed()
        {
            (void)data.FHeadList.back().release();
            data.FHeadList.pop_back();
        }
    };
    data->FHeadList.emplace_back(this);
    const borrowed lend{*data};
    std::string lost;
    const bool ok = data->WriteHarFile(fName, ProgName, DateString, lost, Emes);
    LabelsLost = !lost.empty();
    return ok || fail(Emes, "WriteHeaderAsHarFile");
}

// Reckons with full storage even if the header would be written sparse; 1000 RL cells give (4000 +
// 256) * 1.01, rounded to 4299 bytes. Counts are widened to 64 bits before multiplying. An unknown
// type gives 0.
int64_t TZQHeader::EstimateFileSize() const
{
    const int64_t cells = DimsElemCount(OrigDims);
    int64_t size = 0;
    const std::string& code = FHeadTypeCode;
    if (code == "RL" || code == "DL" || code == "RE" || code == "DE") {
        const int64_t width = (code == "RL" || code == "RE") ? 4 : 8;
        size = width * cells + 256;
        if (code == "RE" || code == "DE") {
            size += 12 * (int64_t{OrigNDim} + 1);
            for (int i = 1; i <= std::min(OrigNDim, 7); ++i)
                if (!SetElements[8 - i].empty()) size += 12 * int64_t{OrigDims[8 - i]};
        }
    } else if (code == "1C") {
        size = int64_t{NumString} * LenString + 256;
    } else if (code == "2I") {
        size = 4 * int64_t{NumRow} * NumCol + 256;
    }
    return std::llround(static_cast<double>(size) * 1.01);
}

int64_t THarData::GuessFileSize() const
{
    int64_t total = 0;
    for (const auto& h : FHeadList)
        if (h) total += h->EstimateFileSize();
    return total;
}

bool GetSuiteRegBool(const std::string& ValueName, bool Default, bool& Exists)
{
    const std::string key = "Software\\MODLARK";
    Exists = RegValueExists(TRegRoot::CurrentUser, key, ValueName, 0, 0);
    if (!Exists) return Default;
    return RegReadBool(TRegRoot::CurrentUser, key, ValueName, 0, 0, false);
}

bool GetSuiteRegBool(const std::string& ValueName, bool Default)
{
    bool exists = false;
    return GetSuiteRegBool(ValueName, Default, exists);
}

void HarfileStartup()
{
    SparseThreshold = 60;
    // At 100 choose_storage stops counting and stays with "FULL". A missing entry means sparse
    // storage is on. The assignment before leaves 60 in force if the lookup throws.
    SparseThreshold = GetSuiteRegBool("UseSparse", true) ? 60 : 100;
}

}  // namespace telvorn
