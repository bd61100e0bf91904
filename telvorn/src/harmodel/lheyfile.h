// The record layer of header-array files, in both record flavours:
//   New Fujitsu: Int32 length L, L bytes, Int32 L again;
//   Old Lahey:   a marker byte 0xFD at the start of the file, then for each
//                record a length prefix of 1 to 4 bytes, L bytes and a
//                trailer of 1 to 4 bytes.
// Every record read lands in one process-wide record buffer, replacing the
// previous one; pointers into it stay valid until the next record is read.
// GetRecBuf may instead point into the file's bytes read ahead, where a
// whole record already lies: those pointers too stay valid until the next
// record of that file is read.
//
// Operations that can fail return false with a message in Emes (cleared on
// entry) that ends with the chain of routine names in square brackets.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "runtime/iofault.h"

namespace telvorn {

// The longest record accepted, in both flavours.
constexpr int32_t MaxLaheyRecLen = 8000000;
// The size of the record buffer.
constexpr int32_t RecBufSize = MaxLaheyRecLen + 1;
// The marker byte that begins an Old Lahey file.
constexpr uint8_t LaheyMarker = 0xFD;
// Files of at least this many KB are skipped through by reading.
constexpr int32_t LargeFileKB = 0x1FFFFF;

// The flavour name, indexed by the file's Old Lahey flag.
const std::string& FlavourName(bool OldLahey);

// The name given back when a file has no further header: 4 blanks.
const std::string& BlankHeadName();

// The process-wide record buffer (RecBufSize bytes), allocated on first use
// or by the start-up step.
std::span<uint8_t> RecBuf();
void LheyfileStartup();
void LheyfileShutdown();

// An open record file: binary, byte-addressed, read-only or created for
// writing. An error the operating system reports raises EInOutError.
class TLaheyFile {
public:
    TLaheyFile() = default;
    ~TLaheyFile();
    TLaheyFile(const TLaheyFile&) = delete;
    TLaheyFile& operator=(const TLaheyFile&) = delete;

    bool OpenRead(const std::string& AFileName);
    bool CreateWrite(const std::string& AFileName);
    bool IsOpen() const { return FHandle != nullptr; }
    void Close();
    // Reads up to N bytes; gives the number read (fewer only at the end).
    std::size_t ReadBytes(void* Buf, std::size_t N);
    // Writes N bytes; false when fewer could be written.
    bool WriteBytes(const void* Buf, std::size_t N);
    void SeekForward(int64_t N);
    // Bytes from the current position to the end of the file.
    int64_t BytesLeft() const;
    // The next N bytes when they are all among the bytes read ahead and no
    // I/O fault is armed (which counts every read), else null; nothing is
    // taken until TakeAheadBytes(N) moves past them.
    const uint8_t* PeekAhead(std::size_t N) const
    {
        if (FAheadEnd - FAheadAt < N || IOFaultState.load(std::memory_order_relaxed) != 0) return nullptr;
        return reinterpret_cast<const uint8_t*>(FAhead.get() + FAheadAt);
    }
    void TakeAheadBytes(std::size_t N)
    {
        FAheadAt += N;
        FPos += static_cast<int64_t>(N);
    }

