// Checks of a header's set details and of the header list before writing,
// and the set names given to arguments without one.
#include "harfile.h"

#include "realtext.h"

namespace telvorn {

namespace {

std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

}  // namespace

// Emes doubles as the stop flag: the first problem ends the chain and the loop, so one problem is
// reported per call. An 'e' dimension must have a positive ElNo and a non-empty eltnam, while 'k'
// and 'u' need just a set name.
bool TZQHeader::ValidREDetails(std::string& Emes) const
{
    Emes.clear();
    const TREDetails& d = redetails;
    if (!d.stknow) Emes = "stknow false";
    else if (!d.AcDmKn) Emes = "acdmkn false";
    else if (d.AcDim != OrigNDim) Emes = "acdim<>OrigNDim";
    // Capped at 7 because AcDim comes from the header's data and may exceed the seven dimensions
    // handled here.
    for (int i = 1; Emes.empty() && i <= std::min(d.AcDim, 7); ++i) {
        if (d.StName[i].empty()) Emes = "StName blank";
        else if (d.RDelst[i] == 'e' && d.ElNo[i] <= 0) Emes = "elno<=0";
        else if (d.RDelst[i] == 'e' && d.eltnam[i].empty()) Emes = "eltnam blank";
        else if (d.RDelst[i] != 'k' && d.RDelst[i] != 'u' && d.RDelst[i] != 'e') Emes = "RDelst not e,u, or k";
    }
    if (Emes.empty()) return true;
    Emes += " Header:" + quoted(Header) + " HeadType:" + quoted(FHeadTypeCode) + " OrgHeadType:" +
            quoted(OrgHeadType) + " [ValidREDetails]";
    return false;
}

// Two dimensions may share a set name as long as their sizes agree. False means a clash, and Emes
// then names the set.
bool TZQHeader::CheckDupeSetSize(std::string& Emes) const
{
    Emes.clear();
    if ((FHeadTypeCode != "RE" && FHeadTypeCode != "DE") || OrigNDim < 2) return true;
    for (int i = 2; i <= std::min(OrigNDim, 7); ++i) {
        // Dimension i lives in slot 8 - i, so the used slots are the last ones: with OrigNDim 3,
        // slots 7, 6 and 5. Each dimension is compared with those before it, and a blank name
        // matches nothing.
        const std::string& name = SetNames[8 - i];
        if (name.empty()) continue;
        for (int j = 1; j < i; ++j) {
            if (SetNames[8 - j] != name || OrigDims[8 - j] == OrigDims[8 - i]) continue;
            Emes = "Header " + Header + " has two sets named " + name + " with different sizes.";
            return false;
        }
    }
    return true;
}

// An unnamed dimension is named after its size: if Dims[7] is 10, StName[1] becomes "Unk10".
// Unnamed dimensions of equal size therefore share a name and unequal ones do not. Names already
// present are kept, and stknow is set because ValidREDetails rejects details without it.
void FillUnkSetNames(TREDetails& Details, const TDims& Dims)
{
    for (int i = 1; i <= std::min(Details.AcDim, 7); ++i)
        if (Details.StName[i].empty()) Details.StName[i] = "Unk" + std::to_string(Dims[8 - i]);
    Details.stknow = true;
}

// Names are compared in normalized form and empty slots are skipped. The pair reported has the
// lowest H1, then the lowest H2 for it. With no duplicate, H1 and H2 are 0 and Head is left as it
// was.
bool THarData::FindDupeHeds(std::string& Head, int& H1, int& H2) const
{
    H1 = H2 = 0;
    for (int i = 1; i <= HeadCount(); ++i) {
        const TZQHeader* a = GetHeadItem(i);
        if (a == nullptr) continue;
        const std::string name = NormalizeHeaderName(a->Header);
        for (int j = i + 1; j <= HeadCount(); ++j) {
            const TZQHeader* b = GetHeadItem(j);
            if (b == nullptr || NormalizeHeaderName(b->Header) != name) continue;
            Head = name;
            H1 = i;
            H2 = j;
            return true;
        }
    }
    return false;
}

// The result is true on every path, so a caller has to look at Emes to learn of a problem. Headers
// ahead of an illegal one have already been put in upper case when the check stops.
bool THarData::CheckHarFile(std::string& Emes)
{
    Emes.clear();
    for (int i = 1; i <= HeadCount(); ++i) {
        TZQHeader* h = GetHeadItem(i);
        if (h == nullptr || IsXXName(UpperCaseLoc(h->Header, false))) continue;
        // The check gets a copy, so the message below can still quote the header's own name.
        std::string name = h->Header;
        std::string msg;
        if (!CheckHeaderName(name, msg)) {
            Emes = "Header no " + std::to_string(i) + ", " + quoted(h->Header) + " is illegal: \r\n" + msg;
            return true;
        }
        h->Header = UpperCaseLoc(h->Header, false);
    }
    std::string head;
    int h1 = 0;
    int h2 = 0;
    // Runs after the loop so that the names compared are the upper-case ones.
    if (FindDupeHeds(head, h1, h2))
        Emes = "Header " + quoted(head) + " appears twice, at positions " + std::to_string(h1) + " and " +
               std::to_string(h2);
    return true;
}

}  // namespace telvorn

