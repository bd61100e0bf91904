// The file model's services for other programs of the suite: header-name
// rules and suggestions, seeking typed headers, the creation details, sizes,
// more list operations and the sorting by coefficient name.
#include "harfile.h"

#include "runtime/CommonFunc.h"
#include "realtext.h"

#include <algorithm>

namespace telvorn {

namespace {

const std::string crlf = "\r\n";

bool is_header_char(char c)
{
    // Normalised names are padded with spaces, so a space has to pass here. Lower case does not,
    // so callers convert the name first.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == ' ';
}

// String k (from 1) of a 1C header, or empty.
std::string string_of(const PZQHeader& H, std::size_t k)
{
    // Slot 0 holds no text. With three slots, k = 1 and k = 2 give strings, while k = 3 or a null
    // H gives an empty one.
    if (!H || H->StringRec.size() <= k) return {};
    return H->StringRec[k];
}

std::string numbered_name(int32_t n)
{
    // The result is four characters wide for 0 to 9999: 7 gives NH07, 42 gives NH42, 123 gives
    // N123 and 1234 stays as it is.
    if (n <= 9) return "NH0" + std::to_string(n);
    if (n < 100) return "NH" + std::to_string(n);
    if (n < 1000) return "N" + std::to_string(n);
    return std::to_string(n);
}

}  // namespace

// ---- header names ----

bool CheckHeaderName(std::string& Name, std::string& Emes)
{
    Emes.clear();
    // Spaces go before the blank test, so a name of spaces is refused here and not padded into a
    // seemingly valid one. Name is changed in place, even when the check fails later.
    Name.erase(std::remove(Name.begin(), Name.end(), ' '), Name.end());
    if (Name.empty()) {
        Emes = "Header must not be blank or all spaces";
        return false;
    }
    // This upper-cases the name and cuts or pads it to four characters, so the two tests below
    // judge the form that FindHedNo compares.
    Name = NormalizeHeaderName(Name);
    if (!std::all_of(Name.begin(), Name.end(), is_header_char)) {
        Emes = "Header must only contain letters A-Z or digits 0-9";
        return false;
    }
    if (IsXXName(Name)) {
        Emes = "Header names beginning with \"XX\" are reserved for MODLARK internal use";
        return false;
    }
    return true;
}

bool IsReservedHeaderName(std::string_view Name)
{
    return IsXXName(NormalizeHeaderName(Name));
}

std::string ExtractHashText(std::string_view Text)
{
    // The text behind the first '#' is taken and one closing '#' dropped: "Coal use #COAL#" gives
    // "COAL". Without a '#' the whole trimmed text is returned.
    std::string s = TrimCtl(Text);
    const std::size_t hash = s.find('#');
    if (hash == std::string::npos) return s;
    s = TrimCtl(std::string_view(s).substr(hash + 1));
    if (!s.empty() && s.back() == '#') s = TrimCtl(std::string_view(s).substr(0, s.size() - 1));
    return s;
}

std::string THarData::SuggestNewHeader(std::string_view Suggest)
{
    std::string name(Suggest);
    std::string emes;
    // The wish is used if it is valid and not yet in the list. FindHedNo returns 0 for a free
    // name.
    if (CheckHeaderName(name, emes) && FindHedNo(name) == 0) return name;
    // NextHedNo stays at the number handed out. It moves on in a later call only if that name has
    // been added by then, so a suggestion not taken up is offered again.
    name = numbered_name(NextHedNo);
    while (FindHedNo(name) > 0) name = numbered_name(++NextHedNo);
    return NormalizeHeaderName(name);
}

// ---- more list operations ----

void THarData::ExchangeItems(int AD1Index1, int AD1Index2)
{
    if (AD1Index1 == AD1Index2 || !GetHasHeadItem(AD1Index1) || !GetHasHeadItem(AD1Index2)) return;
    std::swap(FHeadList[static_cast<std::size_t>(AD1Index1 - 1)], FHeadList[static_cast<std::size_t>(AD1Index2 - 1)]);
}

PZQHeader THarData::SwapItems(int AD1Index, PZQHeader ANewItem)
{
    // An index outside the list appends the new item and returns null. Otherwise the old header
    // goes to the caller, who then owns it.
    if (AD1Index < 1 || AD1Index > HeadCount()) {
        AddItem(std::move(ANewItem));
        return nullptr;
    }
    std::swap(FHeadList[static_cast<std::size_t>(AD1Index - 1)], ANewItem);
    return ANewItem;
}

PZQHeader THarData::SwapItems(const TZQHeader* AOldItem, PZQHeader ANewItem)
{
    // IndexOfItem gives 0 for a header not in the list, which turns the exchange into an append.
    return SwapItems(IndexOfItem(AOldItem), std::move(ANewItem));
}

int THarData::FindHedName(std::string_view AName) const
{
    // This searches the long descriptive Name, not the four-character Header. Both sides are
    // lower-cased alike, and the first match wins.
    const std::string wanted = LowerCaseLoc(AName, true);
    for (int i = 1; i <= HeadCount(); ++i) {
        const TZQHeader* head = GetHeadItem(i);
        if (head != nullptr && LowerCaseLoc(head->Name, true) == wanted) return i;
    }
    return 0;
}

// ---- seeking typed headers ----

bool THarData::SeekHead(std::string_view SeekHead, int& hedno, TZQHeader*& HeadRec, std::string& Emes) const
{
    Emes.clear();
    hedno = -1;
    HeadRec = nullptr;
    const std::string name(SeekHead);
    if (TrimCtl(name).empty()) {
        Emes = "SeekHead is empty string";
        return false;
    }
    hedno = FindHedNo(name);
    // Emes doubles as the status: it stays empty only when HeadRec has been set to a header in the
    // list.
    if (hedno < 1) Emes = "No header " + name;
    else if ((HeadRec = GetHeadItem(hedno)) == nullptr) Emes = "Nil header " + name;
    return Emes.empty();
}

bool THarData::SeekTypedHeader(std::string_view SeekHead, std::string_view HedType, int& hedno, TZQHeader*& HeadRec,
                               std::string& Emes) const
{
    if (!this->SeekHead(SeekHead, hedno, HeadRec, Emes)) return false;
    // On a type mismatch hedno and HeadRec keep pointing at the header found, although the result
    // is false.
    if (HeadRec->FHeadTypeCode == HedType) return true;
    Emes = "Header " + std::string(SeekHead) + " is type " + HeadRec->FHeadTypeCode + ", expected " +
           std::string(HedType);
    return false;
}

bool THarData::SeekTypedHeaderNX(std::string_view SeekHead, std::string_view HedType, TZQHeader*& HeadRec,
                                 std::string& Emes) const
{
    int hedno = 0;
    return SeekTypedHeader(SeekHead, HedType, hedno, HeadRec, Emes);
}

bool THarData::SeekTypedHeaderColLen(std::string_view SeekHead, std::string_view HedType, int32_t k,
                                     TZQHeader*& HeadRec, std::string& Emes) const
{
    if (!SeekTypedHeaderNX(SeekHead, HedType, HeadRec, Emes)) return false;
    const std::string name(SeekHead);
    // k means the column count for integer headers and the string length for string headers. A
    // header of neither kind passes unchecked.
    if (HeadRec->IsIntegerHeader() && HeadRec->NumCol != k)
        Emes = "NumCol<>" + std::to_string(k) + " at header " + name;
    else if (HeadRec->IsStringHeader() && HeadRec->LenString != k)
        Emes = "LenString<>" + std::to_string(k) + " at header " + name;
    return Emes.empty();
}

bool THarData::IntFromHeader(std::string_view Head, int32_t& N, int& hedno, std::string& Emes) const
{
    TZQHeader* head = nullptr;
    bool ok = SeekTypedHeader(Head, "2I", hedno, head, Emes);
    // Row 0 and column 0 are unused, so the first value sits at [1][1] and both sizes must be at
    // least 2. N is left as it was on failure.
    if (ok && (head->IntArr.size() < 2 || head->IntArr[1].size() < 2)) {
        Emes = "No values in header " + std::string(Head);
        ok = false;
    }
    if (!ok) {
        Emes += " [IntFromHeader]";
        return false;
    }
    N = head->IntArr[1][1];
    return true;
}

// ---- creation details ----

bool THarData::GetCreationDate(std::string& S) const
{
    // A missing header gives an empty S, and the result is still true.
    S = TrimCtl(string_of(CreationDateHeader, 1));
    return true;
}

bool THarData::GetCreationProg(std::string& S) const
{
    S = LowerCaseLoc(TrimCtl(string_of(CreatingProgHeader, 1)), false);
    return true;
}

bool THarData::GetCreationDetails(std::string& S) const
{
    S.clear();
    // Each line starts with its line break, so S can be appended to a caption as it stands.
    if (CreationDateHeader) S += crlf + "Created " + string_of(CreationDateHeader, 1);
    if (CreatingProgHeader)
        S += crlf + "by program " + string_of(CreatingProgHeader, 1) + crlf + "with routines from " +
             string_of(CreatingProgHeader, 2);
    return true;
}

std::string THarData::HistoryCaption() const
{
    std::string s;
    GetCreationDetails(s);
    if (CreatingProgCompilerHeader && CreatingProgCompilerHeader->StringRec.size() > 1)
        s += crlf + "compiled with " + string_of(CreatingProgCompilerHeader, 1);
    return s;
}

// ---- sizes ----

void THarData::GetMemSizesHarData(int64_t LgOneDim, int64_t& TotMemSize, int64_t& TotMemOneDim) const
{
    TotMemSize = 0;
    TotMemOneDim = 0;
    for (const auto& head : FHeadList) {
        if (!head) continue;
        TotMemSize += head->FElemCount;
        int64_t largest = 1;
        // The longest of the seven sizes counts if it exceeds LgOneDim: with a limit of 1000, a
        // 2000 by 3 header adds 6000 to the total and 2000 to TotMemOneDim.
        for (int k = 1; k <= 7; ++k) largest = std::max<int64_t>(largest, head->OrigDims[k]);
        if (largest > LgOneDim) TotMemOneDim += largest;
    }
}

// ---- sorting ----

bool THarData::SortHeadersByCoeffName(bool REfirst, std::string& Emes)
{
    Emes.clear();
    // Empty slots are removed first because the loops below dereference each entry.
    FHeadList.erase(std::remove(FHeadList.begin(), FHeadList.end(), nullptr), FHeadList.end());
    std::vector<std::string> keys;
    for (const auto& head : FHeadList) {
        const bool labelled = head->FHeadTypeCode == "RE" || head->FHeadTypeCode == "DE";
        // '|' sorts behind the lower-case letters and '@' before them, so headers without a
        // coefficient name form a block after or before coefficient names that start with a
        // letter.
        keys.push_back(labelled ? LowerCaseLoc(head->GetCoeffName(), false) : (REfirst ? "|" : "@") + head->Header);
    }
    // A comb sort: the gap shrinks by a third before each pass.
    const std::size_t n = keys.size();
    std::size_t gap = n;
    bool swapped = true;
    // Ten headers give the gaps 6, 4, 2 and 1. The loop ends after a pass at gap 1 without an
    // exchange, which shows that neighbours are in order.
    while (swapped || gap > 1) {
        if (gap > 1) gap = gap * 2 / 3;
        swapped = false;
        for (std::size_t i = 0; i + gap < n; ++i) {
            if (keys[i] <= keys[i + gap]) continue;
            std::swap(keys[i], keys[i + gap]);
            // Keys and headers move together, since keys[i] must go on describing FHeadList[i].
            std::swap(FHeadList[i], FHeadList[i + gap]);
            swapped = true;
        }
    }
    return true;
}

}  // namespace telvorn
