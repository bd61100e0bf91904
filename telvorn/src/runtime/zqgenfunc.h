// TDynArray: a growable array of values with a few helpers.
#pragma once

#include <vector>

namespace telvorn {

template <typename T>
struct TDynArray {
    std::vector<T> A;

    // An array of n default values (none when n is negative).
    static TDynArray Create(int n)
    {
        TDynArray d;
        if (n > 0) d.A.resize(static_cast<std::size_t>(n));
        return d;
    }
    TDynArray& Add(const T& s)
    {
        A.push_back(s);
        return *this;
    }
    void AddVal(const T& s) { A.push_back(s); }
    // i below 0 replaces the last value when there is one; i at or beyond
    // the length (or an empty array) appends; else replaces entry i.
    void SetVal(const T& s, int i)
    {
        if (i < 0 && !A.empty()) A.back() = s;
        else if (A.empty() || i < 0 || static_cast<std::size_t>(i) >= A.size()) A.push_back(s);
        else A[static_cast<std::size_t>(i)] = s;
    }
    int Length() const { return static_cast<int>(A.size()); }
};

}  // namespace telvorn
