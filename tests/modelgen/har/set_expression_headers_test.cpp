// Set-expression headers written to and read from real header-array files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_test_fixture.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "har/har_classic_put.h"
#include "modelgen/kxbas1.h"

namespace {

using platform::ftext;
namespace x = kxbas1;

class set_expression_headers : public files_tests::FileTest {
protected:
    // The x tables are namespace-level state that outlives a test. They are reset after the base
    // set-up and again before the base tear-down, so no test sees values left by another.
    void SetUp() override
    {
        FileTest::SetUp();
        x::reset();
    }
    void TearDown() override
    {
        x::reset();
        FileTest::TearDown();
    }

    // The per-set arrays of three sets with these counts, terms 1.. and
    // singleton names S1..
    void fill(const std::vector<std::int32_t>& terms, const std::vector<std::int32_t>& singletons)
    {
        x::kxantermnsing(static_cast<std::int32_t>(terms.size()), errmes);
        std::int32_t t = 0, s = 0;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            x::ntermssetexp(static_cast<std::int32_t>(i + 1)) = terms[i];
            x::numsetsingleton(static_cast<std::int32_t>(i + 1)) = singletons[i];
            t += terms[i];
            s += singletons[i];
        }
        // The array gets at least one element even when the counts add up to 0.
        x::kxasetexparray(std::max(t, 1), errmes);
        // Entry 2 is negative so that a round trip also covers the sign. Five terms give 10, -3,
        // 30, 40, 50.
        for (std::int32_t k = 1; k <= t; ++k) x::setexparray(k) = k == 2 ? -3 : 10 * k;
        x::kxasetsingletonarray(std::max(s, 1), errmes);
        for (std::int32_t k = 1; k <= s; ++k) x::setsingletonarray.set(k, "S" + std::to_string(k) + "LONGNAME");
    }
    // A new header-array file with its storage-form marker, then body.
    void write_file(const std::string& name, const std::function<void(std::int32_t)>& body)
    {
        const std::int32_t unit = new_unit();
        bool openok = false;
        int code = 0;
        const std::string out = run([&] {
            opflpn(unit, name, "new", "header", openok, errmes);
            const std::array<ftext, 1> form{ftext(2, "ha")};
            putcv(unit, "XXWT", form, 1, 1, 1, 2, "How this file is written - ha or 4b", errmes);
            body(unit);
            // The file is closed with "keep" because listing and read_file open it again by name.
            clseq(unit, "keep", errmes);
        }, code);
        // A code of -1 means that the body ran to its end; the refused files below give 1. On
        // failure the assertion leaves this helper, not the test.
        ASSERT_EQ(code, -1) << out;
    }
    // Reads the file's set-expression information into three sets' counts.
    std::string read_file(const std::string& name, int& code, std::int32_t numst = 3)
    {
        const std::int32_t unit = new_unit();
        bool openok = false;
        // The count arrays get room for three sets whatever numst is, which lets a caller ask for
        // more sets than fit.
        x::kxantermnsing(3, errmes);
        return run([&] {
            opflpn(unit, name, "old", "header", openok, errmes);
            x::kxrdsetexpinfo(numst, unit, errmes);
        }, code);
    }
    std::string listing(const std::string& name)
    {
        // The listing comes from a separate program, so what was written is checked without
        // relying on kxrdsetexpinfo.
        const auto r = testsupport::run({HARLIST_BIN, path(name)}, dir_.path());
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    // Copies the first n values for comparison with a vector; n must not exceed the size of the
    // array.
    static std::vector<std::int32_t> values(const kxbas1::array<std::int32_t>& a, std::int32_t n)
    {
        return std::vector<std::int32_t>(a.values().begin(), a.values().begin() + n);
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(set_expression_headers, written_and_read_back)
{
    // The counts add up to 5 terms and 2 singletons, which are the lengths expected below for
    // SetExpArray and SetSingletonArray.
    fill({2, 0, 3}, {0, 1, 1});
    write_file("setexp.har", [&](std::int32_t unit) { x::kxwrsetexpinfo(3, unit, errmes); });
    const std::string list = listing("setexp.har");
    EXPECT_TRUE(has(list, "HEADER NTSE")) << list;
    EXPECT_TRUE(has(list, "  type 2I  storage FULL  dimensions 3 x 1\n  long name: NTermsSetExp\n")) << list;
    EXPECT_TRUE(has(list, "  type 2I  storage FULL  dimensions 5 x 1\n  long name: SetExpArray\n")) << list;
    EXPECT_TRUE(has(list, "  long name: NumSetSingleton\n")) << list;
    EXPECT_TRUE(has(list, "  type 1C  storage FULL  dimensions 2  string length 12\n  long name: SetSingletonArray\n"))
        << list;
    EXPECT_TRUE(has(list, "  values: 10 -3 30 40 50\n")) << list;
    EXPECT_TRUE(has(list, "  values: \"S1LONGNAME\" \"S2LONGNAME\"\n")) << list;

    // Without this reset the checks below could pass on values still in memory from fill.
    x::reset();
    int code = 0;
    const std::string out = read_file("setexp.har", code);
    ASSERT_EQ(code, -1) << out;
    EXPECT_EQ(values(x::ntermssetexp, 3), (std::vector<std::int32_t>{2, 0, 3}));
    EXPECT_EQ(values(x::numsetsingleton, 3), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(x::dimsetexparray, 5);
    EXPECT_EQ(values(x::setexparray, 5), (std::vector<std::int32_t>{10, -3, 30, 40, 50}));
    EXPECT_EQ(x::dimsetsingletonarray, 2);
    // The name has 10 characters and the element width is 12, so two trailing blanks belong to the
    // expected string.
    EXPECT_EQ(std::string(x::setsingletonarray(2)), "S2LONGNAME  ");
}

TEST_F(set_expression_headers, all_counts_zero)
{
    fill({0, 0, 0}, {0, 0, 0});
    write_file("zero.har", [&](std::int32_t unit) { x::kxwrsetexpinfo(3, unit, errmes); });
    const std::string list = listing("zero.har");
    EXPECT_TRUE(has(list, "  long name: SetExpArray\n")) << list;
    EXPECT_TRUE(has(list, "  long name: SetSingletonArray\n")) << list;
    x::reset();
    int code = 0;
    const std::string out = read_file("zero.har", code);
    ASSERT_EQ(code, -1) << out;
    // The counts read back add up to 0, but both arrays still get one element, matching what fill
    // wrote.
    EXPECT_EQ(x::dimsetexparray, 1);
    EXPECT_EQ(x::dimsetsingletonarray, 1);
}

TEST_F(set_expression_headers, file_without_the_headers)
{
    // The empty body leaves a file that holds just its storage-form marker.
    write_file("none.har", [&](std::int32_t) {});
    x::kxantermnsing(3, errmes);
    // The 7 is a leftover that the read must clear: when the headers are absent the counts become
    // 0 and the read does not stop. The arrays are set up here, not through read_file, so that the
    // 7 can be put in first.
    x::ntermssetexp(2) = 7;
    int code = 0;
    const std::int32_t unit = new_unit();
    bool openok = false;
    run([&] {
        opflpn(unit, "none.har", "old", "header", openok, errmes);
        x::kxrdsetexpinfo(3, unit, errmes);
    }, code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(values(x::ntermssetexp, 3), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(x::dimsetexparray, 1);
    EXPECT_EQ(x::dimsetsingletonarray, 1);
}

TEST_F(set_expression_headers, refused_files)
{
    const std::array<std::int32_t, 3> counts = {2, 0, 3};
    struct refusal {
        const char* name;
        std::function<void(std::int32_t)> write;
        std::string message;
    };
    // Once NTSE is present the other headers are required, unlike in a file that has none of them.
    const std::vector<refusal> cases = {
        {"NTSE without the others",
         [&](std::int32_t u) { putim(u, "NTSE", counts, 3, 1, 3, 1, "NTermsSetExp", errmes); }, "(E-HEADER NOT FOUND)"},
        {"NTSE without SSGA",
         [&](std::int32_t u) {
             // Five terms agree with the counts 2 + 0 + 3, so the missing SSGA is what stops the
             // read. It is required even though the singleton counts are all 0.
             const std::array<std::int32_t, 5> terms = {1, 2, 3, 4, 5};
             const std::array<std::int32_t, 3> none = {0, 0, 0};
             putim(u, "NTSE", counts, 3, 1, 3, 1, "NTermsSetExp", errmes);
             putim(u, "SXPA", terms, 5, 1, 5, 1, "SetExpArray", errmes);
             putim(u, "NSSG", none, 3, 1, 3, 1, "NumSetSingleton", errmes);
         },
         "(E-HEADER NOT FOUND)"},
        {"a negative count",
         [&](std::int32_t u) {
             // The sum is 2 - 1 + 3 = 4, which looks valid, so the negative count has to be caught
             // by itself.
             const std::array<std::int32_t, 3> bad = {2, -1, 3};
             putim(u, "NTSE", bad, 3, 1, 3, 1, "NTermsSetExp", errmes);
         },
         "(E-Header NTSE holds a negative count)"},
        {"counts beyond 32 bits",
         [&](std::int32_t u) {
             // The first two counts alone exceed the limit, so the sum must be checked before it
             // is used as a 32-bit size.
             const std::array<std::int32_t, 3> big = {2147483647, 2147483647, 3};
             putim(u, "NTSE", big, 3, 1, 3, 1, "NTermsSetExp", errmes);
         },
         "(E-The counts of header NTSE add up to more than 2147483647)"},
    };
    for (const auto& c : cases) {
        x::reset();
        // The position of c in the vector gives each case its own file, bad0.har to bad3.har, as
        // write_file opens its file as new. This needs c to be a reference into cases.
        const std::string name = std::string("bad") + std::to_string(&c - cases.data()) + ".har";
        write_file(name, c.write);
        int code = 0;
        const std::string out = read_file(name, code);
        EXPECT_EQ(code, 1) << c.name << out;
        EXPECT_TRUE(has(out, c.message)) << c.name << out;
    }
    // More sets than the count arrays hold.
    x::reset();
    fill({1, 1, 1}, {0, 0, 0});
    write_file("sets.har", [&](std::int32_t unit) { x::kxwrsetexpinfo(3, unit, errmes); });
    x::reset();
    int code = 0;
    // The file itself is valid for three sets; asking for 4 is what exceeds the count arrays made
    // in read_file.
    const std::string out = read_file("sets.har", code, 4);
    EXPECT_EQ(code, 1) << out;
    EXPECT_TRUE(has(out, "(E-4 sets do not fit the count arrays of header NTSE)")) << out;
}

}  // namespace
