/*
 * Gives fixed answers to drive questions and settles path questions with stat or, for write
 * access, by creating a trial file. The path tests build on the two helpers that add or remove a
 * trailing slash.
 */
#include "winext.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl.h"

namespace telvorn {

void WinextStartup()
{
    FormatSettings = LocaleFormatSettings();
}

int DriveNumber(char Letter)
{
    if (Letter >= 'a' && Letter <= 'z') return Letter - 'a' + 1;
    if (Letter >= 'A' && Letter <= 'Z') return Letter - 'A' + 1;
    return -1;
}

char ExtractDriveLetter(std::string_view)
{
    return '\0';
}

int GetNetDriveStatus(char, int)
{
    return -1;
}

bool DriveReady(char)
{
    return false;
}

bool DriveAvailable(char)
{
    return false;
}

bool PathDriveAvailable(char Letter)
{
    // The '\0' from ExtractDriveLetter gives -1 and so passes, while 'C' gives 3 and is refused.
    return DriveNumber(Letter) < 0 || DriveAvailable(Letter);
}

std::string NormDirPath(std::string_view Path)
{
    std::string out = Trim(Path);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string DirPathNoDelimiter(std::string_view Path)
{
    std::string out(Path);
    // Removes one slash at most: "/a//" becomes "/a/".
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool FileExistsFF(const std::string& Path)
{
    struct stat st {};
    // Whatever is not a directory counts, devices and pipes included; a link is judged by its
    // target.
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExistsFF(const std::string& Path)
{
    struct stat st {};
    const std::string dir = DirPathNoDelimiter(Path);
    return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DirIsWritable(const std::string& Dir)
{
    if (!DirExistsFF(Dir)) return false;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string probe = NormDirPath(Dir) + "dw." + std::to_string(tick) + ".dw";
    // O_EXCL makes the open fail if the name is taken, so an existing file is never opened or
    // removed by the probe.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace telvorn
