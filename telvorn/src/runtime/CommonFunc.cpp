/*
 * Supplies shared helpers: the TResult status record, text cutting, padding and splitting,
 * conversions between text and bytes, control of floating-point traps, and values computed once
 * about the program. The helpers are mostly independent of each other; the padding routines fall
 * back on CutString, and the byte conversions build on FitString and the padding. The startup
 * values are the state kept between calls, and they need the command-line words to be stored
 * first.
 */
#include "CommonFunc.h"

#include <algorithm>
#include <cfenv>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "rtl.h"

namespace telvorn {

// ---- TResult ----

void TResult::Clear(bool AOK, int64_t ACode)
{
    // Status and code are stored as given, so a failed result may carry code 0 here.
    OK = AOK;
    Code = ACode;
    Msg.clear();
    Data.clear();
}

// Keeps status and code in step while Msg and Data stay. Success forces code 0; failure keeps an
// existing nonzero code and turns 0 into -1. With Code 5, false leaves 5 and true gives 0.
TResult TResult::SetResult(bool AOK)
{
    OK = AOK;
    if (AOK) Code = 0;
    else if (Code == 0) Code = -1;
    return *this;
}

TResult TResult::SetResult(const TResult& ANewResult)
{
    *this = ANewResult;
    return *this;
}

TResult TResult::SetResult(const TSysResult& ANewResult)
{
    // A system result brings no data, so the old Data is emptied.
    return SetResult(ANewResult.OK, ANewResult.Code, ANewResult.Msg);
}

TResult TResult::SetResult(bool AOK, int64_t ACode, std::string_view AMsg)
{
    return SetResult(AOK, ACode, AMsg, std::string_view());
}

// The forms that take a code and a message end up here, so each of them replaces all four fields.
TResult TResult::SetResult(bool AOK, int64_t ACode, std::string_view AMsg, std::string_view AData)
{
    OK = AOK;
    Code = ACode;
    Msg = AMsg;
    Data = AData;
    return *this;
}

TResult TResult::SetResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt)
{
    // Formatting is finished before any field changes, so a bad pattern throws and leaves the
    // result as it was.
    return SetResult(AOK, ACode, Format(AMsgFmt, AFmt), std::string_view());
}

TResult TResult::SetResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt,
                           std::string_view AData)
{
    return SetResult(AOK, ACode, Format(AMsgFmt, AFmt), AData);
}

void TResult::AddResult(bool AOK, int64_t ACode, std::string_view AMsgFmt, const TFormatArgs& AFmt,
                        std::string_view AData)
{
    AddResult(AOK, ACode, Format(AMsgFmt, AFmt), AData);
}

// Merges a further outcome into this one. OK can only fall to false, the last nonzero code and the
// last nonempty data win, and messages are joined with ";". A good result with message "a" plus
// (false, 5, "b") becomes failed, code 5, "a;b".
void TResult::AddResult(bool AOK, int64_t ACode, std::string_view AMsg, std::string_view AData)
{
    if (!AOK) OK = false;
    if (ACode != 0) Code = ACode;
    if (!AData.empty()) Data = AData;
    if (Msg.empty()) Msg = AMsg;
    else if (!AMsg.empty()) Msg += ";" + std::string(AMsg);
}

void TResult::AddResult(const TResult& ANewResult)
{
    AddResult(ANewResult.OK, ANewResult.Code, ANewResult.Msg, ANewResult.Data);
}

std::string TResult::AsString() const
{
    // Msg is quoted because it may contain commas or quotes. Data is written raw, and standing
    // last it can hold commas without hiding another field.
    return std::string("OK=") + (OK ? "1" : "0") + ",Code=" + std::to_string(Code) +
           ",Msg=" + QuoteText(Msg, '"') + ",Data=" + Data;
}

void TResult::ToStrings(TStringList* AStrings) const
{
    if (AStrings == nullptr) return;
    AStrings->SetValue("OK", OK ? "1" : "0");
    AStrings->SetValue("Code", std::to_string(Code));
    AStrings->SetValue("Msg", Msg);
    AStrings->SetValue("Data", Data);
}

