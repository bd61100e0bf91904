// telvorn's common functions: the result record, the extended string list,
// case and text routines, 8-bit text conversions and the floating-point
// exception mask.
//
// Texts are held as bytes of the ANSI code page, which on this system is the
// Western code page 1252 (one byte per character); the "user's locale" of the
// case routines (ansicase.h) is the matching Western locale, whatever the
// environment says, so that results never depend on the machine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ansicase.h"
#include "rtl_classes.h"
#include "rtl_encoding.h"
#include "rtl_format.h"
#include "rtl_streams.h"
#include "zqSysUtils.h"

namespace telvorn {

// The outcome of an operation: OK flag, code, message and a data value
// (empty or a text).
struct TResult {
    bool OK = false;
    int64_t Code = 0;
    std::string Msg;
    std::string Data;

    void Clear(bool AOK, int64_t ACode = 0);
    TResult SetResult(bool AOK);
    TResult SetResult(const TResult& ANewResult);
    TResult SetResult(const TSysResult& ANewResult);
    TResult SetResult(bool AOK, int64_t ACode, std::string_view AMsg);
    TResult SetResult(bool AOK, int64_t ACode, std::string_view AMsg, std::string_view AData);
    // Msg := AMsgFmt filled from AFmt (Format; EConvertError when an
    // argument does not fit its directive).
    TResult SetResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt);
    TResult SetResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt,
                      std::string_view AData);
    // Merges a further outcome: a failure sticks, a non-zero code and
    // non-empty data replace, messages are joined with ";".
    void AddResult(bool AOK, int64_t ACode, std::string_view AMsg, std::string_view AData = {});
    void AddResult(const TResult& ANewResult);
    void AddResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt,
                   std::string_view AData = {});
    std::string AsString() const;
    // Sets the name-value entries OK, Code, Msg and Data of the list.
    void ToStrings(TStringList* AStrings) const;
};

bool ResultFailed(const TResult& R);
void ResultClear(TResult& R, bool AOK);
void ResultSet(TResult& R, bool AOK, std::string_view AMsg, int64_t ACode);

struct TNameVal {
    std::string Name;
    std::string Value;
    static TNameVal Create(std::string_view AName, std::string_view AValue);
    void SetName(std::string_view AName) { Name = AName; }
    void SetValue(std::string_view AValue) { Value = AValue; }
};

// A string list that tracks changes, searches without regard to case, reads
// with a cursor and gives and takes delimited text.
class TStringListEx : public TStringList {
public:
    ~TStringListEx() override;

    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;

    bool HasChanges() const { return FHasChanges; }
    bool TrackChanges() const { return FTrackChanges; }
    void SetTrackChanges(bool AValue);
    int SavedIndex = 0;
    int CurrentPos() const { return FCurrentPos; }

    TObject* ExtractObject(int Index);
    int IndexOfEx(std::string_view S, int AStart = 0, int AMax = 0) const;
    int IndexOfNameEx(std::string_view AName, int AStart = 0, int AMax = 0) const;
    int LastIndexOf(std::string_view S, int StopBelowIx = 0) const;
    std::string StringsDef(int Index, std::string_view DefVal) const;
    TObject* ObjectsDef(int Index, TObject* DefVal) const;

    void GotoPos(int APos);
    void FirstPos() { FCurrentPos = 0; }
    void NextPos() { GotoPos(FCurrentPos + 1); }
    void PrevPos() { GotoPos(FCurrentPos - 1); }
    void LastPos() { GotoPos(Count() - 1); }
    // BOF and EOF of the list (EOF is a macro name in C++).
    bool IsBOF() const { return FCurrentPos <= 0; }
    bool IsEOF() const { return FCurrentPos >= Count(); }
    std::string CurrentStrDef(std::string_view ADef) const { return StringsDef(FCurrentPos, ADef); }
    TObject* CurrentObjDef(TObject* ADef) const { return ObjectsDef(FCurrentPos, ADef); }
    std::string ReadLn(std::string_view ADef);

    // A NUL character ('\0') as delimiter or quote means none.
    std::string GetDelimitedTextEx(char ADelimChar, char AQuoteChar) const;
    void SetDelimitedTextEx(std::string_view AValue, char ADelimChar, char AQuoteChar);
    std::string GetXMLAttr() const;

    // The list's text replaced by the text loaded from the stream or file
    // (LoadTextFromStream, LoadTextFromFile), the encoding detected when
    // AEncoding is null.
    TResult LoadFromStreamEx(TStream* AStream, TEncoding* AEncoding = nullptr);
    TResult LoadFromFileEx(std::string_view AFileName, TEncoding* AEncoding = nullptr);

private:
    void DestroyObjectAt(int Index);
    bool FHasChanges = false;
    bool FTrackChanges = false;
    int FCurrentPos = 0;
};

