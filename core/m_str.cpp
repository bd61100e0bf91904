/*
 * Builds, copies, joins, compares, trims and hashes text values through free functions that return
 * a new value or replace a target. Number constructors take one of two paths: 4-byte integers are
 * laid out by hand from a small parsed format, while 8-byte integers and reals go through the
 * platform's formatted write. Equality and hashing share one case-fold table, so they must change
 * together. Bad formats and unbuilt operands end the program instead of returning an error.
 * Reference counts matter only to the retain and release pair, which works on heap objects.
 */
#include "core/m_str.h"

#include <algorithm>

#include "platform/fmt.h"
#include "platform/process_end.h"

namespace m_str {

namespace {

// Identity table except for codes first..last, which move by shift: with 'A', 'Z' and 32, code 65
// maps to 97 while code 48 stays 48.
constexpr std::array<std::int32_t, 256> make_map(int first, int last, int shift)
{
    std::array<std::int32_t, 256> map{};
    for (int k = 0; k < 256; ++k) map[k] = (k >= first && k <= last) ? k + shift : k;
    return map;
}

// The cast keeps the index within 0..255 where char is signed.
inline std::int32_t fold(char c) { return lower_map[static_cast<unsigned char>(c)]; }

str mapped_copy(const str& source, const std::array<std::int32_t, 256>& map)
{
    // Works on a copy of the characters; an unbuilt source therefore gives a built, empty result.
    std::string out(source.view());
    for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return str(std::move(out));
}

void require_built(const str& left, const str& right)
{
    // Only the built flag counts here: an empty operand that was built passes.
    if (!left.built()) platform::immediate_stop("first entry on string concatination not initialized");
    if (!right.built()) platform::immediate_stop("second entry on string concatination not initialized");
}

// Ordering by unsigned byte value; or_equal decides the answer for equal texts.
bool ordered(std::string_view a, std::string_view b, bool or_equal)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes 128..255 sort after ASCII even where char is signed.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb;
    }
    // The shared length is equal, so the shorter text comes first: "ab" precedes "abc". With equal
    // lengths the texts are the same and the answer is or_equal.
    return or_equal ? a.size() <= b.size() : a.size() < b.size();
}

// The chosen format of a formatted constructor: the default, replaced by
// asc_form, replaced by ucs_form; taken as a field of 20 characters.
std::string chosen_format(std::string_view fallback, std::optional<std::string_view> asc_form,
                          std::optional<std::string_view> ucs_form)
{
    std::string_view chosen = fallback;
    if (asc_form) chosen = *asc_form;
    if (ucs_form) chosen = *ucs_form;
    return std::string(platform::ftext(20, chosen).full());
}

// Left-adjusts the formatted field and drops its trailing blanks.
str left_adjusted_trimmed(std::string_view field)
{
    const auto first = field.find_first_not_of(' ');
    // An all-blank field gives a built, empty value, not an unbuilt one.
    if (first == std::string_view::npos) return str(std::string_view());
    const auto last = field.find_last_not_of(' ');
    return str(field.substr(first, last - first + 1));
}

// Writes one value with the format into a text of 20 characters, then
// left-adjusts it and drops its trailing blanks. A format that cannot be used,
// or a result longer than 20 characters, is a fatal error of the write.
str formatted(const std::string& format, const platform::fmt::item& value)
{
    platform::ftext field(20);
    const int ios = platform::fmt::write(field, "(" + format + ")", {value});
    if (ios != 0)
        platform::immediate_stop("Error in a formatted write with format (" +
                                 std::string(platform::ftext::trim_right(format)) + ")");
    return left_adjusted_trimmed(field.full());
}

// The integer format of str_from_int: width and minimum digit count.
struct int_format {
    int width = 0;
    int min_digits = 0;
};

// Reads a run of digits; a value beyond the 30-character field is refused.
int digit_run(std::string_view text, std::size_t& p)
{
    int value = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        // Capping at 1000 keeps a long run of digits from overflowing int, and the capped value
        // still fails the limit of 30 below: "99999" goes 9, 99, 999, 1000, 1000.
        value = std::min(value * 10 + (text[p] - '0'), 1000);
        ++p;
    }
    if (value > 30) platform::immediate_stop("Bad format");
    return value;
}

int_format parse_int_format(std::string_view form)
{
    if (form.empty() || (form[0] != 'I' && form[0] != 'i'))
        platform::immediate_stop("format needs integer str_from_int");
    if (form.size() == 1) platform::immediate_stop("Bad format");
    int_format f;
    std::size_t p = 1;
    // No digits leave p in place and give 0, which means no fixed width. So "I.3" yields width 0
    // and 3 minimum digits, and "I6.3" yields 6 and 3.
    f.width = digit_run(form, p);
    if (p < form.size()) {
        ++p;
        f.min_digits = digit_run(form, p);
    }
    if (p < form.size()) ++p;
    if (p < form.size()) platform::immediate_stop("Bad format");
    // Width 0 sets no limit, so only a real width can contradict the digit count: "I3.5" stops
    // here, "I.5" does not.
    if (f.width > 0 && f.width < f.min_digits) platform::immediate_stop("BAD format");
    return f;
}

}  // namespace

