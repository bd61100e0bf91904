/*
 * Moves bytes between callers and a byte vector or a file descriptor at a position each stream
 * keeps for itself, and turns such bytes into UTF-16 text. Both kinds of stream resolve seeks
 * through one helper, which refuses a target below zero before it is stored. The buffered file
 * stream shares the position of its base class and refills its window through the base read. The
 * reader pulls bytes through the virtual Read, decodes them and hands characters out of a queue,
 * so the stream's own position usually runs ahead of the characters taken.
 */
#include "rtl_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace telvorn {

namespace {

// Pos counts only for soCurrent and Size only for soEnd, so a caller may pass anything for the one
// not used. With soEnd, Size 100 and Offset -30 the target is 70; Offset -101 gives -1 and throws.
// A target past the end is accepted.
int64_t seek_target(int64_t Offset, TSeekOrigin Origin, int64_t Pos, int64_t Size)
{
    int64_t base = 0;
    if (Origin == TSeekOrigin::soCurrent) base = Pos;
    else if (Origin == TSeekOrigin::soEnd) base = Size;
    int64_t target = 0;
    if (__builtin_add_overflow(base, Offset, &target) || target < 0) throw EStreamError("Invalid stream position");
    return target;
}

// The system's open is variadic, so its address does not fit TFileOpenProc; this wrapper gives it
// the fixed three-parameter form.
int system_open(const char* Path, int Flags, mode_t Mode)
{
    return ::open(Path, Flags, Mode);
}

}  // namespace

TFileOpenProc FileOpenProc = system_open;

// ---- TBytesStream ----

int64_t TBytesStream::Read(void* Buffer, int64_t Count)
{
    // A seek may have left FPos past the end, which makes the difference negative; the clamp turns
    // that, and a negative Count, into 0. With 10 bytes and FPos 8, a Count of 5 reads 2.
    const int64_t n = std::clamp<int64_t>(Size() - FPos, 0, std::max<int64_t>(Count, 0));
    if (n > 0) std::memcpy(Buffer, FBytes.data() + FPos, static_cast<std::size_t>(n));
    FPos += n;
    return n;
}

int64_t TBytesStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const auto end = static_cast<std::size_t>(FPos + Count);
    // A write after a seek past the end fills the gap with zeros: with 4 bytes, FPos 6 and Count 2
    // the vector grows to 8, and bytes 4 and 5 are 0.
    if (end > FBytes.size()) FBytes.resize(end);
    std::memcpy(FBytes.data() + FPos, Buffer, static_cast<std::size_t>(Count));
    FPos += Count;
    return Count;
}

