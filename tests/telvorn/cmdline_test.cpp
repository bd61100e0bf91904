// The command-line object and the parsing of telvorn's command line.
#include <gtest/gtest.h>

#include <vector>

#include "program/CmdLineParams.h"
#include "runtime/rtl.h"
#include "support/process.h"
#include "program/telvorn_program.h"

namespace {

using namespace telvorn;

// The argv pointers lead into this by-value copy of the words and are valid only until return,
// while the tests parse afterwards, so this works only if SetParams takes the text over during the
// call.
void set_words(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    SetParams(static_cast<int>(argv.size()), argv.data());
}

struct parse_case {
    std::vector<std::string> extra;
    std::vector<std::string> heads;
    std::string flags;  // D Z L C H, and T for the tab separator
};

// The letters come in this fixed order whatever the order in the option word, so expected strings
// must keep to it: "/zt" gives "ZT".
std::string flags_of(const TConvertParams& p)
{
    std::string f;
    if (p.WriteDesc) f += 'D';
    if (p.WriteZeros) f += 'Z';
    if (p.NoLabRow) f += 'L';
    if (p.CoeffCol) f += 'C';
    if (p.HeadCol) f += 'H';
    if (p.Sep == '\t') f += 'T';
    return f;
}

TEST(TelvornCmdLine, OptionWordAndHeaderNames)
{
    testsupport::temp_dir dir;
    const std::string in = (dir / "in.har").string();
    testsupport::write_file(in, "x");
    const parse_case cases[] = {
        {{}, {}, ""},
        {{"/zt"}, {}, "ZT"},
        {{"/"}, {}, ""},
        {{"/DZLCHTdd"}, {}, "DZLCHT"},
        {{"ab", "a b", "/h"}, {"AB", "A B"}, "H"},
        {{"ab", ""}, {"AB", ""}, ""},
        {{"xyz", "abcd"}, {"XYZ", "ABCD"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"telvorn", in, (dir / "out.csv").string()};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        set_words(words);
        const TConvertParams p = ParseCommandLine();
        EXPECT_EQ(p.InputName, in);
        EXPECT_EQ(p.HeadNames, c.heads);
        EXPECT_EQ(flags_of(p), c.flags);
        // flags_of sees only the tab, so this also pins the comma as the separator whenever T is
        // absent.
        EXPECT_EQ(p.Sep == ',', c.flags.find('T') == std::string::npos);
    }
    // With two words only the output name is never an option word.
    set_words({"telvorn", in, "/Z"});
    EXPECT_EQ(flags_of(ParseCommandLine()), "");
    set_words({"telvorn", in, "out", "/ZX"});
    // The message goes to standard output before EHalt is thrown, so the capture has to start
    // before the parse.
    testing::internal::CaptureStdout();
    try {
        ParseCommandLine();
        ADD_FAILURE() << "no usage error";
    } catch (const EHalt& h) {
        EXPECT_EQ(h.Code, 1);
    }
    // The 32 characters are the error line with its surrounding line feeds; Z is a known letter,
    // so X is the one reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 32), "\nError: Unrecognized option: X\n\n");
}

TEST(TelvornCmdLine, ParamsObjectLookups)
{
    // Lookups count from 0 without the program name: -in is 0, "a b" 1, -N 2, "3" 3, x=1 4 and the
    // empty word 5.
    set_words({"/opt/bin/telvorn", "-in", "a b", "-N", "3", "x=1", ""});
    TCmdLineParams p;
    p.LoadParams();
    EXPECT_EQ(p.ParamCount(), 6);
    EXPECT_EQ(p.ExePath(), "/opt/bin/");
    EXPECT_EQ(p.CmdLine(), "\"/opt/bin/telvorn\" -in \"a b\" -N 3 x=1");
    EXPECT_EQ(p.IndexOfParam("-n"), 2);
    EXPECT_EQ(p.IndexOfParam("-n", true), -1);
    // A failed search also moves LastIndex, to -1.
    EXPECT_EQ(p.LastIndex(), -1);
    EXPECT_EQ(p.IndexOfParam("-in", false, 1), -1);
    // "3" stands at index 3, just outside a search limited to indexes 0 to 2.
    EXPECT_EQ(p.IndexOfParam("3", false, 0, 3), -1);
    EXPECT_TRUE(p.HasParam("-IN"));
    EXPECT_EQ(p.ValueAfterParam("-in", "def"), "a b");
    EXPECT_EQ(p.LastIndex(), 1);
    EXPECT_EQ(p.ValueAfterParam("-none", "def"), "def");
    EXPECT_EQ(p.ValueAfterParam(5, "def"), "def");
    // Indexes 3 to 5 give three values, the empty one included, and the default fills the fourth;
    // LastIndex stays on the last real word.
    const auto values = p.ValuesAfterParam("-N", 4, "?");
    EXPECT_EQ(values.A, (std::vector<std::string>{"3", "x=1", "", "?"}));
    EXPECT_EQ(p.LastIndex(), 5);
    p.SetLastIndex(3);
    // NextParam steps from 3 to index 4 and returns what follows '=' in x=1; CurrentParam with
    // '\0' returns that word whole.
    EXPECT_EQ(p.NextParam('='), "1");
    EXPECT_EQ(p.CurrentParam('\0'), "x=1");
    EXPECT_EQ(p.NextParam('='), "");
    EXPECT_FALSE(p.HasMoreParams());
    EXPECT_TRUE(p.HasMoreParams(0));
    // The split is at the first separator, so later ones stay in the value.
    EXPECT_EQ(TCmdLineParams::ValueAfterChar("k:v:w", ':'), "v:w");
    EXPECT_EQ(TCmdLineParams::ValueAfterChar("kv", ':'), "");
}

}  // namespace