// make_map is constexpr, so both tables are filled at constant initialization, before static
// objects in other files can use them during start-up.
const std::array<std::int32_t, 256> lower_map = make_map('A', 'Z', 32);
const std::array<std::int32_t, 256> upper_map = make_map('a', 'z', -32);

// ---- constructors --------------------------------------------------------

str str_from_line_char(std::string_view line) { return str(line); }

str str_from_str(const str& str1) { return str(str1.view()); }

str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form,
                 std::optional<std::string_view> ucs_form)
{
    int_format f;
    // With asc_form present ucs_form is ignored; ucs_form alone ends the program. With neither, f
    // stays 0 and 0: plain decimal digits without padding.
    if (asc_form) f = parse_int_format(*asc_form);
    else if (ucs_form) platform::immediate_stop("NYI");
    // Widened first, because -2147483648 has no positive counterpart in 32 bits.
    const std::int64_t value = i;
    std::string text = std::to_string(value < 0 ? -value : value);
    // Zeros go in before the sign: -7 under "I6.3" becomes "007", then "-007", and is finally
    // padded to "  -007".
    if (static_cast<int>(text.size()) < f.min_digits)
        text.insert(0, static_cast<std::size_t>(f.min_digits) - text.size(), '0');
    const auto too_long = [&] { return f.width > 0 && static_cast<int>(text.size()) > f.width; };
    if (too_long()) platform::immediate_stop("too short for int");
    if (value < 0) text.insert(0, 1, '-');
    // The sign needs a column too: -123 under "I3" passes the first check with 3 characters and
    // stops here with 4.
    if (too_long()) platform::immediate_stop("too short for int");
    // The checks above guarantee that the text is no longer than the width, so this unsigned
    // subtraction cannot wrap.
    if (f.width > 0) text.insert(0, static_cast<std::size_t>(f.width) - text.size(), ' ');
    return str(std::move(text));
}

// Unlike str_from_int, a width in the format leaves no padding in the result, because formatted
// strips the blanks on both sides.
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form,
                  std::optional<std::string_view> ucs_form)
{
    return formatted(chosen_format("I0", asc_form, ucs_form), i);
}

str str_from_re(float r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form)
{
    return formatted(chosen_format("1PG15.7E2", asc_form, ucs_form), r);
}

str str_from_re8(double r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form)
{
    return formatted(chosen_format("1PG15.7E2", asc_form, ucs_form), r);
}

str str_from_bool(bool b) { return str(b ? "True" : "False"); }

// ---- assignments ---------------------------------------------------------

void char_to_str(str& target, std::string_view text) { target = str(text); }

// Copying through the view makes the target built even when the source is unbuilt; plain
// assignment would carry the unbuilt state over.
void str_to_str(str& target, const str& source) { target = str(source.view()); }

void char_vec_to_str(str& target, std::span<const platform::ftext> source)
{
    std::string joined;
    for (const auto& element : source) joined += element.full();
    target = str(std::move(joined));
}

void str_vec_to_str(str& target, std::span<const str> source)
{
    std::string joined;
    for (const auto& element : source) joined += element.view();
    target = str(std::move(joined));
}

void str_to_str_vec(std::span<str> target, const str& source)
{
    // All elements are freed before the first is filled, so source must not itself be an element
    // of target.
    for (auto& element : target) element.destroy();
    for (auto& element : target) element = str(source.view());
}

void char_to_str_vec(std::span<str> target, std::string_view text)
{
    // The old characters are released first, so text must not view into an element of target.
    for (auto& element : target) element.destroy();
    for (auto& element : target) element = str(text);
}

void str_to_char(platform::ftext& target, const str& source) { target = source.view(); }

void str_to_char_vec(std::span<platform::ftext> target, const str& source)
{
    // Only the first element's length is tested, so the elements are taken to share one length;
    // writing position 0 below needs at least one character.
    if (target.empty() || target[0].len() == 0) return;
    for (auto& element : target) element.blank();
    // One character goes to each element: "abc" into 2 elements stores a and b and drops c, while
    // into 5 elements the last two stay blank.
    const std::size_t n = std::min(target.size(), source.view().size());
    for (std::size_t i = 0; i < n; ++i) target[i][0] = source.view()[i];
}

// ---- concatenation -------------------------------------------------------

