/*
 * Small helpers for results, text positions and paths. The existence tests first pass the drive
 * check, then ask path_exists with stat or lstat and fall back on the link-following FileExistsFF
 * and DirExistsFF. Paths come in two forms: NormDirPath ends a folder in a slash so that a name
 * can be appended, and DirPathNoDelimiter drops the slash for asking the system about the folder.
 */
#include "zqSysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include "CommonFunc.h"

namespace telvorn {

void TSysResult::Clear(bool AOK)
{
    OK = AOK;
    Code = 0;
    Msg.clear();
}

TSysResult TSysResult::SetResult(bool AOK)
{
    OK = AOK;
    return *this;
}

TSysResult TSysResult::SetResult(const TSysResult& ANewResult)
{
    *this = ANewResult;
    return *this;
}

TSysResult TSysResult::SetResult(bool AOK, int32_t ACode, std::string_view AMsg)
{
    OK = AOK;
    Code = ACode;
    Msg = AMsg;
    return *this;
}

int PosExAnsi(std::string_view SubStr, std::string_view S, int Offset)
{
    if (SubStr.empty() || S.empty() || Offset <= 0) return 0;
    // Positions count from 1 and 0 means not found: "b" in "abcb" with Offset 3 is sought from
    // index 2, found at index 3 and gives 4.
    const std::size_t from = static_cast<std::size_t>(Offset) - 1;
    if (from + SubStr.size() > S.size()) return 0;
    const auto pos = S.find(SubStr, from);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

namespace {

bool path_exists(const std::string& path, bool follow_link, bool want_dir)
{
    struct stat st {};
    const int rc = follow_link ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return rc == 0 && S_ISDIR(st.st_mode) == want_dir;
}

}  // namespace

bool SafeFileExists(const std::string& FileName, bool FollowLink)
{
    if (FileName.empty() || !PathDriveAvailable(ExtractDriveLetter(FileName))) return false;
    // With FollowLink off, a link counts as a file even when its target is gone, so CopyLogTask
    // also finds a temporary that is a link.
    return path_exists(FileName, FollowLink, false) || FileExistsFF(FileName);
}

bool SafeDirectoryExists(const std::string& Dir, bool FollowLink)
{
    if (Dir.empty() || !PathDriveAvailable(ExtractDriveLetter(Dir))) return false;
    return path_exists(DirPathNoDelimiter(Dir), FollowLink, true) || DirExistsFF(Dir);
}

bool DirectoryWritable(const std::string& Dir, bool FollowLink)
{
    return SafeDirectoryExists(Dir, FollowLink) && DirIsWritable(Dir);
}

std::string NormDirPath(std::string_view Path)
{
    std::size_t b = 0, e = Path.size();
    while (b < e && static_cast<unsigned char>(Path[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(Path[e - 1]) <= 32) --e;
    std::string out(Path.substr(b, e - b));
    // Blank input stays empty; a slash added to it would name the root folder.
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string DirPathNoDelimiter(std::string_view Path)
{
    std::string out(Path);
    // A lone "/" is kept, and only one slash goes: "/a//" gives "/a/".
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

int IndexOfChar(char Ch, std::string_view Chars, int Start, bool CaseSensitive)
{
    const char want = CaseSensitive ? Ch : UpperCharLoc(Ch);
    // Start and the result count from 0, unlike in PosExAnsi; a negative Start means 0.
    for (std::size_t i = static_cast<std::size_t>(Start < 0 ? 0 : Start); i < Chars.size(); ++i) {
        const char c = CaseSensitive ? Chars[i] : UpperCharLoc(Chars[i]);
        if (c == want) return static_cast<int>(i);
    }
    return -1;
}

bool RemoveFile(const std::string& FileName)
{
    // unlink removes a link itself, not its target.
    return !FileName.empty() && ::unlink(FileName.c_str()) == 0;
}

bool SameExistingFile(const std::string& A, const std::string& B)
{
    struct stat sa {}, sb {};
    if (::stat(A.c_str(), &sa) != 0 || ::stat(B.c_str(), &sb) != 0) return false;
    // Device and inode together identify a file, so two paths that reach it through hard or
    // symbolic links compare equal.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace telvorn
