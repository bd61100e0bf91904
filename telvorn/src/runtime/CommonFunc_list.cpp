// TStringListEx: the extended string list of the common functions.
#include <algorithm>

#include "CommonFunc.h"

namespace telvorn {

// Keeps a string list that can own its objects and track changes, and turns it into delimited text
// and back. Edits through Put, PutObject, Delete and Clear maintain the changed flag and, while
// OwnsObjects is set, destroy an attached object before its slot is replaced or dropped. Reading
// uses a cursor held between 0 and Count; Clear does not move it, so a new pass begins with
// FirstPos. The delimited-text writer and reader share one quoting rule, so a change to one needs
// the matching change in the other.
TStringListEx::~TStringListEx()
{
    Clear();
}

void TStringListEx::DestroyObjectAt(int Index)
{
    TObject* obj = GetObject(Index);
    // The slot is emptied before the delete, so the list no longer refers to the object while its
    // destructor runs.
    SetObjectSlot(Index, nullptr);
    try {
        delete obj;
    } catch (...) {
        // An error while destroying an owned object is swallowed.
    }
}

void TStringListEx::Put(int Index, const std::string& S)
{
    if (FTrackChanges && !FHasChanges && S != Get(Index)) FHasChanges = true;
    TStringList::Put(Index, S);
}

void TStringListEx::PutObject(int Index, TObject* AObject)
{
    // Putting the same object again must not destroy it, or the slot would keep a dangling
    // pointer.
    if (AObject != GetObject(Index)) {
        if (FTrackChanges) FHasChanges = true;
        if (OwnsObjects) DestroyObjectAt(Index);
    }
    TStringList::PutObject(Index, AObject);
}

void TStringListEx::Delete(int Index)
{
    if (OwnsObjects) DestroyObjectAt(Index);
    if (FTrackChanges) FHasChanges = true;
    TStringList::Delete(Index);
}

void TStringListEx::Clear()
{
    // An emptied list counts as unchanged, even while changes are tracked.
    FHasChanges = false;
    if (OwnsObjects)
        for (int i = Count() - 1; i >= 0; --i) DestroyObjectAt(i);
    BaseClear();
}

void TStringListEx::SetTrackChanges(bool AValue)
{
    // Only the step from off to on resets the flag; switching on twice keeps changes already
    // noted.
    if (AValue && !FTrackChanges) FHasChanges = false;
    FTrackChanges = AValue;
}

TObject* TStringListEx::ExtractObject(int Index)
{
    TObject* obj = GetObject(Index);
    // The slot is cleared directly because PutObject would destroy the object in an owning list;
    // from here on the caller holds it.
    SetObjectSlot(Index, nullptr);
    if (FTrackChanges && obj != nullptr) FHasChanges = true;
    return obj;
}

namespace {

// Indexes from AStart examined by a forward search with at most AMax strings.
int search_end(int count, int start, int max)
{
    // The end is exclusive: count 10, start 4 and max 3 give 7, so indexes 4 to 6 are examined; a
    // max of 0 or less means no limit.
    return max > 0 ? std::min(count, start + max) : count;
}

std::string with_equals(std::string_view AName)
{
    std::string name(AName);
    // The closing "=" makes the prefix comparison match whole names: "Col" becomes "Col=" and does
    // not find "Color=red".
    if (name.empty() || name.back() != '=') name += '=';
    return name;
}

}  // namespace

int TStringListEx::IndexOfEx(std::string_view S, int AStart, int AMax) const
{
    const int start = std::max(AStart, 0);
    for (int i = start; i < search_end(Count(), start, AMax); ++i)
        if (SameTextLoc(Get(i), S)) return i;
    return -1;
}

int TStringListEx::IndexOfNameEx(std::string_view AName, int AStart, int AMax) const
{
    const std::string name = with_equals(AName);
    const int start = std::max(AStart, 0);
    for (int i = start; i < search_end(Count(), start, AMax); ++i) {
        const std::string& s = Get(i);
        if (s.size() >= name.size() && SameTextLoc(std::string_view(s).substr(0, name.size()), name)) return i;
    }
    return -1;
}

int TStringListEx::LastIndexOf(std::string_view S, int StopBelowIx) const
{
    // StopBelowIx is itself still examined; it is the lowest index tried.
    for (int i = Count() - 1; i >= std::max(StopBelowIx, 0); --i)
        if (SameTextLoc(Get(i), S)) return i;
    return -1;
}

std::string TStringListEx::StringsDef(int Index, std::string_view DefVal) const
{
    return (Index >= 0 && Index < Count()) ? Get(Index) : std::string(DefVal);
}

TObject* TStringListEx::ObjectsDef(int Index, TObject* DefVal) const
{
    return (Index >= 0 && Index < Count()) ? GetObject(Index) : DefVal;
}

void TStringListEx::GotoPos(int APos)
{
    // Count itself is a valid position and means EOF; in an empty list, position 0 is both BOF and
    // EOF.
    if (Count() == 0 || APos <= 0) FCurrentPos = 0;
    else if (APos >= Count()) FCurrentPos = Count();
    else FCurrentPos = APos;
}

std::string TStringListEx::ReadLn(std::string_view ADef)
{
    // At the end this yields ADef and the cursor stays at Count, so callers need IsEOF to tell a
    // default from a real line.
    std::string s = CurrentStrDef(ADef);
    NextPos();
    return s;
}

namespace {

bool needs_quotes(const std::string& s, char delim, char quote)
{
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Blanks need no quotes, since SetDelimitedTextEx skips only control characters between
        // items.
        if (c < 32 || ch == quote || ch == delim) return true;
    }
    return false;
}

bool is_skipped_control(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return c >= 1 && c <= 31;
}

// A quoted item starting at the quote at s[pos]: up to the matching closing
// quote, a doubled quote standing for one. pos ends after the closing quote.
std::string extract_quoted(std::string_view s, std::size_t& pos, char quote)
{
    std::string item;
    ++pos;
    while (pos < s.size()) {
        if (s[pos] == quote) {
            // With the quote character ", the input "a""b",c gives the item a"b and leaves pos at
            // the comma.
            if (pos + 1 < s.size() && s[pos + 1] == quote) {
                item += quote;
                pos += 2;
                continue;
            }
            ++pos;
            return item;
        }
        item += s[pos++];
    }
    // Without a closing quote, the rest of the text is the item.
    return item;
}

}  // namespace

