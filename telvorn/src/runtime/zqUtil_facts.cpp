/*
 * Gathers facts about the process and its environment into one file-local record that callers read
 * through a const reference, so InitEnvironmentFacts must have run first; until then they see only
 * the defaults.
 */
#include "zqUtil.h"

#include <unistd.h>

#include "memstat.h"
#include "rtl.h"
#include "zqSysUtils.h"

namespace telvorn {

namespace {

TEnvironmentFacts facts;

// The per-user settings folder: XDG_CONFIG_HOME, else ~/.config.
std::string user_settings_dir()
{
    const std::string config = GetEnvDef("XDG_CONFIG_HOME", "");
    if (!config.empty()) return config;
    const std::string home = GetEnvDef("HOME", "");
    return home.empty() ? std::string() : NormDirPath(home) + ".config";
}

}  // namespace

const TEnvironmentFacts& EnvironmentFacts()
{
    return facts;
}

int32_t LogicalProcessorCount()
{
    // sysconf gives -1 on failure, which becomes 1 here.
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int32_t>(n);
}

void InitEnvironmentFacts()
{
    InstallConsoleHooks();
    // Starts from the defaults again, so a second call leaves no old value behind; references
    // handed out earlier stay valid.
    facts = TEnvironmentFacts{};
    facts.ProgramPath = ParamStr(0);
    facts.ProcessorCount = LogicalProcessorCount();
    facts.WineVersion = GetWineVersion();
    // Not Windows: the three version facts stay false.
    facts.UnderDebugger = DebuggerPresent();
    facts.ExtensionsHidden = ExtensionsHidden();
    facts.TotalMemoryMB = TotalPhysMB();
    facts.CommandInterpreter = Trim(GetEnvDef("COMSPEC", ""));
    facts.DeveloperMachine = !GetEnvDef("DeveloperPC", "").empty();
    facts.WindowsDirectory = WindowsDir();
    facts.HomePath = user_settings_dir();
    FileMode = 0;
}

}  // namespace telvorn
