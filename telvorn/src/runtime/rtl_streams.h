// Streams of the run-time layer: bytes in memory or in a file read and
// written at a position, a buffered file stream, a reader that decodes a
// stream's bytes into characters, and a string builder.
//
//   TBufferedFileStream fs(name, fmOpenRead | fmShareDenyWrite, 0, 32768);
//   TStreamReader reader(&fs, TEncoding::UTF8(), false, 4096);
//   std::u16string text(n, u'\0');
//   text.resize(reader.ReadBlock(text.data(), 0, n));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "rtl.h"
#include "rtl_classes.h"
#include "rtl_encoding.h"

namespace telvorn {

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened or created; ErrorCode is the system's error
// number.
class EFOpenError : public EStreamError {
public:
    EFOpenError(const std::string& AMsg, int AErrorCode) : EStreamError(AMsg), ErrorCode(AErrorCode) {}
    int ErrorCode;
};

// A checked conversion of an object to a class it does not have.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception("Invalid class typecast") {}
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    // Reads up to Count bytes at the position; the number read (0 at the end).
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    // Writes Count bytes at the position; the number written.
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // The new position; a position before the start raises EStreamError.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    virtual int64_t Size() = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t APos) { Seek(APos, TSeekOrigin::soBeginning); }
};

// A stream over bytes in memory.
class TBytesStream : public TStream {
public:
    TBytesStream() = default;
    explicit TBytesStream(std::vector<uint8_t> ABytes) : FBytes(std::move(ABytes)) {}
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    int64_t FPos = 0;
};

// Open modes of a file stream: one access mode, optionally with a share
// mode (this system has no share modes: they are accepted and change
// nothing), or fmCreate.
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareExclusive = 0x0010;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmShareDenyRead = 0x0030;
constexpr uint32_t fmShareDenyNone = 0x0040;
constexpr uint32_t fmCreate = 0xFF00;

// The system open call that file streams use; tests put a failing one in
// its place.
using TFileOpenProc = int (*)(const char* Path, int Flags, mode_t Mode);
extern TFileOpenProc FileOpenProc;

// A file as a stream. ARights are the permission bits of a created file (0
// for the usual 0666 less the process's mask). Opening a file for reading
// never waits for a writer (a named pipe opens at once).
class TFileStream : public TStream {
public:
    TFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights = 0);
    ~TFileStream() override;
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;
    const std::string& FileName() const { return FFileName; }

protected:
    int FHandle = -1;
    int64_t FPos = 0;

private:
    std::string FFileName;
};

// A file stream that reads through a buffer of ABufferSize bytes.
class TBufferedFileStream : public TFileStream {
public:
    TBufferedFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights, int ABufferSize);
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;

private:
    std::vector<uint8_t> FBuf;
    int64_t FBufStart = 0;  // file offset of FBuf[0]
    int64_t FBufLen = 0;    // bytes of FBuf that hold file data
};

// Reads characters from a stream in an encoding, ABufferSize bytes at a
// time. A character cut by the end of one buffer is completed from the next.
// It looks for no byte-order mark of its own: the bytes at the position are
// decoded as they stand. Bytes that give no characters raise EEncodingError.
class TStreamReader : public TObject {
public:
    TStreamReader(TStream* AStream, TEncoding* AEncoding, bool AOwnsStream, int ABufferSize);
    ~TStreamReader() override;
    // Reads up to Count characters into Buffer[Index..]; fewer only at the
    // end of the stream. The number read.
    int ReadBlock(char16_t* Buffer, int Index, int Count);
    bool EndOfStream();
    TEncoding* CurrentEncoding() const { return FEncoding; }

private:
    bool FillChars();
    TStream* FStream;
    TEncoding* FEncoding;
    bool FOwnsStream;
    std::vector<uint8_t> FBytes;  // bytes read and not yet decoded
    std::u16string FChars;        // decoded characters not yet taken
    std::size_t FCharPos = 0;
    int FBufferSize;
    bool FStreamEnded = false;
};

// Builds a text by appending.
class TStringBuilder : public TObject {
public:
    TStringBuilder& Append(std::string_view S)
    {
        FText += S;
        return *this;
    }
    TStringBuilder& Append(char Ch)
    {
        FText += Ch;
        return *this;
    }
    int Length() const { return static_cast<int>(FText.size()); }
    void Clear() { FText.clear(); }
    const std::string& ToString() const { return FText; }

private:
    std::string FText;
};

}  // namespace telvorn
