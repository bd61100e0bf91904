// telvorn's in-memory model of a header-array file: the file (THarData) with
// its ordered list of headers and the headers kept aside, and one header of
// any type (TZQHeader) with its description, set and element labels and data.
//
// Header names are exactly 4 characters, upper case, blank padded. List
// positions and array indexes start at 1. A header's dimensions, set names
// and element lists are kept in reverse of the file's order: entry 7 is the
// file's first dimension.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "redetails.h"
#include "setrec.h"
#include "v3types.h"
#include "zqdyndim.h"

namespace telvorn {

class TTextFile;
class TLaheyFile;
class TRecFields;

using TSetNames = std::array<std::string, 8>;  // entries 1..7

// A value made on the first access that may write: a header that never has
// it (nearly all) carries a pointer instead. Reading a value not made gives
// the empty value. A copy copies the value.
template <typename T>
class TOnDemand {
public:
    TOnDemand() = default;
    TOnDemand(const TOnDemand& A) : FItem(copy_of(A)) {}
    TOnDemand& operator=(const TOnDemand& A)
    {
        if (this != &A) FItem = copy_of(A);
        return *this;
    }
    TOnDemand(TOnDemand&&) noexcept = default;
    TOnDemand& operator=(TOnDemand&&) noexcept = default;
    ~TOnDemand() = default;

    T& operator*()
    {
        if (!FItem) FItem = std::make_unique<T>();
        return *FItem;
    }
    const T& operator*() const
    {
        static const T empty{};
        return FItem ? *FItem : empty;
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }
    // The value when it has been made, else null (nothing is made).
    T* IfMade() { return FItem.get(); }

private:
    static std::unique_ptr<T> copy_of(const TOnDemand& A)
    {
        return A.FItem ? std::make_unique<T>(*A.FItem) : nullptr;
    }
    std::unique_ptr<T> FItem;
};

// An array of N entries made on demand in the same way.
template <typename T, std::size_t N>
class TOnDemandArray {
public:
    T& operator[](std::size_t I) { return (*FItems)[I]; }
    const T& operator[](std::size_t I) const { return (*FItems)[I]; }

private:
    TOnDemand<std::array<T, N>> FItems;
};

class TZQHeader;
using PZQHeader = std::unique_ptr<TZQHeader>;

class TZQHeader {
public:
    TZQHeader() = default;
    TZQHeader(std::string_view AName, std::string_view ADesc);
    TZQHeader(const TZQHeader&) = delete;

    // Headers are made by the thousand and kept together: they take slots of
    // one store (runtime/slotstore.h) rather than blocks of the heap each.
    static void* operator new(std::size_t Size);
    static void operator delete(void* P, std::size_t Size) noexcept;

    // Resets every field to its empty state.
    void Clear();
    // Copies every field of ASource (nothing when it is null or this header):
    // the matrices share their cells with ASource, the other arrays are
    // copied. ASource then gives up its data with ExcludeObjects.
    void Assign(const TZQHeader* ASource);
    // Lets go of the header's data arrays (matrices, integers, strings and
    // flags); cells another header shares stay alive with it.
    void ExcludeObjects();

    bool IsStringHeader() const { return FHeadTypeCode == "1C"; }
    bool IsIntegerHeader() const { return FHeadTypeCode == "2I"; }
    bool IsIntegerOrStringHeader() const { return IsIntegerHeader() || IsStringHeader(); }
    // A 2I header with its integers present and one row or one column.
    bool IsHeaderAnIntegerVector() const
    {
        return IsIntegerHeader() && !IntArr.empty() && (NumRow == 1 || NumCol == 1);
    }
    const std::string& GetHeadTypeRep() const { return FHeadTypeCode; }
    int32_t GetAcDim() const { return redetails.AcDim; }
    void SetAcDim(int32_t ThisAcDim)
    {
        redetails.AcDim = ThisAcDim;
        redetails.AcDmKn = true;
    }
    TZQDim2<int32_t>& GetIntArrAddr() { return IntArr; }
    // An index outside the array raises ERangeError.
    int32_t GetIntArrElm(int32_t ARow, int32_t ACol) const;
    void SetIntArrElm(int32_t ARow, int32_t ACol, int32_t ANewVal);
    // The statistics of RealMat (and the smallest magnitude when asked).
    bool HedSum(bool FindMinAbs, std::string& Emes);
    bool ReDimIntegerHeader(int32_t NewRow, int32_t NewCol, std::string& Emes);
    // A header whose values the converter writes: RE or RL, and the 8-byte DE or DL.
    bool IsRealHeader() const;
    bool GetSizDiskReal(int32_t& SizDiskReal, std::string& Emes) const;
    const std::string& GetHeadType() const { return FHeadTypeCode; }
    void SetHeadType(std::string_view DT) { FHeadTypeCode = DT; }
    const std::string& GetCoeffName() const { return redetails.csname; }
    int64_t ElemCount();
    float MacroValue() const { return FMacroValue; }
    void SetMacroValue(float AValue);

