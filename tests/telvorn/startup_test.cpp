// Start-up and close-down of telvorn's units: the order of the steps, what
// each leaves behind, and that close-down takes it away again.
#include <gtest/gtest.h>

#include "program/CmdLineParams.h"
#include "env_guard.h"
#include "runtime/fastpos.h"
#include "runtime/rtl.h"
#include "support/process.h"
#include "program/telvorn_program.h"
#include "runtime/zqauditlog.h"
#include "runtime/zqSysUtils.h"
#include "runtime/zqUtil.h"

namespace {

using namespace telvorn;

TEST(TelvornStartup, StepsRunInTheUnitsOrder)
{
    // Names, count and order are compared together, so a step that is added, dropped or moved
    // fails here.
    const std::vector<std::string> expected = {"winext", "zqSysUtils", "general", "CommonFunc", "zqauditlog", "zqUtil",
                                               "zqdebuginfo", "fastpos", "lheyfile", "harfile", "CmdLineParams"};
    EXPECT_EQ(UnitStepNames(), expected);
}

TEST(TelvornStartup, CloseDownUndoesWhatStartUpSet)
{
    testsupport::temp_dir dir;
    // TEMP points at the scratch directory, which the audit log's path is checked against below.
    // Declared after dir, the guard is undone before the directory goes.
    telvorn_test::env_guard env({{"TEMP", dir.path().string()},
                                 {"ZQKEEP", std::nullopt},
                                 {"ZQTEMP", std::nullopt},
                                 {"XDG_CONFIG_HOME", dir.path().string()}});
    const TAssertErrorProc before = AssertErrorProc;
    const bool was_console = IsConsole;
    // The console hooks are installed only in a console and only where none is set, so both
    // conditions are arranged before start-up.
    IsConsole = true;
    const TPromptProc prompt_before = PromptHook;
    const TMessageProc message_before = MessageHook;
    PromptHook = nullptr;
    MessageHook = nullptr;

    UnitsStartup();
    EXPECT_EQ(AssertErrorProc, &AuditAssertHandler);
    // A search back from index 0 can match only there, which makes this a test of the prefix.
    EXPECT_EQ(AuditLogFile.rfind(dir.path().string() + "/", 0), 0u) << AuditLogFile;
    EXPECT_TRUE(FastPosInstalled());
    EXPECT_EQ(PosRoutes.Ansi, &PosExAnsi);
    // Positions count from 1. The same search is repeated after close-down, when the fast routine
    // is no longer installed, and must give the same 4.
    EXPECT_EQ(Pos("lo", "hello world"), 4);
    EXPECT_EQ(FileMode, 0);
    EXPECT_EQ(PromptHook, &ConsolePrompt);
    EXPECT_EQ(MessageHook, &ConsoleMessage);
    EXPECT_EQ(GetCmdLineParams().ExeName(), ParamStr(0));

    UnitsCloseDown();
    EXPECT_EQ(AssertErrorProc, before);
    EXPECT_TRUE(AuditLogFile.empty());
    EXPECT_FALSE(FastPosInstalled());
    EXPECT_EQ(Pos("lo", "hello world"), 4);
    // A second close-down finds nothing left to stop.
    UnitsCloseDown();

    // These globals outlive the test, so they are put back by hand for the tests that follow.
    IsConsole = was_console;
    PromptHook = prompt_before;
    MessageHook = message_before;
    FileMode = 2;
}

}  // namespace