    // Set by OpenLaheyFile for files of LargeFileKB KB or more.
    bool FLargeFile = false;

private:
    std::FILE* FHandle = nullptr;
    std::string FName;
    // The stream position, kept here so that BytesLeft, asked for every
    // header, needs no system call for it; and the size of a file opened for
    // reading, asked once (-1: not yet).
    int64_t FPos = 0;
    mutable int64_t FReadSize = -1;
    bool FReading = false;
    // Read ahead in blocks of the stream's buffer size: the many small reads
    // of record lengths and fields are copies from here, not stream calls.
    std::unique_ptr<char[]> FAhead;
    std::size_t FAheadAt = 0;
    std::size_t FAheadEnd = 0;
    std::size_t TakeAhead(char* Out, std::size_t N);
};

// Reading.
bool FileRead(TLaheyFile& F, void* Buf, int64_t N, std::string& Emes);
bool FileRead(TLaheyFile& F, void* Buf, int64_t N, bool& AtEnd, std::string& Emes);
bool GetRecLenA(TLaheyFile& F, int32_t& Len, int32_t& Check, bool& AtEnd, std::string& Emes);
bool ChkRecLen(TLaheyFile& F, int32_t Check, std::string& Emes);
bool FujiGetRecLen(TLaheyFile& F, int32_t& Len, bool& AtEnd, std::string& Emes);
bool FujiChkRecLen(TLaheyFile& F, int32_t Len, std::string& Emes);
// Reads one whole record into Buf (normally RecBuf()).
bool GetLaheyRecA(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool IsFujitsu, bool& AtEnd,
                  std::string& Emes);
// The next New Fujitsu record of F when all of it (length word, body of at
// most MaxLen bytes and matching trailer) lies among the bytes read ahead:
// where it begins, with its Bytes in all; else null. Nothing is taken
// (F.TakeAheadBytes(Bytes) moves past it).
const uint8_t* PeekFujitsuRecord(const TLaheyFile& F, std::size_t& Bytes, std::size_t MaxLen = MaxLaheyRecLen);
// As GetLaheyRecA; the end of the file is a failure with an empty message.
bool GetLaheyRec(TLaheyFile& F, std::span<uint8_t> Buf, int32_t& Len, bool IsFujitsu, std::string& Emes);
// The flavour test; opens and closes the file itself.
bool IsWhichLaheyFile(const std::string& FileName, bool& IsFujitsu, std::string& Emes);
bool IsLaheyFile(const std::string& FileName, std::string& Emes);
// Runs the flavour test and opens F for reading at its first record.
bool OpenLaheyFile(TLaheyFile& F, const std::string& FileName, bool& IsFujitsu, std::string& Emes);
void SkipRecBytes(TLaheyFile& F, int64_t N);
// Moves to the next header-name record (length 4) and reads it into NameBuf;
// Found false when the file ends first.
bool SkipHead(TLaheyFile& F, std::array<uint8_t, 4>& NameBuf, bool& Found, bool IsFujitsu, std::string& Emes);
// The next header name, upper case, or 4 blanks with Found false at the end.
bool GetHead(TLaheyFile& F, std::string& Name, bool& Found, bool IsFujitsu, std::string& Emes);
// Reads the next record (into the record buffer, or where it lies among the
// bytes read ahead) and takes it apart: behind its
// first 4 bytes a fixed part of LenHead bytes (Head) and NumElms elements of
// SizElms bytes (Elms). Until success Head and Elms are null, NumElms 0.
bool GetRecBuf(TLaheyFile& F, const uint8_t*& Head, int32_t LenHead, const uint8_t*& Elms, int32_t& NumElms,
               int32_t SizElms, bool IsFujitsu, std::string& Emes);

// Integer values of a record, indexed 1..NumInt (slot 0 unused).
constexpr int32_t LenIntsArr = 15;
using TRecInts = std::array<int32_t, LenIntsArr + 1>;
// Reads a record holding at least NumInt Int32 values behind its first 4 bytes.
bool GetRecBufInts(TLaheyFile& F, TRecInts& Ints, int32_t NumInt, bool IsFujitsu, std::string& Emes);

// Writing.
bool CreateLaheyFile(TLaheyFile& F, const std::string& FileName, bool IsFujitsu, std::string& Emes);
bool WriteLaheyRec(TLaheyFile& F, const uint8_t* Buf, int32_t Len, bool IsFujitsu, std::string& Emes);
// Writes one record: the 4-byte blank field, LenHead bytes from Head and
// NumElms elements of SizElms bytes from Elms.
bool WriteRecBuf(TLaheyFile& F, const uint8_t* Head, int32_t LenHead, const uint8_t* Elms, int64_t NumElms,
                 int32_t SizElms, bool IsFujitsu, std::string& Emes);
// Encodes V as an Old Lahey length field (byte 0 first); NExtra is the
// number of further bytes (0 to 3).
void EncodeLaheyRecLen(int32_t V, std::array<uint8_t, 4>& Bytes, int32_t& NExtra);
// Bytes of the length field for V (1 to 4).
int32_t LaheyLenBytes(int32_t V);

}  // namespace telvorn
