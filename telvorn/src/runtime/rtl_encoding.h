// Text encodings of the run-time layer: turning bytes into characters and
// back. Decoded characters are UTF-16 code units. The program's own strings
// hold one byte per character in the ANSI code page, which here is the
// Western code page 1252; AnsiToUnicode and UnicodeToAnsi convert between
// the two forms.
//
//   std::vector<uint8_t> bytes = ...;
//   std::u16string text = TEncoding::UTF8()->GetString(bytes);  // empty when invalid
//   std::string ansi = UnicodeToAnsi(text);                     // unmappable -> "?"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl.h"

namespace telvorn {

// Raised by a reader when bytes give no characters in its encoding.
class EEncodingError : public Exception {
public:
    using Exception::Exception;
};

class TEncoding {
public:
    TEncoding() = default;
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;
    virtual ~TEncoding() = default;

    // The number of characters the bytes give; 0 when they are not valid in
    // an encoding that decodes strictly.
    virtual int GetCharCount(const uint8_t* Bytes, int ByteCount) const = 0;
    // Decodes the bytes into Chars (room for CharCount); the number of
    // characters written, 0 when the bytes are not valid or do not fit.
    virtual int GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const = 0;
    // Encodes the characters; one that the encoding cannot hold becomes "?".
    virtual std::vector<uint8_t> GetBytes(std::u16string_view Chars) const = 0;
    // The byte-order mark written before encoded text; empty for none.
    virtual std::vector<uint8_t> GetPreamble() const { return {}; }
    // The number of bytes at the end of a buffer that begin a character whose
    // remaining bytes are still to come (a reader keeps them for its next
    // buffer).
    virtual int IncompleteTail(const uint8_t* Bytes, int ByteCount) const;
    // The fewest bytes that make one character (2 for UTF-16): fewer bytes
    // left at the end of a text are no character and are dropped.
    virtual int MinBytesPerChar() const { return 1; }

    // The whole buffer decoded (GetCharCount, then GetChars).
    std::u16string GetString(std::span<const uint8_t> Bytes) const;

    // The standard encodings, process-wide.
    static TEncoding* ANSI();              // code page 1252
    static TEncoding* ASCII();             // 7-bit; other bytes decode as "?"
    static TEncoding* UTF8();              // strict: an invalid sequence gives no characters
    static TEncoding* Unicode();           // UTF-16 little-endian
    static TEncoding* BigEndianUnicode();  // UTF-16 big-endian
};

// UTF-8 that decodes strictly: overlong forms, surrogates, code points above
// U+10FFFF and cut-off sequences make the whole buffer invalid.
class TUTF8Encoding : public TEncoding {
public:
    int GetCharCount(const uint8_t* Bytes, int ByteCount) const override;
    int GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const override;
    std::vector<uint8_t> GetBytes(std::u16string_view Chars) const override;
    std::vector<uint8_t> GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
    int IncompleteTail(const uint8_t* Bytes, int ByteCount) const override;
};

// The program's strings (code page 1252 bytes) as UTF-16 and back; a
// character outside the code page becomes "?". The five byte values that
// the code page leaves undefined map to the control characters of the same
// value, so every string survives the round trip.
std::u16string AnsiToUnicode(std::string_view S);
std::string UnicodeToAnsi(std::u16string_view S);

}  // namespace telvorn
