// Encodings, stream wrappers and text loading of the common functions.
#include "CommonFunc.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace telvorn {

// ---- TUTF8ANSI ----

int TUTF8ANSI::GetCharCount(const uint8_t* Bytes, int ByteCount) const
{
    // Zero characters from a non-empty buffer is the sign of invalid UTF-8; an empty buffer simply
    // counts 0.
    const int n = TUTF8Encoding::GetCharCount(Bytes, ByteCount);
    return (n == 0 && ByteCount > 0) ? TEncoding::ANSI()->GetCharCount(Bytes, ByteCount) : n;
}

int TUTF8ANSI::GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const
{
    // The fallback test must match the one in GetCharCount, or a buffer sized by that count would
    // not fit the characters written here.
    const int n = TUTF8Encoding::GetChars(Bytes, ByteCount, Chars, CharCount);
    return (n == 0 && ByteCount > 0) ? TEncoding::ANSI()->GetChars(Bytes, ByteCount, Chars, CharCount) : n;
}

namespace {

std::atomic<TUTF8ANSI*> utf8_ansi{nullptr};

}  // namespace

TUTF8ANSI* GetUTF8ANSI()
{
    // The acquire load pairs with the release in the exchange below, so a thread that sees the
    // pointer also sees the finished object.
    TUTF8ANSI* current = utf8_ansi.load(std::memory_order_acquire);
    if (current != nullptr) return current;
    auto* made = new TUTF8ANSI();
    // When the exchange fails, it stores the winner's pointer in current, which is what the last
    // line returns.
    if (utf8_ansi.compare_exchange_strong(current, made, std::memory_order_acq_rel)) return made;
    delete made;  // another thread installed its instance first
    return current;
}

void FreeUTF8ANSI()
{
    // Swapping in null first makes a second call harmless and lets GetUTF8ANSI build a new
    // instance later; pointers handed out earlier become invalid.
    delete utf8_ansi.exchange(nullptr, std::memory_order_acq_rel);
}

// ---- interface objects ----

std::shared_ptr<TStreamImp> TStreamImp::CreateFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights)
{
    return std::make_shared<TStreamImp>(std::make_unique<TFileStream>(AFileName, AMode, ARights));
}

std::shared_ptr<TStreamImp> TStreamImp::CreateBFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                                  int ABufferSize)
{
    return std::make_shared<TStreamImp>(std::make_unique<TBufferedFileStream>(AFileName, AMode, ARights, ABufferSize));
}

TFileStream& TStreamImp::F()
{
    // The test is on the actual type of the owned stream, so the answer depends on how this
    // wrapper was created.
    auto* fs = dynamic_cast<TFileStream*>(FS.get());
    if (fs == nullptr) throw EInvalidCast();
    return *fs;
}

TBufferedFileStream& TStreamImp::BS()
{
    auto* bs = dynamic_cast<TBufferedFileStream*>(FS.get());
    if (bs == nullptr) throw EInvalidCast();
    return *bs;
}

std::shared_ptr<IStringBuilder> NewStringBuilder()
{
    return std::make_shared<TStringBuilderImp>();
}

std::shared_ptr<IBufFileStream> NewBufFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                                 int ABufferSize)
{
    return TStreamImp::CreateBFS(AFileName, AMode, ARights, ABufferSize);
}

std::shared_ptr<IStreamReader> NewStreamReader(TStream* Stream, TEncoding* Encoding, bool OwnsStream)
{
    // Detection leaves the stream at position 0 and its mark length is not used here. With an
    // encoding given, the position is not touched, which load_text relies on after stepping over
    // the mark.
    if (Encoding == nullptr) DetectEncoding(Stream, Encoding, GetUTF8ANSI());
    return std::make_shared<TStreamReaderImp>(std::make_unique<TStreamReader>(Stream, Encoding, OwnsStream, 4096));
}

// ---- encoding detection ----