    // Reading (one header after the other from an open record file), each
    // into a header made fresh (TZQHeader()).
    bool GetHeaderRecord(TLaheyFile& F, bool& HeaderFound, bool& BadSeen, bool IsFujitsu, bool IgnoreBadHeaders,
                         std::string& Emes);
    bool GetHeaderDetails(TLaheyFile& F, const std::string& HeadName, bool IsFujitsu, bool& DescRead,
                          std::string& Emes);
    bool TurnRLtoRE(std::string& Emes);
    bool CompleteHeaderRecord(std::string& Emes);
    bool ReadHeaderData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);

    // Set details. Argument D (1..7) counts in file order; a D outside
    // raises ERangeError.
    void SetCoeffName(std::string_view N) { redetails.csname = N; }
    const std::string& GetVarOrCoeffName() const { return VName.empty() ? GetCoeffName() : VName; }
    // The long name, or its text between "#" marks when a variable name is set.
    std::string GetDisplayName() const;
    char GetRDelst(int32_t D) const;
    const std::string& GetStNameREDetails(int32_t D) const;
    const std::string& GetEltnamREDetails(int32_t D) const;
    int32_t GetElnoREDetails(int32_t D) const;
    void SetStknowREDetails(bool ThisStknow) { redetails.stknow = ThisStknow; }
    // Gives argument D its set name and element list (a list passed with
    // std::move is taken over, not copied); its status becomes "k" or "u"
    // unless it is "e".
    void StoreSetDetails(int32_t D, std::string_view SetNam, TZQDim1<std::string> SetElms);
    // The same with a copy of the SetSiz names of SetElms.
    bool StoreNewSetDetails(int32_t D, std::string_view SetNam, const TZQDim1<std::string>& SetElms,
                            int32_t SetSiz, std::string& Emes);
    // Set records for the header's arguments (the caller owns them).
    bool GetZQSetRecArr(TZQSetRecArr& Sets, std::string& Emes) const;
    int32_t CountUnLabelledDims() const;
    // Empty data for the header's type: real cells 0, integers 0, strings "?".
    bool AllocBlankData(std::string& Emes);
    // NRow by NCol integers, all 0; IntArr must be empty.
    bool Alloc2IArr(int32_t NRow, int32_t NCol, std::string& Emes);
    // A new RE header in OutHed with one more argument, whose set record
    // NewSet is taken over: argument 1 (AtLeft) or the last. Values are 0.
    bool AddADim(PSetRec& NewSet, bool AtLeft, bool AllocHeadMat, PZQHeader& OutHed, std::string& Emes);
    // Copies of the header into the empty NewHed: with all values 0, or in full.
    bool CloneREHeaderNull(PZQHeader& NewHed, std::string& Emes) const;
    bool CloneHeader(PZQHeader& NewHed, std::string& Emes) const;
    // Appends a history text, cut into pieces of at most 60 characters.
    bool AddHistLine(std::string_view NewStr, std::string& Emes);

    // Checks of the set details before writing.
    bool ValidREDetails(std::string& Emes) const;
    bool CheckDupeSetSize(std::string& Emes) const;