bool ResultFailed(const TResult& R)
{
    return !R.OK;
}

void ResultClear(TResult& R, bool AOK)
{
    // The code becomes 0 even for a failed status, unlike SetResult(false), which puts in -1.
    R.Clear(AOK, 0);
}

void ResultSet(TResult& R, bool AOK, std::string_view AMsg, int64_t ACode)
{
    // Message and code come in the opposite order to SetResult, and Data is emptied.
    R.SetResult(AOK, ACode, AMsg);
}

TNameVal TNameVal::Create(std::string_view AName, std::string_view AValue)
{
    return TNameVal{std::string(AName), std::string(AValue)};
}

// ---- case and text routines ----

bool SameStrExact(std::string_view A, std::string_view B)
{
    return A == B;
}

// Quote characters inside the text are doubled so that the end stays recognisable: a"b with Q as
// the double quote becomes "a""b". Empty text gives just the two quotes.
std::string QuoteText(std::string_view S, char Q)
{
    std::string out(1, Q);
    for (char ch : S) {
        out += ch;
        if (ch == Q) out += Q;
    }
    out += Q;
    return out;
}

int PosFrom(std::string_view Sub, std::string_view S, int Offset)
{
    return PosExAnsi(Sub, S, Offset);
}

std::string XmlEscape(std::string_view S)
{
    // One pass over the source, so the ampersands of the inserted entities are not escaped again.
    // NUL cannot appear in XML and becomes a blank; the apostrophe is left alone.
    const auto sb = NewStringBuilder();
    for (char ch : S) {
        switch (ch) {
        case '\0': sb->SB().Append(' '); break;
        case '"': sb->SB().Append("&quot;"); break;
        case '&': sb->SB().Append("&amp;"); break;
        case '<': sb->SB().Append("&lt;"); break;
        case '>': sb->SB().Append("&gt;"); break;
        default: sb->SB().Append(ch);
        }
    }
    return sb->SB().ToString();
}

// Mode 2 keeps the first Len characters and mode 1 the last; other modes never cut. "ABCDE" with
// Len 3 gives "ABC", "CDE" and "ABCDE" for modes 2, 1 and 0. A negative Len counts as 0.
std::string CutString(std::string_view S, int Len, int Mode)
{
    const std::size_t len = static_cast<std::size_t>(std::max(Len, 0));
    if (len < S.size()) {
        if (Mode == 2) return std::string(S.substr(0, len));
        if (Mode == 1) return std::string(S.substr(S.size() - len));
    }
    return std::string(S);
}

std::string PadTextRight(std::string_view S, int Len, char Ch, int CutMode)
{
    // Only shorter text is padded: "AB" to 4 with "." gives "AB..". Text already long enough, or a
    // Len of 0 or less, is left to CutString and CutMode.
    if (Len > 0 && S.size() < static_cast<std::size_t>(Len))
        return std::string(S) + std::string(static_cast<std::size_t>(Len) - S.size(), Ch);
    return CutString(S, Len, CutMode);
}

std::string PadTextLeft(std::string_view S, int Len, char Ch, int CutMode)
{
    // The same rule with the filling in front: "AB" to 4 with "." gives "..AB".
    if (Len > 0 && S.size() < static_cast<std::size_t>(Len))
        return std::string(static_cast<std::size_t>(Len) - S.size(), Ch) + std::string(S);
    return CutString(S, Len, CutMode);
}

std::string FitString(std::string_view S, int MaxLen, int MinLen, char PadCh)
{
    std::string out(S);
    // Padding comes before cutting, so MaxLen wins when the limits conflict: "AB" with MinLen 5,
    // MaxLen 3 and "." grows to "AB..." and ends as "AB.". A limit of 0 or less is switched off.
    if (MinLen > 0 && out.size() < static_cast<std::size_t>(MinLen)) out = PadTextRight(out, MinLen, PadCh, 0);
    if (MaxLen > 0 && out.size() > static_cast<std::size_t>(MaxLen)) out.resize(static_cast<std::size_t>(MaxLen));
    return out;
}

