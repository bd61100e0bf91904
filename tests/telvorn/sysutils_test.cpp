// System utilities: existence tests on literal paths, file sizes, the
// drive queries of a system without drives, the settings store, the
// substring search and the console routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>

#include "support/process.h"
#include "runtime/rtl.h"
#include "runtime/winext.h"
#include "runtime/zqregkey.h"
#include "runtime/zqSysUtils.h"
#include "runtime/zqUtil.h"

namespace {

using namespace telvorn;
namespace fs = std::filesystem;

TEST(SysUtils, ExistenceTestsUseTheLiteralPath)
{
    testsupport::temp_dir dir;
    const std::string file = (dir / "a.har").string();
    testsupport::write_file(file, "x");
    // The target is never created: following this link finds nothing, while looking at the link
    // itself finds an entry. The two "dangling" cases differ only in that flag.
    fs::create_symlink(dir / "gone", dir / "dangling");
    fs::create_symlink(file, dir / "link");
    struct Case {
        std::string path;
        bool follow, file_exists, dir_exists;
    };
    // Read as patterns, "*.har" and "a.ha?" would both match a.har; read literally they name
    // nothing. A directory is not a file, with or without its trailing slash, and the empty path
    // is neither.
    const Case cases[] = {
        {file, true, true, false},
        {(dir / "*.har").string(), true, false, false},
        {(dir / "a.ha?").string(), true, false, false},
        {dir.path().string(), true, false, true},
        {dir.path().string() + "/", true, false, true},
        {(dir / "dangling").string(), true, false, false},
        {(dir / "dangling").string(), false, true, false},
        {(dir / "link").string(), true, true, false},
        {"", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeFileExists(c.path, c.follow), c.file_exists) << c.path;
        EXPECT_EQ(SafeDirectoryExists(c.path, c.follow), c.dir_exists) << c.path;
    }
    EXPECT_TRUE(SameExistingFile(file, (dir / "link").string()));
    EXPECT_TRUE(SameExistingFile(file, (dir / "." / "a.har").string()));
    EXPECT_FALSE(SameExistingFile(file, (dir / "other").string()));
    EXPECT_TRUE(DirectoryWritable(dir.path().string(), true));
    // The three entries are a.har and the two links, so the check for a writable directory just
    // above has left no trial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(RemoveFile(file));
}

TEST(SysUtils, FileSizes)
{
    testsupport::temp_dir dir;
    // Kilobytes are whole ones, rounded down: 1023 bytes give 0, and 4097 give 4 with one byte
    // dropped.
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 0}, {1023, 0}, {1024, 1}, {4097, 4}};
    for (const auto& [bytes, kb] : cases) {
        testsupport::write_file(dir / "f", std::string(bytes, 'x'));
        EXPECT_EQ(FileSizeKB((dir / "f").string()), kb) << bytes;
        EXPECT_EQ(FileSize64((dir / "f").string()), static_cast<int64_t>(bytes));
    }
    // A missing file gives -1, which keeps it apart from an empty one, whose size is 0.
    EXPECT_EQ(FileSizeKB((dir / "missing").string()), -1);
}

