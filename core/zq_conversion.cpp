/*
 * Converts between text and numbers, handing results back through reference parameters. Reads end
 * in read_twice, which tells a real value from an empty text; zqctip2 and zqcti8p first test that
 * the used part is all digits, so signs and separators never reach the free-form read there.
 * Writes end in write_digits, which zqaitc reuses for negative numbers by placing the sign itself.
 * The digit tests treat a blank text as one blank character, and therefore as no number.
 */
#include "core/zq_conversion.h"

#include <limits>
#include <string>

#include "core/conv_links.h"
#include "core/termination.h"
#include "core/termination_reports.h"
#include "core/termination_seams.h"
#include "core/zq_callinfo.h"
#include "platform/fmt.h"

namespace {

constexpr std::string_view digit_chars = "1234567890";
constexpr std::string_view letter_chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view not_a_digit = "E-Character is not a digit";

// The read-twice test of a free-form (list-directed) read: presets 1 and 2
// tell a text that holds the value 1 from a text that holds nothing (blank,
// or only separators). value keeps the second read (2 when nothing was read);
// true when a value was read.
template <typename T>
bool read_twice(std::string_view text, T& value)
{
    value = 1;
    int status = platform::fmt::read_list(text, {&value});
    // A value other than the start value was read; the second read would
    // give the same value and status.
    if (!(value == 1)) return status == 0;
    value = 2;
    status = platform::fmt::read_list(text, {&value});
    // Reached only when the first read left 1, so a 2 here is the untouched preset. The text "2"
    // has already returned above, and "1" gives 1 on both reads.
    if (value == 2) return false;
    return status == 0;
}

template <typename T>
void read_integer(std::string_view name, std::string_view char1, T& out, platform::ftext& errmes)
{
    T value = 0;
    const bool isok = read_twice(char1, value);
    // A negative number is stored as well as reported: "-5" leaves -5 in out with the error set.
    // When nothing was read, out keeps its old value.
    if (isok) out = value;
    if (!isok || value < 0) {
        // Written on failure alone; a message already in errmes survives a good read.
        errmes = not_a_digit;
        ::peretm(name, errmes.full());
    }
}

// Writes digits of a non-negative value into chr, with commas every three
// digits from the right when usecomma.
void write_digits(std::string_view name, std::int64_t posint, bool usecomma, platform::ftext& chr,
                  std::int32_t& length)
{
    if (posint < 0) {
        termination::error_stop(name, "E-At line __LINE__: Negative integer not allowed in zqpitc",
                                termination::et_internal);
        // Leaves chr and length untouched for a negative value.
        return;
    }
    std::string digits = std::to_string(posint);
    if (usecomma) {
        // Goes from right to left so that an inserted comma does not shift the places still to
        // come: 1234567 becomes 1234,567 at k = 4, then 1,234,567 at k = 1. With 123, k starts at
        // 0 and no comma is set.
        for (auto k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3) digits.insert(k, ",");
    }
    chr = digits;
    // Counts the digits and commas produced, even when chr is too short for them.
    length = static_cast<std::int32_t>(digits.size());
    if (digits.size() > chr.len()) {
        termination::error_stop(name, "E-At line __LINE__: input character string not long enough",
                                termination::et_internal);
    }
}

// The result is never 0: an empty or blank text gives 1, so the digit loops test one blank and
// fail instead of passing with nothing tested.
std::size_t used_length_at_least_1(std::string_view text)
{
    const std::size_t n = platform::ftext::trim_right(text).size();
    return n < 1 ? 1 : n;
}

// The largest 4-byte integer as a text, from the system constants.
std::string max_int_text()
{
    platform::ftext errmes(70);
    return termination_seams::max_int_text(errmes);
}

// Exact comparison of two digit strings by value (leading zeros do not count).
bool digits_exceed(std::string_view digits, std::string_view limit)
{
    const auto strip = [](std::string_view s) {
        const auto k = s.find_first_not_of('0');
        return k == std::string_view::npos ? std::string_view() : s.substr(k);
    };
    // Without leading zeros the longer string is the larger number, and at equal length character
    // order is numeric order. Nothing is converted, so digits may be too long for an integer type.
    // "0099" against "100" becomes "99", which is shorter, so the answer is false.
    digits = strip(digits);
    limit = strip(limit);
    if (digits.size() != limit.size()) return digits.size() > limit.size();
    return digits > limit;
}

}  // namespace

void zqchti(std::string_view char1, std::int32_t& int1, platform::ftext& errmes)
{
    read_integer("ZQCHTI", char1, int1, errmes);
}

void zqchti8(std::string_view char1, std::int64_t& int8, platform::ftext& errmes)
{
    read_integer("ZQCHTI8", char1, int8, errmes);
}

// Unlike zqchti, this overwrites value even when isok is false: a blank text leaves 2 in it, so
// test isok before using value.
void zqchtr(std::string_view ch, bool& isok, float& value, platform::ftext&) { isok = read_twice(ch, value); }

