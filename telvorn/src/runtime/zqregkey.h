// The registry key that telvorn reads ("UseSparse" of the header-array
// writer), in a settings store of its own.
#pragma once

#include <string>

namespace telvorn {

// The settings store that stands in for the registry: the per-user settings
// file $XDG_CONFIG_HOME/telvorn/settings.ini (or ~/.config/telvorn/...),
// in which a section "[Key]" holds lines "Name=Value". Only the current
// user's root has a store; keys and names compare without regard to case.
// Access kinds (0 read, 1 read and write) and views (0 default, 1 64-bit,
// 2 32-bit) make no difference here.
enum class TRegRoot { CurrentUser, LocalMachine };
std::string RegSettingsFileName();
bool RegKeyExists(TRegRoot Root, const std::string& Key, int Access, int View);
bool RegValueExists(TRegRoot Root, const std::string& Key, const std::string& Name, int View, int Access);
// The value read as a Boolean (a non-zero integer is true); Default when the
// key or value is absent or the value is no integer.
bool RegReadBool(TRegRoot Root, const std::string& Key, const std::string& Name, int View, int Access,
                 bool Default);

}  // namespace telvorn
