// The header and file model: header queries, list operations, header names,
// the judging of descriptions, and the completion of a file after reading.
#include "harfile.h"

#include "runtime/CommonFunc.h"
#include "runtime/slotstore.h"
#include "realtext.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace telvorn {

namespace {

bool is_one_of(std::string_view s, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), s) != set.end();
}

}  // namespace

// AName becomes the short Header by which the file is searched, and ADesc the long Name. Neither
// is normalised until CompleteHeaderRecord runs.
TZQHeader::TZQHeader(std::string_view AName, std::string_view ADesc) : Header(AName), Name(ADesc) {}

namespace {

// Never destroyed: headers held by objects that end with the program give
// their slots back after every static object is gone.
TSlotStore& header_slots()
{
    static TSlotStore* const store = new TSlotStore(sizeof(TZQHeader));
    return *store;
}

}  // namespace

void* TZQHeader::operator new(std::size_t Size)
{
    // A slot has exactly the size of TZQHeader, so a request of another size, as for a larger
    // derived type, goes to the global allocator.
    return Size == sizeof(TZQHeader) ? header_slots().Take() : ::operator new(Size);
}

void TZQHeader::operator delete(void* P, std::size_t Size) noexcept
{
    // The same size test as in operator new sends the memory back to where it came from. The two
    // conditions must be changed together.
    if (Size == sizeof(TZQHeader)) header_slots().Give(P);
    else ::operator delete(P);
}

void TZQHeader::Clear()
{
    // Made afresh in place, rather than assigned from a second header of
    // several kB made and destroyed for it.
    std::destroy_at(this);
    // The address stays the same, so owning pointers remain valid, but references to the old
    // fields' contents do not.
    std::construct_at(this);
}

void TZQHeader::Assign(const TZQHeader* ASource)
{
    if (ASource == nullptr || ASource == this) return;
    *this = *ASource;
}

// This gives up the bulk data and keeps the descriptive fields such as names, sizes and type code.
// IfMade is tested so that a matrix that does not exist is skipped.
void TZQHeader::ExcludeObjects()
{
    if (auto* m = ExoFlag.IfMade()) m->ReleaseStorage();
    RealMat.ReleaseStorage();
    if (auto* m = IntMat.IfMade()) m->ReleaseStorage();
    if (auto* m = StringMat.IfMade()) m->ReleaseStorage();
    // Swapping with an empty temporary hands the memory back at once, whereas clear() would keep
    // the capacity.
    TZQDim1<Boolean>().swap(HExogElm);
    TZQDim2<int32_t>().swap(IntArr);
    TZQDim1<std::string>().swap(StringRec);
}

bool TZQHeader::IsRealHeader() const
{
    // RE, RL, DE or DL, letter by letter: asked of every header as it is written.
    const std::string& c = FHeadTypeCode;
    return c.size() == 2 && (c[0] == 'R' || c[0] == 'D') && (c[1] == 'E' || c[1] == 'L');
}

bool TZQHeader::GetSizDiskReal(int32_t& SizDiskReal, std::string& Emes) const
{
    // Only the labelled codes have a size here. RL and DL are refused with a message, and
    // SizDiskReal is then left unchanged.
    Emes.clear();
    if (FHeadTypeCode == "RE") SizDiskReal = 4;
    else if (FHeadTypeCode == "DE") SizDiskReal = 8;
    else {
        Emes = "Expected RE/DE header, found \"" + FHeadTypeCode + "\"";
        return false;
    }
    return true;
}

int64_t TZQHeader::ElemCount()
{
    // Zero stands for not yet computed. The product is kept after the first call, so later changes
    // to OrigDims do not show unless FElemCount is set back to 0.
    if (FElemCount == 0) {
        int64_t n = 1;
        for (int i = 1; i <= 7; ++i)
            if (__builtin_mul_overflow(n, static_cast<int64_t>(OrigDims[i]), &n)) throw EIntOverflow();
        // The product is stored only after all seven factors have fitted into 64 bits, so a throw
        // leaves no partial count behind.
        FElemCount = n;
    }
    return FElemCount;
}

void TZQHeader::SetMacroValue(float AValue)
{
    FMacroValue = AValue;
    // The value is mirrored into the first cell if cells exist. Without cells it lives in
    // FMacroValue alone.
    if (!RealMat.Cells().empty()) RealMat.Cells()[0] = AValue;
}

