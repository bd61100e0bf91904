// Set-expression stacks, per-set arrays and operator codes of the base module.
#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/kxbas1.h"
#include "modelgen/modelgen_test_util.h"

namespace {

namespace x = kxbas1;
using modelgen_tests::expect_no_stop;
using modelgen_tests::expect_stop;
using modelgen_tests::stop_kind;
using platform::ftext;

// Drives the set-expression part of kxbas1: allocation, growth with contents kept, and conversion
// between operator characters and negative codes. The arrays and their dim variables are module
// globals, so the fixture resets kxbas1 on both sides of each test, in addition to the tables
// handled by fresh_tables. An array has to be allocated before its growth routine may be called,
// and the refusals check this order as well as the new size.
class set_expressions : public modelgen_tests::fresh_tables {
protected:
    ftext errmes{40};
    void SetUp() override
    {
        fresh_tables::SetUp();
        x::reset();
    }
    void TearDown() override
    {
        x::reset();
        fresh_tables::TearDown();
    }
};

const stop_kind increasing{4, " (E-Expect to be increasing size)\n"};

TEST_F(set_expressions, stacks)
{
    // With false the stacks get their full start sizes. With true, used further down, the three
    // sizes add up to only 6.
    expect_no_stop([&] { x::kxasetexpstack(false, errmes); });
    EXPECT_EQ(x::dimsetexpstack, 100);
    EXPECT_EQ(x::dimsetexpeltstack, 20000);
    EXPECT_EQ(x::dimsetexpopstack, 100);
    EXPECT_EQ(x::setexplongeltstack.width(), 40);
    for (std::int32_t i = 1; i <= 100; ++i) x::setexpendposstack(i) = i;
    x::setexpeltstack.set(20000, "LAST");
    // kxrasetexpstack enlarges just this group of arrays; the element and operator stacks have
    // growth routines of their own, called below.
    expect_no_stop([&] { x::kxrasetexpstack(150, errmes); });
    EXPECT_EQ(x::dimsetexpstack, 150);
    for (std::int32_t i = 1; i <= 100; ++i) EXPECT_EQ(x::setexpendposstack(i), i);
    EXPECT_EQ(x::setexpstartstack.size(), 150);
    // Growth must be strict here: asking for the present size of 150 is refused.
    expect_stop([&] { x::kxrasetexpstack(150, errmes); }, increasing, "KXRASetExpStack");
    // One more than the present 20000 is the smallest size accepted. The last old entry is then
    // read back, as it would be the first lost by a copy that ended too early.
    expect_no_stop([&] { x::kxrasetexpeltstack(20001, errmes); });
    EXPECT_EQ(std::string(x::setexpeltstack(20000)), "LAST        ");
    expect_no_stop([&] { x::kxrasetexpopstack(101, errmes); });
    EXPECT_EQ(x::setexpopposstack.size(), 101);
    expect_stop([&] { x::kxasetexpstack(true, errmes); }, modelgen_tests::no_memory, "KXASetExpStack");

    x::reset();
    expect_no_stop([&] { x::kxasetexpstack(true, errmes); });
    EXPECT_EQ(x::dimsetexpstack + x::dimsetexpeltstack + x::dimsetexpopstack, 6);
    // After a reset nothing is allocated, so each of the three growth routines must refuse,
    // whatever the size.
    x::reset();
    const stop_kind missing{4, " (E-Expect already allocated)\n"};
    expect_stop([&] { x::kxrasetexpstack(5, errmes); }, missing, "KXRASetExpStack");
    expect_stop([&] { x::kxrasetexpeltstack(5, errmes); }, missing, "KXRASetExpEltStack");
    expect_stop([&] { x::kxrasetexpopstack(5, errmes); }, missing, "KXRASetExpOpStack");
}

TEST_F(set_expressions, per_set_arrays)
{
    x::kxantermnsing(5, errmes);
    for (std::int32_t s = 1; s <= 5; ++s) {
        EXPECT_EQ(x::ntermssetexp(s), 0);
        x::ntermssetexp(s) = x::numsetsingleton(s) = s;
    }
    // One call grows both arrays from 5 to 8. Entries 1 to 5 keep their values and 6 to 8 start at
    // zero.
    expect_no_stop([&] { x::kxrantermnsing(8, errmes); });
    for (std::int32_t s = 1; s <= 8; ++s) {
        EXPECT_EQ(x::ntermssetexp(s), s <= 5 ? s : 0);
        EXPECT_EQ(x::numsetsingleton(s), s <= 5 ? s : 0);
    }
    // An equal size: the singleton counts accept it, the terms do not.
    expect_no_stop([&] { x::kxranumsetsingleton(8, errmes); });
    EXPECT_EQ(x::numsetsingleton(5), 5);
    expect_stop([&] { x::kxrantermssetexp(8, errmes); }, increasing, "KXRANTermsSetExp");
    expect_stop([&] { x::kxranumsetsingleton(7, errmes); }, increasing, "KXRANumSetSingleton");
    x::kxasetsingletonarray(2, errmes);
    x::setsingletonarray.set(2, "ELT");
    // As with the singleton counts, an equal size is accepted here and only a smaller one is
    // refused.
    expect_no_stop([&] { x::kxrasetsingletonarray(2, errmes); });
    expect_stop([&] { x::kxrasetsingletonarray(1, errmes); }, increasing, "KXRASetSingletonArray");
    EXPECT_EQ(std::string(x::setsingletonarray(2)), "ELT         ");
    expect_stop([&] { x::kxasetsingletonarray(2, errmes); }, modelgen_tests::no_memory, "KXASetSingletonArray");
    // The array was never allocated at this point. That is checked before the size and has its own
    // message, which names the array.
    expect_stop([&] { x::kxrasetexparray(4, errmes); }, stop_kind{4, " (E-Expect SetExpArray to be allocated)\n"},
                "KXRASetExpArray");
    x::kxasetexparray(3, errmes);
    x::setexparray(3) = -5;
    expect_no_stop([&] { x::kxrasetexparray(4, errmes); });
    EXPECT_EQ(x::setexparray(3), -5);
    EXPECT_EQ(x::dimsetexparray, 4);
    x::reset();
    expect_stop([&] { x::kxrantermssetexp(4, errmes); },
                stop_kind{4, " (E-Expect NTermsSetExp to be allocated)\n"}, "KXRANTermsSetExp");
}

TEST_F(set_expressions, operator_codes)
{
    // These seven characters are the whole operator set, and their codes run from -1 to -7. The
    // loop checks both directions, so a code changed on one side only would be caught.
    const std::vector<std::pair<char, std::int32_t>> codes = {{'(', -1}, {')', -2}, {'u', -3}, {'i', -4},
                                                              {'+', -5}, {'-', -6}, {'\\', -7}};
    for (const auto& [op, code] : codes) {
        EXPECT_EQ(x::kxsetopasint(op, errmes), code) << op;
        EXPECT_EQ(x::kxsetopaschar(code, errmes), op) << code;
        char c = 'z';
        EXPECT_TRUE(x::kxintissetop(code, c, errmes));
        EXPECT_EQ(c, op);
    }
    // Values of 0 and above, and those of -20 and below, are not operator codes: kxintissetop
    // answers false and sets the character to blank, replacing the 'z'.
    for (const std::int32_t value : {0, -20, 5, INT32_MIN}) {
        char c = 'z';
        EXPECT_FALSE(x::kxintissetop(value, c, errmes)) << value;
        EXPECT_EQ(c, ' ');
    }
    // Operator characters are case-sensitive: 'u' has code -3, but 'U' stops the run.
    expect_stop([&] { x::kxsetopasint('U', errmes); }, stop_kind{4, " (E-Unexpected ThisOp:U)\n"}, "KXSetOpAsInt");
    for (const std::int32_t value : {-8, -19, 0}) {
        char c = ' ';
        // From -19 to -1 a value counts as an operator code, yet only -1 to -7 have a character,
        // so -8 and -19 stop instead of answering false. The report names KXSetOpAsChar even when
        // kxintissetop was called, because that routine does the conversion. Zero is passed to
        // kxsetopaschar directly, since kxintissetop would just answer false. The casts give both
        // branches the type void.
        expect_stop([&] { value == 0 ? (void)x::kxsetopaschar(0, errmes) : (void)x::kxintissetop(value, c, errmes); },
                    stop_kind{4, " (E-Unexpected ThisOpInt)\n"}, "KXSetOpAsChar", std::to_string(value));
    }
}

}  // namespace
