// Builders of telvorn models for the writer's tests: real headers of given
// arguments and values, integer and string headers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harmodel/harfile.h"

namespace writesupport {

using namespace telvorn;

// One argument of a real header. The size alone sets the matrix length; elements, when given,
// should hold that many names, which real_header does not compare.
struct set_arg {
    std::string set;  // empty: no set name
    int32_t size;
    std::vector<std::string> elements;  // empty: unknown elements
};

// Puts an empty string at index 0, so that the names count from 1: {"a", "b"} becomes "", "a",
// "b".
inline TZQDim1<std::string> list_of(const std::vector<std::string>& names)
{
    TZQDim1<std::string> l{""};
    l.insert(l.end(), names.begin(), names.end());
    return l;
}

// A real header of the given arguments (file order) with values v(i) for
// cell i of the flat store.
inline PZQHeader real_header(const std::string& name, const std::string& code, const std::vector<set_arg>& args,
                      float (*v)(int64_t))
{
    auto h = std::make_unique<TZQHeader>(name, name + " values");
    h->FHeadTypeCode = code;
    h->OrgHeadType = code;
    h->StoreMethod = "FULL";
    h->IsRealType = true;
    // Dimensions without an argument keep length 1, so they don't change the number of cells.
    SetDimsToOne(h->OrigDims);
    h->OrigNDim = static_cast<int32_t>(args.size());
    h->redetails.AcDim = h->OrigNDim;
    h->redetails.AcDmKn = true;
    h->redetails.stknow = true;
    h->redetails.csname = "coef";
    for (std::size_t a = 0; a < args.size(); ++a) {
        const int i = static_cast<int>(a) + 1;
        // File order runs backwards through the dimensions: the first argument goes to 7, the
        // second to 6, so at most seven fit. Sizes 3 and 2 give a 2 x 3 table. The redetails
        // arrays below keep file order, from 1.
        h->OrigDims[8 - i] = args[a].size;
        h->SetNames[8 - i] = args[a].set;
        h->redetails.StName[static_cast<std::size_t>(i)] = args[a].set;
        h->redetails.RDelst[static_cast<std::size_t>(i)] = args[a].elements.empty() ? 'u' : 'k';
        if (!args[a].elements.empty()) h->SetElements[8 - i] = list_of(args[a].elements);
    }
    // The store is sized from OrigDims, so these must be complete by now.
    EXPECT_TRUE(h->RealMat.AllocMat(h->OrigDims).OK);
    std::span<float> cells = h->RealMat.Cells();
    for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = v(static_cast<int64_t>(k));
    h->FElemCount = static_cast<int64_t>(cells.size());
    return h;
}

// names("r", 3) gives r1, r2, r3.
inline std::vector<std::string> names(const std::string& stem, int n)
{
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

inline PZQHeader int_header(const std::string& name, int32_t rows, int32_t cols)
{
    auto h = std::make_unique<TZQHeader>(name, "Integers");
    h->FHeadTypeCode = "2I";
    h->StoreMethod = "FULL";
    h->NumRow = rows;
    h->NumCol = cols;
    // One extra row and column, because cells are counted from 1; index 0 stays zero.
    h->IntArr.assign(static_cast<std::size_t>(rows) + 1, std::vector<int32_t>(static_cast<std::size_t>(cols) + 1));
    // Row 2, column 3 holds 32. Values are distinct for up to ten rows, so a swapped row and
    // column shows.
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c) h->IntArr[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 10 * c + r;
    return h;
}

inline PZQHeader string_header(const std::string& name, std::vector<std::string> strings, int32_t len)
{
    PZQHeader h;
    TZQDim1<std::string> l = list_of(strings);
    std::string emes;
    // Create1C makes the header. The count passed leaves out the blank entry at index 0 of the
    // list.
    EXPECT_TRUE(Create1C(h, name, "Strings", l, static_cast<int32_t>(strings.size()), len, emes)) << emes;
    return h;
}

}  // namespace writesupport
