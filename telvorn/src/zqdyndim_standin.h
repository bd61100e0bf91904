// Temporary stand-in for the nested arrays until they are on main.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace telvorn {

using TDims = std::array<int32_t, 8>;  // entries 1..7
template <class T> using TZQDim1 = std::vector<T>;
template <class T> using TZQDim2 = std::vector<std::vector<T>>;
using TZQSetElements = std::array<TZQDim1<std::string>, 8>;

template <class T> struct TZQMatBase {
    std::vector<T> Cells;   // natural order, entry 7 fastest
    TDims DimLen{};
    int64_t NaNCount = 0;
};

}  // namespace telvorn
