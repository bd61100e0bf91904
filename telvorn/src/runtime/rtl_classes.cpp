/*
 * Keeps each string and its object pointer in one slot of a vector, so the two move together when
 * slots are inserted or erased. Replacing by index, line splitting and name-value entries all work
 * on these slots, and the name search decides whether a value overwrites an entry or is appended.
 */
#include "rtl_classes.h"

#include "ansicase.h"
#include "rtl.h"

namespace telvorn {

TStringList::~TStringList()
{
    if (OwnsObjects)
        for (auto& item : FItems) delete item.Object;
}

const std::string& TStringList::Get(int Index) const
{
    // A negative Index becomes a huge size_t, so at() throws std::out_of_range for it just as for
    // an index past the end.
    return FItems.at(static_cast<std::size_t>(Index)).Str;
}

TObject* TStringList::GetObject(int Index) const
{
    return FItems.at(static_cast<std::size_t>(Index)).Object;
}

void TStringList::Put(int Index, const std::string& S)
{
    FItems.at(static_cast<std::size_t>(Index)).Str = S;
}

void TStringList::PutObject(int Index, TObject* AObject)
{
    FItems.at(static_cast<std::size_t>(Index)).Object = AObject;
}

int TStringList::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const std::string& S, TObject* AObject)
{
    FItems.push_back({S, AObject});
    return Count() - 1;
}

void TStringList::Insert(int Index, const std::string& S)
{
    // Index == Count() is accepted and appends.
    if (Index < 0 || Index > Count()) throw ERangeError();
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr});
}

void TStringList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw ERangeError();
    FItems.erase(FItems.begin() + Index);
}

void TStringList::Clear()
{
    FItems.clear();
}

void TStringList::SetText(std::string_view AText)
{
    // The old strings go before AText is read, so AText must not view a string of this list.
    Clear();
    std::size_t start = 0;
    while (start < AText.size()) {
        const std::size_t end = AText.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Add(std::string(AText.substr(start)));
            break;
        }
        Add(std::string(AText.substr(start, end - start)));
        // CR LF is stepped over as one line end: in "a\r\nb" end is 1 and start becomes 3. Two LFs
        // in a row give an empty line between them.
        start = end + ((AText[end] == '\r' && end + 1 < AText.size() && AText[end + 1] == '\n') ? 2 : 1);
    }
}

void TStringList::SetCapacity(int ACapacity)
{
    if (ACapacity > 0) FItems.reserve(static_cast<std::size_t>(ACapacity));
}

int TStringList::IndexOfName(std::string_view AName) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = FItems[static_cast<std::size_t>(i)].Str;
        const auto eq = s.find('=');
        // Entries without "=" never match, and among duplicates the first wins.
        if (eq != std::string::npos && SameTextLoc(std::string_view(s).substr(0, eq), AName)) return i;
    }
    return -1;
}

void TStringList::SetValue(std::string_view AName, std::string_view AValue)
{
    std::string entry = std::string(AName) + "=" + std::string(AValue);
    const int ix = IndexOfName(AName);
    if (ix >= 0) Put(ix, entry);
    else Add(entry);
}

std::string TStringList::Value(std::string_view AName) const
{
    const int ix = IndexOfName(AName);
    if (ix < 0) return {};
    const std::string& s = Get(ix);
    // Only the first "=" splits, so "a=b=c" gives "b=c" for "a".
    return s.substr(s.find('=') + 1);
}

}  // namespace telvorn
