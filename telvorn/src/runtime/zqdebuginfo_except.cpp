/*
 * Turns an exception that nothing caught, or that a hook passes on, into a log entry, a line on
 * standard output and the end of the process. The hooks and the last-chance frame reduce it to a
 * std::exception pointer for HandleAppException, which builds the text, offers it to the handler
 * in DebugInfoConfig and logs it before ShowExceptionAndTerminate. HandleAppException can also
 * return, for EAbort or with EnableExceptionMessage off, so on_terminate and RunInLastChanceFrame
 * have a failing exit code of their own.
 */
#include "zqdebuginfo.h"

#include <climits>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "rtl.h"

namespace telvorn {

namespace {

std::string object_text(const TObject* Sender)
{
    if (Sender == nullptr) return "Unknown";
    const auto* component = dynamic_cast<const TComponent*>(Sender);
    return (component != nullptr ? component->Name : std::string()) + "(" + ClassNameOf(typeid(*Sender)) + ")";
}

std::string exception_text(const std::exception* E)
{
    if (E == nullptr) return "Error message not specified";
    return "(" + ClassNameOf(typeid(*E)) + ")" + E->what();
}

bool is_abort(const std::exception* E)
{
    return dynamic_cast<const EAbort*>(E) != nullptr;
}

[[noreturn]] void on_terminate()
{
    const std::exception_ptr current = std::current_exception();
    if (current) OnUnhandledException(current);
    std::cout.flush();
    std::cerr.flush();
    // Reached when there was no exception or the report returned; an ExitCode of 0 becomes 1, so a
    // terminated run never reports success.
    std::_Exit(ExitCode != 0 ? ExitCode : 1);
}

}  // namespace

const std::exception* AsException(const std::exception_ptr& X)
{
    if (!X) return nullptr;
    try {
        std::rethrow_exception(X);
    } catch (const std::exception& e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

std::string ExceptionStackTrace(const std::exception* E)
{
    const auto* own = dynamic_cast<const Exception*>(E);
    if (own == nullptr) return {};
    try {
        return StackTraceText(own->StackFrames());
    } catch (...) {
        // A trace that cannot be built must not cost the entry itself, so it is left out.
        return {};
    }
}

void HandleAppException(const TObject* Sender, const std::exception* E, const std::string& AMsg)
{
    const std::string object = object_text(Sender);
    if (is_abort(E)) return;
    const std::string lead = AMsg.empty() ? "Unexpected exception from object \"" + object + "\"" : AMsg;
    // With no Sender, an empty AMsg and a what() of "disk full" this gives: Unexpected exception
    // from object "Unknown":(class name)disk full.
    const std::string text = lead + ":" + exception_text(E);
    TDebugInfoCofig& c = DebugInfoConfig;
    if (c.AppExceptionEventHandler) {
        try {
            c.AppExceptionEventHandler(Sender, E, text);
        } catch (const EAbort&) {
            return;
        } catch (const std::exception&) {
            // An error in the handler does not stop the report.
        }
    }
    try {
        // The entry comes first because ShowExceptionAndTerminate does not return; INT32_MAX asks
        // for all fifteen facts, whatever DebugInfoLevel is.
        WriteDebugEntry(text, DebugHeaderText(INT32_MAX), ExceptionStackTrace(E), 1);
        if (c.EnableExceptionMessage) ShowExceptionAndTerminate(text);
    } catch (const std::exception&) {
    }
}

void ShowExceptionAndTerminate(const std::string& Text)
{
    std::cout << Text << "\n";
    LogProgramEnd();
    // _Exit need not flush the streams, so buffered output could be lost without these calls.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(1);
}

void InstallExceptionHooks()
{
    std::set_terminate(on_terminate);
}

void OnUnhandledException(const std::exception_ptr& X)
{
    HandleAppException(nullptr, AsException(X), "");
}

void OnHandleException(const TObject* Sender)
{
    const std::exception_ptr current = std::current_exception();
    HandleAppException(Sender, AsException(current), "");
}

void OnShowException(const std::exception_ptr& E)
{
    HandleAppException(nullptr, AsException(E), "");
}

int RunInLastChanceFrame(const std::function<int()>& Body)
{
    try {
        return Body();
    } catch (...) {
        OnUnhandledException(std::current_exception());
    }
    std::cout.flush();
    return 1;
}

}  // namespace telvorn
