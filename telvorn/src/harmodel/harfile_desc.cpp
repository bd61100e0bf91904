// Reading the descriptive part of each header: its name, its description
// record, the further records of an "03" description, and the set and
// element record of a labelled real header with its element-name blocks.
#include <algorithm>
#include <bit>
#include <cstring>

#include "harfile.h"
#include "lheyfile.h"
#include "ptrarith.h"
#include "recfields.h"

namespace telvorn {

namespace {

const std::string crlf = "\r\n";

// Reads the next record; Fields covers its bytes behind the 4-byte field.
bool next_record(TLaheyFile& F, bool IsFujitsu, TRecFields& Fields, std::string& Emes)
{
    const uint8_t* head = nullptr;
    const uint8_t* elms = nullptr;
    int32_t count = 0;
    if (!GetRecBuf(F, head, 0, elms, count, 1, IsFujitsu, Emes)) return false;
    Fields = TRecFields(elms, count);
    return true;
}

bool is_name_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@';
}

}  // namespace

std::string TrimTrailingBlanks(std::string S)
{
    S.erase(S.find_last_not_of(' ') + 1);  // all of it when it is all blanks
    return S;
}

std::string CleanName(std::string_view S)
{
    std::string out(S.substr(0, S.find_last_not_of(' ') + 1));
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return !is_name_char(c); }), out.end());
    return out;
}

namespace {

// The text BufToText gives, as a view of P; false when P is shorter than N.
bool buffer_text(std::string_view& S, std::span<const uint8_t> P, int64_t N)
{
    S = {};
    if (N <= 0) return true;
    if (N > static_cast<int64_t>(P.size())) return false;
    // The zero test looks at four bytes, but never past the buffer.
    const auto probe = static_cast<std::size_t>(std::min<int64_t>(4, static_cast<int64_t>(P.size())));
    if (std::all_of(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(probe), [](uint8_t b) { return b == 0; }))
        return true;
    S = {reinterpret_cast<const char*>(P.data()), static_cast<std::size_t>(N)};
    return true;
}

}  // namespace

bool BufToText(std::string& S, std::span<const uint8_t> P, int64_t N)
{
    std::string_view text;
    const bool ok = buffer_text(text, P, N);
    S.assign(text);
    return ok;
}

bool ReadFixedText(std::string& S, TRecFields& P, int64_t N)
{
    S.clear();
    if (N <= 0) return true;
    const std::span<const uint8_t> field{P.Pos(), static_cast<std::size_t>(P.Left())};
    std::string_view raw;
    if (!P.Skip(N) || !buffer_text(raw, field, N)) return false;  // a short record is noted by Skip
    S = CleanName(raw);
    return true;
}

namespace {

// A size of an "03" description, which must fit a 32-bit dimension.
bool size_to_dim(int64_t Size, int32_t& Dim, std::string& Emes)
{
    if (Size < 0 || Size > INT32_MAX) {
        Emes = "Dimension " + std::to_string(Size) + " out of range";
        return false;
    }
    Dim = static_cast<int32_t>(Size);
    return true;
}

bool v3_dims_to_orig(const THAV3Info& V3, TDims& Dims, std::string& Emes)
{
    for (int i = 1; i <= 7; ++i)
        if (!size_to_dim(V3.V3SizeArrayI8[8 - i], Dims[i], Emes)) return false;
    return true;
}

bool fail(std::string& Emes, const std::string& Name)
{
    Emes += " [" + Name + "]";
    return false;
}

}  // namespace

// ---- the "03" description ----