str concat_str_str(const str& str1, const str& str2)
{
    require_built(str1, str2);
    std::string joined;
    joined.reserve(str1.view().size() + str2.view().size());
    joined.append(str1.view()).append(str2.view());
    return str(std::move(joined));
}

// The plain text is wrapped in a built value, so only the str operand can fail the built check;
// the same holds for the mirrored form below.
str concat_str_char(const str& str2, std::string_view chars) { return concat_str_str(str2, str(chars)); }

str concat_char_str(std::string_view chars, const str& str2) { return concat_str_str(str(chars), str2); }

// ---- comparison ----------------------------------------------------------

bool equal_folded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folding is needed only for bytes that differ, and one pair that still differs settles
        // the answer.
        if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool equals(const str& str1, const str& str2) { return equal_folded(str1.view(), str2.view()); }
bool nequals(const str& str1, const str& str2) { return !equals(str1, str2); }
bool equals_str_char(const str& str1, std::string_view chars) { return equal_folded(str1.view(), chars); }
bool equals_char_str(std::string_view chars, const str& str1) { return equal_folded(chars, str1.view()); }
bool nequals_str_char(const str& str1, std::string_view chars) { return !equals_str_char(str1, chars); }
bool nequals_char_str(std::string_view chars, const str& str1) { return !equals_char_str(chars, str1); }
bool lesser(const str& str1, const str& str2) { return ordered(str1.view(), str2.view(), false); }
bool lesser_eq(const str& str1, const str& str2) { return ordered(str1.view(), str2.view(), true); }
// Byte ordering is total, so negating the opposite test is exact. It is case-sensitive, unlike
// equals: "A" and "a" are equal there, yet "A" is also lesser.
bool greater(const str& str1, const str& str2) { return !lesser_eq(str1, str2); }
bool greater_eq(const str& str1, const str& str2) { return !lesser(str1, str2); }

// ---- case, trimming, lengths ---------------------------------------------

str lower(const str& self) { return mapped_copy(self, lower_map); }
str upper(const str& self) { return mapped_copy(self, upper_map); }

// Only trailing blanks go; leading ones stay. An all-blank text gives length 0 and so a built,
// empty value.
str str_trim(const str& str1) { return str(str1.view().substr(0, static_cast<std::size_t>(ilen_trim(str1)))); }

str adj_l(const str& str1)
{
    const std::string_view text = str1.view();
    const auto first = text.find_first_not_of(' ');
    // Nothing but blanks, or nothing at all: moving blanks would change nothing.
    if (first == std::string_view::npos) return str(text);
    std::string out(text.substr(first));
    // The index of the first non-blank is also the number of leading blanks, so the length is
    // kept: "  ab" becomes "ab  ".
    out.append(first, ' ');
    return str(std::move(out));
}

std::int32_t ilen(const str& str1) { return str1.length(); }

std::int32_t ilen_trim(const str& self)
{
    const auto last = self.view().find_last_not_of(' ');
    // A 0-based index plus one is the trimmed length: for "ab  " the last non-blank is at 1,
    // giving 2.
    return last == std::string_view::npos ? 0 : static_cast<std::int32_t>(last + 1);
}

std::int32_t ilen_str_vec(std::span<const str> self)
{
    // Trailing blanks count, so the sum is the length of the text that str_vec_to_str builds from
    // the same elements.
    std::int32_t total = 0;
    for (const auto& element : self) total += element.length();
    return total;
}

platform::ftext s2c(const str& str1) { return platform::ftext(str1.view().size(), str1.view()); }

// ---- hash, destruction, reference counting --------------------------------

std::int64_t joaat_hash_text(std::string_view key)
{
    std::uint32_t h = 0;
    // Folding each byte first keeps the hash in step with equals: "Ab" and "aB" compare equal and
    // must hash alike. The unsigned arithmetic wraps by design.
    for (char c : key) h = joaat_add(h, static_cast<std::uint32_t>(fold(c)));
    return joaat_finish(h);
}

std::int64_t joaat_hash_str(const str& key) { return joaat_hash_text(key.view()); }

void str_destroy(str& str1) { str1.destroy(); }

void str_release(str*& string)
{
    if (string == nullptr) return;
    // A new object starts with count 1, so one release without a retain frees it. The object must
    // come from new. The caller's pointer is nulled only when the object is deleted; otherwise it
    // still points at the shared object.
    if (--string->ref_count_ <= 0) {
        delete string;
        string = nullptr;
    }
}

void str_retain(str*& str1, str*& str2)
{
    // The old object of str1 is let go before str2 gains its count, so the object of str2 must
    // have a holder of its own that outlasts this release. str2 must not be null.
    str_release(str1);
    ++str2->ref_count_;
    str1 = str2;
}

}  // namespace m_str
