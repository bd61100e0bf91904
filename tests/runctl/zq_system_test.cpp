/*
 * Checks the run-control routines that reach the operating system: waits, file and directory
 * queries, environment values, system names, commands, random numbers and work arrays. Results
 * come back through reference arguments, so many tests preset these to a wrong value and check
 * that the call replaced it. Calls expected to end the program run inside conv_test::end_code,
 * which gives the exit code, and terminal output is gathered by conv_test::terminal_text. The
 * clock source, system word, random state and work arrays outlive a single call, so tests set or
 * reset them around their checks.
 */
#include "runctl/zq_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <type_traits>
#include <vector>

#include "../core/conv_test_util.h"
#include "platform/clock.h"
#include "runctl/nd_random_number.h"
#include "runctl/zqcm.h"
#include "runctl/zqcwk.h"
#include "runctl/zqjobs.h"
#include "support/process.h"

namespace {

using platform::ftext;
namespace fs = std::filesystem;

// A wait lasts at least one second: 0, -700 and 20 ms give 1, and so does 400 ms, which would
// round to 0. Halves go up, so 2500 ms gives 3, where rounding to even would give 2.
TEST(ZqSleep, WholeSecondsRoundedHalvesUp)
{
    // Records each wait.
    struct recording_source : platform::clock::manual_source {
        std::vector<int> waits;
        void sleep_seconds(int seconds) override { waits.push_back(seconds); }
    } fake;
    platform::clock::use_source(&fake);
    for (std::int32_t ms : {400, 1500, 2400, 2500, 0, -700, 20, 15}) zqjobs::zqsleep(ms);
    // The fake is a local object, so it must be detached before the test returns and its address
    // goes stale.
    platform::clock::use_source(nullptr);
    EXPECT_EQ(fake.waits, (std::vector<int>{1, 2, 2, 3, 1, 1, 1, 1}));
}

TEST(ZqSleep, ThroughThePlatformClock)
{
    platform::clock::manual_source fake;
    platform::clock::use_source(&fake);
    // 1500 ms counts as 2 seconds and 20 ms as 1, so the manual clock adds up 3 without a real
    // wait.
    zqjobs::zqsleep(1500);
    zqjobs::zqsleep(20);
    platform::clock::use_source(nullptr);
    EXPECT_EQ(fake.slept, 3);
}

TEST(ZqFileExists, FilesAndDirectories)
{
    testsupport::temp_dir dir;
    testsupport::write_file(dir / "f.txt", "x");
    fs::create_directory(dir / "ro");
    ::chmod((dir / "ro").c_str(), 0555);
    struct row {
        std::string name;
        bool file;
        bool directory;
    };
    // Blanks after a name do not hide the file. A directory is not a file to zqfileexists, nor a
    // file a directory to zqdirexists, and a missing or empty name still gets a definite answer.
    const row rows[] = {{(dir / "f.txt").string() + "   ", true, false},
                        {dir.path().string(), false, true},
                        {(dir / "ro").string(), false, true},
                        {(dir / "missing").string(), false, false},
                        {"", false, false}};
    for (const auto& r : rows) {
        // Both flags start at the wrong value for a missing name, so a call that sets nothing
        // fails the checks.
        bool know = false, exists = true;
        ftext errmes(70);
        zqjobs::zqfileexists(r.name, know, exists, errmes);
        EXPECT_TRUE(know);
        EXPECT_EQ(exists, r.file) << r.name;
        know = false;
        zqjobs::zqdirexists(r.name, know, exists, errmes);
        EXPECT_TRUE(know);
        EXPECT_EQ(exists, r.directory) << r.name;
    }
    ::chmod((dir / "ro").c_str(), 0755);
}

TEST(ZqJobs, ProgramPathAndCurrentDirectory)
{
    ftext path(512);
    bool full = false, relative = true;
    zqjobs::zqgetprogrampathname(path, full, relative);
    EXPECT_TRUE(full);
    EXPECT_FALSE(relative);
    EXPECT_EQ(path.str(), fs::read_symlink("/proc/self/exe").string());
    // A path that does not fit is not cut: the field comes back blank with full false. The preset
    // "abc" proves that the routine cleared it.
    ftext tiny(3, "abc");
    zqjobs::zqgetprogrampathname(tiny, full, relative);
    EXPECT_FALSE(full);
    EXPECT_TRUE(tiny.is_blank());

    ftext cwd(512);
    bool found = false;
    zqjobs::zqgetcurrentdirectory(cwd, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(cwd.str(), fs::current_path().string());
    ftext short_cwd(1, "x");
    zqjobs::zqgetcurrentdirectory(short_cwd, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(short_cwd.is_blank());
}

TEST(ZqJobs, MachineFigures)
{
    std::int32_t id = 0, major = 0, minor = 0, build = 0;
    bool done = false;
    ftext errmes(70);
    zqjobs::zqosversion(id, major, minor, build, done, errmes);
    EXPECT_TRUE(done);
    EXPECT_EQ(id, zqjobs::platform_id_unix);
    EXPECT_GE(major, 1);
    EXPECT_GE(minor, 0);
    std::int64_t ram = 0;
    zqjobs::zqgetphysicalram(ram);
    EXPECT_GT(ram, std::int64_t{1} << 20);
    EXPECT_GE(zqjobs::getnumlogicalproc(), 1);
    // The preset 9 shows that the exit code is really written.
    std::int32_t exitcode = 9;
    EXPECT_EQ(zqjobs::zqisjobdone(1, 2, 3, exitcode, errmes), 0);
    EXPECT_EQ(exitcode, 0);
}

TEST(ZqGetEnv, LengthRules)
{
    ::setenv("CONV_TEST_VALUE", " abc  ", 1);
    ::setenv("CONV_TEST_LONG", "abcdefghij", 1);
    ::unsetenv("CONV_TEST_UNSET");
    ftext errmes(70);
    struct row {
        const char* name;
        std::size_t width;
        const char* value;
        std::int32_t length;
    };
    // Trailing blanks of the name are ignored, and those of the value are not counted, while its
    // leading blank is: " abc  " has length 4. An unset variable gives a blank field with length
    // 1. A field of 7 receives 5 characters of the long value, two fewer than its width.
    const row rows[] = {{"CONV_TEST_VALUE  ", 10, " abc", 4},
                        {"CONV_TEST_UNSET", 10, "", 1},
                        {"CONV_TEST_LONG", 7, "abcde", 5},
                        {"CONV_TEST_LONG", 20, "abcdefghij", 10}};
    for (const auto& r : rows) {
        ftext env(r.width, "junk");
        std::int32_t length = 0;
        zqgetenv(r.name, env, length, errmes);
        EXPECT_EQ(env.trimmed(), r.value) << r.name;
        EXPECT_EQ(length, r.length) << r.name;
    }

    ftext value(6, "junk");
    std::int32_t length = 0;
    bool found = false;
    zqjobs::zqgetenvwin32("CONV_TEST_UNSET", value, length, found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(value.is_blank());
    EXPECT_EQ(length, 1);
    // Ten characters do not fit in six, so nothing of the value is returned: the field holds "?"
    // and found is false. An unset variable, by contrast, counts as found.
    zqjobs::zqgetenvwin32("CONV_TEST_LONG", value, length, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(value.full(), "?     ");
    EXPECT_EQ(length, 1);
    // The value fills the field exactly, and its trailing blanks count here: length 6, where
    // zqgetenv gives 4.
    zqjobs::zqgetenvwin32("CONV_TEST_VALUE ", value, length, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(value.full(), " abc  ");
    EXPECT_EQ(length, 6);
}

TEST(ZqOpSystem, WordVersionAndBannerLine)
{
    ftext errmes(70);
    ftext word(10);
    zqwopsys(word, errmes);
    EXPECT_EQ(word.full(), "unix      ");
    ftext version(50);
    zqccver(version, errmes);
    EXPECT_EQ(version.trimmed(), " version 6.4.0 32 bit");
    std::string out = conv_test::terminal_text([&] { zqeopsys(errmes); });
    EXPECT_NE(out.find(" Operating system is Unix\n"), std::string::npos) << out;
    // A Windows word on this kernel finds no Windows name: no line.
    set_zqwopsys_word("windows");
    out = conv_test::terminal_text([&] { zqeopsys(errmes); });
    EXPECT_EQ(out, "");
    set_zqwopsys_word("beos");
    // end_code sits inside terminal_text so that the message written before the program ends is
    // still captured.
    out = conv_test::terminal_text([&] { EXPECT_EQ(conv_test::end_code([&] { zqeopsys(errmes); }), 4); });
    EXPECT_NE(out.find("E-Unexpected OpSystem:beos"), std::string::npos) << out;
    set_zqwopsys_word("");
}

TEST(ZqOpSystem, WindowsVersionNames)
{
    struct row {
        std::int32_t id, major, minor;
        const char* name;
    };
    // The platform id takes part in the match: 5.1 is "Windows XP" under id 2 but has no name
    // under id 1. Minor versions 4 and 9 of 6 share the successor text, while 10.0 has no name.
    const row rows[] = {{2, 6, 3, "Windows 8.1"}, {2, 6, 4, "a successor to Windows 8.1"},
                        {2, 6, 9, "a successor to Windows 8.1"}, {2, 10, 0, ""},
                        {2, 3, 51, "Windows NT 3.51"}, {1, 4, 90, "Windows Me"},
                        {2, 5, 1, "Windows XP"}, {1, 5, 1, ""}, {3, 6, 1, ""}};
    for (const auto& r : rows) EXPECT_EQ(windows_version_name(r.id, r.major, r.minor), r.name);
}

TEST(ZqSyst, RunsCommandLines)
{
    testsupport::temp_dir dir;
    ftext errmes(70);
    const fs::path first = dir / "first";
    // The file is read straight after the call, so zqsyst must not return before the command has
    // finished.
    zqsyst("echo hi > '" + first.string() + "'   ", errmes);
    EXPECT_EQ(testsupport::read_file(first), "hi\n");
    const fs::path second = dir / "second";
    std::int32_t thread = 5, process = 5;
    const std::string command = "touch '" + second.string() + "'";
    std::int32_t result = -1;
    const std::string out = conv_test::terminal_text(
        [&] { result = zqjobs::zqlaunchjob(command + "   ", "ignored", 1, thread, process); });
    EXPECT_EQ(out, " aaa" + command + " &\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(thread, 0);
    EXPECT_EQ(process, 0);
    // The job is launched with "&" and may still be running when zqlaunchjob returns, so its file
    // is awaited for up to 100 pauses of 50 ms, about 5 seconds.
    for (int tries = 0; tries < 100 && !fs::exists(second); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(fs::exists(second));
}

// The state from which the next value is the most negative 8-byte integer.
void state_giving_most_negative()
{
    // Works the generator backwards. The returned value is the new second word plus y, so with y =
    // 2^63 that new word must be 0, which requires the shifted first word to satisfy xs ^ (xs >>
    // 17) = v.
    const std::uint64_t y = std::uint64_t{1} << 63;
    const std::uint64_t v = y ^ (y >> 26);
    // Undoes the right shift by 17. The terms stop at 51 because the next, 68, would pass the
    // 64-bit width; the left shift by 23 below stops at 46 likewise.
    const std::uint64_t xs = v ^ (v >> 17) ^ (v >> 34) ^ (v >> 51);
    const std::uint64_t x = xs ^ (xs << 23) ^ (xs << 46);
    nd_random_number::s = {static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
}

TEST(NdRandomNumber, XorshiftSteps)
{
    // From {1, 2}: 1 ^ (1 << 23) is 2^23 + 1; xor with its own shift by 17, which is 64, and with
    // 2 gives 2^23 + 67. Adding the old second word, 2, returns 2^23 + 69, and that old word moves
    // to the front.
    nd_random_number::s = {1, 2};
    EXPECT_EQ(nd_random_number::next_random_i8(), (std::int64_t{1} << 23) + 69);
    EXPECT_EQ(nd_random_number::s[0], 2);
    EXPECT_EQ(nd_random_number::s[1], (std::int64_t{1} << 23) + 67);

    nd_random_number::seed_random();
    const auto saved = nd_random_number::s;
    std::vector<std::string> texts;
    for (int k = 0; k < 50; ++k) texts.push_back(nd_random_number::random_str_ch19().str());
    // Putting the saved state back must replay the same 50 texts, so the state is all that the
    // sequence depends on.
    nd_random_number::s = saved;
    for (const auto& text : texts) {
        EXPECT_EQ(text.size(), 19u);
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        EXPECT_EQ(nd_random_number::random_str_ch19().str(), text);
    }
    state_giving_most_negative();
    // The most negative value has no positive counterpart in 8 bytes, and with its sign it takes
    // 20 characters, one more than the text holds.
    EXPECT_EQ(nd_random_number::random_str_ch19().str(), std::string(19, '*'));
}

TEST(WorkArrays, AllocateAndFree)
{
    zqcwk::reset();
    zqcm::reset();
    ftext errmes(70);
    zqcwk::zqacw(3, errmes);
    ASSERT_TRUE(zqcwk::cwork.has_value());
    EXPECT_EQ(zqcwk::cwork->size(), 3u);
    EXPECT_EQ((*zqcwk::cwork)[2].len(), 1024u);
    EXPECT_EQ(zqcwk::dcwork, 3);
    // Allocating twice without a free between ends with code 1 and leaves the array in place, so
    // the zqdcw that follows succeeds.
    EXPECT_EQ(conv_test::end_code([&] { zqcwk::zqacw(2, errmes); }), 1);
    zqcwk::zqdcw(errmes);
    EXPECT_FALSE(zqcwk::cwork.has_value());
    // Freeing what is not allocated is reported as an internal error.
    EXPECT_EQ(conv_test::end_code([&] { zqcwk::zqdcw(errmes); }), 4);
    // A negative size gives an allocated array of no elements.
    zqcwk::zqacw(-4, errmes);
    EXPECT_EQ(zqcwk::cwork->size(), 0u);

    zqcm::zqalcmfl(4, errmes);
    // Unlike zqacw, zqalcmfl accepts a second call and replaces the 4 lines with 2.
    zqcm::zqalcmfl(2, errmes);
    EXPECT_EQ(zqcm::cmflines->size(), 2u);
    EXPECT_EQ((*zqcm::cmflines)[0].len(), 512u);
    EXPECT_EQ(zqcm::dimcmflines, 2);
    // "d" ends with code 4 while no "p" call has been made since the reset; after one it is
    // accepted. A second "p" ends with code 1, an unknown letter with 4.
    EXPECT_EQ(conv_test::end_code([&] { zqcm::zqalcm("d", 5, 100, errmes); }), 4);
    zqcm::reset();
    zqcm::zqalcm("p", 5, 100, errmes);
    EXPECT_EQ(zqcm::cmst->size(), 5u);
    EXPECT_EQ(zqcm::cmch->size(), 100u);
    EXPECT_EQ(zqcm::mmcmch, 100);
    zqcm::zqalcm("d", 6, 10, errmes);
    EXPECT_EQ(zqcm::cmen->size(), 6u);
    EXPECT_EQ(conv_test::end_code([&] { zqcm::zqalcm("p", 1, 1, errmes); }), 1);
    EXPECT_EQ(conv_test::end_code([&] { zqcm::zqalcm("x", 1, 1, errmes); }), 4);
    zqcwk::reset();
    zqcm::reset();
    // Breaks the build if the memory figure is ever narrowed to a smaller integer.
    static_assert(std::is_same_v<decltype(&zqjobs::zqgetphysicalram), void (*)(std::int64_t&)>);
}

}  // namespace