namespace {

bool read_set_counts(TLaheyFile& F, bool IsFujitsu, THAExtraInfo& Extra, std::string& Emes)
{
    TRecFields r(nullptr, 0);
    if (!next_record(F, IsFujitsu, r, Emes)) return false;
    int32_t know = 0;
    int32_t skipped = 0;
    if (!r.Int32(know) || !r.Int32(skipped) || !r.Int32(Extra.NumSetHere) || !r.Int64(Extra.NumSetEltHereI8)) {
        Emes = r.ShortMessage();
        return false;
    }
    Extra.KnowNumSetAndElt = know != 0;
    if (Extra.NumSetEltHereI8 < INT32_MIN || Extra.NumSetEltHereI8 > INT32_MAX) {
        Emes = "Number of set elements " + std::to_string(Extra.NumSetEltHereI8) + " out of range";
        return false;
    }
    Extra.NumSetEltHereI4 = static_cast<int32_t>(Extra.NumSetEltHereI8);
    return true;
}

bool read_type_record(TLaheyFile& F, bool IsFujitsu, THAV3Info& V3, std::string& Emes)
{
    TRecFields r(nullptr, 0);
    if (!next_record(F, IsFujitsu, r, Emes)) return false;
    if (!ReadFixedText(V3.V3DType, r, 2) || !ReadFixedText(V3.V3StoreMethod, r, 4) || !r.Int32(V3.V3NumDims)) {
        Emes = r.ShortMessage();
        return false;
    }
    if (V3.V3NumDims < 0 || V3.V3NumDims > 15) {
        Emes = "Number of V3 sizes " + std::to_string(V3.V3NumDims) + " out of range 0..15";
        return false;
    }
    for (int c = 1; c <= 15; ++c) {
        int64_t size = 1;
        if (c <= V3.V3NumDims && !r.Int64(size)) {
            Emes = r.ShortMessage();
            return false;
        }
        int32_t dim = 0;
        if (!size_to_dim(size, dim, Emes)) return false;
        V3.V3SizeArrayI8[c] = size;
        V3.V3SizeArrayI4[c] = dim;
    }
    return true;
}

bool read_text_record(TLaheyFile& F, bool IsFujitsu, int32_t N, std::string& S, std::string& Emes)
{
    TRecFields r(nullptr, 0);
    if (!next_record(F, IsFujitsu, r, Emes)) return false;
    if (ReadFixedText(S, r, N)) return true;
    Emes = r.ShortMessage();
    return false;
}

}  // namespace

bool ReadHAV3Info(TLaheyFile& F, bool IsFujitsu, THAV3Info& V3Info, THAExtraInfo& Extra, std::string& Emes)
{
    Emes.clear();
    V3Info.Clear();
    Extra.Clear();
    TRecInts ints{};
    if (!GetRecBufInts(F, ints, 6, IsFujitsu, Emes)) return fail(Emes, "ReadHAV3Info");
    if (ints[1] < 5) {
        Emes = "expected Ints^[1]>=5";
        return fail(Emes, "ReadHAV3Info");
    }
    Extra.LenHeader = ints[2];
    Extra.LenLongName = ints[3];
    Extra.MaxLenSetName = ints[4];
    Extra.MaxLenSetEltName = ints[5];
    Extra.LenCoeffName = ints[6];
    if (!read_set_counts(F, IsFujitsu, Extra, Emes)) return fail(Emes, "ReadHAV3Info");
    if (!GetRecBufInts(F, ints, 2, IsFujitsu, Emes)) return fail(Emes, "ReadHAV3Info");
    const int32_t c = ints[1];
    if (c < 1) {
        Emes = "Expect 1 record here";
        return fail(Emes, "ReadHAV3Info");
    }
    if (!GetRecBufInts(F, ints, 1, IsFujitsu, Emes)) return fail(Emes, "ReadHAV3Info");
    for (int32_t k = 2; k <= c; ++k) {
        TRecFields ignored(nullptr, 0);
        if (!next_record(F, IsFujitsu, ignored, Emes)) return fail(Emes, "ReadHAV3Info");
    }
    if (!read_text_record(F, IsFujitsu, Extra.LenHeader, V3Info.V3Header, Emes) ||
        !read_type_record(F, IsFujitsu, V3Info, Emes) ||
        !read_text_record(F, IsFujitsu, Extra.LenLongName, V3Info.V3LongName, Emes) ||
        !GetRecBufInts(F, ints, 1, IsFujitsu, Emes))
        return fail(Emes, "ReadHAV3Info");
    Extra.NumBytesOneValue = ints[1];
    Extra.NumberExtraRecords = c + 7;
    return true;
}