TNameVal SplitNameValue(std::string_view S, char Sep, std::string_view StripChars, bool TrimValue,
                        bool TrimName)
{
    TNameVal nv;
    // The split is at the first separator, so "a=b=c" gives "a" and "b=c". Without a separator the
    // whole text is the name and the value stays empty.
    const auto pos = S.find(Sep);
    nv.Name = std::string(S.substr(0, pos));
    if (pos != std::string_view::npos) nv.Value = std::string(S.substr(pos + 1));
    if (TrimName) nv.Name = Trim(nv.Name);
    if (TrimValue) nv.Value = Trim(nv.Value);
    // Removes a single leading character, and only after the first trim, so blanks before it do
    // not hide it. The second trim takes the blanks that followed it: "/ key" becomes "key".
    if (!StripChars.empty() && !nv.Name.empty() && StripChars.find(nv.Name[0]) != std::string_view::npos) {
        nv.Name.erase(0, 1);
        if (TrimName) nv.Name = Trim(nv.Name);
    }
    return nv;
}

std::string RemoveChars(std::string_view S, std::string_view Chars, int Start)
{
    // Characters before Start are kept as they are.
    const std::size_t from = static_cast<std::size_t>(std::max(Start, 1) - 1);
    // Start counts from 1. "a-b-c" without "-" from Start 3 keeps "a-" untouched and filters the
    // rest, giving "a-bc".
    std::string out(S.substr(0, std::min(from, S.size())));
    for (std::size_t i = from; i < S.size(); ++i)
        if (IndexOfChar(S[i], Chars, 0, false) < 0) out += S[i];
    return out;
}

std::string ReplaceChars(std::string_view Src, std::string_view Chars, int Start, char Repl)
{
    std::string out(Src);
    // Start counts from 0 here, unlike in RemoveChars: "a-b-c" from 2 with "_" for "-" gives
    // "a-b_c".
    for (std::size_t i = static_cast<std::size_t>(std::max(Start, 0)); i < out.size(); ++i)
        if (IndexOfChar(out[i], Chars, 0, false) >= 0) out[i] = Repl;
    return out;
}

bool CharInArray(char Ch, std::string_view Chars, int High)
{
    // High is the last index looked at, not a count, and is limited to the text. In "ABC" with
    // High 1 the "C" is not found; a negative High finds nothing.
    for (int i = 0; i <= High && i < static_cast<int>(Chars.size()); ++i)
        if (Chars[static_cast<std::size_t>(i)] == Ch) return true;
    return false;
}

int FillStrings(std::vector<std::string>& A, std::string_view S, int AStart, int ACount)
{
    const int high = static_cast<int>(A.size()) - 1;
    const int start = std::max(AStart, 0);
    const int last = ACount < 0 ? high : std::min(start + ACount, high);
    if (last < start) return -1;
    for (int i = start; i <= last; ++i) A[static_cast<std::size_t>(i)] = S;
    return last - start;
}

void FillWords(uint16_t* P, int Count, uint16_t Value)
{
    // A null pointer or a count of 0 or less writes nothing; otherwise the caller must provide
    // room for Count words.
    if (P == nullptr) return;
    for (int i = 0; i < Count; ++i) P[i] = Value;
}

// ---- 8-bit text ----

std::string AnsiBytesToString(const std::vector<uint8_t>& Bytes)
{
    // The length comes from the vector, so zero bytes are kept as characters.
    return std::string(Bytes.begin(), Bytes.end());
}

void StringToAnsiBytes(std::string_view S, int MaxLen, int MinLen, std::vector<uint8_t>& Bytes, char PadCh)
{
    const std::string fitted = FitString(S, MaxLen, MinLen, PadCh);
    Bytes.assign(fitted.begin(), fitted.end());
}