// ---- the list ----

TZQHeader* THarData::GetHeadItem(int AD1Index) const
{
    // Indexes run from 1. Null can mean an index outside the list or an empty slot within it, so
    // callers that must tell the two apart check the range themselves.
    if (AD1Index < 1 || AD1Index > HeadCount()) return nullptr;
    return FHeadList[static_cast<std::size_t>(AD1Index - 1)].get();
}

int THarData::AddItem(PZQHeader AItem)
{
    FHeadList.push_back(std::move(AItem));
    // The new count is also the index of the item just added.
    return HeadCount();
}

void THarData::InsertItem(int AD1Index, PZQHeader AItem)
{
    // The new item takes the place AD1Index and the later ones move up. Inserting behind the last
    // item is refused, so appending goes through AddItem.
    if (AD1Index < 1 || AD1Index > HeadCount()) return;
    FHeadList.insert(FHeadList.begin() + (AD1Index - 1), std::move(AItem));
}

void THarData::DeleteItem(int AD1Index)
{
    if (AD1Index < 1 || AD1Index > HeadCount()) return;
    FHeadList.erase(FHeadList.begin() + (AD1Index - 1));
}

PZQHeader THarData::ExtractItem(int AD1Index)
{
    if (AD1Index < 1 || AD1Index > HeadCount()) return nullptr;
    // Ownership passes to the caller before the emptied slot is erased. Headers behind it move
    // down by one, so indexes held elsewhere go stale.
    PZQHeader item = std::move(FHeadList[static_cast<std::size_t>(AD1Index - 1)]);
    FHeadList.erase(FHeadList.begin() + (AD1Index - 1));
    return item;
}

// Items are compared by address, not by name, and 0 means not found. A null AItem matches the
// first empty slot.
int THarData::IndexOfItem(const TZQHeader* AItem) const
{
    for (int i = 1; i <= HeadCount(); ++i)
        if (GetHeadItem(i) == AItem) return i;
    return 0;
}

void THarData::Clear()
{
    FHeadList.clear();
    // The creation, history and encryption headers live outside FHeadList, so each has to be
    // released by itself.
    CreationDateHeader.reset();
    CreatingProgHeader.reset();
    CreatingProgCompilerHeader.reset();
    HistoryHeader.reset();
    EncryptHeader.reset();
    std::string emes;
    FreeSetRecArr(HSetData, HNSet, emes);
    // Suggested names start again at NH00.
    NextHedNo = 0;
    HNElm = 0;
    HElmData.clear();
    TotRealCount = 0.0;
    NumNegVars = NumNaNVars = 0;
    OldLahey = false;
    FTreskal = false;
}

int THarData::FindHedNo(std::string_view Hed) const
{
    // Only the wanted name is normalised here. Stored names must already be in that form, which
    // CompleteHeaderRecord sees to; "ab" then finds "AB  ".
    const std::string name = NormalizeHeaderName(Hed);
    for (int i = 1; i <= HeadCount(); ++i) {
        const TZQHeader* head = GetHeadItem(i);
        if (head != nullptr && head->Header == name) return i;
    }
    return 0;
}

// ---- header names ----

std::string NormalizeHeaderName(std::string_view Text)
{
    std::string name;
    for (char c : Text) {
        const auto code = static_cast<unsigned char>(c);
        // Spaces, control characters and codes above 126 are skipped and do not count towards the
        // four: "a b-cde" gives "AB-C".
        if (code < 33 || code > 126) continue;
        name += UpperCharLoc(c);
        if (name.size() == 4) break;
    }
    // Short names are padded so that equal names compare equal; an empty text gives four spaces.
    name.resize(4, ' ');
    return name;
}

// The test is for capitals at the very start, so raw text should go through NormalizeHeaderName
// first.
bool IsXXName(std::string_view Name)
{
    return Name.size() >= 2 && Name[0] == 'X' && Name[1] == 'X';
}

// ---- descriptions ----