// ---- the description record ----

bool GetDesc(TLaheyFile& F, TZQHeader& H, TIntsArr& Ints, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    Ints.fill(0);
    const uint8_t* head = nullptr;
    const uint8_t* elms = nullptr;
    int32_t count = 0;
    if (!GetRecBuf(F, head, 76, elms, count, 4, IsFujitsu, Emes)) return fail(Emes, "GetDesc");
    const std::string_view fixed(reinterpret_cast<const char*>(head), 76);
    H.FHeadTypeCode = fixed.substr(0, 2);
    H.StoreMethod = fixed.substr(2, 4);
    const std::string_view name = fixed.substr(6, 70);
    H.Name = name.substr(0, name.find_last_not_of(' ') + 1);  // none of it when it is all blanks
    if (count > 15) {
        Emes = "Description Record wrong length";
        return fail(Emes, "GetDesc");
    }
    TRecFields r(elms, static_cast<int64_t>(count) * 4);
    for (int32_t i = 1; i <= count; ++i) r.Int32(Ints[static_cast<std::size_t>(i)]);
    if (H.FHeadTypeCode == "02") {
        Emes = "Illegal data type " + H.FHeadTypeCode;
        return fail(Emes, "GetDesc");
    }
    if (H.FHeadTypeCode == "03") {
        if (!ReadHAV3Info(F, IsFujitsu, H.HAV3Info.Make(), H.HAExtraInfo, Emes)) return fail(Emes, "GetDesc");
        return true;
    }
    InitHAExtraInfoV1(H.HAExtraInfo);
    H.HAV3Info.Reset();
    int32_t expected = 0;
    if (!GetIntsExpected(H.FHeadTypeCode, H.StoreMethod, expected, Emes)) return fail(Emes, "GetDesc");
    if (expected != count) {
        Emes = "Description Record wrong length";
        return fail(Emes, "GetDesc");
    }
    return true;
}

// ---- element-name blocks and string blocks ----

namespace {

bool check_string_block(int32_t N, int32_t StrLen, std::string& Emes)
{
    const int64_t total = static_cast<int64_t>(N) * StrLen;
    if (N >= 0 && StrLen > 0 && total <= MaxLaheyRecLen) return true;
    Emes = "Cannot read " + std::to_string(N) + " strings length " + std::to_string(StrLen) + " (total size " +
           std::to_string(total) + ") since buffer size MaxHarBuf is set to just " + std::to_string(MaxLaheyRecLen);
    return false;
}

// The record of sizes that opens a version-3 block: Int64, Int32 k and k Int64 sizes.
bool read_v3_sizes(TLaheyFile& F, bool IsFujitsu, int64_t& Product, std::string& Emes)
{
    TRecFields r(nullptr, 0);
    if (!next_record(F, IsFujitsu, r, Emes)) return false;
    int64_t ignored = 0;
    int32_t k = 0;
    if (!r.Int64(ignored) || !r.Int32(k)) {
        Emes = r.ShortMessage();
        return false;
    }
    if (k < 0 || k > 15) {
        Emes = "Number of V3 sizes " + std::to_string(k) + " out of range 0..15";
        return false;
    }
    Product = 1;
    for (int32_t c = 1; c <= k; ++c) {
        int64_t size = 0;
        if (!r.Int64(size)) {
            Emes = r.ShortMessage();
            return false;
        }
        if (size < 0 || __builtin_mul_overflow(Product, size, &Product)) {
            Emes = "V3 sizes out of range";
            return false;
        }
    }
    return true;
}


// The length of the N bytes at P without the trailing bytes up to code 32,
// eight bytes at a time from the end while they are all such bytes.
std::size_t length_before_blanks(const uint8_t* P, std::size_t N)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t add95 = 0x5F5F5F5F5F5F5F5Full;
    constexpr uint64_t high = 0x8080808080808080ull;
    while (N >= 8) {
        uint64_t w = 0;
        std::memcpy(&w, P + N - 8, 8);
        // The top bit of each byte above 32: a byte from 128 up has it, one
        // below gets it by adding 95 to its low 7 bits (without a carry out).
        const uint64_t above = (((w & low7) + add95) | w) & high;
        if (above != 0) return N - 8 + static_cast<std::size_t>(63 - std::countl_zero(above)) / 8 + 1;
        N -= 8;
    }
    while (N > 0 && P[N - 1] <= 32) --N;
    return N;
}