void StringToAnsiFixed(std::string_view S, int Width, char PadCh, std::string& A, bool LeftPad)
{
    // Width is a minimum and longer text is kept whole. "7" to width 3 with "0" on the left gives
    // "007".
    if (Width > 0 && S.size() < static_cast<std::size_t>(Width))
        A = LeftPad ? PadTextLeft(S, Width, PadCh, 0) : PadTextRight(S, Width, PadCh, 0);
    else
        A = std::string(S);
}

void AnsiFromPackedString(std::string& S)
{
    // Text after the first NUL is dropped; text without one is unchanged.
    const auto zero = S.find('\0');
    if (zero != std::string::npos) S.resize(zero);
}

void StringToByteBuffer(std::string_view S, uint8_t* Buf, int Count, uint8_t Repl)
{
    if (Count <= 0 || Buf == nullptr) return;
    const std::size_t count = static_cast<std::size_t>(Count);
    // Empty text fills the whole buffer with Repl instead of writing a terminator.
    if (S.empty()) {
        std::memset(Buf, Repl, count);
        return;
    }
    const std::size_t n = std::min(S.size(), count);
    for (std::size_t i = 0; i < n; ++i) Buf[i] = CharToByte(S[i], Repl);
    // The closing zero is written only if there is room, and bytes after it keep their old
    // content. "AB" with Count 4 sets three bytes; "ABCD" sets four and has no zero.
    if (n < count) Buf[n] = 0;
}

uint8_t CharToByte(char Ch, uint8_t)
{
    // Every character of an 8-bit text has a code below 256.
    return static_cast<uint8_t>(Ch);
}

char ByteToChar(uint8_t B)
{
    return static_cast<char>(B);
}

int StrLenA(const char* P)
{
    return P == nullptr ? 0 : static_cast<int>(std::strlen(P));
}

// ---- floating-point exception mask ----

namespace {

// Pairs a mask flag with its FE_ flag. The two have opposite senses: a set mask bit means no trap,
// while a set bit from fegetexcept means the trap is enabled.
struct fpu_bit {
    TFPUException ex;
    int fe;
};

// The denormal-operand exception has no portable flag; it stays masked.
constexpr std::array<fpu_bit, 5> fpu_bits{{{exInvalidOp, FE_INVALID},
                                           {exZeroDivide, FE_DIVBYZERO},
                                           {exOverflow, FE_OVERFLOW},
                                           {exUnderflow, FE_UNDERFLOW},
                                           {exPrecision, FE_INEXACT}}};

}  // namespace

TFPUExceptionMask GetExceptionMask()
{
    const int enabled = fegetexcept();
    // Starts with the flag that has no FE_ partner, then adds each exception whose trap is off.
    // With only the divide trap enabled, the result holds all but exZeroDivide.
    TFPUExceptionMask mask = exDenormalized;
    for (const auto& b : fpu_bits)
        if ((enabled & b.fe) == 0) mask |= b.ex;
    return mask;
}

void SetExceptionMask(TFPUExceptionMask AMask)
{
    int enable = 0, disable = 0;
    // Sorts each exception into one of two sets, so the call defines the state of all five rather
    // than changing some. exDenormalized in AMask has no effect.
    for (const auto& b : fpu_bits) ((AMask & b.ex) ? disable : enable) |= b.fe;
    // The usual call masks what is masked already: then nothing is touched.
    if ((fegetexcept() & disable) != 0) fedisableexcept(disable);
    if (enable == 0) return;
    // Flags raised earlier are cleared first, so that an old exception does not trap as soon as it
    // is unmasked.
    feclearexcept(enable);
    feenableexcept(enable);
}

// The old mask is saved in the initializer, before the body changes it, and the destructor puts it
// back. Nested objects must therefore end in reverse order, and on the thread that created them,
// since the floating-point environment belongs to a thread.
TMathExceptImp::TMathExceptImp(TFPUExceptionMask ANewExceptMask) : FOrgExceptMask(GetExceptionMask())
{
    SetExceptionMask(ANewExceptMask);
}