bool GetIntsExpected(const std::string& Code, const std::string& Storage, int32_t& n, std::string& Emes)
{
    Emes.clear();
    n = 0;
    if (is_one_of(Code, {"RL", "RE", "DL", "DE"})) {
        // The count follows from the type alone and is set before the storage method is judged, so
        // it is also filled when an unknown method makes the result false.
        n = 8;
        if (Storage == "FULL" || Storage == "SPSE") return true;
    } else if (is_one_of(Code, {"1C", "2I", "2R"})) {
        n = 3;
        if (Storage == "FULL") return true;
    } else {
        Emes = "Unrecognized Data Type " + Code + "\r\n" +
               "You may be able to read this data using a more recent version of this program.\r\n" +
               "The DORNIX option \"Ignore Bad Headers\" lets you see remaining good headers.\r\n" +
               " [GetIntsExpected]";
        return false;
    }
    Emes = "Unrecognized Storage Method: " + Storage + " [GetIntsExpected]";
    return false;
}

bool CheckLimit(int64_t Value, int64_t Limit, const std::string& What, std::string& Emes)
{
    // The limit itself is allowed. Emes is cleared on each call, so checks in a row must stop at
    // the first failure or its message would be lost.
    Emes.clear();
    if (Value <= Limit) return true;
    Emes = What + " " + std::to_string(Value) + " exceeds current limit=" + std::to_string(Limit);
    return false;
}

bool CouldBeV1Header(const THAV3Info& V3Info, const THAExtraInfo& Extra, std::string& Code,
                     std::string& Emes)
{
    Emes.clear();
    Code = "??";
    const std::string& t = V3Info.V3DType;
    const bool is_int = is_one_of(t, {"2I", "il", "ie"});
    const bool is_string = is_one_of(t, {"1C", "cl", "ce"});
    const bool is_single = is_one_of(t, {"2R", "RL", "RE", "rl", "re"});
    const bool is_double = is_one_of(t, {"dl", "de"});
    const bool labelled = is_one_of(t, {"RE", "re", "de", "ie", "ce"});
    // The && chain stops at the first limit exceeded and so keeps that message. Integer data has
    // its own, tighter limit of two dimensions.
    bool ok = CheckLimit(Extra.LenLongName, 70, "Longname length", Emes) &&
              CheckLimit(Extra.LenCoeffName, 12, "Coefficient name length", Emes) &&
              CheckLimit(Extra.MaxLenSetName, 12, "Set name length", Emes) &&
              CheckLimit(Extra.MaxLenSetEltName, 12, "Set element length", Emes) &&
              CheckLimit(V3Info.V3NumDims, 17, "Number of dimensions", Emes) &&
              (!is_int || CheckLimit(V3Info.V3NumDims, 2, "Number of dimensions", Emes));
    // Strings are refused after the limits, so a string header that is also too long reports the
    // limit.
    if (ok && is_string) {
        Emes = "v3 string type not yet supported";
        ok = false;
    }
    if (ok) {
        if (is_int) Code = "2I";
        else if (is_single || is_double) Code = labelled ? "RE" : "RL";
        else {
            Emes = "unrecognized v3 data type \"" + t + "\"";
            ok = false;
        }
    }
    if (!ok) Emes += " [CouldBeV1Header]";
    return ok;
}

bool FindNDim(const TDims& Sizes, int32_t& n, std::string& Emes)
{
    Emes.clear();
    n = 0;
    // Every entry is checked, also those beyond the dimensions in use.
    for (int i = 1; i <= 7; ++i) {
        if (Sizes[i] < 0) {
            Emes = "Dimension < 0 [FindNDim]";
            return false;
        }
    }
    for (int i = 1; i <= 7; ++i) {
        // Argument 1 sits in slot 7 and later ones in lower slots, so the first size other than 1
        // marks the last argument. Sizes 1,1,1,1,1,3,4 stop at i = 6 and give n = 2. All ones give
        // 1, and a size of 0 counts as in use.
        if (Sizes[i] == 0 || Sizes[i] > 1 || i == 7) {
            n = 8 - i;
            return true;
        }
    }
    return true;
}

std::string DimensionText(const TDims& Sizes, const TSetNames& SetNames, int32_t n, bool Numeric)
{
    if (n <= 0) return "1";
    std::string text;
    // Slots are read downwards to give the arguments in order. With slot 7 named COM of size 4 and
    // slot 6 unnamed of size 3, the text is "COM*3", or "4*3" when Numeric is set.
    for (int i = 7; i >= 8 - n; --i) {
        if (i < 7) text += '*';
        if (!Numeric && !SetNames[i].empty()) text += SetNames[i];
        else text += std::to_string(Sizes[i]);
    }
    return text;
}