    // Writing as records of a header-array file: the whole of a string or
    // integer header, the file size estimate, and a file of this header alone.
    bool Write1CData(TLaheyFile& F, bool IsFujitsu, std::string& Emes) const;
    bool Write2IData(TLaheyFile& F, bool IsFujitsu, std::string& Emes) const;
    int64_t EstimateFileSize() const;
    bool WriteHeaderAsHarFile(const std::string& fName, const std::string& ProgName, const std::string& DateString,
                              bool& LabelsLost, std::string& Emes);

    // Writing as a block of a text-array file (values times Scale), and the
    // cells of a real header below a limit as a report text.
    bool WriteHeadAsText(TTextFile& F, std::string& Emes, float Scale) const;
    bool SaveHeaderAsVelTextFile(const std::string& fName, float Scale, std::string& Emes) const;
    bool SomeElmsLessThan(std::string& QList, int32_t& nfound, float lolim, int32_t nmax, char delimchar,
                          std::string& Emes) const;

    // Writing one real header as delimited text.
    bool WriteHeadAsCSV(TTextFile& F, bool writedesc, bool writezeros, bool nolabrow, bool coeffcol,
                        bool headcol, char delimchar, std::string& Emes) const;
    bool SaveHeaderAsCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                             bool coeffcol, bool headcol, char delimchar, std::string& Emes) const;

    float FMacroValue = 0.0f;
    std::string FHeadTypeCode;
    TREDetails redetails;
    THAExtraInfo HAExtraInfo;
    THAV3InfoBox HAV3Info;   // only while a version-3 header is read
    TZQDim1<int32_t> PIntVec;     // flat values of an "03" header, from 1
    TZQDim1<float> PSingleVec3;
    int64_t FElemCount = 0;
    std::string Header;
    std::string Name;
    std::string OrgHeadType;
    std::string StoreMethod;
    int32_t OrigNDim = 0;
    TDims OrigDims{};
    TZQSetElements SetElements;
    TSetNames SetNames;
    TDims SetLocations{};
    std::string DimString;
    std::string NumericDimString;
    intptr_t User1 = 0;
    intptr_t User2 = 0;
    intptr_t User3 = 0;
    intptr_t User4 = 0;
    // Free for the caller; the header never owns what they point to.
    void* Userp1 = nullptr;
    void* Userp2 = nullptr;
    void* Userp3 = nullptr;
    void* Userp4 = nullptr;
    bool HedSumCalled = false;
    bool IsRealType = false;
    bool HasSetLabels = false;
    bool WasV3 = false;
    TMask HedMask{};
    int32_t HedNDec = 0;
    int32_t TabTop = 0;
    int32_t TabLeft = 0;
    std::string VName;
    char HVCTP = '\0';
    // Fields for other programs of the suite: cleared, copied and released
    // with the header, not filled here. HVarSets point to what the caller
    // owns (entries 1..7). The matrices among them are made on first use,
    // so that a header without them does not carry their fields.
    TOnDemand<TZQMatBase<Boolean>> ExoFlag;
    bool AllZero = false;
    int32_t HNVSet = 0;
    TOnDemandArray<const void*, 8> HVarSets;
    TOnDemandArray<std::string, 8> HVarSetNames;
    int32_t HNExog = 0;
    int32_t HVarlen = 0;
    TZQDim1<Boolean> HExogElm;
    char HVCSTAT = '\0';
    char HExoStat = '\0';
    TZQMatBase<float> RealMat;
    TZQDim2<int32_t> IntArr;      // [row][column], both from 1
    TOnDemand<TZQMatBase<Integer>> IntMat;
    int32_t NumRow = 0;
    int32_t NumCol = 0;
    TZQDim1<std::string> StringRec;  // from 1
    TOnDemand<TZQMatBase<std::string>> StringMat;
    int32_t NumString = 0;
    int32_t LenString = 0;