namespace telvorn {

namespace {

// Returning false lets callers write "ok || failed(...)". Each level adds its own tag, so an error
// reads from the inside out, such as " [AddHistLine] [AddHistoryLine]".
bool failed(std::string& Emes, const char* Name)
{
    Emes += std::string(" [") + Name + "]";
    return false;
}

// The text without trailing blanks and control characters.
std::string trim_right_ctl(std::string_view s)
{
    // The cast matters where char is signed: a byte of 128 or more would otherwise be negative,
    // count as <= 32 and be cut off.
    std::size_t end = s.size();
    while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
    return std::string(s.substr(0, end));
}

}  // namespace

// Both 'u' and 'e' count as unlabelled: for 'k', 'u', 'e' the result is 2.
int32_t TZQHeader::CountUnLabelledDims() const
{
    int32_t n = 0;
    for (int i = 1; i <= std::min(redetails.AcDim, 7); ++i) n += redetails.RDelst[i] != 'k' ? 1 : 0;
    return n;
}

bool TZQHeader::AllocBlankData(std::string& Emes)
{
    Emes.clear();
    bool ok = true;
    // IsRealType is tested before the type code, so a real header gets its matrix from OrigDims
    // whatever its code says.
    if (IsRealType) {
        ok = CheckArrayMem(OrigDims, Emes) && AllocRealZQMat(RealMat, OrigDims, Emes);
    } else if (FHeadTypeCode == "2I") {
        // The memory check takes a seven-slot shape, so rows and columns go in the last two slots
        // and the others stay 1. A 3 by 4 header is thus checked as 12 elements.
        TDims d;
        SetDimsToOne(d);
        d[6] = NumRow;
        d[7] = NumCol;
        ok = CheckArrayMem(d, 1, Emes) && AllocIntArr2(IntArr, NumRow, NumCol, Emes);
    } else if (FHeadTypeCode == "1C") {
        ok = AllocStringVec(StringRec, NumString, Emes);
        // Strings count from 1, so slot 0 is not filled.
        for (std::size_t i = 1; ok && i < StringRec.size(); ++i) StringRec[i] = "?";
    } else {
        Emes = "Unrecognized header type \"" + FHeadTypeCode + "\"";
        ok = false;
    }
    return ok || failed(Emes, "AllocBlankData");
}

// Splits the text into pieces of at most 60 characters and appends each as a string. Text that is
// empty after trimming adds nothing and still succeeds. If an append fails midway, the pieces
// added before it remain.
bool TZQHeader::AddHistLine(std::string_view NewStr, std::string& Emes)
{
    Emes.clear();
    if (StringRec.empty()) {
        Emes = "StringRec=nil";
        return failed(Emes, "AddHistLine");
    }
    std::string rest = TrimCtl(NewStr);
    // A continuation begins with three blanks; a cut is looked for after
    // them, else a long continuation would be cut at its own indent forever.
    std::size_t indent = 0;
    while (!rest.empty()) {
        std::string piece = rest;
        rest.clear();
        if (piece.size() > 60) {
            std::size_t p = 60;
            // Searches backwards for the last blank, backslash or comma and cuts just after it, so
            // the separator stays on the earlier piece. With none found the cut is at 60: 130
            // unbroken characters give pieces of 60, 60 (three blanks and 57 characters) and 16.
            for (std::size_t k = 60; k > indent; --k) {
                const char c = piece[k - 1];
                if (c == ' ' || c == '\\' || c == ',') {
                    p = k;
                    break;
                }
            }
            // The tail has to be copied out before the resize below discards it.
            rest = "   " + piece.substr(p);
            piece.resize(p);
            indent = 3;
        }
        if (!AppendStringVec(StringRec, piece, NumString, Emes)) return failed(Emes, "AddHistLine");
        // Raised only after a successful append, so the count keeps step with the strings stored.
        ++NumString;
    }
    return true;
}

bool THarData::AddHistoryLine(std::string_view NewStr, std::string& Emes)
{
    // The history header must be created first, since HistoryHeader is dereferenced right after.
    return (CreateHistoryHeader(Emes) && HistoryHeader->AddHistLine(NewStr, Emes)) ||
           failed(Emes, "AddHistoryLine");
}

bool THarData::AddHistoryLines(const std::vector<std::string>& Lines, std::string& Emes)
{
    // Runs even when Lines is empty, so such a call can still create the header.
    if (!CreateHistoryHeader(Emes)) return failed(Emes, "AddHistoryLines");
    for (const std::string& line : Lines)
        if (!HistoryHeader->AddHistLine(line, Emes)) return failed(Emes, "AddHistoryLines");
    return true;
}

// All checks come before the move, so a rejected header stays with the caller in NewHeadRec.
bool THarData::AddHeaderNil(PZQHeader& NewHeadRec, std::string& Emes)
{
    Emes.clear();
    if (UnexpectedNil(NewHeadRec.get(), "", Emes)) return failed(Emes, "AddHeaderNil");
    if (!NewHeadRec->CompleteHeaderRecord(Emes)) return failed(Emes, "AddHeaderNil");
    if (HeadCount() >= MaxHeadCount) {
        Emes = "Too many headers: max is " + std::to_string(MaxHeadCount);
        return failed(Emes, "AddHeaderNil");
    }
    AddItem(std::move(NewHeadRec));
    return true;
}

bool THarData::DeleteHeader(int hedno, std::string& Emes)
{
    Emes.clear();
    if (hedno < 1 || hedno > HeadCount()) {
        Emes = "HedNo out of Range";
        return failed(Emes, "DeleteHeader");
    }
    // Frees the header but leaves an empty slot. The purge then closes it, along with other empty
    // slots, so later headers move to lower positions and positions held by a caller go stale.
    FHeadList[static_cast<std::size_t>(hedno - 1)].reset();
    return PurgeNilHeaders(Emes) || failed(Emes, "DeleteHeader");
}

bool THarData::PurgeNilHeaders(std::string& Emes)
{
    Emes.clear();
    std::erase_if(FHeadList, [](const PZQHeader& h) { return !h; });
    return true;
}

// Keeps the headers with XX names in front and comb sorts the rest by name. Empty slots compare as
// blank names and so move to the start of the sorted part.
bool THarData::SortHeaders(std::string& Emes)
{
    Emes.clear();
    MoveXXHeadersFirst();
    const int count = HeadCount();
    int first = 1;
    while (first <= count && GetHeadItem(first) != nullptr && IsXXName(GetHeadItem(first)->Header)) ++first;
    // When no other header follows the XX ones, the sort covers the whole list.
    if (first > count) first = 1;
    const auto name = [this](int i) { return GetHeadItem(i) ? GetHeadItem(i)->Header : std::string(); };
    int gap = count - first + 1;
    for (bool swapped = true; gap > 1 || swapped;) {
        // The gap shrinks by a third each pass, for 10 headers 6, 4, 2, 1, and then stays at 1
        // until a pass swaps nothing.
        if (gap > 1) gap = gap * 2 / 3;
        swapped = false;
        for (int i = first; i + gap <= count; ++i) {
            // Equal names must not be swapped, or the passes at gap 1 would never end.
            if (name(i) <= name(i + gap)) continue;
            ExchangeItems(i, i + gap);
            swapped = true;
        }
        // The gap is below 1 only for an empty list.
        if (gap < 1) break;
    }
    return true;
}

// Counts just real headers with at most three dimensions. A MaxSiz of 0 or less means no limit.
void THarData::SumRealSizes(int64_t MaxSiz, int64_t& Total, int64_t& Largest) const
{
    Total = 0;
    Largest = 0;
    for (const auto& h : FHeadList) {
        if (!h || !h->IsRealType || h->OrigNDim > 3) continue;
        if (MaxSiz > 0 && h->FElemCount > MaxSiz) continue;
        Total += h->FElemCount;
        Largest = std::max(Largest, h->FElemCount);
    }
}

// Finds the largest header size for which all counted headers up to that size fit in maxtotalsiz
// together. With sizes 100, 50, 20 and a maximum of 80, the total 170 is too big; limit 99 leaves
// 70, and 50 is returned. Headers of equal size are dropped together.
int64_t THarData::FindTopSiz(int64_t maxtotalsiz, int64_t& Actualtotalsiz) const
{
    int64_t limit = 0;
    int64_t largest = 0;
    SumRealSizes(limit, Actualtotalsiz, largest);
    while (Actualtotalsiz > maxtotalsiz && largest > 0) {
        limit = largest - 1;
        // Needs its own exit, because SumRealSizes would read a limit of 0 as no limit and count
        // everything again.
        if (limit == 0) {
            Actualtotalsiz = 0;
            return 0;
        }
        SumRealSizes(limit, Actualtotalsiz, largest);
    }
    return largest;
}

bool CreateUnLabelledRE(PZQHeader& Head, const std::string& HeadName, const std::string& LongName, int32_t NDim,
                        const TDims& Dims, bool AllocHeadMat, std::string& Emes)
{
    Emes.clear();
    if (!ExpectedNil(Head, Emes)) {
        if (NDim < 0) Emes = "NDim<0";
        else if (NDim > 7) Emes = "NDim>" + std::to_string(7);
        // Sizes are right-aligned: with NDim 2, slots 1 to 5 must be 1. Testing Emes here also
        // keeps a negative NDim from running the loop past slot 7.
        for (int k = 1; Emes.empty() && k <= 7 - NDim; ++k)
            if (Dims[k] != 1) Emes = "unused dims should=1";
    }
    if (Emes.empty() && AllocHeadMat) CheckArrayMem(Dims, Emes);
    if (Emes.empty()) {
        Head = std::make_unique<TZQHeader>(HeadName, LongName);
        Head->FHeadTypeCode = "RE";
        Head->OrgHeadType = "RE";
        Head->StoreMethod = "FULL";
        Head->IsRealType = true;
        Head->OrigNDim = NDim;
        Head->OrigDims = Dims;
        Head->FElemCount = DimsElemCount(Dims);
        SetUnknownREDetails(NDim, Head->redetails);
        // A failed allocation drops the half-built header, so the caller does not receive one
        // without its matrix. With AllocHeadMat false, the sizes are set but no matrix is
        // allocated.
        if (AllocHeadMat && !AllocRealZQMat(Head->RealMat, Dims, Emes)) Head.reset();
    }
    if (Emes.empty()) return true;
    Emes += " at header \"" + HeadName + "\" [CreateUnLabelledRE]";
    return false;
}

bool GetStringsFromHeader(const TZQHeader* Head, std::string& FoundString, std::string& Desc, std::string_view delim,
                          std::string& Emes)
{
    Emes.clear();
    FoundString.clear();
    if (UnexpectedNil(Head, "", Emes)) return failed(Emes, "GetStringsFromHeader");
    if (Head->FHeadTypeCode != "1C") Emes = "Expected String type, found " + Head->FHeadTypeCode;
    else if (Head->StringRec.empty()) Emes = "Rec=nil";
    if (!Emes.empty()) return failed(Emes, "GetStringsFromHeader");
    Desc = TrimCtl(Head->Name);
    // NumString is raised to at least 0 before the cast, as a negative value would become huge.
    // The subtraction cannot wrap because an empty StringRec was refused above. NumString 5 with
    // four slots gives 3 strings.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(Head->NumString, 0)), Head->StringRec.size() - 1);
    for (std::size_t i = 1; i <= n; ++i) {
        // The delimiter goes between strings, including blank ones: "a", "", "b" joined with ","
        // gives "a,,b".
        if (i > 1) FoundString += delim;
        FoundString += trim_right_ctl(Head->StringRec[i]);
    }
    return true;
}

bool GetStringFromHeader(const TZQHeader* Head, std::string& FoundString, std::string& Emes)
{
    Emes.clear();
    FoundString.clear();
    if (UnexpectedNil(Head, "", Emes)) return failed(Emes, "GetStringFromHeader");
    if (Head->FHeadTypeCode != "1C") Emes = "Expected String type, found " + Head->FHeadTypeCode;
    else if (Head->StringRec.empty()) Emes = "Rec=nil";
    else if (Head->StringRec.size() < 2 || Head->StringRec[1].empty()) Emes = "Rec1=nil";
    if (!Emes.empty()) return failed(Emes, "GetStringFromHeader");
    FoundString = trim_right_ctl(Head->StringRec[1]);
    return true;
}

}  // namespace telvorn