// Case and text routines (the case routines of ansicase.h with them).
bool SameStrExact(std::string_view A, std::string_view B);
std::string QuoteText(std::string_view S, char Q);
int PosFrom(std::string_view Sub, std::string_view S, int Offset);
std::string XmlEscape(std::string_view S);
std::string CutString(std::string_view S, int Len, int Mode);
std::string PadTextRight(std::string_view S, int Len, char Ch, int CutMode);
std::string PadTextLeft(std::string_view S, int Len, char Ch, int CutMode);
std::string FitString(std::string_view S, int MaxLen, int MinLen, char PadCh);
TNameVal SplitNameValue(std::string_view S, char Sep, std::string_view StripChars, bool TrimValue,
                        bool TrimName);
std::string RemoveChars(std::string_view S, std::string_view Chars, int Start);
std::string ReplaceChars(std::string_view Src, std::string_view Chars, int Start, char Repl);
bool CharInArray(char Ch, std::string_view Chars, int High);
int FillStrings(std::vector<std::string>& A, std::string_view S, int AStart, int ACount);
void FillWords(uint16_t* P, int Count, uint16_t Value);

// 8-bit text routines (texts are already ANSI bytes, so decoding keeps them).
std::string AnsiBytesToString(const std::vector<uint8_t>& Bytes);
void StringToAnsiBytes(std::string_view S, int MaxLen, int MinLen, std::vector<uint8_t>& Bytes, char PadCh);
void StringToAnsiFixed(std::string_view S, int Width, char PadCh, std::string& A, bool LeftPad);
// Cuts S at its first zero byte (raw bytes read into a zero-filled text).
void AnsiFromPackedString(std::string& S);
void StringToByteBuffer(std::string_view S, uint8_t* Buf, int Count, uint8_t Repl);
uint8_t CharToByte(char Ch, uint8_t Repl);
char ByteToChar(uint8_t B);
int StrLenA(const char* P);

// Address of the first byte; null for an empty array.
const uint8_t* BytesAddress(const std::vector<uint8_t>& Bytes);
// Address of the first character; of a static empty text when S is empty.
const char* PCharOf(const std::string& S);

// Values built once at start-up: the standard Base64 alphabet, a second
// alphabet of 68 characters of our own order (bytes and text), the 51 blank
// and control characters (UTF-16: codes 0 to 32, DEL, NEL, the no-break
// space, the blanks U+2000 to U+200A, the line and paragraph separators, the
// narrow no-break space and the ideographic space), the program's name
// without folder and extension, and the full path of the program file with
// its extension replaced by "." (a stem for files beside the program).
struct TCommonStartupValues {
    std::vector<uint8_t> Base64Alphabet;
    std::vector<uint8_t> SecondAlphabet;
    std::string SecondAlphabetText;
    std::u16string BlankAndControlChars;
    std::string ProgramName;
    std::string ProgramPathNoExt;
};
const TCommonStartupValues& CommonStartupValues();
void CommonFuncStartup();
void CommonFuncShutdown();

// The six floating-point exceptions, as bits of a mask.
enum TFPUException : uint8_t {
    exInvalidOp = 1,
    exDenormalized = 2,
    exZeroDivide = 4,
    exOverflow = 8,
    exUnderflow = 16,
    exPrecision = 32,
};
using TFPUExceptionMask = uint8_t;
constexpr TFPUExceptionMask AllFPUExceptions = 63;

TFPUExceptionMask GetExceptionMask();
void SetExceptionMask(TFPUExceptionMask AMask);

// Masks the given floating-point exceptions for as long as the object
// lives; the mask in force before is set again at its end.
class TMathExceptImp {
public:
    explicit TMathExceptImp(TFPUExceptionMask ANewExceptMask);
    ~TMathExceptImp();
    TMathExceptImp(const TMathExceptImp&) = delete;
    TMathExceptImp& operator=(const TMathExceptImp&) = delete;
    TFPUExceptionMask GetRestoreMask() const { return FOrgExceptMask; }
    void SetRestoreMask(TFPUExceptionMask AMask) { FOrgExceptMask = AMask; }

private:
    TFPUExceptionMask FOrgExceptMask;
};
// The mask's holder, kept on the stack for the scope it guards (made for
// every header read or written, so it takes no allocation): neither copied
// nor moved, it restores the mask when it ends.
class IMathExcept {
public:
    explicit IMathExcept(TFPUExceptionMask ANewExceptMask) : FImp(ANewExceptMask) {}
    IMathExcept(const IMathExcept&) = delete;
    IMathExcept& operator=(const IMathExcept&) = delete;
    TMathExceptImp* operator->() { return &FImp; }
    const TMathExceptImp* operator->() const { return &FImp; }

private:
    TMathExceptImp FImp;
};

IMathExcept MathExceptMask(TFPUExceptionMask ANewExceptMask);

// ---- encodings, stream wrappers and text loading ----

