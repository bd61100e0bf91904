// Lengths and counts of a header description, and the description of a
// header in the earlier version-3 form ("03").
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace telvorn {

// Fixed arrays indexed 1..15 (slot 0 unused).
using TIntsArr = std::array<int32_t, 16>;
using TInt64Arr = std::array<int64_t, 16>;

// Lengths and counts of a description.
struct THAExtraInfo {
    int32_t LenHeader = 0;
    int32_t LenLongName = 0;
    int32_t MaxLenSetName = 0;
    int32_t MaxLenSetEltName = 0;
    int32_t LenCoeffName = 0;
    int32_t NumBytesOneValue = 0;
    int32_t NumberExtraRecords = 0;
    bool KnowNumSetAndElt = false;
    int32_t NumSetHere = 0;
    int32_t NumSetEltHereI4 = 0;
    int64_t NumSetEltHereI8 = 0;
    int32_t StringLength = 0;

    void Clear() { *this = THAExtraInfo{}; }
};

// The defaults of a version-1 description: names of 4, 70 and 12 characters.
void InitHAExtraInfoV1(THAExtraInfo& AInfo);

// An "03" description: names, data-type letters, storage and sizes.
struct THAV3Info {
    std::string V3Header;
    std::string V3LongName;
    std::string V3DType;
    std::string V3StoreMethod;
    int32_t V3NumDims = 0;
    TIntsArr V3SizeArrayI4{};
    TInt64Arr V3SizeArrayI8{};

    void Clear() { *this = THAV3Info{}; }
};

// A header's version-3 description, made only for a header read from such
// records: the others, nearly all, carry a pointer instead of its 300-odd
// bytes. A copy copies the description.
class THAV3InfoBox {
public:
    THAV3InfoBox() = default;
    THAV3InfoBox(const THAV3InfoBox& A) : FInfo(A.FInfo ? std::make_unique<THAV3Info>(*A.FInfo) : nullptr) {}
    THAV3InfoBox& operator=(const THAV3InfoBox& A)
    {
        if (this != &A) FInfo = A.FInfo ? std::make_unique<THAV3Info>(*A.FInfo) : nullptr;
        return *this;
    }
    THAV3InfoBox(THAV3InfoBox&&) noexcept = default;
    THAV3InfoBox& operator=(THAV3InfoBox&&) noexcept = default;
    ~THAV3InfoBox() = default;

    // The description; an empty one when none was made.
    const THAV3Info& Get() const;
    // The description, made empty on first use.
    THAV3Info& Make();
    void Reset() { FInfo.reset(); }

private:
    std::unique_ptr<THAV3Info> FInfo;
};

}  // namespace telvorn