namespace telvorn {

int32_t TZQHeader::GetIntArrElm(int32_t ARow, int32_t ACol) const
{
    // Negative indexes are tested before the casts, which would turn them into large positive
    // values. The column is checked against its own row's length.
    if (ARow < 0 || ACol < 0 || static_cast<std::size_t>(ARow) >= IntArr.size() ||
        static_cast<std::size_t>(ACol) >= IntArr[static_cast<std::size_t>(ARow)].size())
        throw ERangeError();
    return IntArr[static_cast<std::size_t>(ARow)][static_cast<std::size_t>(ACol)];
}

// The getter is called just for its range check, so a bad index throws before anything is written.
void TZQHeader::SetIntArrElm(int32_t ARow, int32_t ACol, int32_t ANewVal)
{
    (void)GetIntArrElm(ARow, ACol);
    IntArr[static_cast<std::size_t>(ARow)][static_cast<std::size_t>(ACol)] = ANewVal;
}

bool TZQHeader::HedSum(bool FindMinAbs, std::string& Emes)
{
    const bool ok = GetSummaryRealZQMat(RealMat, Emes) && (!FindMinAbs || GetSummaryMinAbsRealZQMat(RealMat, Emes));
    if (!ok) {
        Emes += " [HedSum]";
        return false;
    }
    // Set only when every requested summary has succeeded; the smallest absolute value is computed
    // on request.
    HedSumCalled = true;
    return true;
}

bool TZQHeader::ReDimIntegerHeader(int32_t NewRow, int32_t NewCol, std::string& Emes)
{
    if (!ReDimIntArr2(IntArr, NumRow, NumCol, NewRow, NewCol, Emes)) {
        Emes += " [ReDimIntegerHeader]";
        return false;
    }
    // The counts change only after the array has been resized, so a failure leaves the old ones in
    // place.
    NumRow = NewRow;
    NumCol = NewCol;
    return true;
}

// With AAsOwner true the header is freed here and the result is null; otherwise ownership passes
// to the caller.
PZQHeader THarData::DeleteItem(int AD1Index, bool AAsOwner)
{
    PZQHeader item = ExtractItem(AD1Index);
    if (AAsOwner) item.reset();
    return item;
}

std::vector<PZQHeader> THarData::ClearItems(bool AAsOwner)
{
    std::vector<PZQHeader> items = std::move(FHeadList);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    FHeadList.clear();
    if (AAsOwner) items.clear();
    return items;
}

// The header previously in the slot is freed. With a position out of range the call does nothing
// to the list, and aValue is destroyed on return.
void THarData::SetHeadItem(int AD1Index, PZQHeader aValue)
{
    if (AD1Index < 1 || AD1Index > HeadCount()) return;
    FHeadList[static_cast<std::size_t>(AD1Index - 1)] = std::move(aValue);
}

PZQHeader THarData::ExtractItem(const TZQHeader* AItem)
{
    return ExtractItem(IndexOfItem(AItem));
}

// Takes the headers and set data over from ASource instead of copying them, which leaves its list
// empty.
void THarData::Assign(THarData& ASource)
{
    // Without this test, assigning an object to itself would clear the very data to be moved.
    if (&ASource == this) return;
    Clear();
    FHeadList = std::move(ASource.FHeadList);
    ASource.FHeadList.clear();
    CreationDateHeader = std::move(ASource.CreationDateHeader);
    CreatingProgHeader = std::move(ASource.CreatingProgHeader);
    CreatingProgCompilerHeader = std::move(ASource.CreatingProgCompilerHeader);
    HistoryHeader = std::move(ASource.HistoryHeader);
    EncryptHeader = std::move(ASource.EncryptHeader);
    NextHedNo = ASource.NextHedNo;
    HSetData = std::move(ASource.HSetData);
    ASource.HSetData.clear();
    HNSet = ASource.HNSet;
    // Zeroed to match the set data just emptied.
    ASource.HNSet = 0;
    HNElm = ASource.HNElm;
    HElmData = ASource.HElmData;
    TotRealCount = ASource.TotRealCount;
    NumNegVars = ASource.NumNegVars;
    NumNaNVars = ASource.NumNaNVars;
    OldLahey = ASource.OldLahey;
    FTreskal = ASource.FTreskal;
}

// Hands ownership of the headers and set records to the caller. The list's headers come first,
// followed by those of the five special slots that are filled.
THarData::TObjects THarData::ExcludeObjects()
{
    TObjects held;
    held.Headers = std::move(FHeadList);
    FHeadList.clear();
    for (PZQHeader* slot : {&CreationDateHeader, &CreatingProgHeader, &CreatingProgCompilerHeader, &HistoryHeader,
                            &EncryptHeader})
        if (*slot) held.Headers.push_back(std::move(*slot));
    held.SetRecs = std::move(HSetData);
    HSetData.clear();
    HNSet = 0;
    return held;
}

bool THarData::GetStringFromHeadName(std::string_view HeadName, std::string& FoundString, std::string& Emes) const
{
    TZQHeader* head = nullptr;
    // The search has to succeed before head is used, and the tag below is added whichever of the
    // two steps fails.
    if (!SeekTypedHeaderNX(HeadName, "1C", head, Emes) || !GetStringFromHeader(head, FoundString, Emes)) {
        Emes += " [GetStringFromHeadName]";
        return false;
    }
    return true;
}

bool THarData::GetStringsFromHeadName(std::string_view HeadName, std::string& FoundString, std::string& Desc,
                                      std::string_view delim, std::string& Emes) const
{
    TZQHeader* head = nullptr;
    if (!SeekTypedHeaderNX(HeadName, "1C", head, Emes) ||
        !GetStringsFromHeader(head, FoundString, Desc, delim, Emes)) {
        Emes += " [GetStringsFromHeadName]";
        return false;
    }
    return true;
}

}  // namespace telvorn
