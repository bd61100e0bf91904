// The lookup pass of the header mapping file reader: each lookup starts
// where the previous one ended, once more from the top when needed, so a
// file in variable order is read once, and a variable that is missing reads
// it twice and leaves it rewound.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/units.h"
#include "ravlin/readmp.h"
#include "support/process.h"

namespace {

namespace units = platform::units;
using platform::ftext;

constexpr int unit = 71;

struct lookup {
    ftext header{4};
    std::int32_t nodims = 0;
    std::array<std::int32_t, 7> dims{};
    bool vfound = false;
};

lookup find(std::string_view name)
{
    lookup l;
    ftext errmes(70);
    std::int32_t mmhead = 0;
    std::vector<ftext> var;
    readmp(unit, 2, name, static_cast<std::int32_t>(name.size()), {l.header, l.nodims, {l.dims, 7, "MAXDIM"}, l.vfound},
           {}, mmhead, "MMHEAD", var, 0, errmes);
    return l;
}

// The line the file gives next, so where the lookup left it.
std::string next_line()
{
    std::string line;
    units::read_line(unit, line);
    return line;
}

class ReadmpLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::write_file(dir / "m.map", "AAAA p 2 3 2\n! comment\nBBBB x\nCCCC tax 1\nDDDD gdp 1 2\n");
        const std::string name = (dir / "m.map").string();
        units::open_spec spec{.name = name, .status = units::file_status::old};
        ASSERT_EQ(units::open(unit, spec), 0);
    }
    void TearDown() override { units::close(unit); }
    testsupport::temp_dir dir;
};

TEST_F(ReadmpLookup, InOrderReadsOnce)
{
    const lookup p = find("p");
    EXPECT_TRUE(p.vfound);
    EXPECT_EQ(p.header.full(), "AAAA");
    EXPECT_EQ(p.nodims, 2);
    EXPECT_EQ(p.dims[0], 3);
    EXPECT_EQ(p.dims[1], 2);
    const lookup x = find("X");  // case-blind
    EXPECT_TRUE(x.vfound);
    EXPECT_EQ(x.header.full(), "BBBB");
    EXPECT_EQ(x.nodims, -1);
    // One dimension without its size: no dimensions.
    const lookup tax = find("tax");
    EXPECT_EQ(tax.header.full(), "CCCC");
    EXPECT_EQ(tax.nodims, -1);
    EXPECT_EQ(next_line(), "DDDD gdp 1 2");
}

TEST_F(ReadmpLookup, EarlierLineFoundFromTheTop)
{
    EXPECT_TRUE(find("tax").vfound);
    const lookup p = find("p");
    EXPECT_TRUE(p.vfound);
    EXPECT_EQ(next_line(), "! comment");
}

TEST_F(ReadmpLookup, MissingVariableLeavesTheFileRewound)
{
    EXPECT_TRUE(find("x").vfound);
    const lookup none = find("exp");
    EXPECT_FALSE(none.vfound);
    EXPECT_EQ(next_line(), "AAAA p 2 3 2");
}

}  // namespace