TMathExceptImp::~TMathExceptImp()
{
    SetExceptionMask(FOrgExceptMask);
}

IMathExcept MathExceptMask(TFPUExceptionMask ANewExceptMask)
{
    return IMathExcept(ANewExceptMask);
}

}  // namespace telvorn

namespace telvorn {

namespace {

// Null until the first startup and again after shutdown.
std::unique_ptr<TCommonStartupValues> startup_values;

std::vector<uint8_t> bytes_of(std::string_view s)
{
    return {s.begin(), s.end()};
}

// The program file's full path: word 0 of the command line made absolute
// when it names a path; a bare name was found on the search path, so then
// the file the process runs.
std::string program_file_path()
{
    const std::string word0 = ParamStr(0);
    if (word0.find('/') != std::string::npos) {
        // With an error code the call reports failure instead of throwing, and word 0 is then
        // returned as it is.
        std::error_code ec;
        const auto abs = std::filesystem::absolute(word0, ec);
        return ec ? word0 : abs.lexically_normal().string();
    }
    std::string buf(4096, '\0');
    // readlink adds no closing NUL, so the returned length sets the end of the path. On failure
    // word 0 is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    return n > 0 ? buf.substr(0, static_cast<std::size_t>(n)) : word0;
}

// The path with the extension of its last part (from its last ".", not a
// leading one) replaced by Ext; Ext appended when there is none.
std::string path_with_extension(const std::string& path, std::string_view ext)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // The dot must lie beyond the first character of the last part, which rules out dots in
    // directories and leading dots. With ".", "/opt/x.y/prog" becomes "/opt/x.y/prog." and
    // "/bin/prog.exe" becomes "/bin/prog.".
    const bool has_ext = dot != std::string::npos && dot > name_start;
    return (has_ext ? path.substr(0, dot) : path) + std::string(ext);
}

}  // namespace

const uint8_t* BytesAddress(const std::vector<uint8_t>& Bytes)
{
    // An empty vector gives null in every case, which data() does not promise. The pointer lasts
    // until the vector is reallocated or destroyed.
    return Bytes.empty() ? nullptr : Bytes.data();
}

const char* PCharOf(const std::string& S)
{
    // Static storage keeps the result for empty text valid for the whole run; otherwise the
    // pointer belongs to S and ends with it.
    static const char empty_text[1] = {'\0'};
    return S.empty() ? empty_text : S.c_str();
}

void CommonFuncStartup()
{
    // The values are built aside and moved in at the end, so an exception on the way leaves the
    // previous ones in place.
    auto v = std::make_unique<TCommonStartupValues>();
    v->Base64Alphabet = bytes_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    v->SecondAlphabetText = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_.~!*";
    v->SecondAlphabet = bytes_of(v->SecondAlphabetText);
    std::string name = ParamStr(0);
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // Cuts from the last dot but keeps a name that only starts with one: "telvorn.exe" becomes
    // "telvorn" and ".tool" stays.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    v->ProgramName = name;
    for (char16_t c = 0; c <= 32; ++c) v->BlankAndControlChars += c;
    v->BlankAndControlChars += u"\u007F\u0085\u00A0";
    for (char16_t c = 0x2000; c <= 0x200A; ++c) v->BlankAndControlChars += c;
    v->BlankAndControlChars += u"\u2028\u2029\u202F\u3000";
    // The extension passed is a bare dot, so the stored path ends with "." and an extension is
    // appended without its own.
    v->ProgramPathNoExt = path_with_extension(program_file_path(), ".");
    startup_values = std::move(v);
}

void CommonFuncShutdown()
{
    FreeUTF8ANSI();
    // References handed out by CommonStartupValues end here.
    startup_values.reset();
}

const TCommonStartupValues& CommonStartupValues()
{
    // Builds the values on demand, so a call before startup or after shutdown works too. The
    // returned reference lasts until the next startup or shutdown.
    if (!startup_values) CommonFuncStartup();
    return *startup_values;
}

}  // namespace telvorn