void zqchtdbl(std::string_view ch, bool& isok, double& value, platform::ftext&) { isok = read_twice(ch, value); }

void zqctip2(std::string_view chstr, bool& alldigits, bool& okbuttoolarge, platform::ftext& mess,
             std::int32_t& intval, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQCTIP2");
    // Both refusals below return with this -1; alldigits and okbuttoolarge tell them apart.
    intval = -1;
    okbuttoolarge = false;
    mess.blank();
    const std::size_t n = used_length_at_least_1(chstr);
    for (std::size_t i = 0; i < n; ++i) {
        // An empty text has n = 1, so index 0 must be replaced by a blank here.
        const char c = i < chstr.size() ? chstr[i] : ' ';
        if (digit_chars.find(c) == std::string_view::npos) {
            alldigits = false;
            mess = "found " + std::string(1, c) + " which is not a digit";
            return;
        }
    }
    alldigits = true;
    const std::string max_int = max_int_text();
    // Fewer characters than the limit cannot exceed it, so only longer or equally long texts are
    // compared. "2147483648" has the same ten digits as the limit and is refused by its last one.
    if (n >= max_int.size() && digits_exceed(chstr.substr(0, n), max_int)) {
        okbuttoolarge = true;
        mess = "largest integer allowed is " + max_int;
        return;
    }
    zqchti(chstr.substr(0, n), intval, errmes);
}

void zqctip(std::string_view chstr, bool& isint, std::int32_t& intval, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQCTIP");
    bool alldigits = false;
    bool toolarge = false;
    // The reason text is dropped here; zqctip2 gives it to callers that need it.
    platform::ftext mess(80);
    zqctip2(chstr, alldigits, toolarge, mess, intval, errmes);
    isint = alldigits && !toolarge;
    if (!isint) intval = -1;
}

void zqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQCTI8P");
    inti8 = 0;
    isinti8 = false;
    bool alldigits = false;
    zqalldg(chstr, alldigits, errmes);
    if (!alldigits) return;
    // A digit string beyond the largest 8-byte integer is no 8-byte integer.
    platform::ftext own(errmes.len() > 70 ? errmes.len() : 70);
    // Range is left to the read instead of being compared beforehand as in zqctip2. Using own
    // keeps an error already in errmes from being taken for a failure of this read.
    zqchti8(chstr, inti8, own);
    if (own.is_error()) {
        errmes = own.full();
        inti8 = 0;
        return;
    }
    isinti8 = true;
}

void zqpitc(std::int32_t posint, platform::ftext& chr, std::int32_t& length, platform::ftext&)
{
    write_digits("ZQPITC", posint, false, chr, length);
}

void zqpi8tc(std::int64_t posint, bool usecomma, platform::ftext& chr, std::int32_t& length, platform::ftext&)
{
    write_digits("ZQPI8TC", posint, usecomma, chr, length);
}

void zqaitc(std::int32_t intval, platform::ftext& chr, std::int32_t& length, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQAITC");
    // The smallest integer also goes this way, because negating it would overflow; write_digits
    // then reports it as negative.
    if (intval >= 0 || intval == std::numeric_limits<std::int32_t>::min()) {
        zqpitc(intval, chr, length, errmes);
        return;
    }
    chr = "-";
    // One character shorter than chr, so the length check in write_digits allows for the sign. For
    // -45 and a chr of 3, rest takes "45", position 2 onward receives it, and length becomes 2 + 1
    // = 3.
    platform::ftext rest(chr.len() > 0 ? chr.len() - 1 : 0);
    zqpitc(-intval, rest, length, errmes);
    chr.set_sub(2, rest.full());
    length += 1;
}

void zqalldg(std::string_view thisstring, bool& arealldigits, platform::ftext& errmes)
{
    const zq_callinfo::scope trace("ZQALLDG");
    const std::size_t n = used_length_at_least_1(thisstring);
    arealldigits = true;
    for (std::size_t i = 0; i < n && arealldigits; ++i) {
        // The answer goes straight into the loop condition, so the first non-digit ends the loop.
        zqisdg(i < thisstring.size() ? thisstring[i] : ' ', arealldigits, errmes);
    }
}

void zqisdg(char ch, bool& answer, platform::ftext&)
{
    const zq_callinfo::scope trace("ZQSIDG", 4);
    answer = digit_chars.find(ch) != std::string_view::npos;
}

void zqislt(char ch, bool& answer, platform::ftext&)
{
    const zq_callinfo::scope trace("ZQSILT");
    // A fixed list keeps the answer independent of the locale; bytes above 127 are not letters.
    answer = letter_chars.find(ch) != std::string_view::npos;
}

std::string shown_text(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes above 127 would be negative and fail the test for 32 without
        // this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) {
            out.push_back(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // High half first: byte 27 gives 1 and 11, shown as \x1B.
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    }
    return out;
}
