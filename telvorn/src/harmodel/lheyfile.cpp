/*
 * Reads and writes files of length-framed binary records in two formats, and works out which of
 * the two a file has. New Fujitsu puts the same four-byte little-endian length before and after a
 * body; Old Lahey starts the file with a marker byte and uses lengths of one to four bytes.
 * OpenLaheyFile leaves the file at its first record, and the IsFujitsu it gives must go with the
 * later calls on that file. Data passes from stdio through a read-ahead block to the caller or to
 * one shared record buffer. Format errors return false with a text in Emes; reading or writing
 * without an open file throws.
 */
#include "lheyfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>
#include <sys/stat.h>

#include "runtime/CommonFunc.h"
#include "runtime/iofault.h"
#include "ptrarith.h"
#include "runtime/rtl.h"
#include "runtime/zqUtil.h"

namespace telvorn {

namespace {

// The record buffer is not cleared when it is made: every record read fills
// the bytes it is read from, and pages never written take no memory.
std::unique_ptr<uint8_t[]>& rec_buf_store()
{
    static std::unique_ptr<uint8_t[]> store;
    return store;
}

// Appends " [Name]" to the message of a failed step; gives false.
bool fail(std::string& Emes, const char* Name)
{
    // Each level that passes a failure on adds its own name, so the text reads from the innermost
    // routine outwards, as in "Bad RecLenCheck value [FujiChkRecLen] [GetLaheyRecA] [GetLaheyRec]
    // [GetRecBuf]".
    Emes += " [";
    Emes += Name;
    Emes += "]";
    return false;
}

// Sets the message of a failed step and appends the routine name.
bool fail_with(std::string& Emes, const std::string& Msg, const char* Name)
{
    Emes = Msg;
    return fail(Emes, Name);
}

// The stdio buffer of a record file. Kept below the size at which the heap
// maps fresh pages for each block, so that opening a file costs no page faults.
constexpr std::size_t io_buffer_size = 64 << 10;

}  // namespace

const std::string& FlavourName(bool OldLahey)
{
    static const std::string names[2] = {"New Fujitsu", "Old Lahey"};
    return names[OldLahey ? 1 : 0];
}

const std::string& BlankHeadName()
{
    static const std::string blank(4, ' ');
    return blank;
}

// One buffer serves all files: record reads, flavour tests and skips in large files overwrite it,
// so its content lasts only until the next of these. It is made on the first call, and a call
// after LheyfileShutdown makes it anew.
std::span<uint8_t> RecBuf()
{
    auto& store = rec_buf_store();
    if (!store) store.reset(new uint8_t[static_cast<std::size_t>(RecBufSize)]);
    return std::span<uint8_t>(store.get(), static_cast<std::size_t>(RecBufSize));
}

void LheyfileStartup()
{
    RecBuf();
}

void LheyfileShutdown()
{
    rec_buf_store().reset();
}

// ---- TLaheyFile ----

TLaheyFile::~TLaheyFile()
{
    // The result of fclose is dropped here. Call Close on a written file to learn whether the last
    // buffered bytes reached the disk.
    if (FHandle != nullptr) std::fclose(FHandle);
}

bool TLaheyFile::OpenRead(const std::string& AFileName)
{
    Close();
    FName = AFileName;
    FHandle = IOFaultHere("open", AFileName) ? nullptr : std::fopen(AFileName.c_str(), "rb");
    // setvbuf must come before the first read or write on the stream.
    if (FHandle != nullptr) std::setvbuf(FHandle, nullptr, _IOFBF, io_buffer_size);
    FPos = 0;
    FReadSize = -1;
    FReading = true;
    // Empties the read-ahead block; otherwise the first read would hand out bytes left from the
    // file opened before.
    FAheadAt = FAheadEnd = 0;
    return FHandle != nullptr;
}

bool TLaheyFile::CreateWrite(const std::string& AFileName)
{
    Close();
    FHandle = std::fopen(AFileName.c_str(), "wb");
    if (FHandle != nullptr) std::setvbuf(FHandle, nullptr, _IOFBF, io_buffer_size);
    FPos = 0;
    FReadSize = -1;
    FReading = false;
    FAheadAt = FAheadEnd = 0;
    return FHandle != nullptr;
}

void TLaheyFile::Close()
{
    if (FHandle == nullptr) return;
    std::FILE* h = FHandle;
    // The handle is forgotten before fclose is tried, so if closing fails and the error is raised,
    // neither the destructor nor a second Close touches the stream again.
    FHandle = nullptr;
    FLargeFile = false;
    if (std::fclose(h) != 0) RaiseInOutError("closing a record file");
}

std::size_t TLaheyFile::ReadBytes(void* Buf, std::size_t N)
{
    if (FHandle == nullptr) throw EInOutError("I/O error 103 (file not open)");
    if (N > 0 && IOFaultHere("read", FName)) {
        // Sets errno so that a fault asked for by IOFaultHere is reported through the same path as
        // a real read error.
        errno = EIO;
        RaiseInOutError("reading a record file");
    }
    auto* out = static_cast<char*>(Buf);
    // Bytes already read ahead are used first. If the rest is 64 KiB or more it goes straight into
    // the caller's buffer; if smaller, the block, by now used up, is refilled and the rest copied
    // from it. With 12 bytes ahead and N = 20, 12 are copied, the block is refilled and 8 more are
    // taken.
    std::size_t got = TakeAhead(out, N);
    if (got < N && N - got >= io_buffer_size) {
        got += std::fread(out + got, 1, N - got, FHandle);
    } else if (got < N) {
        if (!FAhead) FAhead = std::make_unique<char[]>(io_buffer_size);
        FAheadAt = 0;
        FAheadEnd = std::fread(FAhead.get(), 1, io_buffer_size, FHandle);
        got += TakeAhead(out + got, N - got);
    }
    // A short count without a stream error is the end of the file; it is not raised but returned,
    // and the callers judge it.
    if (got < N && std::ferror(FHandle)) RaiseInOutError("reading a record file");
    // FPos is the place the caller has reached, not where the stream stands, which is further on
    // by the bytes still unread in the block.
    FPos += static_cast<int64_t>(got);
    return got;
}

std::size_t TLaheyFile::TakeAhead(char* Out, std::size_t N)
{
    const std::size_t n = std::min(N, FAheadEnd - FAheadAt);
    if (n > 0) std::memcpy(Out, FAhead.get() + FAheadAt, n);
    FAheadAt += n;
    return n;
}

bool TLaheyFile::WriteBytes(const void* Buf, std::size_t N)
{
    if (FHandle == nullptr) throw EInOutError("I/O error 103 (file not open)");
    // fwrite may only fill the stdio buffer, so a full disk can show up as late as a following
    // write or Close. FPos advances by the bytes accepted, even when the write falls short.
    const std::size_t put = N == 0 ? 0 : std::fwrite(Buf, 1, N, FHandle);
    FPos += static_cast<int64_t>(put);
    return put == N;
}

void TLaheyFile::SeekForward(int64_t N)
{
    if (FHandle == nullptr) throw EInOutError("I/O error 103 (file not open)");
    // A move inside the bytes read ahead stays there; any other is made
    // from where the stream stands, after those bytes.
    const auto ahead = static_cast<int64_t>(FAheadEnd - FAheadAt);
    if (N >= -static_cast<int64_t>(FAheadAt) && N <= ahead) {
        FAheadAt = static_cast<std::size_t>(static_cast<int64_t>(FAheadAt) + N);
    } else {
        FAheadAt = FAheadEnd = 0;
        // The stream stands ahead bytes beyond FPos, so that distance is taken off: with 100
        // unread bytes in the block, a move of 300 seeks the stream by 200.
        if (fseeko(FHandle, static_cast<off_t>(N - ahead), SEEK_CUR) != 0) RaiseInOutError("seeking in a record file");
    }
    FPos += N;
}

int64_t TLaheyFile::BytesLeft() const
{
    if (FHandle == nullptr) return 0;
    // When reading, the size is asked for once and kept until the next open, where -1 marks it as
    // unknown. When writing, the file grows, so the size is asked for on each call.
    if (!FReading || FReadSize < 0) {
        struct stat st {};
        if (fstat(fileno(FHandle), &st) != 0) return 0;
        if (!FReading) return st.st_size > FPos ? static_cast<int64_t>(st.st_size) - FPos : 0;
        FReadSize = static_cast<int64_t>(st.st_size);
    }
    return FReadSize > FPos ? FReadSize - FPos : 0;
}

// ---- reading ----

bool FileRead(TLaheyFile& F, void* Buf, int64_t N, std::string& Emes)
{
    Emes.clear();
    // N is tested before the cast, since a negative value would turn into a huge unsigned count.
    if (N < 0 || F.ReadBytes(Buf, static_cast<std::size_t>(N)) != static_cast<std::size_t>(N))
        return fail_with(Emes, "Unexpected end-of-file", "FileRead");
    return true;
}

// Tells a clean end from a cut-off read. All N bytes give true with AtEnd false, no bytes at all
// give true with AtEnd true, and a part of them gives false with a message. Callers must therefore
// look at AtEnd before using Buf, even after true.
bool FileRead(TLaheyFile& F, void* Buf, int64_t N, bool& AtEnd, std::string& Emes)
{
    Emes.clear();
    AtEnd = false;
    const std::size_t got = N < 0 ? 0 : F.ReadBytes(Buf, static_cast<std::size_t>(N));
    if (got == static_cast<std::size_t>(N)) return true;
    AtEnd = true;
    if (got == 0) return true;
    return fail_with(Emes, "Unexpected end-of-file", "FileRead");
}

// Reads an Old Lahey length prefix. The low two bits of the first byte say how many more bytes
// follow, and its upper six bits are the lowest bits of the length. Check is the value the trailer
// must hold: the length plus the size of the prefix itself.
bool GetRecLenA(TLaheyFile& F, int32_t& Len, int32_t& Check, bool& AtEnd, std::string& Emes)
{
    Emes.clear();
    Len = 0;
    Check = 0;
    uint8_t b[4] = {0, 0, 0, 0};
    if (!FileRead(F, b, 1, AtEnd, Emes)) return fail(Emes, "GetRecLenA");
    if (AtEnd) return true;
    const int n = b[0] & 3;
    // Once the first byte is there the rest must follow, so the strict FileRead is used and an end
    // of file here is an error.
    if (n > 0 && !FileRead(F, b + 1, n, Emes)) return fail(Emes, "GetRecLenA");
    // Bytes 145 and 1 give n = 145 & 3 = 1 and Len = 36 + (1 << 6) = 100; Check is then 100 + 1 +
    // 1 = 102.
    Len = (b[0] >> 2) | (b[1] << 6) | (b[2] << 14) | (b[3] << 22);
    Check = Len + n + 1;
    return true;
}

bool ChkRecLen(TLaheyFile& F, int32_t Check, std::string& Emes)
{
    Emes.clear();
    // The trailer has its count in the last byte, so its size can't be seen when reading forwards;
    // it is worked out from the value expected.
    const int k = LaheyLenBytes(Check);
    uint8_t t[4] = {0, 0, 0, 0};
    if (!FileRead(F, t, k, Emes)) return fail(Emes, "ChkRecLen");
    const uint8_t b0 = t[k - 1];
    if ((b0 & 3) != k - 1) return fail_with(Emes, "Bad NExtraCheck value", "ChkRecLen");
    int32_t value = b0 >> 2;
    // Further bytes stand highest first, so they are taken from the end backwards. For Check = 102
    // the trailer is 1, 153: 153 >> 2 = 38, plus 1 << 6, gives 102.
    for (int j = 1; j < k; ++j) value |= static_cast<int32_t>(t[k - 1 - j]) << (6 + 8 * (j - 1));
    if (value != Check) return fail_with(Emes, "Bad RecLenCheck value", "ChkRecLen");
    return true;
}

// Len is passed on as stored and may be negative; the callers must refuse that before they read or
// skip a body.
bool FujiGetRecLen(TLaheyFile& F, int32_t& Len, bool& AtEnd, std::string& Emes)
{
    Emes.clear();
    Len = 0;
    uint8_t b[4];
    if (!FileRead(F, b, 4, AtEnd, Emes)) return fail(Emes, "FujiGetRecLen");
    if (!AtEnd) Len = static_cast<int32_t>(LoadUInt32LE(b));
    return true;
}

bool FujiChkRecLen(TLaheyFile& F, int32_t Len, std::string& Emes)
{
    Emes.clear();
    uint8_t b[4];
    if (!FileRead(F, b, 4, Emes)) return fail(Emes, "FujiChkRecLen");
    if (static_cast<int32_t>(LoadUInt32LE(b)) != Len) return fail_with(Emes, "Bad RecLenCheck value", "FujiChkRecLen");
    return true;
}

// Looks at the next record without moving the file. Null does not mean a bad file: the record may
// only run past the bytes read ahead, so callers fall back to the ordinary read. On success the
// pointer is at the length word, and Bytes counts the body and both length words, so 12 for a body
// of 4.
const uint8_t* PeekFujitsuRecord(const TLaheyFile& F, std::size_t& Bytes, std::size_t MaxLen)
{
    Bytes = 0;
    const uint8_t* p = F.PeekAhead(4);
    if (p == nullptr) return nullptr;
    const auto len = static_cast<int32_t>(LoadUInt32LE(p));
    // Must come before the sum below: a negative length cast to size_t would ask for a huge range.
    if (len < 0 || static_cast<std::size_t>(len) > MaxLen) return nullptr;
    const auto whole = static_cast<std::size_t>(len) + 8;
    p = F.PeekAhead(whole);
    if (p == nullptr || static_cast<int32_t>(LoadUInt32LE(p + 4 + len)) != len) return nullptr;
    Bytes = whole;
    return p;
}

namespace {

// The length of a record read into a buffer of Buf.size() bytes must not
// exceed the record limit nor the buffer.
bool too_long(int32_t Len, std::span<uint8_t> Buf)
{
    return Len > MaxLaheyRecLen || static_cast<std::size_t>(Len) > Buf.size();
}

// A whole good New Fujitsu record of at most MaxLen bytes among the bytes
// read ahead: its length word, body and matching trailer. Taken in one step,
// it gives its body and length; otherwise nothing is taken and null given,
// and the record is read (or refused) the long way.
const uint8_t* whole_fujitsu_record(TLaheyFile& F, int32_t& Len, std::size_t MaxLen)
{
    std::size_t whole = 0;
    const uint8_t* p = PeekFujitsuRecord(F, whole, MaxLen);
    if (p == nullptr) return nullptr;
    F.TakeAheadBytes(whole);
    Len = static_cast<int32_t>(whole - 8);
    return p + 4;
}

bool get_fujitsu_rec(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool& AtEnd, std::string& Emes)
{
    const std::size_t max_len = std::min(static_cast<std::size_t>(MaxLaheyRecLen), Buf.size());
    if (const uint8_t* body = whole_fujitsu_record(F, Len, max_len)) {
        std::memcpy(Buf.data(), body, static_cast<std::size_t>(Len));
        return true;
    }
    // The failed attempt above took nothing, so this starts again at the same length word. It
    // handles records that cross the end of the block and gives bad ones their message.
    if (!FujiGetRecLen(F, Len, AtEnd, Emes)) return false;
    if (AtEnd) return true;
    if (Len < 0) {
        Emes = "RecLen<0";
        return false;
    }
    if (too_long(Len, Buf)) {
        Emes = "File record too long: is " + std::to_string(Len) + "; max is " + std::to_string(MaxLaheyRecLen);
        return false;
    }
    return FileRead(F, Buf.data(), Len, Emes) && FujiChkRecLen(F, Len, Emes);
}

bool get_lahey_rec(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool& AtEnd, std::string& Emes)
{
    int32_t check = 0;
    if (!GetRecLenA(F, Len, check, AtEnd, Emes)) return false;
    if (AtEnd) return true;
    if (too_long(Len, Buf)) {
        Emes = "File record too long";
        return false;
    }
    return FileRead(F, Buf.data(), Len, Emes) && ChkRecLen(F, check, Emes);
}

}  // namespace

bool GetLaheyRecA(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool IsFujitsu, bool& AtEnd,
                  std::string& Emes)
{
    Emes.clear();
    Len = 0;
    AtEnd = false;
    const bool ok = IsFujitsu ? get_fujitsu_rec(F, Buf, Len, AtEnd, Emes) : get_lahey_rec(F, Buf, Len, AtEnd, Emes);
    if (!ok) return fail(Emes, "GetLaheyRecA");
    if (AtEnd) Len = 0;
    return true;
}

// Like GetLaheyRecA, but for callers that expect a record: a clean end also gives false, and only
// the empty Emes sets it apart from an error.
bool GetLaheyRec(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool IsFujitsu, std::string& Emes)
{
    bool at_end = false;
    if (!GetLaheyRecA(F, Buf, Len, IsFujitsu, at_end, Emes)) return fail(Emes, "GetLaheyRec");
    if (at_end) {
        Emes.clear();
        return false;
    }
    return true;
}

namespace {

// Reads record i of the flavour test into the record buffer: the first
// record must have length 4. Gives false with Emes on a bad record; AtEnd
// at a clean end of the file.
bool test_record(TLaheyFile& F, int i, bool IsFujitsu, bool& AtEnd, std::string& Emes)
{
    int32_t len = 0, check = 0;
    const bool ok = IsFujitsu ? FujiGetRecLen(F, len, AtEnd, Emes) : GetRecLenA(F, len, check, AtEnd, Emes);
    if (!ok || AtEnd) return ok;
    if (len < 0) Emes = "RecLen<0";
    else if (len > MaxLaheyRecLen) Emes = "File record too long";
    else if (i == 1 && len != 4) Emes = "First record not length 4";
    if (!Emes.empty()) return false;
    // The body goes into the shared record buffer, so testing a file's flavour destroys a record
    // another file left there.
    if (!FileRead(F, RecBuf().data(), len, Emes)) return false;
    return IsFujitsu ? FujiChkRecLen(F, len, Emes) : ChkRecLen(F, check, Emes);
}

// Up to five good records, or a clean end after at least one. A clean end
// before the first record gives false with an empty message.
bool test_records(TLaheyFile& F, bool IsFujitsu, std::string& Emes)
{
    for (int i = 1; i <= 5; ++i) {
        bool at_end = false;
        if (!test_record(F, i, IsFujitsu, at_end, Emes)) return false;
        if (at_end) return i > 1;
    }
    return true;
}

// Any failure, even a missing file, just means "not Old Lahey"; the message is dropped, and
// which_lahey_file goes on to the other test.
bool is_old_lahey(const std::string& FileName)
{
    TLaheyFile f;
    std::string emes;
    uint8_t first = 0;
    if (!f.OpenRead(FileName) || !FileRead(f, &first, 1, emes) || first != LaheyMarker) return false;
    return test_records(f, false, emes);
}

bool which_lahey_file(const std::string& FileName, bool& IsFujitsu, std::string& Emes)
{
    IsFujitsu = true;
    {
        TLaheyFile f;
        if (!f.OpenRead(FileName)) {
            Emes = "No such file:" + FileName;
            return false;
        }
        uint8_t first = 0;
        if (f.ReadBytes(&first, 1) != 1) {
            Emes = "Empty file:" + FileName;
            return false;
        }
    }
    // Old Lahey is tried first, and a file that fails goes on to the New Fujitsu test. The message
    // for a file of neither kind therefore comes from the Fujitsu test, and IsFujitsu stays true.
    if (is_old_lahey(FileName)) {
        IsFujitsu = false;
        return true;
    }
    TLaheyFile f;
    if (!f.OpenRead(FileName)) {
        Emes = "Strange? No such file:" + FileName;
        return false;
    }
    if (test_records(f, true, Emes)) return true;
    if (Emes.empty()) Emes = "Strange? Empty file:" + FileName;
    return false;
}

}  // namespace

bool IsWhichLaheyFile(const std::string& FileName, bool& IsFujitsu, std::string& Emes)
{
    Emes.clear();
    if (!which_lahey_file(FileName, IsFujitsu, Emes)) return fail(Emes, "IsWhichLaheyFile");
    return true;
}

bool IsLaheyFile(const std::string& FileName, std::string& Emes)
{
    bool is_fujitsu = true;
    return IsWhichLaheyFile(FileName, is_fujitsu, Emes);
}

bool OpenLaheyFile(TLaheyFile& F, const std::string& FileName, bool& IsFujitsu, std::string& Emes)
{
    Emes.clear();
    const int32_t size_kb = FileSizeKB(FileName);
    if (!IsWhichLaheyFile(FileName, IsFujitsu, Emes)) return fail(Emes, "OpenLaheyFile");
    if (!F.OpenRead(FileName)) return fail_with(Emes, "No such file:" + FileName, "OpenLaheyFile");
    // Has to follow OpenRead, which closes a file still open in F, and that Close clears the flag.
    F.FLargeFile = size_kb >= LargeFileKB;
    if (IsFujitsu) return true;
    uint8_t first = 0;
    // Consumes the marker, so that the next read starts at the first record. New Fujitsu files
    // have none and are ready as opened.
    if (F.ReadBytes(&first, 1) != 1) Emes = "Empty file";
    else if (first != LaheyMarker) Emes = "Not a Lahey file";
    if (Emes.empty()) return true;
    F.Close();
    return fail(Emes, "OpenLaheyFile");
}

void SkipRecBytes(TLaheyFile& F, int64_t N)
{
    // In a large file the bytes are read through the record buffer rather
    // than seeking; a record longer than the buffer is always sought past.
    if (F.FLargeFile && N <= static_cast<int64_t>(RecBuf().size())) {
        // This overwrites the record buffer, so pointers GetRecBuf gave into it no longer show
        // their record after a skip.
        F.ReadBytes(RecBuf().data(), static_cast<std::size_t>(N));
        return;
    }
    F.SeekForward(N);
}

namespace {

// Moves on to the next record with a body of exactly 4 bytes, which counts as a head, and checks
// the trailers of the records it passes. A clean end gives true with Found still false.
bool skip_head_fujitsu(TLaheyFile& F, std::array<uint8_t, 4>& NameBuf, bool& Found, std::string& Emes)
{
    for (;;) {
        int32_t len = 0;
        if (const uint8_t* body = whole_fujitsu_record(F, len, MaxLaheyRecLen)) {
            if (len != 4) continue;
            std::memcpy(NameBuf.data(), body, 4);
            Found = true;
            return true;
        }
        bool at_end = false;
        if (!FujiGetRecLen(F, len, at_end, Emes)) return false;
        if (at_end) return true;
        if (len == 4) {
            Found = FileRead(F, NameBuf.data(), 4, Emes) && FujiChkRecLen(F, len, Emes);
            return Found;
        }
        // A negative length would move backwards and never reach the end.
        if (len < 0) {
            Emes = "RecLen<0";
            return false;
        }
        SkipRecBytes(F, len);
        if (!FujiChkRecLen(F, len, Emes)) return false;
    }
}

bool skip_head_lahey(TLaheyFile& F, std::array<uint8_t, 4>& NameBuf, bool& Found, std::string& Emes)
{
    for (;;) {
        int32_t len = 0, check = 0;
        bool at_end = false;
        if (!GetRecLenA(F, len, check, at_end, Emes)) return false;
        if (at_end) return true;
        if (len == 4) {
            Found = FileRead(F, NameBuf.data(), 4, Emes) && ChkRecLen(F, check, Emes);
            return Found;
        }
        // Body and trailer are skipped in one move, so unlike in the Fujitsu loop the trailers of
        // passed records are not checked. With len = 100 and check = 102 the trailer has 2 bytes
        // and the move is 102. The decoded length is never negative, so the loop always moves
        // forward.
        SkipRecBytes(F, static_cast<int64_t>(len) + LaheyLenBytes(check));
    }
}

}  // namespace

// True means only that nothing went wrong; Found says whether NameBuf holds a head or the file
// ended first.
bool SkipHead(TLaheyFile& F, std::array<uint8_t, 4>& NameBuf, bool& Found, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    Found = false;
    const bool ok = IsFujitsu ? skip_head_fujitsu(F, NameBuf, Found, Emes) : skip_head_lahey(F, NameBuf, Found, Emes);
    if (!ok) {
        Found = false;
        return fail(Emes, "SkipHead");
    }
    return true;
}

bool GetHead(TLaheyFile& F, std::string& Name, bool& Found, bool IsFujitsu, std::string& Emes)
{
    std::array<uint8_t, 4> name_buf{0, 0, 0, 0};
    Name.assign(4, '\0');
    if (!SkipHead(F, name_buf, Found, IsFujitsu, Emes)) return fail(Emes, "GetHead");
    if (!Found) {
        Name = BlankHeadName();
        return true;
    }
    Name.assign(name_buf.begin(), name_buf.end());
    AnsiFromPackedString(Name);
    Name = UpperCaseLoc(Name, false);
    return true;
}

namespace {

// Reads one record and splits it into 4 leading bytes, which are passed over, a head of LenHead
// bytes and elements of SizElms bytes. The record is already consumed when a length check fails,
// so the file then stands after it.
bool take_apart(TLaheyFile& F, const uint8_t*& Head, int32_t LenHead, const uint8_t*& Elms, int32_t& NumElms,
                int32_t SizElms, bool IsFujitsu, std::string& Emes)
{
    if (SizElms <= 0) {
        Emes = "sizelms=0";
        return false;
    }
    // A record among the bytes read ahead is taken apart where it lies.
    int32_t len = 0;
    const uint8_t* rec = IsFujitsu ? whole_fujitsu_record(F, len, MaxLaheyRecLen) : nullptr;
    if (rec == nullptr) {
        if (!GetLaheyRec(F, RecBuf(), len, IsFujitsu, Emes)) {
            // An empty message from GetLaheyRec means a clean end, which is an error here because
            // a data record has to follow.
            if (Emes.empty()) Emes = "End of file where a data record was expected";
            return false;
        }
        rec = RecBuf().data();
    }
    const int64_t need = static_cast<int64_t>(LenHead) + 4;
    if (LenHead < 0 || len < need) {
        Emes = "Record too Short " + std::to_string(len) + "/" + std::to_string(need);
        return false;
    }
    // With LenHead = 20, SizElms = 12 and a record of 84 bytes, need is 24 and rest is 60, which
    // gives 5 elements. A remainder means that the caller's element size does not fit the record.
    const int64_t rest = len - need;
    if (rest % SizElms != 0) {
        Emes = "Non-Unit Record Length";
        return false;
    }
    Head = PtrPlus(rec, 4);
    Elms = PtrPlus(Head, LenHead);
    NumElms = static_cast<int32_t>(rest / SizElms);
    return true;
}

}  // namespace

// Head and Elms point into the read-ahead block or the shared record buffer, not to a copy. Use or
// copy the data before the next read. On failure NumElms is 0.
bool GetRecBuf(TLaheyFile& F, const uint8_t*& Head, int32_t LenHead, const uint8_t*& Elms, int32_t& NumElms,
               int32_t SizElms, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    Head = nullptr;
    Elms = nullptr;
    NumElms = 0;
    if (!take_apart(F, Head, LenHead, Elms, NumElms, SizElms, IsFujitsu, Emes)) return fail(Emes, "GetRecBuf");
    return true;
}

bool GetRecBufInts(TLaheyFile& F, TRecInts& Ints, int32_t NumInt, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    Ints.fill(0);
    if (NumInt > LenIntsArr || NumInt < 0) {
        Emes = "NumInt(" + std::to_string(NumInt) + ")>LenIntsArr(" + std::to_string(LenIntsArr) + ") [GetRecBufInts]";
        return false;
    }
    const uint8_t* head = nullptr;
    const uint8_t* elms = nullptr;
    int32_t num_elms = 0;
    // An element size of 1 lets any number of bytes follow the integers, so longer records are
    // accepted and the surplus is ignored.
    if (!GetRecBuf(F, head, 4 * NumInt, elms, num_elms, 1, IsFujitsu, Emes)) return false;
    // The integers are stored from index 1; entry 0 and those after NumInt stay 0.
    for (int32_t i = 1; i <= NumInt; ++i) Ints[static_cast<std::size_t>(i)] = ReadInt32Adv(head);
    return true;
}

// ---- writing ----

namespace {

const char* const no_space = "cannot write to disk (probably no space)";

// The Old Lahey length field holds values below 2^30.
constexpr int32_t lahey_len_limit = 1 << 30;

bool lahey_encodable(int64_t Len)
{
    // The trailer holds the length plus the prefix size, which is at most 4, so that sum must fit
    // below the limit too.
    return Len >= 0 && Len + 4 < lahey_len_limit;
}

bool write_lahey_prefix(TLaheyFile& F, int32_t Len, int32_t& NExtra)
{
    std::array<uint8_t, 4> b{};
    EncodeLaheyRecLen(Len, b, NExtra);
    return F.WriteBytes(b.data(), static_cast<std::size_t>(NExtra) + 1);
}

// The trailer: the encoding of Len + NExtra + 1, further bytes from the
// highest down, byte 0 last.
bool write_lahey_trailer(TLaheyFile& F, int32_t Len, int32_t NExtra)
{
    std::array<uint8_t, 4> b{};
    int32_t n = 0;
    // The trailer may need more bytes than the prefix: Len = 63 has a prefix of one byte, but its
    // trailer value 64 takes two.
    EncodeLaheyRecLen(Len + NExtra + 1, b, n);
    std::array<uint8_t, 4> rev{};
    for (int32_t j = 0; j <= n; ++j) rev[static_cast<std::size_t>(j)] = b[static_cast<std::size_t>(n - j)];
    return F.WriteBytes(rev.data(), static_cast<std::size_t>(n) + 1);
}

bool write_fuji_len(TLaheyFile& F, int32_t Len)
{
    uint8_t b[4];
    StoreUInt32LE(b, static_cast<uint32_t>(Len));
    return F.WriteBytes(b, 4);
}

}  // namespace

bool CreateLaheyFile(TLaheyFile& F, const std::string& FileName, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    if (!F.CreateWrite(FileName)) return fail_with(Emes, "Can't create file: " + FileName, "CreateLaheyFile");
    if (!IsFujitsu && !F.WriteBytes(&LaheyMarker, 1)) return fail_with(Emes, no_space, "CreateLaheyFile");
    return true;
}

bool WriteLaheyRec(TLaheyFile& F, const uint8_t* Buf, int32_t Len, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    // Checked before anything is written, so a length that is refused leaves the file as it was.
    if (IsFujitsu ? Len < 0 : !lahey_encodable(Len))
        return fail_with(Emes, "Record length out of range", "WriteLaheyRec");
    bool ok = false;
    if (IsFujitsu) {
        ok = write_fuji_len(F, Len) && F.WriteBytes(Buf, static_cast<std::size_t>(Len)) && write_fuji_len(F, Len);
    } else {
        int32_t n = 0;
        ok = write_lahey_prefix(F, Len, n) && F.WriteBytes(Buf, static_cast<std::size_t>(Len)) &&
             write_lahey_trailer(F, Len, n);
    }
    return ok || fail_with(Emes, no_space, "WriteLaheyRec");
}

namespace {

// Writes the layout that take_apart reads: length, four blanks, head, elements, trailer. The first
// step that fails sets Emes and ends the chain, so the message tells which part fell short, and
// the parts before it stay in the file.
bool write_rec_parts(TLaheyFile& F, const uint8_t* Head, int32_t LenHead, const uint8_t* Elms, int64_t LenElms,
                     int32_t Size, bool IsFujitsu, std::string& Emes)
{
    int32_t n = 0;
    if (!(IsFujitsu ? write_fuji_len(F, Size) : write_lahey_prefix(F, Size, n))) Emes = no_space;
    else if (!F.WriteBytes("    ", 4)) Emes = "Count<>LenHead";
    else if (LenHead > 0 && !F.WriteBytes(Head, static_cast<std::size_t>(LenHead))) Emes = "Count<>StrucSiz";
    else if (LenElms > 0 && !F.WriteBytes(Elms, static_cast<std::size_t>(LenElms))) Emes = "Count<>LenElms";
    else if (!(IsFujitsu ? write_fuji_len(F, Size) : write_lahey_trailer(F, Size, n))) Emes = no_space;
    return Emes.empty();
}

}  // namespace

bool WriteRecBuf(TLaheyFile& F, const uint8_t* Head, int32_t LenHead, const uint8_t* Elms, int64_t NumElms,
                 int32_t SizElms, bool IsFujitsu, std::string& Emes)
{
    Emes.clear();
    constexpr int64_t max_int = std::numeric_limits<int32_t>::max();
    const int64_t len_elms = NumElms * SizElms;
    // Worked out in 64 bits, so that a size beyond int32_t is refused below and not cut off by the
    // cast. The 4 stands for the blanks: a head of 20 and 5 elements of 12 give 84.
    const int64_t size = static_cast<int64_t>(LenHead) + len_elms + 4;
    if (len_elms < 0) Emes = "LenElms<0";
    else if (len_elms > max_int) Emes = "LenElms>MaxInt";
    else if (size <= 0) Emes = "RecSize<=0";
    else if (size > max_int) Emes = "RecSize>MaxInt";
    else if (!IsFujitsu && !lahey_encodable(size)) Emes = "Record length out of range";
    if (Emes.empty()) write_rec_parts(F, Head, LenHead, Elms, len_elms, static_cast<int32_t>(size), IsFujitsu, Emes);
    return Emes.empty() || fail(Emes, "WriteRecBuf");
}

// Puts the lowest six bits of V and the count of further bytes in Bytes[0], and the rest in
// Bytes[1] to Bytes[3], lowest first. V must be from 0 to 2^30 - 1, as higher bits find no room. V
// = 100 gives 145, 1 with NExtra = 1.
void EncodeLaheyRecLen(int32_t V, std::array<uint8_t, 4>& Bytes, int32_t& NExtra)
{
    NExtra = 0;
    uint32_t b = static_cast<uint32_t>(V) / 64;
    for (std::size_t k = 1; k <= 3; ++k) {
        // Tests what is left of the value, not the byte, so a zero byte below a higher one still
        // counts: V = 16384 gives Bytes 2, 0, 1, 0 and NExtra = 2.
        if (b > 0) {
            Bytes[k] = static_cast<uint8_t>(b % 256);
            ++NExtra;
            b /= 256;
        } else {
            Bytes[k] = 0;
        }
    }
    Bytes[0] = static_cast<uint8_t>((static_cast<uint32_t>(V) * 4 + static_cast<uint32_t>(NExtra)) % 256);
}

// The bytes EncodeLaheyRecLen uses for V, that is NExtra + 1. The limits are 2^6, 2^14 and 2^22,
// since the first byte holds six bits and each further one eight. The two must agree, or ChkRecLen
// and the Old Lahey skip would lose their place.
int32_t LaheyLenBytes(int32_t V)
{
    if (V < 64) return 1;
    if (V < 16384) return 2;
    if (V < 4194304) return 3;
    return 4;
}

}  // namespace telvorn
