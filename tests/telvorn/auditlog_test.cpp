// The audit log: the path from the folder variables, the line layout, the
// assertion hook (kind 0 takes the usual course) and appending lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "env_guard.h"
#include "runtime/rtl.h"
#include "support/process.h"
#include "runtime/zqauditlog.h"

namespace {

using namespace telvorn;
namespace fs = std::filesystem;

using telvorn_test::env_guard;

// tm counts years from 1900 and months from zero, so 126 and 11 mean December 2026.
std::tm day_20261220()
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 20;
    t.tm_hour = 14;
    t.tm_min = 10;
    t.tm_sec = 3;
    return t;
}

TEST(AuditLog, LinePutsTheDayBeforeTheMonth)
{
    // Kind 2 gives Info, 42 is padded to three digits as .042, and the address to eight hex
    // digits.
    EXPECT_EQ(AuditLineText(2, day_20261220(), 42, "M", "F", 12, 0x0040A1B2u),
              "[2026-20-12 14:10:03.042] [Info][Msg]M[/Msg][File]F[/File][Line]12[/Line][Addr]0040A1B2[/Addr]");
    EXPECT_EQ(AuditKindName(0), "Assert");
    EXPECT_EQ(AuditKindName(5), "Debug");
}

TEST(AuditLog, PathFollowsTheFolderVariables)
{
    testsupport::temp_dir dir;
    const fs::path zq = dir / "ZQ", tmp = dir / "tmp", ro = dir / "ro", cache = dir / "cache";
    for (const auto& d : {zq, tmp, ro, cache}) fs::create_directories(d);
    ::chmod(ro.c_str(), 0500);
    std::string upper_zq = zq.string();
    // Only the last two letters change, from ZQ to zq, so the first case matches the two folders
    // only if the comparison ignores case.
    upper_zq.replace(upper_zq.size() - 2, 2, "zq");
    struct Case {
        const char* name;
        std::optional<std::string> keep, zqdir, zqtemp, temp;
        fs::path folder;
    };
    // Each row makes one folder the expected winner and, where it can, points a later variable
    // elsewhere, so a wrong order of preference shows. The rows expect ZQKEEP first, then ZQTEMP,
    // then TEMP, then the cache folder; a keep folder equal to ZQDIR gets a ZQKEEP subfolder
    // instead.
    const Case cases[] = {
        {"keep equal to zqdir in another case", zq.string(), upper_zq, std::nullopt, tmp.string(), zq / "ZQKEEP"},
        {"keep with trailing delimiter", zq.string() + "/", zq.string(), std::nullopt, tmp.string(), zq / "ZQKEEP"},
        {"keep used as it is", tmp.string(), zq.string(), std::nullopt, zq.string(), tmp},
        {"keep missing falls to zqtemp", (dir / "gone").string(), std::nullopt, zq.string(), tmp.string(), zq},
        {"keep missing falls to temp", (dir / "gone").string(), std::nullopt, std::nullopt, tmp.string(), tmp},
        {"keep read-only falls to temp", ro.string(), std::nullopt, std::nullopt, tmp.string(), tmp},
        {"all unset uses the cache folder", std::nullopt, std::nullopt, std::nullopt, std::nullopt, cache},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A read-only folder is writable for the superuser.
        if (c.keep == ro.string() && ::geteuid() == 0) continue;
        // Built anew for each row, so the variables of one case do not carry over to the next.
        env_guard env({{"ZQKEEP", c.keep},
                       {"ZQDIR", c.zqdir},
                       {"ZQTEMP", c.zqtemp},
                       {"TEMP", c.temp},
                       {"XDG_CACHE_HOME", cache.string()}});
        // The file name takes the program's name without folder or extension, and its date runs
        // year, month, day, unlike the date inside a line.
        EXPECT_EQ(AuditLogPathFor("/opt/bin/telvorn.exe", day_20261220()),
                  (c.folder / "telvorn_20261220_Audit.log").string());
    }
    // The test never made this subfolder, so finding it shows that working out the path creates
    // it. A missing keep folder, by contrast, must stay missing.
    EXPECT_TRUE(fs::is_directory(zq / "ZQKEEP"));
    EXPECT_FALSE(fs::exists(dir / "gone"));
    ::chmod(ro.c_str(), 0700);
}

TEST(AuditLog, HookWritesLinesOnlyWhileAKindIsSelectedAndWritingIsOn)
{
    testsupport::temp_dir dir;
    // The variables must be set before StartAuditLog, since the log's folder comes from them.
    env_guard env({{"ZQKEEP", std::nullopt}, {"ZQTEMP", std::nullopt}, {"TEMP", dir.path().string()}});
    StartAuditLog();
    ASSERT_EQ(AssertErrorProc, &AuditAssertHandler);
    const fs::path log = AuditLogFile;
    EXPECT_EQ(log.parent_path(), dir.path());

    // Kind 0: an ordinary assertion failure, raised as without the log.
    EXPECT_THROW(Assert(false, "M", "F", 12), EAssertionFailed);
    // A kind selected but writing off: the failure is swallowed, nothing written.
    AuditKind = 2;
    EXPECT_NO_THROW(Assert(false, "M", "F", 12));
    // The handler uses up the kind: it is back at 0 after one assertion, so each logged Assert
    // below needs AuditKind set again just before it.
    EXPECT_EQ(AuditKind, 0);
    EXPECT_FALSE(fs::exists(log));

    AuditEnabled = true;
    // With a limit of 2 the first line stays in memory, hence no file yet, and the second brings
    // both out to disk.
    AuditBufferLimit = 2;
    AuditKind = 3;
    Assert(false, "first", "a.pas", 1);
    EXPECT_FALSE(fs::exists(log));
    AuditKind = 4;
    Assert(false, "second \xE9t\xE9", "b.pas", 2);
    const std::string text = testsupport::read_file(log);
    // Text in the ANSI code page: one byte per character.
    EXPECT_NE(text.find("[Msg]second \xE9t\xE9[/Msg]"), std::string::npos);
    // The address value is left out of the search text, as it depends on where the program's code
    // lies.
    EXPECT_NE(text.find("] [Warning][Msg]first[/Msg][File]a.pas[/File][Line]1[/Line][Addr]"), std::string::npos);
    EXPECT_NE(text.find("[Error][Msg]second"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // These settings are globals that outlive the test, so they are put back for whatever runs
    // next in the same process.
    AuditEnabled = false;
    AuditBufferLimit = 0;

    StopAuditLog();
    // With the hook removed, a failed assertion raises EAssertionFailed again.
    EXPECT_EQ(AssertErrorProc, nullptr);
    EXPECT_TRUE(AuditLogFile.empty());
    EXPECT_THROW(Assert(false, "M", "F", 12), EAssertionFailed);
}

}  // namespace
