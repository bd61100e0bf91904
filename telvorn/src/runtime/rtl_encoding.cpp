/*
 * Converts between bytes and UTF-16 code units through one interface with three kinds of
 * implementation: a byte-for-byte mapping driven by two functions, UTF-16 in a chosen byte order,
 * and strict UTF-8. Decoding takes two steps, counting the units and then filling a buffer of that
 * size, and the fill writes nothing when the buffer is too small. A count of zero stands for empty
 * as well as invalid input. The encoders put "?" in place of what they cannot represent. The
 * standard encodings are shared objects created on first use, and the string conversions at the
 * end use the code page functions directly.
 */
#include "rtl_encoding.h"

#include <array>

namespace telvorn {

namespace {

// Code page 1252 at 0x80..0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t cp1252_char(uint8_t b)
{
    return (b >= 0x80 && b <= 0x9F) ? cp1252_high[b - 0x80] : static_cast<char16_t>(b);
}

uint8_t cp1252_byte(char16_t c)
{
    // Units 0x80..0x9F are left to the table search, because most of those bytes stand for other
    // characters: 0x20AC is found at index 0 and gives byte 0x80, while 0x0081 is found at index 1
    // and gives 0x81. A unit that is in neither place becomes "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (std::size_t i = 0; i < cp1252_high.size(); ++i)
        if (cp1252_high[i] == c) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// One byte, one character.
class TSingleByteEncoding : public TEncoding {
public:
    using Decode = char16_t (*)(uint8_t);
    using Encode = uint8_t (*)(char16_t);
    // The two functions are all that tells one single-byte encoding from another, and neither may
    // be null, since they are called without a check.
    TSingleByteEncoding(Decode d, Encode e) : FDecode(d), FEncode(e) {}
    int GetCharCount(const uint8_t*, int ByteCount) const override { return ByteCount > 0 ? ByteCount : 0; }
    int GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const override
    {
        // A buffer that is too small gets nothing at all rather than the first part of the text.
        if (ByteCount <= 0 || CharCount < ByteCount) return 0;
        for (int i = 0; i < ByteCount; ++i) Chars[i] = FDecode(Bytes[i]);
        return ByteCount;
    }
    std::vector<uint8_t> GetBytes(std::u16string_view Chars) const override
    {
        std::vector<uint8_t> out;
        out.reserve(Chars.size());
        for (char16_t c : Chars) out.push_back(FEncode(c));
        return out;
    }

private:
    Decode FDecode;
    Encode FEncode;
};

// Two bytes per code unit, in either byte order; a last odd byte is dropped.
class TUTF16Encoding : public TEncoding {
public:
    explicit TUTF16Encoding(bool big_endian) : FBig(big_endian) {}
    int GetCharCount(const uint8_t*, int ByteCount) const override { return ByteCount > 0 ? ByteCount / 2 : 0; }
    int GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const override
    {
        const int n = GetCharCount(Bytes, ByteCount);
        if (n == 0 || CharCount < n) return 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t a = Bytes[2 * i], b = Bytes[2 * i + 1];
            // The bytes 0x20 0xAC give 0x20AC when big-endian and 0xAC20 when little-endian.
            Chars[i] = static_cast<char16_t>(FBig ? (a << 8 | b) : (b << 8 | a));
        }
        return n;
    }
    std::vector<uint8_t> GetBytes(std::u16string_view Chars) const override
    {
        std::vector<uint8_t> out;
        out.reserve(2 * Chars.size());
        for (char16_t c : Chars) {
            const auto hi = static_cast<uint8_t>(c >> 8), lo = static_cast<uint8_t>(c & 0xFF);
            out.push_back(FBig ? hi : lo);
            out.push_back(FBig ? lo : hi);
        }
        return out;
    }
    std::vector<uint8_t> GetPreamble() const override
    {
        // Both forms are the mark U+FEFF written in the encoding's own byte order.
        return FBig ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    }
    // Only half a code unit counts as incomplete; a high surrogate at the end is a whole unit here
    // and is not held back.
    int IncompleteTail(const uint8_t*, int ByteCount) const override { return ByteCount > 0 ? ByteCount % 2 : 0; }
    int MinBytesPerChar() const override { return 2; }

private:
    bool FBig;
};

// The number of bytes a UTF-8 lead byte starts (0 for no lead byte).
int utf8_sequence_length(uint8_t b)
{
    // 0xC0 and 0xC1 could start only overlong forms, and bytes from 0xF5 up only code points above
    // U+10FFFF, so they count as no lead byte, like the continuation bytes 0x80..0xBF.
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Walks the bytes as strict UTF-8; writes the code units when out is given.
// The number of code units, or -1 when the bytes are not valid UTF-8.
int64_t utf8_decode(const uint8_t* p, int64_t n, char16_t* out)
{
    // Called with a null out to validate and measure, then again with a buffer of at least that
    // many units; there is no bounds check on out here.
    int64_t units = 0;
    for (int64_t i = 0; i < n;) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            if (out != nullptr) out[units] = b;
            ++units;
            ++i;
            continue;
        }
        const int len = utf8_sequence_length(b);
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end is never read past n.
        if (len == 0 || i + len > n) return -1;
        // The mask strips the length bits of the lead byte. For E2 82 AC len is 3 and the mask
        // 0x0F, leaving 2; the two following bytes add six bits each, giving 0x82 and then 0x20AC.
        uint32_t cp = len == 1 ? b : (b & (0x7F >> len));
        for (int k = 1; k < len; ++k) {
            const uint8_t c = p[i + k];
            if ((c & 0xC0) != 0x80) return -1;
            cp = cp << 6 | (c & 0x3F);
        }
        static constexpr uint32_t min_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
        // The lead byte alone does not rule out every bad value: E0 80 80 passes the tests above
        // but decodes to 0, below the 0x800 that three bytes must reach.
        if (cp < min_of_length[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        if (cp >= 0x10000) {
            if (out != nullptr) {
                // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its lower
                // ten bits 0x200 give 0xDE00.
                out[units] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                out[units + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            units += 2;
        } else {
            if (out != nullptr) out[units] = static_cast<char16_t>(cp);
            ++units;
        }
        i += len;
    }
    return units;
}

}  // namespace

int TEncoding::IncompleteTail(const uint8_t*, int) const
{
    return 0;
}

std::u16string TEncoding::GetString(std::span<const uint8_t> Bytes) const
{
    // The size is passed on as an int, so the buffer must not hold more bytes than an int can
    // count.
    const int n = static_cast<int>(Bytes.size());
    std::u16string out(static_cast<std::size_t>(GetCharCount(Bytes.data(), n)), u'\0');
    if (out.empty()) return out;
    // Cuts the text to what was really written, which leaves it empty if GetChars returns 0.
    out.resize(static_cast<std::size_t>(GetChars(Bytes.data(), n, out.data(), static_cast<int>(out.size()))));
    return out;
}

int TUTF8Encoding::GetCharCount(const uint8_t* Bytes, int ByteCount) const
{
    if (ByteCount <= 0) return 0;
    const int64_t n = utf8_decode(Bytes, ByteCount, nullptr);
    // The -1 for invalid bytes is folded into 0, so callers can't tell it from an empty buffer by
    // the count alone.
    return n < 0 ? 0 : static_cast<int>(n);
}

int TUTF8Encoding::GetChars(const uint8_t* Bytes, int ByteCount, char16_t* Chars, int CharCount) const
{
    // The whole buffer is validated before anything is written, so Chars stays untouched when a
    // later byte is invalid. The qualified name calls this class's count even if a derived class
    // overrides it.
    const int n = TUTF8Encoding::GetCharCount(Bytes, ByteCount);
    if (n == 0 || CharCount < n) return 0;
    utf8_decode(Bytes, ByteCount, Chars);
    return n;
}

std::vector<uint8_t> TUTF8Encoding::GetBytes(std::u16string_view Chars) const
{
    std::vector<uint8_t> out;
    out.reserve(Chars.size());
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        uint32_t cp = Chars[i];
        // A high surrogate followed by a low one is joined into one code point, and the ++i in the
        // sum consumes the second unit. A surrogate without its partner becomes "?", so the output
        // is valid UTF-8.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < Chars.size() && Chars[i + 1] >= 0xDC00 && Chars[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Chars[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = '?';
        if (cp < 0x80) {
            out.push_back(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9; the longer forms work the
            // same way, six bits per continuation byte.
            out.push_back(static_cast<uint8_t>(0xC0 | cp >> 6));
            out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<uint8_t>(0xE0 | cp >> 12));
            out.push_back(static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<uint8_t>(0xF0 | cp >> 18));
            out.push_back(static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

int TUTF8Encoding::IncompleteTail(const uint8_t* Bytes, int ByteCount) const
{
    // Back over at most three continuation bytes to the lead byte of the
    // last sequence; it is incomplete when it wants more bytes than remain.
    for (int back = 1; back <= 4 && back <= ByteCount; ++back) {
        const uint8_t b = Bytes[ByteCount - back];
        if ((b & 0xC0) == 0x80) continue;
        const int len = utf8_sequence_length(b);
        // For a buffer ending in E2 82 the lead byte is found at back 2 and wants 3 bytes, so 2
        // are kept. An invalid lead byte has length 0 and keeps nothing, which leaves the error to
        // the decoder.
        return len > back ? back : 0;
    }
    return 0;
}

TEncoding* TEncoding::ANSI()
{
    // A local static is built once, on the first call, even when threads race for it; the caller
    // gets a shared pointer that it must not delete.
    static TSingleByteEncoding ansi(cp1252_char, cp1252_byte);
    return &ansi;
}

TEncoding* TEncoding::ASCII()
{
    static TSingleByteEncoding ascii([](uint8_t b) { return static_cast<char16_t>(b < 0x80 ? b : '?'); },
                                     [](char16_t c) { return static_cast<uint8_t>(c < 0x80 ? c : '?'); });
    return &ascii;
}

TEncoding* TEncoding::UTF8()
{
    static TUTF8Encoding utf8;
    return &utf8;
}

TEncoding* TEncoding::Unicode()
{
    static TUTF16Encoding le(false);
    return &le;
}

TEncoding* TEncoding::BigEndianUnicode()
{
    static TUTF16Encoding be(true);
    return &be;
}

std::u16string AnsiToUnicode(std::string_view S)
{
    std::u16string out(S.size(), u'\0');
    for (std::size_t i = 0; i < S.size(); ++i) out[i] = cp1252_char(static_cast<uint8_t>(S[i]));
    return out;
}

std::string UnicodeToAnsi(std::u16string_view S)
{
    // Sized for one byte per unit, the most that can be needed; each surrogate pair yields a
    // single "?", so the text is cut to n at the end.
    std::string out(S.size(), '\0');
    std::size_t n = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
        // A surrogate pair is one character outside the code page.
        const bool pair = S[i] >= 0xD800 && S[i] <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 &&
                          S[i + 1] <= 0xDFFF;
        if (pair) ++i;
        out[n++] = pair ? '?' : static_cast<char>(cp1252_byte(S[i]));
    }
    out.resize(n);
    return out;
}

}  // namespace telvorn
