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
// Path trimmed, with a trailing "/" when not empty.
std::string NormDirPath(std::string_view Path);
// Path without its trailing "/" (a lone "/" stays).
std::string DirPathNoDelimiter(std::string_view Path);
bool FileExistsFF(const std::string& Path);
bool DirExistsFF(const std::string& Path);
// Creates and removes a probe file in Dir; true when that works.
bool DirIsWritable(const std::string& Dir);

}  // namespace telvorn
