// Component numbers back to element positions, component lists expanded into
// flat arrays, and the shocks of listed components.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "solution/lists/fillc.h"
#include "solution/lists/fillsh.h"
#include "solution/lists/zqcnta.h"

namespace {

using hartext_tests::expect_stop;
using platform::ftext;

class component_numbers : public hartext_tests::fresh_state {};

// Numbers count from 1. With sizes 2 and 3, number 4 is 1 + (2 - 1) + 2 * (2 - 1), which gives
// positions (2, 2).
TEST_F(component_numbers, positions_of_components_first_argument_fastest)
{
    const std::array<std::int32_t, 2> sizes{2, 3};
    const std::vector<std::pair<std::int32_t, std::array<std::int32_t, 2>>> cases = {
        {1, {1, 1}}, {2, {2, 1}}, {3, {1, 2}}, {4, {2, 2}}, {6, {2, 3}}};
    for (const auto& [cmpno, expected] : cases) {
        // Longer than the two arguments and filled with zeros, so that a write past the second
        // position shows up in arg[2].
        std::array<std::int32_t, 7> arg{};
        ftext errmes(80);
        zqcnta(cmpno, 2, 7, sizes, arg, errmes);
        EXPECT_EQ(arg[0], expected[0]) << cmpno;
        EXPECT_EQ(arg[1], expected[1]) << cmpno;
        EXPECT_EQ(arg[2], 0) << cmpno;
        EXPECT_TRUE(errmes.is_blank());
    }
    std::array<std::int32_t, 3> seven_sizes{4, 5, 6};
    std::array<std::int32_t, 3> arg{};
    ftext errmes(80);
    // The strides are 1, 4 and 4 * 5 = 20. The number is 112, and the steps 3, 2 and 5 give
    // positions 4, 3 and 6.
    zqcnta(1 + 3 + 4 * 2 + 20 * 5, 3, 3, seven_sizes, arg, errmes);
    EXPECT_EQ(arg, (std::array<std::int32_t, 3>{4, 3, 6}));
}

TEST_F(component_numbers, no_arguments_leave_the_positions_alone)
{
    std::array<std::int32_t, 2> arg{9, 9};
    ftext errmes(80);
    // With no arguments the sizes may be empty, and the number 5 is not refused.
    zqcnta(5, 0, 2, {}, arg, errmes);
    EXPECT_EQ(arg, (std::array<std::int32_t, 2>{9, 9}));
}

TEST_F(component_numbers, bad_numbers_and_sizes_stop)
{
    const std::array<std::int32_t, 2> sizes{2, 3};
    std::array<std::int32_t, 7> arg{};
    ftext errmes(80);
    // Sizes 2 and 3 make 6 components, so 7 is the first number too big. (7 - 1) / 2 = 3 is the N1
    // printed, and an argument of size 3 allows only 0 to 2 steps.
    const auto r = hartext_tests::run([&] { zqcnta(7, 2, 7, sizes, arg, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find(" CMPNO=7, NARG=2, N1=3.000000, SETSZ(NARG)=3.000000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(E-CMPNO too big)"), std::string::npos) << r.out;
    expect_stop([&] { zqcnta(0, 2, 7, sizes, arg, errmes); }, "E-Argument out of range", "ZQCNTA");
    // A first size of 0 would otherwise become a divisor.
    const std::array<std::int32_t, 2> empty_first{0, 3};
    expect_stop([&] { zqcnta(1, 2, 7, empty_first, arg, errmes); }, "E-Cannot divide by DIV here", "ZQCNTA");
    // The limit is 7 arguments, whatever room the caller has: arg8 could hold all eight positions.
    const std::array<std::int32_t, 8> eight{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::int32_t, 8> arg8{};
    expect_stop([&] { zqcnta(1, 8, 8, eight, arg8, errmes); }, "E-NARG too big", "ZQCNTA");
}

TEST_F(component_numbers, huge_set_sizes_do_not_overflow_the_products)
{
    // 7 sizes of 2^16: the products pass 64 bits; the last positions are 1.
    const std::array<std::int32_t, 7> sizes{65536, 65536, 65536, 65536, 65536, 65536, 65536};
    std::array<std::int32_t, 7> arg{};
    ftext errmes(80);
    // The number is 196613. Less 1 it is 3 * 65536 + 4, so the first position is 5, the second 4,
    // and nothing is left for the others.
    zqcnta(65536 * 3 + 5, 7, 7, sizes, arg, errmes);
    EXPECT_EQ(arg, (std::array<std::int32_t, 7>{5, 4, 1, 1, 1, 1, 1}));
}

struct list_model {
    std::vector<std::int32_t> sizes;
    std::vector<ftext> names;
    // A count equal to the variable's size means all its components, and 0 means none. Only counts
    // in between have entries in flat.
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> flat;
};

list_model three_variables()
{
    // x1 is taken whole (3 of 3), x2 not at all, and the third variable has 2 of its 4 components
    // listed. So flat holds just 2 and 4, both for the third.
    list_model m{{3, 5, 4}, {}, {3, 0, 2}, {2, 4}};
    for (const char* n : {"x1", "x2", "longvariablename99"}) m.names.emplace_back(15, n);
    return m;
}

TEST_F(component_numbers, flat_arrays_of_a_component_list)
{
    const list_model m = three_variables();
    std::vector<ftext> finaln(6, ftext(12));
    std::vector<std::int32_t> finalv(6, -1);
    std::vector<std::int32_t> finali(6, -1);
    std::int32_t nfinal = -1;
    ftext errmes(80);
    // 3 + 0 + 2 components give five entries. The arrays have six, and the -1 in the last shows
    // that nothing is written past nfinal.
    fillc(3, m.sizes, m.names, m.counts, 2, 2, m.flat, 6, nfinal, finaln, finalv, finali, errmes);
    ASSERT_EQ(nfinal, 5);
    EXPECT_EQ(finalv, (std::vector<std::int32_t>{1, 1, 1, 3, 3, -1}));
    EXPECT_EQ(finali, (std::vector<std::int32_t>{1, 2, 3, 2, 4, -1}));
    EXPECT_EQ(finaln[0].full(), "x1          ");
    EXPECT_EQ(finaln[4].full(), "longvariable");  // cut at the width of finaln
    EXPECT_TRUE(errmes.is_blank());
}

TEST_F(component_numbers, flat_arrays_refuse_reads_and_writes_outside_the_tables)
{
    const list_model m = three_variables();
    std::vector<ftext> finaln(6, ftext(12));
    std::vector<std::int32_t> finalv(6);
    std::vector<std::int32_t> finali(6);
    std::int32_t nfinal = 0;
    ftext errmes(80);
    // Five entries are needed and 4 declared. The arrays hold six, so the stop rests on the
    // declared size.
    expect_stop([&] { fillc(3, m.sizes, m.names, m.counts, 2, 2, m.flat, 4, nfinal, finaln, finalv, finali, errmes); },
                "E-Position outside DFINAL", "FILLC");
    // The list is declared with 1 entry, while the third variable needs 2.
    expect_stop([&] { fillc(3, m.sizes, m.names, m.counts, 2, 1, m.flat, 6, nfinal, finaln, finalv, finali, errmes); },
                "E-Position outside ORIGLI", "FILLC");
    // Four variables are claimed where the tables hold three.
    expect_stop([&] { fillc(4, m.sizes, m.names, m.counts, 2, 2, m.flat, 6, nfinal, finaln, finalv, finali, errmes); },
                "E-Position outside ORIGNU", "FILLC");
}

// Variable 1: size 4, shocks on components 2 and 4 (values 20, 40);
// variable 2: size 3, not shocked; variable 3: size 2, shocked in full (7, 8).
struct shock_model {
    std::vector<std::int32_t> sizes{4, 3, 2};
    std::vector<std::int32_t> shockc{2, 0, 2};
    // Variable 3 is shocked in full and has no entries here. Its values still take up room in
    // shock, after the two of variable 1.
    std::vector<std::int32_t> shockl{2, 4};
    std::vector<float> shock{20, 40, 7, 8};
};

struct shock_case {
    const char* name;
    std::vector<std::int32_t> comp;
    std::vector<std::int32_t> list;
    std::vector<float> expected;
};

TEST_F(component_numbers, shocks_of_listed_components)
{
    const shock_model m;
    // A listed component is looked up in shockl to find its value: 4 is the second entry for
    // variable 1, so it gets 40. For a wholly shocked variable the component number itself gives
    // the place: component 2 of variable 3 is value 2 + 2 = 4 of shock, which is 8. In "both
    // variables" the list entry 2 belongs to variable 1 and the 1 to variable 3.
    const std::vector<shock_case> cases = {
        {"component 4 of the partly shocked variable", {1, 0, 0}, {4}, {40}},
        {"both shocked components", {2, 0, 0}, {2, 4}, {20, 40}},
        {"the wholly shocked variable in full", {0, 0, 2}, {}, {7, 8}},
        {"one component of the wholly shocked variable", {0, 0, 1}, {2}, {8}},
        {"both variables", {1, 0, 1}, {2, 1}, {20, 7}},
        {"nothing listed", {0, 0, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<float> compsh(4, -1);
        std::vector<std::int32_t> list = c.list;
        // Gives the array one entry even when nothing is listed; the count passed with it is still
        // the 0 of c.list.
        if (list.empty()) list.push_back(0);
        std::int32_t totcom = -1;
        ftext errmes(80);
        fillsh(3, m.sizes, {c.comp, static_cast<std::int32_t>(c.list.size()), list},
               static_cast<std::int32_t>(list.size()), {m.shockc, 2, m.shockl}, 2, 4, m.shock, totcom,
               {compsh, 4, "DCMPSH"}, errmes);
        ASSERT_EQ(totcom, static_cast<std::int32_t>(c.expected.size())) << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(compsh[k], c.expected[k]) << c.name;
        EXPECT_TRUE(errmes.is_blank()) << c.name;
    }
}

TEST_F(component_numbers, components_without_shocks_stop)
{
    const shock_model m;
    std::vector<float> compsh(4);
    std::int32_t totcom = 0;
    ftext errmes(80);
    // The sizes are taken from the list given, so a case can make comp ask for more entries than
    // the list has.
    const auto fill = [&](std::vector<std::int32_t> comp, std::vector<std::int32_t> list, std::int32_t dcmpsh = 4) {
        fillsh(3, m.sizes, {comp, static_cast<std::int32_t>(list.size()), list}, static_cast<std::int32_t>(list.size()),
               {m.shockc, 2, m.shockl}, 2, 4, m.shock, totcom, {compsh, dcmpsh, "DCMPSH"}, errmes);
    };
    // Component 3 of variable 1 is not shocked.
    expect_stop([&] { fill({1, 0, 0}, {3}); }, "E-N5 not in right part of SHOCKLIST", "FILLSH", 1);
    // Variable 2 has no shocks at all: refused rather than pairing variable 3
    // with the wrong list entries.
    expect_stop([&] { fill({0, 1, 1}, {2, 1}); }, "E-N5 not in right part of SHOCKLIST", "FILLSH", 1);
    // More listed than shocked.
    expect_stop([&] { fill({3, 0, 0}, {1, 2, 4}); }, "E--TYPE: 1  POSITION: 123", "TSTLEI");
    // The list claims more entries than it holds; the output is too short.
    expect_stop([&] { fill({2, 0, 0}, {2}); }, "E-Position outside LIST", "FILLSH");
    // Two listed components and the two of variable 3 make 4 values, one more than the declared 3.
    expect_stop([&] { fill({2, 0, 2}, {2, 4}, 3); }, "E-Position outside COMPSH", "FILLSH");
}

}  // namespace
