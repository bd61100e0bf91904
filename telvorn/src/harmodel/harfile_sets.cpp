// A header's set details one argument at a time, their exchange with arrays
// of set records, and the headers made from others: one more dimension and
// the two clones.
#include "harfile.h"

#include "realtext.h"

namespace telvorn {

namespace {

bool failed(std::string& Emes, const char* Name)
{
    // Each level adds its own name behind the message, so nested failures read as a trail from the
    // innermost method outwards. The false result lets callers return the call directly.
    Emes += std::string(" [") + Name + "]";
    return false;
}

// Slot D of a table of arguments 1..7.
template <typename A>
auto& argument(A& Table, int32_t D)
{
    // The tables have an unused slot 0, so 0 is refused as well as anything above 7. The check
    // comes before the access and throws.
    if (D < 1 || D > 7) throw ERangeError();
    return Table[static_cast<std::size_t>(D)];
}

// Copies an element list for a set of Count elements; a list holding fewer
// names (slots 1..Count) is refused rather than read past its end.
bool copy_elements(const TZQDim1<std::string>& Src, int32_t Count, TZQDim1<std::string>& Dst, std::string& Emes)
{
    // Slot 0 is unused, so three elements need a list of four slots. The sum is done in 64 bits so
    // that the largest Count cannot overflow.
    if (Count < 0 || static_cast<int64_t>(Src.size()) < int64_t{Count} + 1) {
        Emes = "Element list holds " + std::to_string(static_cast<int64_t>(Src.size()) - 1) + " names, set has " +
               std::to_string(Count);
        return false;
    }
    int32_t max_len = 0;
    return CopyStringVec(Src, Dst, max_len, Count, Emes);
}

}  // namespace

// ---- one argument ----

std::string TZQHeader::GetDisplayName() const
{
    // With a VName present the text between the '#' marks of Name is shown, otherwise the whole
    // trimmed Name.
    return VName.empty() ? TrimCtl(Name) : ExtractHashText(Name);
}

char TZQHeader::GetRDelst(int32_t D) const
{
    // The redetails tables are indexed by the argument number itself, unlike SetNames, SetElements
    // and OrigDims, which hold argument D in slot 8 - D. An argument outside 1..7 throws.
    return argument(redetails.RDelst, D);
}

const std::string& TZQHeader::GetStNameREDetails(int32_t D) const
{
    // The result refers to the header's own string and goes stale when the details change or the
    // header is cleared.
    return argument(redetails.StName, D);
}

const std::string& TZQHeader::GetEltnamREDetails(int32_t D) const
{
    return argument(redetails.eltnam, D);
}

int32_t TZQHeader::GetElnoREDetails(int32_t D) const
{
    return argument(redetails.ElNo, D);
}

void TZQHeader::StoreSetDetails(int32_t D, std::string_view SetNam, TZQDim1<std::string> SetElms)
{
    // This first access also checks D for the ones below, which index without a check, so it must
    // stay first.
    argument(redetails.StName, D) = SetNam;
    SetNames[static_cast<std::size_t>(8 - D)] = SetNam;
    char& status = redetails.RDelst[static_cast<std::size_t>(D)];
    // An argument fixed to one element keeps its 'e'. Otherwise an empty list means unknown and a
    // filled one known. The test must come before the list is moved away.
    if (status != 'e') status = SetElms.empty() ? 'u' : 'k';
    SetElements[static_cast<std::size_t>(8 - D)] = std::move(SetElms);
}

bool TZQHeader::StoreNewSetDetails(int32_t D, std::string_view SetNam, const TZQDim1<std::string>& SetElms,
                                   int32_t SetSiz, std::string& Emes)
{
    Emes.clear();
    TZQDim1<std::string> copy;
    // The list is copied and checked before anything is stored, so a refused list leaves the
    // header as it was. An empty list skips the check and marks the set as unknown.
    if (!SetElms.empty() && !copy_elements(SetElms, SetSiz, copy, Emes)) return failed(Emes, "StoreNewSetDetails");
    StoreSetDetails(D, SetNam, std::move(copy));
    return true;
}

// ---- set records ----

bool TZQHeader::GetZQSetRecArr(TZQSetRecArr& Sets, std::string& Emes) const
{
    FreeZQSetRecArr(Sets, Emes);
    if (OrigNDim > 7) Emes = "OrigNDim>7";
    for (int32_t i = 1; Emes.empty() && i <= OrigNDim; ++i) {
        PSetRec& set = Sets[static_cast<std::size_t>(i)];
        if (!AllocSetRec(set, Emes)) break;
        // Set record i takes its size, name and elements from slot 8 - i, so the array of records
        // runs in argument order.
        set->SetLen = OrigDims[8 - i];
        set->SetName = SetNames[8 - i];
        set->SetDesc = "No description";
        const TZQDim1<std::string>& elements = SetElements[8 - i];
        set->ElmsKnown = !elements.empty();
        if (set->ElmsKnown && !copy_elements(elements, set->SetLen, set->SetElms, Emes))
            Emes += " at argument " + std::to_string(i);
    }
    if (Emes.empty()) return true;
    // A separate string takes the message of the clean-up, so the reason for the failure is still
    // there to be returned.
    std::string ignored;
    FreeZQSetRecArr(Sets, ignored);
    return failed(Emes, "GetZQSetRecArr");
}

bool SetREDetailsFromZQSetRecArr(const TZQSetRecArr& Sets, std::string_view CoeffName, int32_t N, TZQHeader* Head,
                                 std::string& Emes)
{
    Emes.clear();
    if (UnexpectedNil(Head, "Head", Emes)) return failed(Emes, "SetREDetailsFromZQSetRecArr");
    if (N < 0 || N > 7) {
        Emes = "N outside 0..7";
        return failed(Emes, "SetREDetailsFromZQSetRecArr");
    }
    TREDetails& d = Head->redetails;
    d.csname = CoeffName;
    d.AcDim = N;
    d.stknow = true;
    d.AcDmKn = true;
    d.neltrd = 0;
    for (int i = 1; i <= 7; ++i)
        if (!Head->SetElements[static_cast<std::size_t>(i)].empty()) Emes = "expected all SetElements to be nil";
    for (int i = 1; Emes.empty() && i <= 7; ++i) {
        const TSetRec* set = Sets[static_cast<std::size_t>(i)].get();
        d.eltnam[static_cast<std::size_t>(i)].clear();
        d.ElNo[static_cast<std::size_t>(i)] = 0;
        // Arguments beyond N are reset to empty and unknown, and a set record found there is an
        // error, as it would otherwise be dropped unnoticed.
        if (i > N) {
            d.StName[static_cast<std::size_t>(i)].clear();
            d.RDelst[static_cast<std::size_t>(i)] = 'u';
            if (set != nullptr) Emes = "expected a nil Set pointer";
            continue;
        }
        // The flag and the list must agree: a known set needs elements and an unknown one must
        // have none. The first mismatch ends the loop, with the earlier arguments already stored.
        if (set == nullptr) Emes = "unexpected nil Set pointer";
        else if (set->ElmsKnown && set->SetElms.empty()) Emes = "ElmsKnown but SetElms=nil";
        else if (!set->ElmsKnown && !set->SetElms.empty()) Emes = "(not ElmsKnown) but SetElms<>nil";
        if (!Emes.empty()) break;
        d.StName[static_cast<std::size_t>(i)] = set->SetName;
        Head->SetNames[static_cast<std::size_t>(8 - i)] = set->SetName;
        d.RDelst[static_cast<std::size_t>(i)] = set->ElmsKnown ? 'k' : 'u';
        if (set->ElmsKnown &&
            !copy_elements(set->SetElms, set->SetLen, Head->SetElements[static_cast<std::size_t>(8 - i)].Edit(), Emes))
            Emes += " at argument " + std::to_string(i);
    }
    return Emes.empty() || failed(Emes, "SetREDetailsFromZQSetRecArr");
}

// ---- new headers from this one ----

bool TZQHeader::Alloc2IArr(int32_t NRow, int32_t NCol, std::string& Emes)
{
    Emes.clear();
    // ExpectedNil returns true when the array is already there, so existing integers are never
    // replaced by this call.
    if (ExpectedNil(IntArr, Emes)) return failed(Emes, "Create2I");
    TDims d;
    SetDimsToOne(d);
    d[6] = NRow;
    d[7] = NCol;
    if (!CheckArrayMem(d, 1, Emes)) return failed(Emes, "Create2I");
    NumRow = NRow;
    NumCol = NCol;
    return AllocIntArr2(IntArr, NRow, NCol, Emes);
}

namespace {

// The sizes and set records of a header with one more argument: NewSet
// becomes argument 1 (the others move one place on) or argument n.
bool widen(const TDims& OldDims, int32_t OldNDim, TZQSetRecArr& Old, PSetRec& NewSet, bool AtLeft, TDims& Dims,
           TZQSetRecArr& New, std::string& Emes)
{
    const int32_t n = OldNDim + 1;
    const int32_t len = NewSet->SetLen;
    if (AtLeft) {
        SetDimsToOne(Dims);
        for (int32_t i = 1; i <= OldNDim; ++i) {
            // For sizes 4 and 3 and a new length of 5, slots 7, 6 and 5 become 5, 4, 3 on the
            // left, and 4, 3, 5 when the argument is added at the right.
            Dims[8 - (i + 1)] = OldDims[8 - i];
            New[static_cast<std::size_t>(i + 1)] = std::move(Old[static_cast<std::size_t>(i)]);
        }
        Dims[7] = len;
        New[1] = std::move(NewSet);
        return true;
    }
    Dims = OldDims;
    Dims[8 - n] = len;
    for (int32_t i = 1; i <= 7; ++i) New[static_cast<std::size_t>(i)] = std::move(Old[static_cast<std::size_t>(i)]);
    // The place behind the last argument must be free. NewSet is moved only after this test, so
    // here a failure leaves it with the caller.
    if (New[static_cast<std::size_t>(n)]) {
        Emes = "expected a nil Set pointer";
        return false;
    }
    New[static_cast<std::size_t>(n)] = std::move(NewSet);
    return true;
}

}  // namespace

bool TZQHeader::AddADim(PSetRec& NewSet, bool AtLeft, bool AllocHeadMat, PZQHeader& OutHed, std::string& Emes)
{
    Emes.clear();
    if (UnexpectedNil(NewSet.get(), "NewSet", Emes)) return failed(Emes, "AddADim");
    // Whatever OutHed held is destroyed first, so it must not own the header this is called on.
    FreeHead(OutHed, Emes);
    // Missing set names are filled in on this header too, not just on the new one, so the call
    // changes its source.
    FillUnkSetNames(redetails, OrigDims);
    if (!ValidREDetails(Emes)) {
        Emes = "InHed:" + Emes;
        return failed(Emes, "AddADim");
    }
    const int32_t n = OrigNDim + 1;
    // Seven arguments are the most a header can hold, so one with seven is refused.
    if (n >= 8) Emes = "Cannot make " + std::to_string(n) + "-dim array";
    else if (NewSet->SetLen <= 0) Emes = "Bad new set length";
    if (!Emes.empty()) return failed(Emes, "AddADim");

    TZQSetRecArr old_sets;
    TZQSetRecArr new_sets;
    TDims dims;
    // The order matters: the set records are taken out, widened, and stored in a new header that
    // has the wider sizes. Once widen has succeeded NewSet is empty, even if a later step fails.
    bool ok = GetZQSetRecArr(old_sets, Emes) &&
              widen(OrigDims, OrigNDim, old_sets, NewSet, AtLeft, dims, new_sets, Emes) &&
              CreateUnLabelledRE(OutHed, Header, Name, n, dims, AllocHeadMat, Emes) &&
              SetREDetailsFromZQSetRecArr(new_sets, redetails.csname, n, OutHed.get(), Emes) &&
              OutHed->CompleteHeaderRecord(Emes);
    if (ok) {
        FillUnkSetNames(OutHed->redetails, OutHed->OrigDims);
        ok = OutHed->ValidREDetails(Emes);
        if (!ok) Emes = "OutHed:" + Emes;
    }
    std::string ignored;
    // OutHed has its own copies of the names and elements, so both arrays of set records can go,
    // whether or not the steps succeeded.
    FreeZQSetRecArr(old_sets, ignored);
    FreeZQSetRecArr(new_sets, ignored);
    if (ok) return true;
    // A header left half made is not handed to the caller.
    OutHed.reset();
    return failed(Emes, "AddADim");
}

namespace {

// A new header holding every field of Src.
PZQHeader clone_of(const TZQHeader& Src)
{
    auto copy = std::make_unique<TZQHeader>();
    copy->Assign(&Src);
    return copy;
}

}  // namespace

bool TZQHeader::CloneREHeaderNull(PZQHeader& NewHed, std::string& Emes) const
{
    Emes.clear();
    if (!ExpectedNil(NewHed, Emes) && !IsRealType) Emes = "Expected RE header Type";
    // The memory check comes before the clone, so a header too large is refused with NewHed still
    // null.
    if (!Emes.empty() || !CheckArrayMem(OrigDims, Emes)) return failed(Emes, "CloneREHeaderNull");
    NewHed = clone_of(*this);
    if (auto* m = NewHed->ExoFlag.IfMade()) m->FreeMat();
    TZQDim1<Boolean>().swap(NewHed->HExogElm);
    // New cells of zero, without the statistics of the values they replace.
    NewHed->RealMat.FreeMat();
    // The sums were worked out from the old values, so they are marked as not done for the new
    // zero cells.
    NewHed->HedSumCalled = false;
    return AllocRealZQMat(NewHed->RealMat, OrigDims, Emes);
}

bool TZQHeader::CloneHeader(PZQHeader& NewHed, std::string& Emes) const
{
    Emes.clear();
    if (ExpectedNil(NewHed, Emes)) return failed(Emes, "CloneHeader");
    // Only these three codes are accepted; DE and 2R headers are refused before anything is made.
    if (FHeadTypeCode != "RE" && FHeadTypeCode != "1C" && FHeadTypeCode != "2I") {
        Emes = "Unrecognized Header Type \"" + FHeadTypeCode + "\"";
        return failed(Emes, "CloneHeader");
    }
    if (FHeadTypeCode == "RE" && !CheckArrayMem(RealMat.DimLen, Emes)) return failed(Emes, "CloneHeader");
    NewHed = clone_of(*this);
    bool ok = true;
    if (FHeadTypeCode == "RE") {
        ok = CopyRealZQMat(RealMat, NewHed->RealMat, Emes);
    } else if (FHeadTypeCode == "1C") {
        // The strings came with the other fields; NumString of them are kept.
        TZQDim1<std::string>& strings = NewHed->StringRec;
        // One slot is added for the unused index 0: with NumString 3 and six slots, four remain. A
        // negative count is taken as 0, and a shorter list is not lengthened.
        const auto kept = static_cast<std::size_t>(std::max(NumString, 0)) + 1;
        if (strings.size() > kept) strings.resize(kept);
    } else {
        ok = CopyIntArr2(IntArr, NewHed->IntArr, NumRow, NumCol, Emes);
    }
    if (ok) return true;
    // A clone whose data could not be copied is destroyed, so after a failure here the caller
    // holds null.
    NewHed.reset();
    return failed(Emes, "CloneHeader");
}

}  // namespace telvorn