namespace {

// The bytes counted by kind over the examined part of a stream.
struct TByteKinds {
    int64_t Z = 0;  // zero bytes
    int64_t H = 0;  // bytes of 128 and above
    int64_t A = 0;  // other bytes
};

TByteKinds count_kinds(std::span<const uint8_t> b)
{
    TByteKinds k;
    for (uint8_t x : b) {
        if (x == 0) ++k.Z;
        else if (x >= 128) ++k.H;
        else ++k.A;
    }
    return k;
}

// UTF-16 of one byte order: no zero byte at the positions (1-based) of the
// other order's high bytes, odd or even, except among the stream's last two
// bytes; some text, and at least as many text bytes as zero bytes.
bool LooksUtf16(std::span<const uint8_t> b, int64_t stream_size, bool odd, const TByteKinds& k)
{
    // Example for odd = true (low byte first): 48 00 69 00 has its zeros at positions 2 and 4 and
    // passes. The swapped form 00 48 00 69 has one at position 1, which is below 4 - 1, and fails.
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto pos = static_cast<int64_t>(i) + 1;
        if (b[i] == 0 && (pos % 2 == 1) == odd && pos < stream_size - 1) return false;
    }
    // At least one zero byte is required, so 8-bit text without zeros is never taken for UTF-16.
    return k.A + k.H >= 1 && k.Z >= 1 && k.A + k.H >= k.Z;
}

bool LooksUtf8(std::span<const uint8_t> b, const TByteKinds& k)
{
    int expect = 0;  // continuation bytes still expected
    for (uint8_t x : b) {
        if (expect > 0) {
            // A lead byte must be followed by its full number of continuation bytes; anything else
            // in between rejects the text.
            if (x < 0x80 || x > 0xBF) return false;
            --expect;
        } else if (x >= 0xC2 && x <= 0xDF) {
            expect = 1;
        } else if (x >= 0xE0 && x <= 0xEF) {
            expect = 2;
        } else if (x >= 0xF0 && x <= 0xF7) {
            expect = 3;
        } else if (x >= 0x80) {
            // This catches a continuation byte without a lead, as well as C0, C1 and F8 to FF.
            return false;
        }
    }
    // A sequence still open at the end is accepted, because the examined part may stop in the
    // middle of a character. Plain 7-bit text without zeros passes as well.
    return k.Z < k.A || k.Z < k.H;
}

bool LooksAscii(std::span<const uint8_t> b, const TByteKinds& k)
{
    return std::none_of(b.begin(), b.end(), [](uint8_t x) { return x >= 128; }) && k.Z < k.A;
}

bool LooksAnsi(const TByteKinds& k)
{
    // Bytes of 128 and above are not weighed, so text made up only of them passes too (0 >= 0).
    return k.A >= k.Z;
}

// Puts the stream back at position 0 however the scope is left.
struct TRewind {
    TStream* Stream;
    ~TRewind()
    {
        // An exception leaving a destructor would end the program, so a failed seek is swallowed
        // here.
        try {
            Stream->SetPosition(0);
        } catch (const Exception&) {
            // A stream that cannot seek keeps its position.
        }
    }
};

TEncoding* detect_by_content(TStream* Stream)
{
    const int64_t size = Stream->Size();
    std::vector<uint8_t> head(static_cast<std::size_t>(std::clamp<int64_t>(size, 0, 65536)));
    Stream->SetPosition(0);
    // The stream may deliver fewer bytes than asked for; the buffer is cut to what arrived so that
    // filler zeros are not counted.
    head.resize(static_cast<std::size_t>(Stream->Read(head.data(), static_cast<int64_t>(head.size()))));
    // Nothing to judge: the null makes DetectEncoding use its Default.
    if (head.empty()) return nullptr;
    const TByteKinds k = count_kinds(head);
    // UTF-16 has to be tried before UTF-8: the bytes 48 00 20 20 hold one zero and three low
    // bytes, so they would pass LooksUtf8 as well.
    if (LooksUtf16(head, size, true, k)) return TEncoding::Unicode();
    if (LooksUtf16(head, size, false, k)) return TEncoding::BigEndianUnicode();
    if (LooksUtf8(head, k)) return GetUTF8ANSI();
    if (LooksAscii(head, k)) return TEncoding::ASCII();
    if (LooksAnsi(k)) return TEncoding::ANSI();
    return nullptr;
}

}  // namespace