// ---- the file after reading ----

void THarData::KeepOrAddHeader(PZQHeader AHead)
{
    PZQHeader* slot = nullptr;
    // The name is a reference into AHead, so the slot must be chosen before AHead is moved. AHead
    // must not be null.
    const std::string& name = AHead->Header;
    if (name == "XXCD") slot = &CreationDateHeader;
    else if (name == "XXCR") slot = &CreatingProgHeader;
    else if (name == "XXHS") slot = &HistoryHeader;
    else if (name == "XXCP") slot = &CreatingProgCompilerHeader;
    else if (name == "XXFF") slot = &EncryptHeader;
    // A second header of one of these five names replaces the first. Other XX names have no slot
    // of their own and go into the list.
    if (slot != nullptr) *slot = std::move(AHead);
    else AddItem(std::move(AHead));
}

void THarData::CountRealsInHarFile()
{
    // The sum uses the stored FElemCount and IsRealType, so headers must have been completed
    // before this runs.
    TotRealCount = 0.0;
    for (const auto& head : FHeadList)
        if (head && head->IsRealType) TotRealCount += static_cast<double>(head->FElemCount);
}

bool Create1C(PZQHeader& Head, const std::string& HeadName, const std::string& LongName,
              TZQDim1<std::string>& Strings, int32_t NumString, int32_t LenString, std::string& Emes)
{
    Emes.clear();
    Head = std::make_unique<TZQHeader>(HeadName, LongName);
    Head->FHeadTypeCode = "1C";
    Head->StoreMethod = "FULL";
    Head->LenString = LenString;
    Head->NumString = NumString;
    // The strings are moved, not copied, and the caller's list is left empty. Slot 0 is unused, so
    // text line k must already be in slot k.
    Head->StringRec = std::move(Strings);
    Strings.clear();
    // On failure Head still holds the unfinished header; the caller gets the message and false.
    if (!Head->CompleteHeaderRecord(Emes)) {
        Emes += " [Create1C]";
        return false;
    }
    return true;
}

bool THarData::CreateHistoryHeader(std::string& Emes)
{
    Emes.clear();
    if (HistoryHeader) return true;
    // One slot for the unused index 0 makes a history of no lines.
    TZQDim1<std::string> none(1);
    if (!Create1C(HistoryHeader, "XXHS", "File History", none, 0, 60, Emes)) {
        Emes += " [CreateHistoryHeader]";
        return false;
    }
    return true;
}

bool THarData::SetCreationDateHeader(const std::string& Text, std::string& Emes)
{
    // The empty first string fills slot 0, so the time lands in slot 1, where GetCreationDate
    // looks for it.
    TZQDim1<std::string> lines{"", "at " + Text};
    if (!Create1C(CreationDateHeader, "XXCD", "Creation Date and Time", lines, 1, 70, Emes)) {
        Emes += " [SetCreationDateHeader]";
        return false;
    }
    return true;
}

bool THarData::SetCreatingProgHeader(const std::string& Text, std::string& Emes)
{
    // A named program is recorded with this program's own source and build
    // date and compiler; the unknown creator with "unknown" throughout.
    const bool named = Text != "unknown";
    TZQDim1<std::string> prog{"", Text, named ? std::string("telvorn source, built ") + __DATE__ : Text};
    TZQDim1<std::string> compiler{"", named ? std::string("GCC") : Text};
    // The compiler header is made only if the program header succeeded, and HistoryCaption later
    // joins the two.
    if (!Create1C(CreatingProgHeader, "XXCR", "Creating Program", prog, 2, 70, Emes) ||
        !Create1C(CreatingProgCompilerHeader, "XXCP", "compiler used to make EXE which created this file",
                  compiler, 1, 6, Emes)) {
        Emes += " [SetCreatingProgHeader]";
        return false;
    }
    return true;
}

bool THarData::CompleteHarFile(bool SortHeads, std::string& Emes)
{
    Emes.clear();
    // The history and creation headers are kept outside the list, so the steps below change
    // neither this count nor the order that sorting gives.
    CountRealsInHarFile();
    bool ok = !SortHeads || SortHeaders(Emes);
    ok = ok && CreateHistoryHeader(Emes);
    // Existing creation headers are kept; placeholders with an unknown time or program fill the
    // gaps, so a completed file has both.
    if (ok && !CreationDateHeader) ok = SetCreationDateHeader("unknown time", Emes);
    if (ok && !CreatingProgHeader) ok = SetCreatingProgHeader("unknown", Emes);
    if (!ok) Emes += " [CompleteHarFile]";
    return ok;
}