private:
    // Field by field, in order: what Assign and Clear are made of.
    TZQHeader& operator=(const TZQHeader&) = default;
    TZQHeader& operator=(TZQHeader&&) = default;

    bool GetRLData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);
    bool GetRLSparseData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);
    bool Get2IData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);
    bool Get2RData(TLaheyFile& F, bool IsFujitsu, TZQDim1<float>& Mat, std::string& Emes);
    bool Turn2RtoRL(TZQDim1<float>& Mat, std::string& Emes);
    bool Get1CData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);
    bool ReadV3HeaderData(TLaheyFile& F, bool IsFujitsu, std::string& Emes);
    bool TransferV3Data(const std::string& NewType, std::string& Emes);
};

class THarData {
public:
    THarData() = default;
    THarData(const THarData&) = delete;
    THarData& operator=(const THarData&) = delete;

    int HeadCount() const { return static_cast<int>(FHeadList.size()); }
    TZQHeader* GetHeadItem(int AD1Index) const;
    bool GetHasHeadItem(int AD1Index) const { return GetHeadItem(AD1Index) != nullptr; }
    int AddItem(PZQHeader AItem);
    void InsertItem(int AD1Index, PZQHeader AItem);
    void DeleteItem(int AD1Index);
    // Removes the entry; the header is freed when AAsOwner is true and
    // otherwise handed to the caller, who then owns it.
    PZQHeader DeleteItem(int AD1Index, bool AAsOwner);
    // Empties the list; the headers are freed, or handed to the caller.
    std::vector<PZQHeader> ClearItems(bool AAsOwner);
    // Replaces the entry (the header it held is freed); out of range: nothing.
    void SetHeadItem(int AD1Index, PZQHeader aValue);
    PZQHeader ExtractItem(int AD1Index);
    PZQHeader ExtractItem(const TZQHeader* AItem);
    // Takes over the source's list, kept-aside headers and set records; the
    // source is left without them, so each keeps exactly one owner. The
    // element names, counts and flags are copied.
    void Assign(THarData& ASource);
    // What ExcludeObjects hands over.
    struct TObjects {
        std::vector<PZQHeader> Headers;  // the list, then the kept-aside headers
        std::vector<PSetRec> SetRecs;
    };
    // Forgets the list, the kept-aside headers and the set records, handing
    // them to the caller.
    TObjects ExcludeObjects();
    // The first string, or all strings joined by delim, of the 1C header of that name.
    bool GetStringFromHeadName(std::string_view HeadName, std::string& FoundString, std::string& Emes) const;
    bool GetStringsFromHeadName(std::string_view HeadName, std::string& FoundString, std::string& Desc,
                                std::string_view delim, std::string& Emes) const;
    int IndexOfItem(const TZQHeader* AItem) const;
    void Clear();

    // Swaps two entries (nothing when equal or out of range).
    void ExchangeItems(int AD1Index1, int AD1Index2);
    // Puts ANewItem at that position and gives back the header it held;
    // out of range, ANewItem is appended and nothing is given back.
    PZQHeader SwapItems(int AD1Index, PZQHeader ANewItem);
    // The same at the position of AOldItem (appended when it is not listed).
    PZQHeader SwapItems(const TZQHeader* AOldItem, PZQHeader ANewItem);

    // 1-based position of the listed header of that name (normalised), or 0.
    int FindHedNo(std::string_view Hed) const;
    // 1-based position of the first header whose long name is AName (case-blind), or 0.
    int FindHedName(std::string_view AName) const;
    // A valid free name: the suggestion, else one built from NextHedNo.
    std::string SuggestNewHeader(std::string_view Suggest);

    // Seeking headers by name and type code.
    bool SeekTypedHeader(std::string_view SeekHead, std::string_view HedType, int& hedno, TZQHeader*& HeadRec,
                         std::string& Emes) const;
    bool SeekTypedHeaderNX(std::string_view SeekHead, std::string_view HedType, TZQHeader*& HeadRec,
                           std::string& Emes) const;
    // As SeekTypedHeaderNX; a 2I header must have k columns, a 1C header strings of length k.
    bool SeekTypedHeaderColLen(std::string_view SeekHead, std::string_view HedType, int32_t k, TZQHeader*& HeadRec,
                               std::string& Emes) const;
    // The first value of a 2I header.
    bool IntFromHeader(std::string_view Head, int32_t& N, int& hedno, std::string& Emes) const;

