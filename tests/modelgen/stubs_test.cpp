// The stand-ins for routines of the model compiler.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modelgen/krgdum.h"
#include "modelgen/modelgen_test_util.h"

namespace {

using platform::ftext;

class stubs : public modelgen_tests::fresh_tables {};

// What a stub named `shown` (trimmed) and passed on as `padded` prints (the
// terminal starts every line with a blank).
std::string stub_output(const std::string& shown, const std::string& padded)
{
    // The closing blanks differ by place: for "KRSEL " the first line shows 'KRSEL' in quotes,
    // while the last line keeps the blank before the bracket.
    return " \n  Subroutine '" + shown + "' should not be called in this setting.\n \n"
           "   (ERROR RETURN FROM ROUTINE: ZQNCAL)\n   (E-Routine should not be called)\n"
           "   (ERROR RETURN FROM ROUTINE: " + padded + ")\n";
}

TEST_F(stubs, each_reports_and_returns_an_error)
{
    const std::vector<ftext> texts = {ftext(12, "A"), ftext(12, "B")};
    const std::vector<std::int32_t> ints = {1, 2, 3};
    const std::vector<char> chars = {'a', 'b'};
    bool flag = false;
    char type = ' ';
    std::int32_t n = 0, m = 0, k = 0;
    ftext text(20), other(20);
    struct stub_case {
        const char* name;
        // The error text is a parameter and not a capture, so that every case can be given a new,
        // blank one.
        std::function<void(ftext&)> call;
    };
    // The names keep their padding to six characters, because the last line of the report prints
    // it.
    const std::vector<stub_case> cases = {
        {"KRCDFA", [&](ftext& e) { krcdfa(1, 2, true, e); }},
        {"KRCDSC", [&](ftext& e) { krcdsc(e); }},
        {"KRSAOR", [&](ftext& e) {
             krsaor(1, 2, 3, 4, 5, 6, 7, 8, ints, ints, ints, ints, chars, ints, ints, texts, 9, 10, texts, 2, texts, e);
         }},
        {"KRSCVI", [&](ftext& e) { krscvi(1, 2, 3, ints, ints, 4, "name", ints, e); }},
        {"KRSEL ", [&](ftext& e) { krsel(3, "a line", e); }},
        {"KRSESC", [&](ftext& e) { krsesc(true, flag, e); }},
        {"KRSGNL", [&](ftext& e) { krsgnl(n, true, flag, text, m, e); }},
        {"KRSGNT", [&](ftext& e) { krsgnt(false, type, n, text, m, e); }},
        {"KRSGSC", [&](ftext& e) { krsgsc("abc", true, false, flag, text, e); }},
        {"KRSME ", [&](ftext& e) { krsme(1, 2, e); }},
        {"KRSSE ", [&](ftext& e) { krsse(1, 2, e); }},
        {"KRSSNM", [&](ftext& e) { krssnm(1, 2, e); }},
        {"KRTTK9", [&](ftext& e) { krttk9(6, 2, "d", texts, n, text, m, other, k, e); }},
        {"KRCNSI", [&](ftext& e) { krcnsi(e); }},
        {"KRINCP", [&](ftext& e) { krincp(1, 2, "par", e); }},
        {"KRTMO ", [&](ftext& e) { krtmo(6, 2, "d", texts, 1, 2, 3, n, e); }},
    };
    for (const auto& c : cases) {
        ftext errmes(70);
        const auto r = modelgen_tests::run([&] { c.call(errmes); });
        // -1 means the call returned. Callers of these routines therefore have to look at errmes,
        // as the run goes on.
        EXPECT_EQ(r.code, -1) << c.name;
        const std::string name = c.name;
        EXPECT_EQ(r.out, stub_output(name.substr(0, name.find_last_not_of(' ') + 1), name)) << c.name;
        // The message has 30 characters, which leaves 40 blanks in a text of 70.
        EXPECT_EQ(errmes.full(), "E-Routine should not be called" + std::string(40, ' ')) << c.name;
    }
    // The other arguments are left as they were.
    EXPECT_FALSE(flag);
    // The variables are shared by reference among all cases, so one check after the loop covers
    // every stub that was handed them.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(text.is_blank());
}

TEST_F(stubs, a_short_error_text_is_cut)
{
    ftext errmes(10);
    modelgen_tests::run([&] { krcnsi(errmes); });
    // The first ten characters are kept, the tenth being the blank after "E-Routine".
    EXPECT_EQ(errmes.full(), "E-Routine ");
}

}  // namespace