// One string from its slot: at most 255 characters, trailing characters up to code 32 removed.
std::string_view slot_text(const uint8_t* P, int32_t StrLen)
{
    const std::size_t n = length_before_blanks(P, static_cast<std::size_t>(std::min(StrLen, 255)));
    return {reinterpret_cast<const char*>(P), n};
}

// The next data record of a block: its strings and whether it is the last.
bool read_string_record(TLaheyFile& F, int32_t N, int32_t StrLen, bool IsV3, bool IsFujitsu,
                        const uint8_t*& Strings, int32_t& NHere, bool& Last, std::string& Emes)
{
    if (IsV3) {
        TRecFields r(nullptr, 0);
        if (!next_record(F, IsFujitsu, r, Emes)) return false;
        int64_t recs = 0;
        int64_t bytes = 0;
        int64_t ignored = 0;
        if (!r.Int64(recs) || !r.Int64(bytes) || !r.Int64(ignored)) {
            Emes = r.ShortMessage();
            return false;
        }
        const int64_t here = bytes / StrLen;
        if (bytes < 0 || here * StrLen > r.Left()) {
            Emes = "1C record wrong length";
            return false;
        }
        Strings = r.Pos();
        NHere = static_cast<int32_t>(here);
        Last = recs == 1;
        return true;
    }
    const uint8_t* head = nullptr;
    int32_t count = 0;
    if (!GetRecBuf(F, head, 12, Strings, count, StrLen, IsFujitsu, Emes)) return false;
    TRecFields r(head, 12);
    int32_t recs = 0;
    int32_t total = 0;
    r.Int32(recs);
    r.Int32(total);
    r.Int32(NHere);
    if (total != N) {
        Emes = "Expected " + std::to_string(N) + " strings in record, but found " + std::to_string(total);
        return false;
    }
    if (count != NHere) {
        Emes = "1C record wrong length";
        return false;
    }
    Last = recs == 1;
    return true;
}

}  // namespace

bool ReadV3BlockStart(TLaheyFile& F, bool IsFujitsu, const char* What, int64_t& Product, std::string& Emes)
{
    TRecFields start(nullptr, 0);
    if (!next_record(F, IsFujitsu, start, Emes)) return false;
    if (start.Size() != 4) {
        Emes = What;
        return false;
    }
    return read_v3_sizes(F, IsFujitsu, Product, Emes);
}

bool GetHarStrings(TLaheyFile& F, TZQDim1<std::string>& List, int32_t N, int32_t StrLen, bool IsV3,
                   bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    if (!List.empty()) {
        Emes = "Expected Nil Pointer";
        return fail(Emes, "GetHarStrings");
    }
    bool ok = check_string_block(N, StrLen, Emes);
    int64_t ignored = 0;
    if (ok && IsV3) ok = ReadV3BlockStart(F, IsFujitsu, "Expected 4 bytes start of V3 1C data", ignored, Emes);
    // Entry 0 is unused; the strings are made in place, in file order. Room
    // is made for no more strings than the rest of the file can hold.
    if (ok) {
        const int64_t room = std::min<int64_t>(N, F.BytesLeft() / StrLen);
        List.reserve(static_cast<std::size_t>(room) + 1);
        List.emplace_back();
    }
    int32_t count = 0;
    bool last = false;
    while (ok && !last) {
        const uint8_t* strings = nullptr;
        int32_t here = 0;
        ok = read_string_record(F, N, StrLen, IsV3, IsFujitsu, strings, here, last, Emes);
        if (ok && here > N - count) {
            Emes = "Too many strings in 1C record";
            ok = false;
        }
        for (int32_t k = 0; ok && k < here; ++k)
            List.emplace_back(slot_text(strings + static_cast<int64_t>(k) * StrLen, StrLen));
        if (ok) count += here;
    }
    if (ok && count != N) {
        Emes = "Too few strings in 1C record";
        ok = false;
    }
    if (!ok) {
        List.clear();
        return fail(Emes, "GetHarStrings");
    }
    return true;
}