    // The creation details kept in the headers set aside.
    bool GetCreationDate(std::string& S) const;
    bool GetCreationProg(std::string& S) const;
    bool GetCreationDetails(std::string& S) const;
    std::string HistoryCaption() const;

    // The sum of the cached element counts, and of the largest dimension of
    // the headers whose largest dimension exceeds LgOneDim.
    void GetMemSizesHarData(int64_t LgOneDim, int64_t& TotMemSize, int64_t& TotMemOneDim) const;
    // Sorts the list by coefficient name; other headers after (REfirst) or before them.
    bool SortHeadersByCoeffName(bool REfirst, std::string& Emes);

    // Puts a header into the list, or into its slot when it is one of the
    // file's creation, history and protection headers.
    void KeepOrAddHeader(PZQHeader AHead);
    bool CompleteHarFile(bool SortHeads, std::string& Emes);
    void CountRealsInHarFile();
    bool CreateHistoryHeader(std::string& Emes);
    bool SetCreationDateHeader(const std::string& Text, std::string& Emes);
    bool SetCreatingProgHeader(const std::string& Text, std::string& Emes);
    void MoveXXHeadersFirst();
    bool HasTreskalHistory() const;
    void ApplyTreskalRule();

    bool SaveHARasCSVFile(const std::string& fName, bool writedesc, bool writezeros, bool nolabrow,
                          bool coeffcol, bool headcol, char delimchar, int& nwrit, std::string& Emes) const;

    // Every listed header as a block of a text-array file.
    bool SaveHARasVelTextFile(const std::string& fName, std::string& Emes) const;

    // List operations (positions from 1).
    bool AddHeaderNil(PZQHeader& NewHeadRec, std::string& Emes);
    bool DeleteHeader(int hedno, std::string& Emes);
    bool PurgeNilHeaders(std::string& Emes);
    // The XX headers first, then the others by name (character codes).
    bool SortHeaders(std::string& Emes);
    bool AddHistoryLine(std::string_view NewStr, std::string& Emes);
    bool AddHistoryLines(const std::vector<std::string>& Lines, std::string& Emes);
    // Element counts of the real headers of at most 3 dimensions (those of
    // more than MaxSiz left out when MaxSiz > 0): their total and the largest.
    void SumRealSizes(int64_t MaxSiz, int64_t& Total, int64_t& Largest) const;
    // The largest header size whose total fits maxtotalsiz, and that total.
    int64_t FindTopSiz(int64_t maxtotalsiz, int64_t& Actualtotalsiz) const;

    // The first two listed headers of the same normalised name.
    bool FindDupeHeds(std::string& Head, int& H1, int& H2) const;
    // Name and duplicate checks before writing: a problem is reported in
    // Emes alone (the result is true).
    bool CheckHarFile(std::string& Emes);
    // Writes the whole model as a header-array file (New Fujitsu records).
    bool WriteHarFile(const std::string& fName, const std::string& ProgName, const std::string& DateString,
                      std::string& LabelsLostHeader, std::string& Emes);
    // The estimated size on file of all listed headers.
    int64_t GuessFileSize() const;

    std::vector<PZQHeader> FHeadList;
    PZQHeader CreationDateHeader;          // XXCD
    PZQHeader CreatingProgHeader;          // XXCR
    PZQHeader CreatingProgCompilerHeader;  // XXCP
    PZQHeader HistoryHeader;               // XXHS
    PZQHeader EncryptHeader;               // XXFF
    int32_t NextHedNo = 0;
    int32_t HNSet = 0;                  // set records in HSetData
    std::vector<PSetRec> HSetData;      // the file's set records, owned
    int32_t HNElm = 0;                  // entries of HElmData
    TZQDim1<std::string> HElmData;      // element names of the file
    double TotRealCount = 0.0;
    int32_t NumNegVars = 0;
    int32_t NumNaNVars = 0;
    bool OldLahey = false;
    bool FTreskal = false;

private:
    bool SeekHead(std::string_view SeekHead, int& hedno, TZQHeader*& HeadRec, std::string& Emes) const;
};

using PHarData = std::unique_ptr<THarData>;