void THarData::MoveXXHeadersFirst()
{
    // The front block: the XX headers already at the front keep their places.
    std::size_t front = 0;
    while (front < FHeadList.size() && FHeadList[front] && IsXXName(FHeadList[front]->Header)) ++front;
    // The others, from the end towards the front, each directly behind the block.
    std::vector<PZQHeader> moved;
    std::vector<PZQHeader> rest;
    for (std::size_t i = front; i < FHeadList.size(); ++i) {
        if (FHeadList[i] && IsXXName(FHeadList[i]->Header)) moved.push_back(std::move(FHeadList[i]));
        else rest.push_back(std::move(FHeadList[i]));
    }
    FHeadList.resize(front);
    // The moved headers come out in reverse: XXAA, B, XXCC, D, XXEE becomes XXAA, XXEE, XXCC, B,
    // D. Other headers keep their order, and empty slots stay among them.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) FHeadList.push_back(std::move(*it));
    for (auto& head : rest) FHeadList.push_back(std::move(head));
}

bool THarData::HasTreskalHistory() const
{
    if (!HistoryHeader || HistoryHeader->StringRec.size() < 2 || HistoryHeader->NumString < 1) return false;
    const std::string first = TrimCtl(UpperCaseLoc(HistoryHeader->StringRec[1], false));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Only the first history line counts, in upper or lower case.
    return first.rfind("#TRESKAL", 0) == 0;
}

void THarData::ApplyTreskalRule()
{
    // The answer depends on HistoryHeader, so the history must have been read before this is
    // called.
    FTreskal = HasTreskalHistory();
    if (!FTreskal) return;
    for (auto& head : FHeadList) {
        // A letter already set to p or c wins over the name, and names too short for the
        // three-character ending are passed over.
        if (!head || head->HVCTP == 'p' || head->HVCTP == 'c' || head->Name.size() < 3) continue;
        const std::string_view tail = std::string_view(head->Name).substr(head->Name.size() - 3);
        if (tail == "(p)") head->HVCTP = 'p';
        else if (tail == "(c)") head->HVCTP = 'c';
    }
}

bool FreeHarData(PHarData& HarData, std::string& Emes)
{
    Emes.clear();
    HarData.reset();
    return true;
}

bool FreeHead(PZQHeader& Head, std::string& Emes)
{
    Emes.clear();
    Head.reset();
    return true;
}

}  // namespace telvorn

namespace telvorn {

namespace {

std::string clean_long_name(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        const auto code = static_cast<unsigned char>(c);
        // Each byte outside the printable range becomes one space, so a multi-byte character turns
        // into several. Trimming comes last to remove those that end up at the edges.
        if (code < 32 || code > 126) c = ' ';
    }
    return TrimCtl(out);
}

// The product of the seven sizes; false when it does not fit 64 bits.
bool dims_product(const TDims& Dims, int64_t& Count)
{
    Count = 1;
    for (int i = 1; i <= 7; ++i)
        if (__builtin_mul_overflow(Count, static_cast<int64_t>(Dims[i]), &Count)) return false;
    return true;
}

}  // namespace

bool TZQHeader::TurnRLtoRE(std::string& Emes)
{
    Emes.clear();
    // The details are built for OrigNDim arguments, so that count must be right before the call.
    // They replace what redetails held.
    SetUnknownREDetails(OrigNDim, redetails);
    if (FHeadTypeCode == "RL") FHeadTypeCode = "RE";
    else if (FHeadTypeCode == "DL") FHeadTypeCode = "DE";
    else {
        Emes = "UnExpected header type " + FHeadTypeCode + " [TurnRLtoRE]";
        return false;
    }
    IsRealType = true;
    HasSetLabels = true;
    return true;
}