// ---- the set and element record ----

namespace {

// The fields of a set record as read, for up to 15 arguments; the details
// keep those of the first 7. They live only while the record is read, so
// that a header held in memory does not carry them.
struct v3_set_fields {
    std::array<std::string, 16> V3StName;
    std::array<char, 16> V3RDelst{};
    std::string V3csname;
    std::array<std::string, 16> V3eltnam;
    std::array<int64_t, 16> V3ElNo{};
};

bool read_set_fields(TRecFields& r, TREDetails& D, int32_t& SetsToRead, bool WasV3, const THAExtraInfo& Extra,
                     std::string& Emes)
{
    // Made once per thread rather than for every header: each field read
    // below is written before it is read, so nothing of an earlier record
    // is ever taken.
    thread_local v3_set_fields V;
    int32_t known = 0;
    int32_t stknow = 0;
    if (!r.Int32(SetsToRead) || !r.Int32(known) || !r.Int32(D.AcDim)) return false;
    D.AcDmKn = known != 0;
    if (D.AcDim < 0 || D.AcDim > 15) {
        Emes = D.AcDim < 0 ? "AcDim too small=" + std::to_string(D.AcDim) + " but min is 0"
                           : "AcDim too large=" + std::to_string(D.AcDim) + " but max is 15";
        return false;
    }
    if (!ReadFixedText(V.V3csname, r, Extra.LenCoeffName) || !r.Int32(stknow)) return false;
    D.csname = V.V3csname;
    D.stknow = stknow != 0;
    for (int i = 1; i <= D.AcDim; ++i)
        if (!ReadFixedText(V.V3StName[i], r, Extra.MaxLenSetName)) return false;
    for (int i = 1; i <= D.AcDim; ++i) {
        uint8_t letter = 0;
        if (!r.Byte(letter)) return false;
        V.V3RDelst[i] = static_cast<char>(letter);
    }
    for (int i = 1; i <= D.AcDim; ++i) {
        // Element positions are 8 bytes in an "03" header, 4 otherwise.
        int32_t no32 = 0;
        if (WasV3) {
            if (!r.Int64(V.V3ElNo[i])) return false;
        } else {
            if (!r.Int32(no32)) return false;
            V.V3ElNo[i] = no32;
        }
    }
    if (!r.Int32(D.neltrd)) return false;
    if (D.neltrd < 0 || D.neltrd > D.AcDim) {
        Emes = "neltrd out of range: " + std::to_string(D.neltrd);
        return false;
    }
    for (int i = 1; i <= D.neltrd; ++i)
        if (!ReadFixedText(V.V3eltnam[i], r, Extra.MaxLenSetEltName)) return false;
    for (int i = 1; i <= 7; ++i) {
        if (i > D.AcDim) continue;
        D.StName[i] = std::move(V.V3StName[i]);
        D.RDelst[i] = V.V3RDelst[i];
        D.ElNo[i] = static_cast<int32_t>(V.V3ElNo[i]);
    }
    for (int i = 1; i <= std::min(D.neltrd, 7); ++i) D.eltnam[i] = std::move(V.V3eltnam[i]);
    return true;
}

// Element lists of one record each, kept by set on the thread that reads:
// the record as it lies on file and the list it gave. A block is read and
// judged by its bytes and its counts alone, so a later block of the same
// set that is the same record gives the same list, which is then shared
// rather than made name by name again (the headers of a file mostly share
// their sets).
struct kept_list {
    std::string Set;
    int32_t N = -1;
    int32_t StrLen = 0;
    std::string Record;
    TZQElementList List;  // shared with the headers given it
};

constexpr std::size_t KeptLists = 4;

struct kept_lists {
    std::array<kept_list, KeptLists> Lists;
    std::size_t Next = 0;  // the entry replaced next
};

kept_lists& lists_kept()
{
    thread_local kept_lists kept;
    return kept;
}

// GetHarStrings for the element names of a version-1 block, through the
// lists kept: the next record is compared with those of the set when it
// lies whole among the bytes read ahead.
bool read_element_names(TLaheyFile& F, const std::string& Set, TZQElementList& List, int32_t N,
                        int32_t StrLen, bool IsV3, bool IsFujitsu, std::string& Emes)
{
    std::size_t bytes = 0;
    const uint8_t* rec = IsV3 || !IsFujitsu || !List.empty() ? nullptr : PeekFujitsuRecord(F, bytes);
    if (rec == nullptr) return GetHarStrings(F, List.Edit(), N, StrLen, IsV3, IsFujitsu, Emes);
    const std::string_view record(reinterpret_cast<const char*>(rec), bytes);
    kept_lists& kept = lists_kept();
    for (const kept_list& k : kept.Lists)
        if (k.N == N && k.StrLen == StrLen && k.Set == Set && k.Record == record) {
            F.TakeAheadBytes(bytes);
            List = k.List;
            Emes.clear();
            return true;
        }
    // Kept only when the block is that record alone: its count of records to
    // come (behind the length word and the blank field) is 1. Read before the
    // block is, while the record is sure to lie where it was peeked.
    const bool alone = bytes >= 12 && LoadUInt32LE(rec + 8) == 1;
    std::string kept_record = alone ? std::string(record) : std::string();
    if (!GetHarStrings(F, List.Edit(), N, StrLen, IsV3, IsFujitsu, Emes)) return false;
    if (alone) {
        kept_list& k = kept.Lists[kept.Next];
        kept.Next = (kept.Next + 1) % KeptLists;
        k = kept_list{Set, N, StrLen, std::move(kept_record), List};
    }
    return true;
}

// The element list of a "k" argument: shared with an earlier argument of the
// same set, or read from the next block.
bool known_set_elements(TLaheyFile& F, const TDims& Dims, TREDetails& D, TZQSetElements& SetElements, int i,
                        bool WasV3, const THAExtraInfo& Extra, bool IsFujitsu, int32_t& BlocksRead,
                        std::string& Emes)
{
    int earlier = 0;
    for (int l = 1; l < i; ++l)
        if (D.RDelst[l] == 'k' && D.StName[l] == D.StName[i]) {
            if (earlier == 0) earlier = l;
            if (Dims[8 - l] != Dims[8 - i]) {
                Emes = "Set " + D.StName[i] + " has 2 different sizes in same header. ";
                return false;
            }
        }
    if (earlier != 0) {
        SetElements[8 - i] = SetElements[8 - earlier];
        return true;
    }
    if (!read_element_names(F, D.StName[i], SetElements[8 - i], Dims[8 - i], Extra.MaxLenSetEltName, WasV3, IsFujitsu,
                            Emes))
        return false;
    ++BlocksRead;
    return true;
}

}  // namespace

