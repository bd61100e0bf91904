// Headers written as text arrays (compared with golden files checked by
// hand), and the report of the cells below a limit.
#include "harmodel/harfile.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/process.h"
#include "harmodel/txtfile.h"

#include "model_support.h"

namespace {

using namespace telvorn;
using modelsupport::dims;
using modelsupport::fixed_memory;


// A real header of sizes (file order) with the given values, its first
// argument the set COM of elements c1.., the others unknown.
PZQHeader real(const std::string& name, const std::string& long_name, std::vector<int32_t> sizes,
               std::vector<float> values)
{
    auto h = std::make_unique<TZQHeader>(name, long_name);
    h->FHeadTypeCode = "RE";
    h->IsRealType = true;
    // Every size starts at 1, so arguments that are not given do not change the number of cells;
    // with no sizes at all one cell remains.
    SetDimsToOne(h->OrigDims);
    h->OrigNDim = static_cast<int32_t>(sizes.size());
    // The first size goes to entry 7, the second to entry 6 and so on: {2, 3} gives entries 7 and
    // 6 the sizes 2 and 3.
    for (std::size_t k = 0; k < sizes.size(); ++k) h->OrigDims[7 - static_cast<int>(k)] = sizes[k];
    if (!sizes.empty()) {
        h->SetNames[7] = "COM";
        h->SetElements[7] = {""};
        for (int32_t e = 1; e <= sizes[0]; ++e) h->SetElements[7].push_back("c" + std::to_string(e));
    }
    EXPECT_TRUE(h->RealMat.AllocMat(h->OrigDims).OK);
    // The list must not be longer than the matrix, since the copy does not check. Its first index
    // runs fastest: in a 2 x 3 header, value 2 belongs to c2 in column 1.
    std::copy(values.begin(), values.end(), h->RealMat.Cells().begin());
    return h;
}

std::string as_text(const THarData& data)
{
    testsupport::temp_dir dir;
    const std::string path = (dir / "out.txt").string();
    std::string emes;
    EXPECT_TRUE(data.SaveHARasVelTextFile(path, emes)) << emes;
    return testsupport::read_file(path);
}

// The headers differ in the points that shape a block: two, three and four arguments, quotes in
// the long name, an empty long name, a scalar, a size of 0, strings with trailing blanks, and
// integers.
TEST(TextArrays, BlocksOfEachType)
{
    fixed_memory memory;
    THarData data;
    data.AddItem(real("ABCD", "Sales", {2, 3}, {1, 2, 3, 4, 5, 6}));
    data.AddItem(real("TRI", "Say \"three\"", {2, 3, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    data.AddItem(real("FOUR", "", {1, 1, 2, 2}, {1, 2, 3, 4}));
    data.AddItem(real("SCAL", "One value", {}, {0.25f}));
    data.AddItem(real("NONE", "No cells", {2, 0}, {}));
    PZQHeader strings;
    TZQDim1<std::string> list{"", "alpha", "beta  "};
    std::string emes;
    ASSERT_TRUE(Create1C(strings, "STRS", "Strings", list, 2, 6, emes));
    data.AddItem(std::move(strings));
    auto ints = std::make_unique<TZQHeader>("ROW", "One row");
    ints->FHeadTypeCode = "2I";
    ints->NumRow = 1;
    ints->NumCol = 5;
    // Row 0 and column 0 are fillers, so the five values sit in row 1 at columns 1 to 5.
    ints->IntArr = {{}, {0, 1, 2, 3, 4, 5}};
    data.AddItem(std::move(ints));
    testsupport::expect_golden("telvorn/text_arrays.txt", as_text(data));
}

TEST(TextArrays, ScaleAndRefusals)
{
    fixed_memory memory;
    PZQHeader h = real("ABCD", "Sales", {2}, {0.25f, -1.5f});
    testsupport::temp_dir dir;
    const std::string path = (dir / "one.txt").string();
    std::string emes;
    // Every value is multiplied by the scale: 0.25 * 100 = 25 and -1.5 * 100 = -150. Both inputs
    // are exact in binary, so the text has no rounding digits.
    ASSERT_TRUE(h->SaveHeaderAsVelTextFile(path, 100, emes)) << emes;
    EXPECT_EQ(testsupport::read_file(path),
              "2 Real SpreadSheet Header \"ABCD\" LongName \"Sales\";\r\n25\r\n-150\r\n");
    h->FHeadTypeCode = "2R";
    h->IsRealType = false;
    EXPECT_FALSE(h->SaveHeaderAsVelTextFile(path, 1, emes));
    EXPECT_EQ(emes, "unknown header type: \"2R\" [WriteHeadAsText] [SaveHeaderAsVelTextFile]");
    PZQHeader short_store = real("ABCD", "Sales", {2}, {1, 2});
    // The header now claims three cells while the matrix holds two, and the writer has to notice
    // this before it reads past the end.
    short_store->OrigDims[7] = 3;
    EXPECT_FALSE(short_store->SaveHeaderAsVelTextFile(path, 1, emes));
    EXPECT_EQ(emes, "RealMat holds 2 values for 3 cells [WriteHeadAsText] [SaveHeaderAsVelTextFile]");
}

TEST(TextArrays, CellsBelowALimit)
{
    fixed_memory memory;
    PZQHeader h = real("ABCD", "Sales", {2, 2}, {5, -1, std::numeric_limits<float>::quiet_NaN(), 3});
    std::string list;
    int32_t n = 0;
    std::string emes;
    // The cells are (c1,1) = 5, (c2,1) = -1, (c1,2) = NaN and (c2,2) = 3. Three are listed for
    // limit 4: the NaN counts as below it and is shown as 0. REG has no names here, so the second
    // argument appears as an index.
    EXPECT_TRUE(h->SomeElmsLessThan(list, n, 4, 10, ',', emes));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(list, "There were 3 elements less than 4, as follows:\r\nCOM,index 2,\tValue\r\nc2,1, \t-1\r\n"
                    "c1,2, \t0\r\nc2,2, \t3");
    // The fourth parameter caps the list. With 1, only the first hit is shown and the opening
    // sentence changes.
    EXPECT_TRUE(h->SomeElmsLessThan(list, n, 4, 1, ',', emes));
    EXPECT_EQ(list, "The first 1 elements less than 4 were:\r\nCOM,index 2,\tValue\r\nc2,1, \t-1");
    // Only the type code changes and the cells stay, yet nothing is reported: a header of another
    // type gives zero hits and still returns true.
    h->FHeadTypeCode = "2I";
    EXPECT_TRUE(h->SomeElmsLessThan(list, n, 4, 10, ',', emes));
    EXPECT_EQ(list, "There were NO elements less than 4");
    EXPECT_EQ(n, 0);
}

}  // namespace
