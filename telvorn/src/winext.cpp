/*
 * Gives fixed "no drive" answers for drive letters, tests files and folders with stat, and reads
 * settings from a per-user file. PathDriveAvailable lets a path without a drive letter through, so
 * the drive answers do not block ordinary paths. The registry-style queries share find_setting,
 * which scans the file from the top on each call and keeps nothing between calls.
 */
#include "winext.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CommonFunc.h"
#include "rtl.h"
#include "zqSysUtils.h"
#include "zqUtil.h"

namespace telvorn {

void WinextStartup()
{
    FormatSettings = LocaleFormatSettings();
}

int DriveNumber(char Letter)
{
    // The distance from the start of the alphabet plus 1: for "c" that is 2 + 1 = 3.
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
    // ExtractDriveLetter gives 0, for which DriveNumber is -1, so ordinary paths pass; a real
    // letter such as "c" fails, as DriveAvailable is false.
    return DriveNumber(Letter) < 0 || DriveAvailable(Letter);
}

bool FileExistsFF(const std::string& Path)
{
    struct stat st {};
    // Whatever is not a folder counts, devices and sockets too; stat follows links, so a link
    // whose target is gone does not count.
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
    // O_EXCL makes the open fail on a name already in use, so an existing file is not taken for
    // the probe and unlinked below.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// ---- settings store in place of the registry ----

std::string RegSettingsFileName()
{
    std::string dir = GetEnvDef("XDG_CONFIG_HOME", "");
    if (dir.empty()) {
        const std::string home = GetEnvDef("HOME", "");
        if (home.empty()) return {};
        dir = home + "/.config";
    }
    return NormDirPath(dir) + "telvorn/settings.ini";
}

namespace {

// Looks up a key (and, when Name is given, a value in it) in the settings
// file: nullopt when the key or value is absent, else the value text.
std::optional<std::string> find_setting(TRegRoot Root, const std::string& Key, const std::string* Name)
{
    if (Root != TRegRoot::CurrentUser) return std::nullopt;
    std::ifstream in(RegSettingsFileName());
    std::string line;
    bool in_key = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            in_key = SameTextLoc(Trim(std::string_view(t).substr(1, t.size() - 2)), Key);
            // Without a Name the header line alone answers, and the empty text stands for
            // "present".
            if (in_key && Name == nullptr) return std::string();
            continue;
        }
        if (!in_key || Name == nullptr) continue;
        const TNameVal nv = SplitNameValue(t, '=', {}, true, true);
        if (t.find('=') != std::string::npos && SameTextLoc(nv.Name, *Name)) return nv.Value;
    }
    return std::nullopt;
}

}  // namespace

bool RegKeyExists(TRegRoot Root, const std::string& Key, int, int)
{
    return find_setting(Root, Key, nullptr).has_value();
}

bool RegValueExists(TRegRoot Root, const std::string& Key, const std::string& Name, int View, int Access)
{
    return RegKeyExists(Root, Key, Access, View) && find_setting(Root, Key, &Name).has_value();
}

bool RegReadBool(TRegRoot Root, const std::string& Key, const std::string& Name, int, int, bool Default)
{
    const auto value = find_setting(Root, Key, &Name);
    if (!value) return Default;
    long long n = 0;
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
    // Text after the digits, as in "1 x", or a number out of range gives Default; "0" gives false
    // and "2" gives true.
    if (ec != std::errc() || end != value->data() + value->size()) return Default;
    return n != 0;
}

}  // namespace telvorn