std::string TStringListEx::GetDelimitedTextEx(char ADelimChar, char AQuoteChar) const
{
    // A single empty string is written as two quotes, because plain empty text would read back as
    // a list with no items.
    if (Count() == 1 && Get(0).empty()) return AQuoteChar != '\0' ? std::string(2, AQuoteChar) : std::string();
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = Get(i);
        if (AQuoteChar != '\0' && needs_quotes(s, ADelimChar, AQuoteChar)) out += QuoteText(s, AQuoteChar);
        else out += s;
        if (ADelimChar != '\0') out += ADelimChar;
    }
    // Each item was followed by a delimiter, so the last one is surplus.
    if (ADelimChar != '\0' && !out.empty()) out.pop_back();
    return out;
}

void TStringListEx::SetDelimitedTextEx(std::string_view AValue, char ADelimChar, char AQuoteChar)
{
    Delimiter = ADelimChar;
    QuoteChar = AQuoteChar;
    Clear();
    // The text ends at its first NUL, as a character pointer would.
    const std::string_view s = AValue.substr(0, AValue.find('\0'));
    std::size_t pos = 0;
    auto skip_controls = [&] {
        while (pos < s.size() && is_skipped_control(s[pos])) ++pos;
    };
    skip_controls();
    while (pos < s.size()) {
        if (AQuoteChar != '\0' && s[pos] == AQuoteChar) {
            Add(extract_quoted(s, pos, AQuoteChar));
        } else {
            // An unquoted item ends at the delimiter or at a control character, so a line break
            // also separates items.
            const std::size_t start = pos;
            while (pos < s.size() && static_cast<unsigned char>(s[pos]) >= 32 && s[pos] != ADelimChar) ++pos;
            Add(std::string(s.substr(start, pos - start)));
        }
        skip_controls();
        if (pos < s.size() && s[pos] == ADelimChar) {
            // A delimiter at the very end announces one more, empty item: "a," gives "a" and "".
            if (pos + 1 == s.size()) Add("");
            ++pos;
            skip_controls();
        }
    }
}

std::string TStringListEx::GetXMLAttr() const
{
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        const TNameVal nv = SplitNameValue(Get(i), '=', {}, false, true);
        if (i > 0) out += ' ';
        // The value is escaped before it is quoted, so the enclosing quotes stay as they are.
        out += nv.Name + "=" + QuoteText(XmlEscape(nv.Value), '"');
    }
    return out;
}

}  // namespace telvorn