TEST(SysUtils, PathsDrivesAndTexts)
{
    // Outer blanks go and the path ends in one slash, whether or not it had one. A blank path
    // stays empty; turning it into "/" would make it name the root.
    EXPECT_EQ(NormDirPath("  /data  "), "/data/");
    EXPECT_EQ(NormDirPath("/data/"), "/data/");
    EXPECT_EQ(NormDirPath("   "), "");
    EXPECT_EQ(DirPathNoDelimiter("/data/"), "/data");
    // Letters count from 1 in either case, so 'b' is 2 and 'Z' is 26; other characters give -1.
    EXPECT_EQ(DriveNumber('b'), 2);
    EXPECT_EQ(DriveNumber('Z'), 26);
    EXPECT_EQ(DriveNumber('1'), -1);
    // No drive letters here: "c:" is part of a name.
    EXPECT_EQ(ExtractDriveLetter("c:/x"), '\0');
    // The letter passed on is '\0', and a path without a drive counts as available.
    EXPECT_TRUE(PathDriveAvailable(ExtractDriveLetter("c:/x")));
    EXPECT_EQ(GetNetDriveStatus('c', 0), -1);
    // Indexes count from 0 here, unlike those of Pos, and the last argument asks for an exact
    // case: without it 'b' matches the 'B' at 1, with it only the 'b' at 3. A start beyond the
    // text gives -1.
    EXPECT_EQ(IndexOfChar('b', "ABCb", 0, false), 1);
    EXPECT_EQ(IndexOfChar('b', "ABCb", 0, true), 3);
    EXPECT_EQ(IndexOfChar('b', "ABCb", 9, true), -1);
    std::string s = " a b ";
    RemoveBlanks(s);
    EXPECT_EQ(s, "ab");
    // A variable that is set but empty is treated like a missing one and yields the default.
    setenv("TELVORN_TEST_VAR", "", 1);
    EXPECT_EQ(GetEnvDef("TELVORN_TEST_VAR", "def"), "def");
    setenv("TELVORN_TEST_VAR", "v", 1);
    EXPECT_EQ(GetEnvDef("TELVORN_TEST_VAR", "def"), "v");
}

TEST(SysUtils, SettingsStoreStandsInForTheRegistry)
{
    testsupport::temp_dir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later setenv may invalidate the text getenv points to. After that, old
    // serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const std::string key = "Software\\ZQ\\telvorn";
    // With no settings file yet, the key does not exist and a read falls back on its default.
    EXPECT_FALSE(RegKeyExists(TRegRoot::CurrentUser, key, 0, 0));
    EXPECT_TRUE(RegReadBool(TRegRoot::CurrentUser, key, "UseSparse", 0, 0, true));
    fs::create_directories(dir / "telvorn");
    // The section differs from the key in case, the value name in case and in the blanks around
    // it, and the lines end in CR LF; the lookups below must succeed all the same.
    testsupport::write_file(dir / "telvorn" / "settings.ini",
                            "[Other]\r\nUseSparse=0\r\n[software\\zq\\TELVORN]\r\n usesparse = 0 \r\nOn=2\r\nBad=x\r\n");
    EXPECT_EQ(RegSettingsFileName(), (dir / "telvorn" / "settings.ini").string());
    EXPECT_TRUE(RegKeyExists(TRegRoot::CurrentUser, key, 0, 0));
    // The file's sections answer for the current user's root alone.
    EXPECT_FALSE(RegKeyExists(TRegRoot::LocalMachine, key, 0, 0));
    EXPECT_TRUE(RegValueExists(TRegRoot::CurrentUser, key, "UseSparse", 0, 0));
    EXPECT_FALSE(RegValueExists(TRegRoot::CurrentUser, key, "Missing", 0, 0));
    // The defaults for UseSparse and On are the opposite of the expected results, so falling back
    // on them would fail. A 2 counts as true; "x" is no number, so Bad gives its default, as
    // Missing does.
    EXPECT_FALSE(RegReadBool(TRegRoot::CurrentUser, key, "UseSparse", 0, 0, true));
    EXPECT_TRUE(RegReadBool(TRegRoot::CurrentUser, key, "On", 0, 0, false));
    EXPECT_TRUE(RegReadBool(TRegRoot::CurrentUser, key, "Bad", 0, 0, true));
    EXPECT_FALSE(RegReadBool(TRegRoot::CurrentUser, key, "Missing", 0, 0, false));
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(SysUtils, SubstringSearchAtEveryWidth)
{
    struct pos_case {
        const char* sub;
        const char* s;
        int offset;
        int pos;
    };
    // Offsets and positions count from 1, and 0 means not found. From offset 4 in "xxabab" the
    // match at 3 is already passed and 5 is the answer. An empty pattern, an empty text and an
    // offset below 1 all give 0.
    const pos_case cases[] = {
        {"ab", "xxabab", 1, 3}, {"ab", "xxabab", 4, 5}, {"ab", "xxabab", 6, 0}, {"b", "abc", 1, 2},
        {"", "abc", 1, 0},      {"a", "", 1, 0},         {"a", "abc", 0, 0},   {"a", "abc", -3, 0},
        {"abcd", "abc", 1, 0},  {"c", "abc", 3, 3},      {"abcabc", "xabcabcabc", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sub) + " in " + c.s);
        const std::string sub = c.sub;
        const std::string s = c.s;
        EXPECT_EQ(PosExAnsi(sub, s, c.offset), c.pos);
        // The texts are plain ASCII, so each character becomes one wide unit and the expected
        // position holds at all three widths.
        EXPECT_EQ(PosExUnicode(std::u16string(sub.begin(), sub.end()), std::u16string(s.begin(), s.end()), c.offset),
                  c.pos);
        EXPECT_EQ(PosExWide(std::wstring(sub.begin(), sub.end()), std::wstring(s.begin(), s.end()), c.offset), c.pos);
    }
    // Positions beyond 32 bits are no overflow.
    EXPECT_EQ(PosExWide(L"a", L"abc", int64_t{1} << 40), 0);
}