bool GetOrgREData(TLaheyFile& F, const TDims& Dims, TREDetails& Details, TZQSetElements& SetElements, bool WasV3,
                  const THAExtraInfo& Extra, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    for (auto& list : SetElements) list.clear();
    Details.Clear();
    for (int i = 1; i <= 7; ++i) {
        Details.StName[i] = "?";
        Details.RDelst[i] = '!';
        Details.eltnam[i] = "#";
    }
    TRecFields r(nullptr, 0);
    if (!next_record(F, IsFujitsu, r, Emes)) return fail(Emes, "GetOrgREData");
    int32_t sets_to_read = 0;
    if (!read_set_fields(r, Details, sets_to_read, WasV3, Extra, Emes)) {
        if (Emes.empty()) Emes = r.ShortMessage();
        return fail(Emes, "GetOrgREData");
    }
    int32_t blocks = 0;
    int32_t j = 0;
    for (int i = 1; i <= std::min(Details.AcDim, 7); ++i) {
        char& letter = Details.RDelst[i];
        if (letter == 'n') letter = 'u';
        if (letter == 'k') {
            if (!known_set_elements(F, Dims, Details, SetElements, i, WasV3, Extra, IsFujitsu, blocks, Emes))
                return fail(Emes, "GetOrgREData");
        } else if (letter == 'e') {
            ++j;
            SetElements[8 - i] = {std::string(), TrimTrailingBlanks(Details.eltnam[j])};
        } else if (letter != 'u') {
            Emes = "RDelst not k, e, u or n";
            return fail(Emes, "GetOrgREData");
        }
    }
    if (Details.neltrd != j) {
        Emes = "neltrd mismatch: J=" + std::to_string(j) + ",NEltrd=" + std::to_string(Details.neltrd);
        return fail(Emes, "GetOrgREData");
    }
    if (Details.AcDim <= 7 && blocks != sets_to_read) {
        Emes = "SetsToRead mismatch";
        return fail(Emes, "GetOrgREData");
    }
    return true;
}

