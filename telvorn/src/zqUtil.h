// File sizes, environment lookups and the blank removal of header names.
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
// S without leading and trailing blanks and control characters.
std::string Trim(const std::string& S);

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
// Gathers the facts and makes read-only the default mode of file opens.
void InitEnvironmentFacts();
// Number of logical processors online (at least 1).
int32_t LogicalProcessorCount();

}  // namespace telvorn