// Texts of fixed-width fields: the N bytes at the start of P (empty when N
// is 0 or less or the first four bytes, within P, are all zero; false when
// P is shorter than N); trailing blanks removed; only digits, ASCII
// letters, "_" and "@" kept; and a name field read from a record.
bool BufToText(std::string& S, std::span<const uint8_t> P, int64_t N);
std::string TrimTrailingBlanks(std::string S);
std::string CleanName(std::string_view S);
bool ReadFixedText(std::string& S, TRecFields& P, int64_t N);

// Header names.
std::string NormalizeHeaderName(std::string_view Text);
bool IsXXName(std::string_view Name);
// Removes blanks, normalises the name and checks its characters and the reserved "XX".
bool CheckHeaderName(std::string& Name, std::string& Emes);
bool IsReservedHeaderName(std::string_view Name);
// The text after the first "#" (without a closing "#"), trimmed; else the text trimmed.
std::string ExtractHashText(std::string_view Text);

// Description records and their judging.
bool GetIntsExpected(const std::string& Code, const std::string& Storage, int32_t& n, std::string& Emes);
bool CouldBeV1Header(const THAV3Info& V3Info, const THAExtraInfo& Extra, std::string& Code,
                     std::string& Emes);
bool FindNDim(const TDims& Sizes, int32_t& n, std::string& Emes);
std::string DimensionText(const TDims& Sizes, const TSetNames& SetNames, int32_t n, bool Numeric);
bool CheckLimit(int64_t Value, int64_t Limit, const std::string& What, std::string& Emes);

// Reading the records of a description (F is the open record file).
bool GetDesc(TLaheyFile& F, TZQHeader& H, TIntsArr& Ints, bool IsFujitsu, std::string& Emes);
bool ReadHAV3Info(TLaheyFile& F, bool IsFujitsu, THAV3Info& V3Info, THAExtraInfo& Extra, std::string& Emes);
bool GetREData(TLaheyFile& F, TZQHeader& H, bool IsFujitsu, std::string& Emes);
bool GetOrgREData(TLaheyFile& F, const TDims& Dims, TREDetails& Details, TZQSetElements& SetElements, bool WasV3,
                  const THAExtraInfo& Extra, bool IsFujitsu, std::string& Emes);
// Reads the two records that open a version-3 block: one of 4 bytes behind
// the blank field (else the message What) and one of sizes, whose product
// (checked) is given back.
bool ReadV3BlockStart(TLaheyFile& F, bool IsFujitsu, const char* What, int64_t& Product, std::string& Emes);
// Reads a block of N strings of StrLen bytes into List (entries 1..N).
bool GetHarStrings(TLaheyFile& F, TZQDim1<std::string>& List, int32_t N, int32_t StrLen, bool IsV3,
                   bool IsFujitsu, std::string& Emes);

// Moves the set names of the set and element details into the header's
// set names (reversed order) and gives its number of dimensions.
bool TransferREData(TREDetails& Details, int32_t& NDim, const TZQSetElements& SetElements, TSetNames& SetNames,
                    const TDims& Dims, std::string& Emes);

// Writes the headers Heads in order, each as WriteHeadAsCSV writes it,
// calling Before(i) just before header i goes to F. The text of small
// headers is made in groups on several threads, each header into a text of
// its own, and written in order: the bytes written and the calls made are
// those of writing one header after the other. Stops at the first header
// that fails (Emes its message), whose text up to the failure has gone to F;
// Written counts the headers written before it.
bool WriteHeadsAsCSV(TTextFile& F, std::span<const TZQHeader* const> Heads, bool writedesc, bool writezeros,
                     bool nolabrow, bool coeffcol, bool headcol, char delimchar,
                     const std::function<void(std::size_t)>& Before, int& Written, std::string& Emes);

// True when a label holds the separator, a double quote, CR or LF.
bool LabelNeedsQuotes(std::string_view Label, char Sep);

// A label as a field of delimited text: in double quotes with each double
// quote doubled when it needs quotes, otherwise exactly as it stands.
std::string CsvLabel(std::string_view Label, char Sep);