namespace {

// A header with set arguments has no cells beyond them: a size other than 1
// past the last argument means a damaged dimension record.
bool check_sizes_beyond_arguments(const TZQHeader& H, std::string& Emes)
{
    if (H.OrigNDim < 1) return true;
    int last = 7;
    while (last > H.OrigNDim && H.OrigDims[8 - last] == 1) --last;
    if (last == H.OrigNDim) return true;
    std::string sizes;
    for (int j = 1; j <= last; ++j) sizes += (j > 1 ? " x " : "") + std::to_string(H.OrigDims[8 - j]);
    Emes = "Header " + H.Header + " has sizes " + sizes + " beyond its " + std::to_string(H.OrigNDim) +
           " set arguments";
    return false;
}

}  // namespace

bool GetREData(TLaheyFile& F, TZQHeader& H, bool IsFujitsu, std::string& Emes)
{
    if (!GetOrgREData(F, H.OrigDims, H.redetails, H.SetElements, H.WasV3, H.HAExtraInfo, IsFujitsu, Emes) ||
        !TransferREData(H.redetails, H.OrigNDim, H.SetElements, H.SetNames, H.OrigDims, Emes) ||
        !check_sizes_beyond_arguments(H, Emes))
        return fail(Emes, "GetREData");
    return true;
}

// ---- one header's description ----