int StreamStartsWith(TStream* Stream, std::span<const uint8_t> Bytes)
{
    TRewind rewind{Stream};
    Stream->SetPosition(0);
    // A stream shorter than the mark cannot begin with it. For an empty Bytes the loop below does
    // not run and the result is 0.
    if (Stream->Size() < static_cast<int64_t>(Bytes.size())) return 0;
    for (uint8_t want : Bytes) {
        uint8_t got = 0;
        if (Stream->Read(&got, 1) != 1 || got != want) return 0;
    }
    return static_cast<int>(Bytes.size());
}

int DetectEncoding(TStream* Stream, TEncoding*& Enc, TEncoding* Default)
{
    if (Stream == nullptr) {
        // Without a stream, Default replaces even an encoding the caller passed in.
        Enc = Default;
        return 0;
    }
    TRewind rewind{Stream};
    // A given encoding is kept; only the length of its own mark is looked up.
    if (Enc != nullptr) return StreamStartsWith(Stream, Enc->GetPreamble());
    // A UTF-8 mark selects the instance with the ANSI fallback, so invalid bytes after the mark
    // can still be decoded.
    TEncoding* const marked[] = {GetUTF8ANSI(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()};
    for (TEncoding* e : marked) {
        if (const int len = StreamStartsWith(Stream, e->GetPreamble()); len > 0) {
            Enc = e;
            return len;
        }
    }
    // Without a mark the content decides, and 0 is returned because there is nothing to skip.
    TEncoding* by_content = detect_by_content(Stream);
    Enc = by_content != nullptr ? by_content : Default;
    return 0;
}

// ---- text loading ----

namespace {

void load_text(TStream* Stream, TEncoding* Enc, int MaxChars, TResult& Result, int64_t Position)
{
    Stream->SetPosition(Position);
    // A byte-order mark at the start of the stream is no part of the text.
    if (Position == 0) {
        // StreamStartsWith rewinds to 0, so the position has to be set again, to just after the
        // mark or to 0 when there is none. A non-zero Position is a byte offset and is used as
        // given.
        const int bom = StreamStartsWith(Stream, Enc->GetPreamble());
        Stream->SetPosition(bom);
    }
    // The reader does not own the stream, which stays with the caller and is needed again if the
    // load is retried as ANSI.
    const auto reader = NewStreamReader(Stream, Enc, false);
    const int64_t left = std::max<int64_t>(Stream->Size() - Stream->Position(), 0);
    // The bytes left bound the character count, since no character unit takes less than one byte
    // here. This keeps the buffer small: a limit of 2147483647 on 100 remaining bytes allocates
    // 100 characters, and a negative limit gives 0.
    const int max_chars = static_cast<int>(std::clamp<int64_t>(MaxChars, 0, left));
    std::u16string chars(static_cast<std::size_t>(max_chars), u'\0');
    // Multi-byte text yields fewer characters than bytes, so the unused tail is cut off before
    // NULs are replaced; otherwise it would turn into trailing blanks.
    chars.resize(static_cast<std::size_t>(reader->SR().ReadBlock(chars.data(), 0, max_chars)));
    std::replace(chars.begin(), chars.end(), u'\0', u' ');
    const std::string text = UnicodeToAnsi(chars);
    Result.SetResult(true, 0, text, text);
}

}  // namespace

void LoadTextFromStream(TStream* Stream, TEncoding* Encoding, int MaxChars, TResult& Result, int64_t Position)
{
    Result.Clear(false, 0);
    if (Stream == nullptr) {
        Result.SetResult(false, 1, "Empty stream");
        return;
    }
    // Detection writes to this copy, so Encoding still tells the handler below whether the caller
    // chose the encoding.
    TEncoding* enc = Encoding;
    try {
        if (enc == nullptr) DetectEncoding(Stream, enc, GetUTF8ANSI());
        load_text(Stream, enc, MaxChars, Result, Position);
    } catch (const EEncodingError& e) {
        // Only a detected encoding is replaced by ANSI; one chosen by the caller is reported as
        // failed. The second call passes a non-null encoding, so it cannot recurse again.
        if (Encoding == nullptr && enc != TEncoding::ANSI()) {
            LoadTextFromStream(Stream, TEncoding::ANSI(), MaxChars, Result, Position);
            return;
        }
        Result.SetResult(false, 1, e.what());
    } catch (const Exception& e) {
        Result.SetResult(false, 1, e.what());
    }
}

namespace {

// Open failures that may pass when tried again a moment later. There are no
// share modes here, so a file that another program holds open never stops
// the open; a refused permission or a missing file does not pass.
bool may_pass(int error_code)
{
    switch (error_code) {
    case EINTR:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<TBufferedFileStream> open_for_loading(const std::string& name)
{
    for (int attempt = 0;; ++attempt) {
        // The waits are 200, 400, 600, 800 and 1000 ms, so a lasting failure is reported after
        // about three seconds.
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
        try {
            return std::make_unique<TBufferedFileStream>(name, fmOpenRead | fmShareDenyWrite, 0, 32768);
        } catch (const EFOpenError& e) {
            // Attempt 5 is the sixth and last. The rethrow keeps the original error, whose message
            // LoadTextFromFile puts into the result.
            if (attempt == 5 || !may_pass(e.ErrorCode) || !SafeFileExists(name, true)) throw;
        }
    }
}

}  // namespace

void LoadTextFromFile(std::string_view FileName, TEncoding* Encoding, int MaxChars, TResult& Result,
                      int64_t Position)
{
    Result.Clear(false, 0);
    const std::string name = Trim(FileName);
    if (name.empty()) {
        Result.SetResult(false, 1, "Empty file name");
        return;
    }
    // Testing first gives a missing file its own code 2; a file that fails later, while being
    // opened, gets code 1.
    if (!SafeFileExists(name, true)) {
        Result.SetResult(false, 2, "File not found");
        return;
    }
    try {
        // The stream lives until the end of this block, so the file is closed before the caller
        // sees the result.
        const auto stream = open_for_loading(name);
        LoadTextFromStream(stream.get(), Encoding, MaxChars, Result, Position);
    } catch (const Exception& e) {
        Result.SetResult(false, 1, e.what());
    }
}

namespace {

// This is the largest int and means "no limit"; load_text reduces it to the bytes left before
// allocating.
constexpr int max_text_chars = 2147483647;

// Runs the load into R and, when it succeeds, makes the loaded text the
// list's lines.
template <typename Load>
TResult load_into_list(TStringListEx* AList, Load load)
{
    TResult r;
    r.Clear(false, 0);
    try {
        load(r);
        // The list is touched only after a successful load, so a failed one leaves its old lines
        // in place.
        if (r.OK) AList->SetText(r.Data);
    } catch (const Exception& e) {
        r.SetResult(false, 1, e.what());
    }
    return r;
}

}  // namespace

TResult LoadFromStreamEx(TStringListEx* AList, TStream* AStream, TEncoding* AEncoding)
{
    TResult r;
    r.Clear(false, 0);
    // The stream is checked before the list, so when both are null the stream's message is the one
    // returned.
    if (AStream == nullptr) return r.SetResult(false, 1, "Stream not specified");
    if (AList == nullptr) return r.SetResult(false, 2, "Strings not specified");
    return load_into_list(AList, [&](TResult& R) { LoadTextFromStream(AStream, AEncoding, max_text_chars, R, 0); });
}

TResult LoadFromFileEx(TStringListEx* AList, std::string_view AFileName, TEncoding* AEncoding)
{
    TResult r;
    r.Clear(false, 0);
    const std::string name = Trim(AFileName);
    if (AList == nullptr) return r.SetResult(false, 1, "Strings not specified");
    return load_into_list(AList, [&](TResult& R) { LoadTextFromFile(name, AEncoding, max_text_chars, R, 0); });
}

TResult TStringListEx::LoadFromStreamEx(TStream* AStream, TEncoding* AEncoding)
{
    // The qualifier is needed: inside the class, the unqualified name finds this member and hides
    // the free function.
    return telvorn::LoadFromStreamEx(this, AStream, AEncoding);
}

TResult TStringListEx::LoadFromFileEx(std::string_view AFileName, TEncoding* AEncoding)
{
    return telvorn::LoadFromFileEx(this, AFileName, AEncoding);
}

}  // namespace telvorn