// The label of one index of a dimension: its element name (as a field), or
// the index itself when the dimension has no element names; followed by sep.
std::string ElementLabel(const TZQDim1<std::string>& List, int32_t Index, char Sep);

// Sets entries from .. to of an array to one value: from below 0 means 0,
// to below 0 (or beyond) the last index; from above to fills nothing.
template <typename T>
void FillRange(std::vector<T>& A, int64_t from, int64_t to, const T& Value)
{
    if (A.empty()) return;
    const auto last = static_cast<int64_t>(A.size()) - 1;
    from = std::max<int64_t>(from, 0);
    to = to < 0 ? last : std::min(to, last);
    for (int64_t i = from; i <= to; ++i) A[static_cast<std::size_t>(i)] = Value;
}

// The largest number of headers a file model holds.
constexpr int MaxHeadCount = 110050;

// A new RE header without labels of NDim arguments (Dims in the header's
// reversed order; the unused entries 1).
bool CreateUnLabelledRE(PZQHeader& Head, const std::string& HeadName, const std::string& LongName, int32_t NDim,
                        const TDims& Dims, bool AllocHeadMat, std::string& Emes);
// The strings of a 1C header joined by delim, and its first string.
bool GetStringsFromHeader(const TZQHeader* Head, std::string& FoundString, std::string& Desc, std::string_view delim,
                          std::string& Emes);
bool GetStringFromHeader(const TZQHeader* Head, std::string& FoundString, std::string& Emes);

// A long name as a text array gives it: double quotes become single
// quotes, an empty name "?".
std::string QuoteLongName(std::string_view LongName);

// Gives each argument without a set name the name "Unk" and its size.
void FillUnkSetNames(TREDetails& Details, const TDims& Dims);
// Sets the set details of Head (which has no element lists yet) from N set
// records, with copies of their element lists.
bool SetREDetailsFromZQSetRecArr(const TZQSetRecArr& Sets, std::string_view CoeffName, int32_t N, TZQHeader* Head,
                                 std::string& Emes);

// Record writers of a version-1 header. Ints holds NInts values; Dims[k] is
// the size of argument k in file order.
bool WriteDesc(TLaheyFile& F, const std::string& TypeCode, const std::string& Storage, const std::string& LongName,
               std::span<const int32_t> Ints, int32_t NInts, bool IsFujitsu, std::string& Emes);
bool WriteOrgREData(TLaheyFile& F, const TREDetails& Details, const TDims& Dims, const TZQSetElements& SetElements,
                    bool IsFujitsu, std::string& Emes);
// One header: its name record, description and data.
bool WriteHead(TZQHeader& H, TLaheyFile& F, bool IsFujitsu, std::string& Emes);
// A new empty model with its creation headers.
bool NewHarFile(PHarData& HarData, const std::string& ProgName, const std::string& DateString, bool SortHeads,
                std::string& Emes);

// The suite's Boolean settings: section "Software\MODLARK" of the settings
// store that stands in for the current user's registry.
bool GetSuiteRegBool(const std::string& ValueName, bool Default);
bool GetSuiteRegBool(const std::string& ValueName, bool Default, bool& Exists);
// Real headers are written sparse when more than this percentage of their
// cells are zero (100: never). Set by HarfileStartup from "UseSparse".
extern int32_t SparseThreshold;
void HarfileStartup();

// Reading and releasing a whole file.
bool ReadHarFile(const std::string& FileName, PHarData& HarData, bool SortHeads, bool IgnoreBadHeaders,
                 bool& SomeBadHeaders, std::string& Emes);
bool ReadMoreIntoHarFile(const std::string& FileName, THarData& HarData, bool SortHeads,
                         bool IgnoreBadHeaders, bool& SomeBadHeaders, std::string& Emes);
bool FreeHarData(PHarData& HarData, std::string& Emes);
bool FreeHead(PZQHeader& Head, std::string& Emes);
bool Create1C(PZQHeader& Head, const std::string& HeadName, const std::string& LongName,
              TZQDim1<std::string>& Strings, int32_t NumString, int32_t LenString, std::string& Emes);

}  // namespace telvorn
