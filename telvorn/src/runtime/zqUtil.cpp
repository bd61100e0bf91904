/*
 * Reports file sizes, reads environment values with a fallback, and routes prompts and messages
 * through two replaceable hooks. The hooks start as null; installing the console versions fills
 * only those still null, so callbacks set earlier stay in force.
 */
#include "zqUtil.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <sys/stat.h>

#include "rtl.h"

namespace telvorn {

int64_t FileSize64(const std::string& Path)
{
    struct stat st {};
    if (Path.empty() || ::stat(Path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t FileSizeKB(const std::string& Path)
{
    const int64_t size = FileSize64(Path);
    // Keeps failure (-1) apart from an empty file (0). Other sizes are rounded down: 1023 bytes
    // give 0 and 1536 give 1.
    if (size <= 0) return size < 0 ? -1 : 0;
    const int64_t kb = size / 1024;
    if (kb > std::numeric_limits<int32_t>::max()) throw ERangeError();
    return static_cast<int32_t>(kb);
}

std::string GetEnvDef(const std::string& Name, const std::string& Default)
{
    const char* value = std::getenv(Name.c_str());
    // A variable that is set but empty counts as unset.
    return (value == nullptr || *value == '\0') ? Default : std::string(value);
}

void RemoveBlanks(std::string& S)
{
    std::erase(S, ' ');
}

TPromptProc PromptHook = nullptr;
TMessageProc MessageHook = nullptr;

void SetPromptCallback(TPromptProc Proc)
{
    PromptHook = Proc;
}

void SetMessageCallback(TMessageProc Proc)
{
    MessageHook = Proc;
}

namespace {

// One line of standard input without its line end (and one carriage return).
std::string read_console_line()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

void ConsolePrompt(const std::string& Caption, const std::string& Prompt, const std::string& Default,
                   std::string& Answer)
{
    if (!Caption.empty()) std::cout << Caption << ": ";
    std::cout << Prompt << std::endl;
    Answer = read_console_line();
    // An empty line and the end of input both select the default.
    if (Answer.empty()) Answer = Default;
}

void ConsoleMessage(const std::string& Text, int Kind, bool Wait)
{
    static const char* const labels[] = {"", "Warning", "ERROR"};
    // The range test keeps the index inside the table; Kind 0 prints the text without a prefix,
    // and Kind 1 puts "Warning: " before it.
    if (Kind != 0) std::cout << ((Kind == 1 || Kind == 2) ? labels[Kind] : "") << ": ";
    std::cout << Text << std::endl;
    // Waits for a line and discards it.
    if (Wait) read_console_line();
}

void InstallConsoleHooks()
{
    if (!IsConsole) return;
    if (PromptHook == nullptr) PromptHook = ConsolePrompt;
    if (MessageHook == nullptr) MessageHook = ConsoleMessage;
}

void ZqUtilStartup()
{
    InitEnvironmentFacts();
}

}  // namespace telvorn
