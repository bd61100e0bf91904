// Temporary stand-in for the nested arrays until they are on main (same
// names and signatures, trivial bodies).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace telvorn {

struct TDims {
    std::array<int32_t, 7> V{};
    // Subscripts count from 1 to 7. For k = 0 the cast turns -1 into a huge index, so at() throws
    // just as it does for 8.
    int32_t& operator[](int k) { return V.at(static_cast<std::size_t>(k - 1)); }
    int32_t operator[](int k) const { return V.at(static_cast<std::size_t>(k - 1)); }
    bool operator==(const TDims&) const = default;
};
template <class T> using TZQDim1 = std::vector<T>;
template <class T> using TZQDim2 = std::vector<std::vector<T>>;
using TZQSetElements = std::array<TZQDim1<std::string>, 8>;
using Single = float;
using Integer = int32_t;

inline void SetDimsToOne(TDims& D) { D.V.fill(1); }
inline int64_t DimsElemCount(const TDims& D)
{
    // The product is taken in 64 bits. Dims left at their initial zeros give 0, so unused
    // dimensions must be set to 1.
    int64_t n = 1;
    for (int32_t v : D.V) n *= v;
    return n;
}
inline bool CheckArrayMem(const TDims&, int32_t, std::string& Msg) { Msg.clear(); return true; }
inline bool CheckArrayMem(const TDims&, std::string& Msg) { Msg.clear(); return true; }
inline uint32_t AvailMemBudgetMB() { return 100000; }

template <class T> class TZQMatBase {
public:
    // The span views Root directly and dangles once AllocStorage replaces the block.
    std::span<T> Cells() { return {Root.get(), FCellCount}; }
    std::span<const T> Cells() const { return {Root.get(), FCellCount}; }
    bool HasRoot() const { return Root != nullptr; }
    // DimLen must be set first, since the count comes from it. The new cells start at zero, and a
    // count of 0 still leaves HasRoot true.
    void AllocStorage()
    {
        FCellCount = static_cast<std::size_t>(DimsElemCount(DimLen));
        Root = std::make_unique<T[]>(FCellCount);
    }
    std::unique_ptr<T[]> Root;
    TDims DimLen;
    int64_t NaNCount = 0;
    std::size_t FCellCount = 0;
};

inline bool AllocRealZQMat(TZQMatBase<Single>& AMat, const TDims& ADimsHigh, std::string& Msg)
{
    Msg.clear();
    AMat.DimLen = ADimsHigh;
    AMat.AllocStorage();
    return true;
}

inline bool AllocIntArr2(TZQDim2<Integer>& A, int32_t ARows, int32_t ACols, std::string& Msg)
{
    Msg.clear();
    // The extra row and column make subscripts up to ARows and ACols valid: 2 by 3 gives 3 rows of
    // 4 zeros. Earlier contents are dropped.
    A.assign(static_cast<std::size_t>(ARows > 0 ? ARows + 1 : 0),
             std::vector<Integer>(static_cast<std::size_t>(ACols > 0 ? ACols + 1 : 0)));
    return true;
}

}  // namespace telvorn
