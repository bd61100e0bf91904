#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fmt.h"
#include "platform/units.h"
#include "support/process.h"

namespace {

namespace fmt = platform::fmt;
namespace units = platform::units;

// Three integers read list-directed from a text; untouched ones stay -1.
struct int_list_case {
    const char* text;
    std::int32_t i, j, k;
    int status;
};

TEST(FmtRead, ListDirectedIntegers)
{
    const std::vector<int_list_case> cases = {
        {" 12, -3 4*7 1.5e2 ", 12, -3, 7, 0},
        {"1 2/ 3", 1, 2, -1, 0},
        {"1,,3", 1, -1, 3, 0},
        {",2", -1, 2, -1, units::ios_end_of_file},
        {"2*5 9", 5, 5, 9, 0},
        {"2* 9", -1, -1, 9, 0},
        {"+5 , 6 ,7", 5, 6, 7, 0},
        {"1 2", 1, 2, -1, units::ios_end_of_file},
        {"1 x", 1, -1, -1, units::ios_bad_value},
        {"1.5", -1, -1, -1, units::ios_bad_value},
        {"3000000000", -1, -1, -1, units::ios_bad_value},
        {"-2147483648 2147483647 0", -2147483647 - 1, 2147483647, 0, 0},
        {"1\n2\n3", 1, 2, 3, 0},
        {"", -1, -1, -1, units::ios_end_of_file},
    };
    for (const auto& c : cases) {
        std::int32_t i = -1, j = -1, k = -1;
        EXPECT_EQ(fmt::read_list(c.text, {&i, &j, &k}), c.status) << c.text;
        EXPECT_EQ(i, c.i) << c.text;
        EXPECT_EQ(j, c.j) << c.text;
        EXPECT_EQ(k, c.k) << c.text;
    }
}

TEST(FmtRead, ListDirectedReals)
{
    double d = 0;
    float r = 0;
    ASSERT_EQ(fmt::read_list("1.5d3 2.5-3", {&d, &r}), 0);
    EXPECT_EQ(d, 1500.0);
    EXPECT_EQ(r, 2.5e-3f);
    float a = 0, b = 0, c = 0, e = 0;
    ASSERT_EQ(fmt::read_list("1.5D3 2.5-3 -4e+2 .5 7.", {&a, &b, &c, &d, &e}), 0);
    EXPECT_EQ(c, -400.0f);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(e, 7.0f);
    ASSERT_EQ(fmt::read_list("inf -Infinity nan", {&r, &d, &a}), 0);
    EXPECT_TRUE(std::isinf(r) && r > 0);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_TRUE(std::isnan(a));
    ASSERT_EQ(fmt::read_list("0.1 1e39 1e-50", {&d, &r, &a}), 0);
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(std::isinf(r));
    EXPECT_EQ(a, 0.0f);
    ASSERT_EQ(fmt::read_list("1.5 xyz", {&r}), 0);   // the rest after the last item is not looked at
    EXPECT_EQ(r, 1.5f);
    EXPECT_EQ(fmt::read_list("   ", {&r}), units::ios_end_of_file);
    for (const char* bad : {"1e", "1.2.3", "e5", "--1", "1+", "abc"}) EXPECT_EQ(fmt::read_list(bad, {&d}), units::ios_bad_value) << bad;
    std::int64_t big = 0;
    ASSERT_EQ(fmt::read_list("3000000000", {&big}), 0);
    EXPECT_EQ(big, 3000000000);
}

TEST(FmtRead, ListDirectedTexts)
{
    platform::ftext a(4), b(4);
    std::int32_t n = 0;
    ASSERT_EQ(fmt::read_list("'it''s long', abc 9", {&a, &b, &n}), 0);
    EXPECT_EQ(a.full(), "it's");
    EXPECT_EQ(b.full(), "abc ");
    EXPECT_EQ(n, 9);
}

TEST(FmtRead, ListReaderTakesRecordsUntilTheListIsComplete)
{
    std::int32_t x = 0, y = 0, z = 0;
    fmt::list_reader reader({&x, &y, &z});
    EXPECT_EQ(reader.take("1 2"), 1);
    EXPECT_EQ(reader.take(",3"), 0);   // the comma ends the 2, it is no null value
    EXPECT_EQ(z, 3);
    EXPECT_TRUE(reader.complete());
}

TEST(FmtRead, FormattedFields)
{
    std::int32_t i = -1, j = -1;
    EXPECT_EQ(fmt::read(" 1 2 ", "(I8)", {&i}), 0);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(fmt::read("        ", "(I8)", {&i}), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(fmt::read("", "(I8)", {&i}), 0);   // a short record reads as blanks
    EXPECT_EQ(i, 0);
    EXPECT_EQ(fmt::read(" -1 2 ", "(I4)", {&i}), 0);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(fmt::read("abc", "(I4)", {&i}), units::ios_bad_value);
    EXPECT_EQ(fmt::read("12345", "(2I2)", {&i, &j}), 0);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 34);
    EXPECT_EQ(fmt::read("1\n2", "(I3)", {&i, &j}), 0);   // reversion takes the next record
    EXPECT_EQ(j, 2);
    EXPECT_EQ(fmt::read("1", "(I3)", {&i, &j}), units::ios_end_of_file);
    double d = 0;
    EXPECT_EQ(fmt::read("   12345", "(F8.3)", {&d}), 0);
    EXPECT_EQ(d, 12.345);
    EXPECT_EQ(fmt::read(" 1.5", "(F8.3)", {&d}), 0);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(fmt::read("1.5E2", "(E10.2)", {&d}), 0);
    EXPECT_EQ(d, 150.0);
    EXPECT_EQ(fmt::read("1", "(F5.1)", {&i}), units::ios_bad_format);
}

TEST(FmtRead, TextFieldsCutAndPad)
{
    platform::ftext t(6);
    EXPECT_EQ(fmt::read("abcdefghij", "(A)", {&t}), 0);
    EXPECT_EQ(t.full(), "abcdef");
    EXPECT_EQ(fmt::read("ab", "(A)", {&t}), 0);
    EXPECT_EQ(t.full(), "ab    ");
    EXPECT_EQ(fmt::read("abcdefgh", "(A8)", {&t}), 0);   // a wider field keeps its right end
    EXPECT_EQ(t.full(), "cdefgh");
    EXPECT_EQ(fmt::read("abcdefgh", "(A2,1X,A3)", {&t, &t}), 0);
    EXPECT_EQ(t.full(), "def   ");
    std::string s;
    EXPECT_EQ(fmt::read("whole line  ", "(A)", {&s}), 0);
    EXPECT_EQ(s, "whole line  ");
}

TEST(FmtRead, TransfersOnUnits)
{
    testsupport::temp_dir dir;
    units::open_spec spec;
    spec.name = (dir / "n.txt").string();
    spec.status = units::file_status::new_file;
    ASSERT_EQ(units::open(15, spec), 0);
    EXPECT_EQ(fmt::write_unit(15, "(3I5)", {1, 2, 3, 4}), 0);
    EXPECT_EQ(fmt::write_unit(15, "(A)", {"1 2"}), 0);
    EXPECT_EQ(fmt::write_unit(15, "(A)", {"3 /"}), 0);
    ASSERT_EQ(units::rewind(15), 0);
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(fmt::read_unit(15, "(3I5)", {&a, &b, &c, &d}), 0);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(fmt::read_list_unit(15, {&a, &b, &c, &d}), 0);
    EXPECT_EQ(a + b + c, 6);
    EXPECT_EQ(fmt::read_list_unit(15, {&a}), units::ios_end_of_file);
    EXPECT_EQ(units::close(15), 0);
    EXPECT_EQ(testsupport::read_file(dir / "n.txt"), "    1    2    3\n    4\n1 2\n3 /\n");
}

}  // namespace