// The fast search scans six candidate positions per step and compares in
// pairs: every offset of a text with many near-matches, at all three widths,
// must give the plain left-to-right answer, routed or not.
TEST(SysUtils, FastSearchAgreesWithThePlainSearch)
{
    // Repeated beginnings such as "ab", "abc" and "abcd" make many candidates fail late. "abcd" is
    // found at 8 from offset 1, and at 12 from offset 9.
    const std::string s = "abababcabcdabcdeaaaaabxyzzyabcdefghijklmnopqrstab";
    const char* subs[] = {"a", "ab", "abc", "abcd", "aab", "aaaab", "e", "ba", "cab", "x",
                          "bcdeaaaaab", "yab", "stab", "b", "zz", s.c_str()};
    for (const char* sub_text : subs) {
        const std::string sub = sub_text;
        // Runs from before the first character to beyond the last, so both ends of the valid range
        // are crossed.
        for (int offset = -1; offset <= static_cast<int>(s.size()) + 2; ++offset) {
            SCOPED_TRACE(sub + " from " + std::to_string(offset));
            // An offset below 1 is settled before the cast, since a negative number would become a
            // huge unsigned index. The index from find, counted from 0, is then raised by one.
            const auto at = offset < 1 ? std::string::npos : s.find(sub, static_cast<std::size_t>(offset - 1));
            const int want = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
            ASSERT_EQ(PosExAnsi(sub, s, offset), want);
            ASSERT_EQ(PosExUnicode(std::u16string(sub.begin(), sub.end()), std::u16string(s.begin(), s.end()), offset),
                      want);
            ASSERT_EQ(PosExWide(std::wstring(sub.begin(), sub.end()), std::wstring(s.begin(), s.end()), offset), want);
            ASSERT_EQ(Pos(sub, s, offset), want);
        }
    }
    // The largest offset of the type raises an error, whereas 2^40 in the test above merely finds
    // nothing.
    EXPECT_THROW(PosExWide(L"ab", L"abc", std::numeric_limits<int64_t>::max()), EIntOverflow);
}

TEST(SysUtils, WindowsFactsOfThisSystem)
{
    std::string title = "x";
    EXPECT_EQ(FileTitle("/usr/bin/telvorn", title), 0);
    EXPECT_EQ(title, "telvorn");
    // A path ending in a slash has no title: the result is negative and the title left by the call
    // before is emptied.
    EXPECT_LT(FileTitle("/usr/bin/", title), 0);
    EXPECT_EQ(title, "");
    EXPECT_EQ(FileTitleOrEmpty("in.har"), "in.har");
    EXPECT_EQ(WindowsDir(), "");
    EXPECT_EQ(RegViewFlags(1), 0);
    EXPECT_EQ(GetWineVersion(), "");
}

}  // namespace