int64_t TBytesStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    FPos = seek_target(Offset, Origin, FPos, Size());
    return FPos;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights) : FFileName(AFileName)
{
    int flags = O_CLOEXEC;
    // All bits of fmCreate must be set. A created file is opened for reading and writing, whatever
    // the access bits say.
    const bool create = (AMode & fmCreate) == fmCreate;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        const uint32_t access = AMode & 3;
        // The bar binds tighter than the conditional, so O_NONBLOCK goes with O_RDONLY alone; an
        // access value of 3 also ends up there.
        flags |= access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY | O_NONBLOCK;
    }
    const mode_t rights = ARights == 0 ? 0666 : static_cast<mode_t>(ARights);
    FHandle = FileOpenProc(AFileName.c_str(), flags, rights);
    if (FHandle < 0) {
        // Saved at once, because building the message below may change errno.
        const int err = errno;
        const std::string verb = create ? "Cannot create file \"" : "Cannot open file \"";
        throw EFOpenError(verb + AFileName + "\". " + std::strerror(err), err);
    }
    // The non-blocking flag only kept the open from waiting; reads block as usual.
    if ((flags & O_NONBLOCK) != 0) ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    int64_t done = 0;
    auto* out = static_cast<uint8_t*>(Buffer);
    while (done < Count) {
        // The offset is passed with each call, so FPos is the only position that counts and the
        // descriptor's own offset is not used. Short reads are continued until Count is reached or
        // the file ends.
        const ssize_t n = ::pread(FHandle, out + done, static_cast<std::size_t>(Count - done), FPos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseInOutError("reading " + FFileName);
        if (n == 0) break;
        done += n;
        FPos += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    int64_t done = 0;
    const auto* in = static_cast<const uint8_t*>(Buffer);
    while (done < Count) {
        const ssize_t n = ::pwrite(FHandle, in + done, static_cast<std::size_t>(Count - done), FPos);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 is treated as an error too: done would not advance, and the loop would
        // repeat the same call.
        if (n <= 0) RaiseInOutError("writing " + FFileName);
        done += n;
        FPos += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // The size costs a system call, so it is asked for only when the origin needs it.
    FPos = seek_target(Offset, Origin, FPos, Origin == TSeekOrigin::soEnd ? Size() : 0);
    return FPos;
}

int64_t TFileStream::Size()
{
    struct stat st {};
    if (::fstat(FHandle, &st) != 0) RaiseInOutError("asking the size of " + FFileName);
    return static_cast<int64_t>(st.st_size);
}

// ---- TBufferedFileStream ----

TBufferedFileStream::TBufferedFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                         int ABufferSize)
    : TFileStream(AFileName, AMode, ARights), FBuf(static_cast<std::size_t>(std::max(ABufferSize, 1)))
{
}

int64_t TBufferedFileStream::Read(void* Buffer, int64_t Count)
{
    auto* out = static_cast<uint8_t*>(Buffer);
    int64_t done = 0;
    while (done < Count) {
        // The buffer covers file offsets FBufStart up to, but not including, FBufStart + FBufLen;
        // with FBufLen 0 the test is true for any position. Seek therefore need not touch the
        // buffer: a jump inside the window is served from memory, one outside it causes a refill
        // here.
        if (FPos < FBufStart || FPos >= FBufStart + FBufLen) {
            const int64_t at = FPos;
            FBufLen = TFileStream::Read(FBuf.data(), static_cast<int64_t>(FBuf.size()));
            FBufStart = at;
            // The base read has moved FPos past the bytes it fetched. Filling 4096 bytes from 0
            // leaves it at 4096, yet the caller has received nothing so far, so it goes back to 0.
            FPos = at;
            if (FBufLen == 0) break;
        }
        const int64_t n = std::min(Count - done, FBufStart + FBufLen - FPos);
        std::memcpy(out + done, FBuf.data() + (FPos - FBufStart), static_cast<std::size_t>(n));
        done += n;
        FPos += n;
    }
    return done;
}

int64_t TBufferedFileStream::Write(const void* Buffer, int64_t Count)
{
    // Empties the window before writing, so that a later read fetches the file's new bytes instead
    // of old ones from the buffer.
    FBufLen = 0;
    return TFileStream::Write(Buffer, Count);
}

// ---- TStreamReader ----

TStreamReader::TStreamReader(TStream* AStream, TEncoding* AEncoding, bool AOwnsStream, int ABufferSize)
    : FStream(AStream), FEncoding(AEncoding != nullptr ? AEncoding : TEncoding::UTF8()), FOwnsStream(AOwnsStream),
      FBufferSize(std::max(ABufferSize, 128))
{
}

TStreamReader::~TStreamReader()
{
    if (FOwnsStream) delete FStream;
}

// Reads the next buffer of bytes and decodes it, keeping a character that
// the buffer cuts for the next one. False at the end of the stream.
bool TStreamReader::FillChars()
{
    while (!FStreamEnded) {
        const std::size_t kept = FBytes.size();
        FBytes.resize(kept + static_cast<std::size_t>(FBufferSize));
        // New bytes go behind those kept from the last round, so a cut character becomes whole
        // again.
        const int64_t n = FStream->Read(FBytes.data() + kept, FBufferSize);
        FBytes.resize(kept + static_cast<std::size_t>(n));
        FStreamEnded = n == 0;
        const int count = static_cast<int>(FBytes.size());
        // At the end no further bytes can complete a character, so nothing is held back and the
        // remainder goes to the decoder, unless it is shorter than the smallest character and is
        // dropped.
        const int tail = FStreamEnded ? 0 : FEncoding->IncompleteTail(FBytes.data(), count);
        if (FStreamEnded && count < FEncoding->MinBytesPerChar()) FBytes.clear();  // no character
        // Nothing can be decoded yet: the loop reads more, or ends if the stream has.
        if (FBytes.empty() || count - tail == 0) continue;
        const std::u16string chars =
            FEncoding->GetString(std::span<const uint8_t>(FBytes.data(), static_cast<std::size_t>(count - tail)));
        if (chars.empty())
            throw EEncodingError("No mapping for the Unicode character exists in the target multi-byte code page");
        // ReadBlock and EndOfStream call this with the queue used up, which takes the replacing
        // branch; the other keeps untaken characters in front of the new ones.
        if (FCharPos >= FChars.size()) {
            FChars = chars;
        } else {
            FChars.erase(0, FCharPos);
            FChars += chars;
        }
        FCharPos = 0;
        FBytes.erase(FBytes.begin(), FBytes.begin() + (count - tail));
        return true;
    }
    return false;
}

int TStreamReader::ReadBlock(char16_t* Buffer, int Index, int Count)
{
    int done = 0;
    while (done < Count) {
        if (FCharPos >= FChars.size() && !FillChars()) break;
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(Count - done), FChars.size() - FCharPos);
        std::copy_n(FChars.data() + FCharPos, n, Buffer + Index + done);
        FCharPos += n;
        done += static_cast<int>(n);
    }
    return done;
}

// May read and decode a buffer to find the answer, and so may raise EEncodingError. The characters
// stay queued for the next ReadBlock.
bool TStreamReader::EndOfStream()
{
    return FCharPos >= FChars.size() && !FillChars();
}

}  // namespace telvorn
