// The exception handler: the texts it makes of sender, exception and lead
// text, EAbort left silent, the stack trace of telvorn's own exceptions, and
// the whole road of an object that no handler takes: its entry, its line on
// standard output, "Program End." and exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "debuginfo_support.h"
#include "program/telvorn_program.h"

namespace {

using namespace telvorn;
using telvorn_test::DebugInfoTest;
namespace fs = std::filesystem;

class TEdit : public TComponent {};
class TThing : public TObject {};
class EMine : public EAbort {};

struct HandlerCase {
    const char* name;
    const TObject* sender;
    std::exception_ptr error;
    std::string lead;
    std::string text;
};

TEST_F(DebugInfoTest, HandlerTexts)
{
    TEdit edit;
    edit.Name = "Edit1";
    TEdit unnamed;
    TThing thing;
    const HandlerCase cases[] = {
        {"nothing known", nullptr, nullptr, "", "Unexpected exception from object \"Unknown\":Error message not specified"},
        {"named component", &edit, std::make_exception_ptr(Exception("boom")), "",
         "Unexpected exception from object \"Edit1(TEdit)\":(Exception)boom"},
        {"component without name", &unnamed, std::make_exception_ptr(EInOutError("disk")), "",
         "Unexpected exception from object \"(TEdit)\":(EInOutError)disk"},
        {"object without name property", &thing, std::make_exception_ptr(ERangeError()), "",
         "Unexpected exception from object \"(TThing)\":(ERangeError)Range check error"},
        {"library exception and own lead", nullptr, std::make_exception_ptr(std::runtime_error("x")), "Reading",
         "Reading:(runtime_error)x"},
        {"object of no family", &edit, std::make_exception_ptr(42), "",
         "Unexpected exception from object \"Edit1(TEdit)\":Error message not specified"},
    };
    std::vector<std::string> seen;
    DebugInfoConfig.AppExceptionEventHandler = [&seen](const TObject*, const std::exception*, const std::string& AMsg) {
        seen.push_back(AMsg);
        throw EAbort();
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        HandleAppException(c.sender, AsException(c.error), c.lead);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.text);
    }
    // The hook of a handled exception takes the exception being handled.
    seen.clear();
    try {
        throw Exception("inside");
    } catch (...) {
        OnHandleException(&edit);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Unexpected exception from object \"Edit1(TEdit)\":(Exception)inside");
}

// With the message switched off the handler writes the error entry and
// returns: a trace for telvorn's own exceptions only; EAbort and its kin
// leave nothing; a handler's own error does not stop the entry.
TEST_F(DebugInfoTest, ErrorEntriesAndSilentAborts)
{
    DebugInfoStartup();
    DebugInfoConfig.EnableExceptionMessage = false;
    fs::remove(log_path());

    OnUnhandledException(std::make_exception_ptr(EAbort()));
    OnShowException(std::make_exception_ptr(EMine()));
    EXPECT_EQ(read_log(), "");

    DebugInfoConfig.AppExceptionEventHandler = [](const TObject*, const std::exception*, const std::string&) {
        throw Exception("handler failed");
    };
    OnUnhandledException(std::make_exception_ptr(Exception("own")));
    std::string log = read_log();
    EXPECT_EQ(count_of(log, "DEBUG_MSG_ERROR\r\nUnexpected exception from object \"Unknown\":(Exception)own\r\n"), 1);
    EXPECT_EQ(count_of(log, "DEBUG_TRACE\r\n#0 "), 1);
    EXPECT_EQ(count_of(log, "OSVERSION:"), 1);

    DebugInfoConfig.AppExceptionEventHandler = nullptr;
    fs::remove(log_path());
    OnUnhandledException(std::make_exception_ptr(std::logic_error("lib")));
    log = read_log();
    EXPECT_EQ(count_of(log, "(logic_error)lib"), 1);
    EXPECT_EQ(count_of(log, "DEBUG_TRACE"), 0);
}

TEST(StackTracking, OwnExceptionsRecordTheirCallsWhileOn)
{
    StopStackTracking();
    EXPECT_TRUE(Exception("off").StackFrames().empty());
    StartStackTracking();
    const Exception on("on");
    StopStackTracking();
    ASSERT_FALSE(on.StackFrames().empty());
    const std::string text = StackTraceText(on.StackFrames());
    EXPECT_EQ(text.rfind("#0 ", 0), 0u);
    EXPECT_EQ(DebugInfoTest::count_of(text, "\r\n") + 1, static_cast<int>(on.StackFrames().size()));
    EXPECT_EQ(ExceptionStackTrace(nullptr), "");
}

TEST(StackTracking, ClassNamesWithoutNamespaces)
{
    EXPECT_EQ(ClassNameOf(typeid(EInOutError)), "EInOutError");
    EXPECT_EQ(ClassNameOf(typeid(std::runtime_error)), "runtime_error");
    EXPECT_EQ(ClassNameOf(typeid(TEdit)), "TEdit");
    EXPECT_EQ(ClassNameOf(typeid(int)), "int");
}

void throw_no_exception()
{
    throw 42;
}

// Runs the program with a block that throws an object of no exception
// family, standard output going to out.txt.
void run_throwing_program(const fs::path& out)
{
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
    std::string prog = "/opt/modlark/telvorn";
    char* argv[] = {prog.data(), nullptr};
    RunProgram(1, argv, throw_no_exception);
}

TEST_F(DebugInfoTest, ObjectOfNoFamilyEndsTheRun)
{
    const fs::path out = dir_ / "out.txt";
    EXPECT_EXIT(run_throwing_program(out), ::testing::ExitedWithCode(1), "");
    const std::string line = "Unexpected exception from object \"Unknown\":Error message not specified";
    EXPECT_EQ(testsupport::read_file(out), line + "\n");
    const std::string log = read_log();
    EXPECT_EQ(count_of(log, "DEBUG_START"), 3);
    EXPECT_EQ(count_of(log, "DEBUG_MSG\r\nProgram Start.\r\n"), 1);
    EXPECT_EQ(count_of(log, "DEBUG_MSG_ERROR\r\n" + line + "\r\nDEBUG_INFO\r\nEXEVER:"), 1);
    EXPECT_EQ(count_of(log, "DEBUG_TRACE"), 0);
    EXPECT_EQ(count_of(log, "OSVERSION:"), 2);
    EXPECT_EQ(count_of(log, "DEBUG_MSG\r\nProgram End.\r\n"), 1);
    EXPECT_LT(log.find("DEBUG_MSG_ERROR"), log.find("Program End."));
}

}  // namespace