namespace {

using namespace telvorn;

// Standard input fed from a text and standard output captured, for one test.
class console_fixture {
public:
    // The list does not name out_, but it is built before saved_out_ because it is declared first,
    // so its buffer is ready to be swapped in.
    explicit console_fixture(const std::string& input)
        : in_(input), saved_in_(std::cin.rdbuf(in_.rdbuf())), saved_out_(std::cout.rdbuf(out_.rdbuf()))
    {
    }
    // Both buffers go back before the string streams are destroyed. The error bits belong to
    // std::cin itself, so they must not stay set after an input that ran dry, or the next read
    // would fail at once.
    ~console_fixture()
    {
        std::cin.rdbuf(saved_in_);
        std::cout.rdbuf(saved_out_);
        std::cin.clear();
    }
    std::string out() const { return out_.str(); }

private:
    std::istringstream in_;
    std::ostringstream out_;
    std::streambuf* saved_in_;
    std::streambuf* saved_out_;
};

TEST(SysUtils, ConsolePromptAndMessage)
{
    struct prompt_case {
        const char* caption;
        const char* input;
        const char* answer;
        const char* shown;
    };
    // An empty line and the end of input both give the default. Only the first line is taken,
    // without its CR, and an empty caption drops the colon too.
    const prompt_case prompts[] = {
        {"Output", "new.csv\n", "new.csv", "Output: File name?\n"},
        {"", "\n", "def", "File name?\n"},
        {"", "", "def", "File name?\n"},
        {"Output", "x y\r\nnext\n", "x y", "Output: File name?\n"},
    };
    for (const auto& c : prompts) {
        SCOPED_TRACE(c.input);
        console_fixture console(c.input);
        // Differs from each expected answer, so a prompt that leaves it untouched fails.
        std::string answer = "old";
        ConsolePrompt(c.caption, "File name?", "def", answer);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(console.out(), c.shown);
    }
    struct message_case {
        int kind;
        bool wait;
        const char* shown;
    };
    // Kind 7 has no label of its own, yet the colon is still printed.
    const message_case messages[] = {
        {0, false, "Done\n"}, {1, false, "Warning: Done\n"}, {2, true, "ERROR: Done\n"}, {7, false, ": Done\n"}};
    for (const auto& c : messages) {
        console_fixture console("enter\nleft\n");
        ConsoleMessage("Done", c.kind, c.wait);
        EXPECT_EQ(console.out(), c.shown);
        std::string rest;
        std::getline(std::cin, rest);
        // The line read next shows how much was consumed: waiting takes exactly one line and
        // leaves "left", not waiting takes nothing.
        EXPECT_EQ(rest, c.wait ? "left" : "enter") << c.kind;
    }
}

TEST(SysUtils, ConsoleHooksAreSetOnlyWhenEmptyInAConsole)
{
    const bool was_console = IsConsole;
    const TPromptProc prompt = PromptHook;
    const TMessageProc message = MessageHook;
    // Captures nothing, so it converts to a plain function pointer that can be compared below.
    auto mine = [](const std::string&, int, bool) {};
    // One hook is empty and the other taken: outside a console the empty one stays empty, and
    // inside one it is filled while the taken one is kept.
    SetPromptCallback(nullptr);
    SetMessageCallback(mine);
    IsConsole = false;
    InstallConsoleHooks();
    EXPECT_EQ(PromptHook, nullptr);
    IsConsole = true;
    InstallConsoleHooks();
    EXPECT_EQ(PromptHook, &ConsolePrompt);
    EXPECT_EQ(MessageHook, static_cast<TMessageProc>(mine));
    IsConsole = was_console;
    PromptHook = prompt;
    MessageHook = message;
}

}  // namespace
