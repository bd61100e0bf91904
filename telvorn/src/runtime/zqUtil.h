// File sizes, environment lookups, the blank removal of header names and the
// console prompt and message routines with their hooks.
#pragma once

#include <cstdint>
#include <string>

namespace telvorn {

// Size in bytes of the file; -1 when it is not found.
int64_t FileSize64(const std::string& Path);
// Size in whole KB (rounded down); 0 for an empty file, -1 when not found.
int32_t FileSizeKB(const std::string& Path);
// The environment variable's value; Default when it is empty or unset.
std::string GetEnvDef(const std::string& Name, const std::string& Default);
// Removes every blank from S.
void RemoveBlanks(std::string& S);

// Facts of the process and its environment, gathered once at start-up.
struct TEnvironmentFacts {
    std::string ProgramPath;     // command-line word 0
    int32_t ProcessorCount = 0;  // logical processors
    std::string WineVersion;
    bool Windows6OrLater = false;
    bool Windows62OrLater = false;
    bool Windows10 = false;
    bool UnderDebugger = false;
    bool ExtensionsHidden = false;
    uint32_t TotalMemoryMB = 0;  // physical memory
    std::string CommandInterpreter;  // COMSPEC, trimmed
    bool DeveloperMachine = false;   // DeveloperPC has a value
    std::string WindowsDirectory;
    std::string HomePath;        // the per-user settings folder
};
const TEnvironmentFacts& EnvironmentFacts();
// The console hooks, the facts, then the read-only default mode of file
// opens.
void InitEnvironmentFacts();
// Number of logical processors online (at least 1).
int32_t LogicalProcessorCount();

// The console hooks: a prompt for an answer (Default when the answer is
// empty) and a message of a kind (0 plain, 1 warning, 2 error), optionally
// waiting for the user. Empty at load.
using TPromptProc = void (*)(const std::string& Caption, const std::string& Prompt, const std::string& Default,
                             std::string& Answer);
using TMessageProc = void (*)(const std::string& Text, int Kind, bool Wait);
extern TPromptProc PromptHook;
extern TMessageProc MessageHook;
void SetPromptCallback(TPromptProc Proc);
void SetMessageCallback(TMessageProc Proc);

// Writes Caption + ": " (when Caption is not empty) and Prompt on standard
// output, then reads one line of standard input into Answer; an empty
// answer becomes Default.
void ConsolePrompt(const std::string& Caption, const std::string& Prompt, const std::string& Default,
                   std::string& Answer);
// Writes the kind's label ("Warning", "ERROR") and ": " unless the kind is
// 0, then Text; with Wait, reads one line of standard input and drops it.
void ConsoleMessage(const std::string& Text, int Kind, bool Wait);

// In a console process, the empty console hooks become ConsolePrompt and
// ConsoleMessage.
void InstallConsoleHooks();
// The unit's start-up step: InitEnvironmentFacts.
void ZqUtilStartup();

}  // namespace telvorn
