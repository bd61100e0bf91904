// Drive and folder services. This system has no drive letters and no network
// drives: the drive queries answer "no drive" and "not a network drive", and
// the existence tests look at the literal path.
#pragma once

#include <string>
#include <string_view>

namespace telvorn {

// The unit's start-up step: the format settings are loaded from the user's
// locale.
void WinextStartup();

// "a".."z" and "A".."Z" give 1..26; any other character -1.
int DriveNumber(char Letter);
// The drive letter of a path; 0 here, where paths have none.
char ExtractDriveLetter(std::string_view Path);
// 0 for a connected network drive; there are none, so -1.
int GetNetDriveStatus(char Letter, int Depth);
bool DriveReady(char Letter);
bool DriveAvailable(char Letter);
// True when the letter is no drive letter, else DriveAvailable.
bool PathDriveAvailable(char Letter);
bool FileExistsFF(const std::string& Path);
bool DirExistsFF(const std::string& Path);
// Creates and removes a probe file in Dir; true when that works.
bool DirIsWritable(const std::string& Dir);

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