// UTF-8 that falls back to the ANSI code page: a buffer that is not valid
// UTF-8 (which gives no characters in strict UTF-8) is decoded as ANSI, the
// whole buffer of the call. Encoding and byte-order mark are UTF-8's.
class TUTF8ANSI : public TUTF8Encoding {
public:
    int GetCharCount(const uint8_t* Bytes, int ByteCount) const override;
    int GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const override;
};

// The process-wide instance, made on first use (by one thread when several
// race); FreeUTF8ANSI (close-down) destroys it.
TUTF8ANSI* GetUTF8ANSI();
void FreeUTF8ANSI();

// Interface objects: each owns its object for as long as a reference to it
// exists.
class IStringBuilder {
public:
    virtual ~IStringBuilder() = default;
    virtual TStringBuilder& SB() = 0;
};
class IStream {
public:
    virtual ~IStream() = default;
    virtual TStream& S() = 0;
};
class IFileStream {
public:
    virtual ~IFileStream() = default;
    // The stream as a file stream; EInvalidCast when it is none.
    virtual TFileStream& F() = 0;
};
class IBufFileStream {
public:
    virtual ~IBufFileStream() = default;
    // The stream as a buffered file stream; EInvalidCast when it is none.
    virtual TBufferedFileStream& BS() = 0;
};
class IStreamReader {
public:
    virtual ~IStreamReader() = default;
    virtual TStreamReader& SR() = 0;
};

class TStringBuilderImp : public IStringBuilder {
public:
    TStringBuilderImp() : FSB(std::make_unique<TStringBuilder>()) {}
    TStringBuilder& SB() override { return *FSB; }

private:
    std::unique_ptr<TStringBuilder> FSB;
};

class TStreamImp : public IStream, public IFileStream, public IBufFileStream {
public:
    // Takes over AStream.
    explicit TStreamImp(std::unique_ptr<TStream> AStream) : FS(std::move(AStream)) {}
    static std::shared_ptr<TStreamImp> CreateFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights);
    static std::shared_ptr<TStreamImp> CreateBFS(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                                 int ABufferSize);
    TStream& S() override { return *FS; }
    TFileStream& F() override;
    TBufferedFileStream& BS() override;

private:
    std::unique_ptr<TStream> FS;
};

class TStreamReaderImp : public IStreamReader {
public:
    // Takes over AStreamReader.
    explicit TStreamReaderImp(std::unique_ptr<TStreamReader> AStreamReader) : FSR(std::move(AStreamReader)) {}
    TStreamReader& SR() override { return *FSR; }

private:
    std::unique_ptr<TStreamReader> FSR;
};

std::shared_ptr<IStringBuilder> NewStringBuilder();
std::shared_ptr<IBufFileStream> NewBufFileStream(const std::string& AFileName, uint32_t AMode, uint32_t ARights,
                                                 int ABufferSize);
// A reader on Stream (buffer 4096 bytes); a null Encoding is detected first
// (DetectEncoding with GetUTF8ANSI as the default). With OwnsStream the
// reader destroys the stream with itself.
std::shared_ptr<IStreamReader> NewStreamReader(TStream* Stream, TEncoding* Encoding, bool OwnsStream);

// Chooses Enc for the stream when it is null: by its byte-order mark, else
// by the content of its first 65536 bytes, else Default. The length of the
// byte-order mark (of the given Enc when one is given) at the start of the
// stream, 0 when none. The position is 0 afterwards.
int DetectEncoding(TStream* Stream, TEncoding*& Enc, TEncoding* Default);
// Bytes.size() when the stream begins with Bytes, else 0; the position is 0
// afterwards.
int StreamStartsWith(TStream* Stream, std::span<const uint8_t> Bytes);

// Loads at most MaxChars characters of text from Position on into Result
// (OK, Code 0, Msg and Data the text). A null Encoding is detected. The
// byte-order mark at the start of the stream is not part of the text, and
// NUL characters become blanks. Failures: (false, 1, the error's message);
// a null stream (false, 1, "Empty stream").
void LoadTextFromStream(TStream* Stream, TEncoding* Encoding, int MaxChars, TResult& Result, int64_t Position = 0);
// The same from a file: an empty name (after trimming) gives (false, 1,
// "Empty file name"), a missing file (false, 2, "File not found"). Opening
// is tried up to six times while the failure may pass (waits of 200 to
// 1000 ms) and the file still exists.
void LoadTextFromFile(std::string_view FileName, TEncoding* Encoding, int MaxChars, TResult& Result,
                      int64_t Position = 0);
// The list forms with a list that may be null: (false, 2) for the stream
// form and (false, 1) for the file form, "Strings not specified".
TResult LoadFromStreamEx(TStringListEx* AList, TStream* AStream, TEncoding* AEncoding);
TResult LoadFromFileEx(TStringListEx* AList, std::string_view AFileName, TEncoding* AEncoding);

}  // namespace telvorn