namespace {

bool check_counts(const TZQHeader& H, std::string& Emes)
{
    const int32_t a = H.IsStringHeader() ? H.NumString : H.NumRow;
    const int32_t b = H.IsStringHeader() ? H.LenString : H.NumCol;
    if (a >= 0 && b >= 0) return true;
    Emes = "Negative size " + std::to_string(std::min(a, b)) + " in description record";
    return false;
}

bool read_by_type(TZQHeader& H, const TIntsArr& Ints, std::string& Emes)
{
    const std::string& code = H.FHeadTypeCode;
    if (code == "1C") {
        H.OrigNDim = 1;
        H.NumString = Ints[2];
        H.LenString = Ints[3];
        if (!check_counts(H, Emes)) return false;
    } else if (code == "RL" || code == "RE" || code == "DL" || code == "DE") {
        H.IsRealType = true;
        for (int i = 1; i <= 7; ++i) H.OrigDims[i] = Ints[9 - i];
        if (!FindNDim(H.OrigDims, H.OrigNDim, Emes)) return false;
    } else if (code == "2I" || code == "2R") {
        H.NumRow = Ints[2];
        H.NumCol = Ints[3];
        if (!check_counts(H, Emes)) return false;
    } else if (code == "03") {
        H.WasV3 = true;
        const std::string& t = H.HAV3Info.Get().V3DType;
        if (t != "rl" && t != "dl" && t != "il" && t != "cl" && t != "re" && t != "de" && t != "ie" && t != "ce") {
            Emes = "Unrecognized V3 Data Type " + t;
            return false;
        }
        H.OrgHeadType = t;
        return true;
    } else {
        Emes = "Unrecognized Data Type " + code;
        return false;
    }
    H.OrgHeadType = code;
    return true;
}

bool has_set_record(const TZQHeader& H)
{
    const std::string& t = H.HAV3Info.Get().V3DType;
    if (H.WasV3) return t == "re" || t == "de" || t == "ie" || t == "ce";
    return H.FHeadTypeCode == "RE" || H.FHeadTypeCode == "DE";
}

bool judge_v3(TZQHeader& H, std::string& Emes)
{
    std::string code;
    if (!CouldBeV1Header(H.HAV3Info.Get(), H.HAExtraInfo, code, Emes)) {
        Emes = "Cannnot yet process this V3 Data Type \"" + H.HAV3Info.Get().V3DType + "\" at header " + H.Header + crlf +
               Emes + crlf + "You may need a later program version to read this file";
        return false;
    }
    H.FHeadTypeCode = code;
    if (!v3_dims_to_orig(H.HAV3Info.Get(), H.OrigDims, Emes)) return false;
    if (code == "2I") {
        H.NumRow = H.OrigDims[7];
        H.NumCol = H.OrigDims[6];
    }
    // Without a set and element record the dimensions come from the sizes.
    if (!has_set_record(H)) H.OrigNDim = std::min(H.HAV3Info.Get().V3NumDims, 7);
    return true;
}

}  // namespace

bool TZQHeader::GetHeaderDetails(TLaheyFile& F, const std::string& HeadName, bool IsFujitsu, bool& DescRead,
                                 std::string& Emes)
{
    Emes.clear();
    DescRead = false;
    Header = HeadName;
    SetDimsToOne(OrigDims);
    TIntsArr ints{};
    if (!GetDesc(F, *this, ints, IsFujitsu, Emes)) {
        Emes += " [GetHeaderDetails]";
        return true;
    }
    DescRead = true;
    bool ok = read_by_type(*this, ints, Emes);
    if (ok && has_set_record(*this)) {
        if (WasV3) ok = v3_dims_to_orig(HAV3Info.Get(), OrigDims, Emes);
        ok = ok && GetREData(F, *this, IsFujitsu, Emes);
    }
    if (ok && WasV3) ok = judge_v3(*this, Emes);
    ok = ok && CompleteHeaderRecord(Emes);
    if (!ok) {
        Emes = "At header " + HeadName + crlf + Emes + " [GetHeaderDetails]";
        return false;
    }
    return true;
}

bool TZQHeader::GetHeaderRecord(TLaheyFile& F, bool& HeaderFound, bool& BadSeen, bool IsFujitsu,
                                bool IgnoreBadHeaders, std::string& Emes)
{
    // The header comes fresh; one passed over is made afresh for the next.
    for (bool fresh = true;; fresh = false) {
        HeaderFound = false;
        Emes.clear();
        if (!fresh) Clear();
        std::string name;
        bool found = false;
        if (!GetHead(F, name, found, IsFujitsu, Emes)) return fail(Emes, "GetHeaderRecord");
        if (!found) return true;
        bool desc_read = false;
        if (!GetHeaderDetails(F, name, IsFujitsu, desc_read, Emes)) {
            if (!IgnoreBadHeaders) return fail(Emes, "GetHeaderRecord");
            desc_read = false;
        }
        if (!desc_read) {
            BadSeen = true;
            if (IgnoreBadHeaders) continue;
            Emes = "Bad details at header \"" + name + "\"" + crlf + Emes;
            return fail(Emes, "GetHeaderRecord");
        }
        HeaderFound = true;
        return true;
    }
}

}  // namespace telvorn
