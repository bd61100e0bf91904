/*
 * Looks up constants by key and checks the number or text that comes back, the effect of the
 * system word on two of them, and the way an unknown key ends the run. Results return through
 * reference arguments, so tables of rows drive the lookups in loops. Calls expected to stop run
 * inside end_code, nested in terminal_text, which yields both the exit code and the printed text.
 * The system word outlives a call, so the test that changes it sets it again at its end.
 */
#include "files/zq_constants.h"

#include <gtest/gtest.h>

#include "../core/conv_test_util.h"
#include "runctl/zq_system.h"

namespace {

using platform::ftext;

TEST(ZqBnf1, IntegerConstantsByKey)
{
    struct row {
        const char* key;
        std::int32_t value;
    };
    // The key "tab " with a trailing blank finds the same 9 as "tab", so blanks after a key do not
    // count.
    const row rows[] = {{"ff", 12},          {"tab", 9},        {"tab ", 9},        {"ctrlz", 26},
                        {"max read length", 512}, {"mxrecl", 32000}, {"page width", 132}, {"page length", 58},
                        {"mmrli", 8000},     {"mmrlr", 8000},   {"mmrlch", 30000},  {"mmrdr", 200},
                        {"chprl", 4},        {"chpi", 4},       {"machf", 6},       {"dirsep", 47},
                        {"case-sensitive file names", 1}};
    for (const auto& r : rows) {
        // No row expects -1, so a lookup that leaves value alone fails the comparison.
        std::int32_t value = -1;
        ftext errmes(70);
        zqbnf1(r.key, value, errmes);
        EXPECT_EQ(value, r.value) << r.key;
    }
}

TEST(ZqBnf1, SystemConstantsFollowTheWord)
{
    ftext errmes(70);
    std::int32_t value = 0;
    set_zqwopsys_word("windows");
    zqbnf1("dirsep", value, errmes);
    EXPECT_EQ(value, 92);
    zqbnf1("case-sensitive file names", value, errmes);
    EXPECT_EQ(value, 0);
    set_zqwopsys_word("vms");
    const std::string out = conv_test::terminal_text([&] {
        EXPECT_EQ(conv_test::end_code([&] { zqbnf1("dirsep", value, errmes); }), 4);
    });
    EXPECT_NE(out.find("E-Unexpected OpSystem:vms"), std::string::npos) << out;
    set_zqwopsys_word("");
}

TEST(ZqBnf1, UnknownKeyIsAnInternalError)
{
    std::int32_t value = 0;
    ftext errmes(70);
    const std::string out = conv_test::terminal_text([&] {
        // Keys are matched with regard to case: "tab" gives 9 above, while "TAB" is refused.
        EXPECT_EQ(conv_test::end_code([&] { zqbnf1("TAB", value, errmes); }), 4);
    });
    EXPECT_NE(out.find("E-Unexpected key"), std::string::npos);
}

TEST(ZqBnfc, TextConstantsByKey)
{
    struct row {
        const char* key;
        std::size_t width;
        const char* text;
        std::int32_t length;
    };
    // length is that of the whole constant, not of what fits: width 6 receives "214748" but length
    // is still 10, and width 12 adds two blanks.
    const row rows[] = {{"max int", 6, "214748", 10},     {"max int", 12, "2147483647  ", 10},
                        {"min int", 11, "-2147483647", 11}, {"max real", 7, "3.39E38", 7},
                        {"min real", 8, "-3.39E38", 8},    {"npch", 2, "\x01 ", 1}};
    for (const auto& r : rows) {
        ftext text(r.width);
        ftext errmes(70);
        std::int32_t length = 0;
        zqbnfc(r.key, text, length, errmes);
        EXPECT_EQ(text.full(), r.text) << r.key;
        EXPECT_EQ(length, r.length) << r.key;
    }
}

TEST(ZqBnfc, UnknownKeyStopsWithAMessage)
{
    ftext text(10);
    ftext errmes(70);
    std::int32_t length = 0;
    const std::string out = conv_test::terminal_text([&] {
        // The message quotes the key without its trailing blanks, and the exit code is 1 where the
        // integer lookup gives 4.
        EXPECT_EQ(conv_test::end_code([&] { zqbnfc("pi  ", text, length, errmes); }), 1);
    });
    EXPECT_NE(out.find("Unexpected KEY 'pi'."), std::string::npos) << out;
    EXPECT_EQ(errmes.trimmed(), "E-Unexpected key");
}

}  // namespace