bool TZQHeader::CompleteHeaderRecord(std::string& Emes)
{
    Emes.clear();
    // FindHedNo compares names exactly, so the normalised form has to be stored before the header
    // is looked up.
    Header = NormalizeHeaderName(Header);
    Name = clean_long_name(Name);
    bool ok = true;
    if (FHeadTypeCode == "RL" || FHeadTypeCode == "DL") {
        IsRealType = true;
        HasSetLabels = false;
        // An unlabelled header is given unknown set details and its labelled code here, and then
        // goes through the RE/DE branch below like the others.
        ok = TurnRLtoRE(Emes);
    }
    if (ok && OrgHeadType == "??") OrgHeadType = FHeadTypeCode;
    // A failed conversion skips the whole chain, so its message is not overwritten by the one for
    // an unrecognised type.
    if (!ok) {
    } else if (FHeadTypeCode == "1C") {
        OrigNDim = 1;
        // Three strings of length 12 read as "3 length 12".
        DimString = std::to_string(NumString) + " length " + std::to_string(LenString);
        NumericDimString = DimString;
    } else if (FHeadTypeCode == "RE" || FHeadTypeCode == "DE") {
        IsRealType = true;
        HasSetLabels = true;
        ok = dims_product(OrigDims, FElemCount);
        if (!ok) Emes = "Number of elements exceeds 64 bits at header " + Header;
        DimString = DimensionText(OrigDims, SetNames, OrigNDim, false);
        NumericDimString = DimensionText(OrigDims, SetNames, OrigNDim, true);
        // A header without a long name takes the coefficient name. The next test then also sees
        // that borrowed name and turns a "?" into a blank.
        if (Name.empty()) Name = redetails.csname;
        if (Name == "?") Name = " ";
    } else if (FHeadTypeCode == "2I" || FHeadTypeCode == "2R") {
        SetDimsToOne(OrigDims);
        // One factor is widened before multiplying: 100000 rows by 100000 columns would overflow
        // 32 bits.
        FElemCount = static_cast<int64_t>(NumRow) * NumCol;
        OrigNDim = 1;
        // A side of length 1 does not count as a dimension: 5 by 3 gives two dimensions and "5*3",
        // 1 by 4 gives one and "4", and 1 by 1 gives one and "1".
        if (NumRow != 1 && NumCol != 1) {
            OrigNDim = 2;
            OrigDims[7] = NumRow;
            OrigDims[6] = NumCol;
            DimString = std::to_string(NumRow) + "*" + std::to_string(NumCol);
        } else if (NumRow == 1 && NumCol != 1) {
            OrigDims[7] = NumCol;
            DimString = std::to_string(NumCol);
        } else if (NumCol == 1 && NumRow != 1) {
            OrigDims[7] = NumRow;
            DimString = std::to_string(NumRow);
        } else {
            DimString = "1";
        }
        NumericDimString = DimString;
    } else {
        Emes = "Unrecognized Header Type \"" + FHeadTypeCode + "\"";
        ok = false;
    }
    if (!ok) Emes += " [CompleteHeaderRecord]";
    return ok;
}

bool TransferREData(TREDetails& Details, int32_t& NDim, const TZQSetElements& SetElements, TSetNames& SetNames,
                    const TDims& Dims, std::string& Emes)
{
    Emes.clear();
    for (auto& name : SetNames) name.clear();
    const int args = std::min(Details.AcDim, 7);
    for (int i = 1; i <= args; ++i) {
        if (Details.RDelst[i] != 'u') continue;
        // A made-up name such as Unk4 for an unknown set of size 4 says no more than the size, so
        // it is emptied and DimensionText shows the number. Argument i has its size in slot 8 - i.
        if (LowerCaseLoc(Details.StName[i], false) == LowerCaseLoc("Unk" + std::to_string(Dims[8 - i]), false))
            Details.StName[i].clear();
    }
    // More than seven arguments cannot be held: only the first seven count.
    NDim = args;
    for (int i = 1; i <= args; ++i) SetNames[8 - i] = Details.StName[i];
    for (int i = 1; i <= args; ++i) {
        // For an argument with status 'e' the element's name, in slot 1 of its list, replaces the
        // set name. This must follow the loop above, which would overwrite it.
        if (Details.RDelst[i] != 'e') continue;
        const TZQDim1<std::string>& list = SetElements[8 - i];
        if (list.size() < 2) {
            Emes = "No element name for argument " + std::to_string(i) + " [TransferREData]";
            return false;
        }
        SetNames[8 - i] = list[1];
    }
    return true;
}

}  // namespace telvorn
