/*
 * Searches text, tests and removes files, and carries results as a flag, a code and a message. The
 * three public searches share one template that works in 64-bit positions, and the narrow one
 * checks that its answer fits an int. The existence tests first pass the drive check of winext and
 * then try a local stat before the winext test. The locale settings kept here exist only between
 * start-up and shutdown.
 */
#include "zqSysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <memory>

#include "ansicase.h"
#include "rtl.h"

namespace telvorn {

void TSysResult::Clear(bool AOK)
{
    OK = AOK;
    Code = 0;
    Msg.clear();
}

// Code and Msg keep their earlier values. The caller receives a copy, so changes to it do not
// reach this object.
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

namespace {

// The search shared by the three widths. Candidate end positions of a match
// are scanned for SubStr's last character, six per step while six remain and
// two per step near the end; only where it matches are the other characters
// compared, two per step from the first. The answer is that of a plain
// left-to-right search.
template <typename C>
int64_t pos_ex(std::basic_string_view<C> SubStr, std::basic_string_view<C> S, int64_t Offset)
{
    if (SubStr.empty() || S.empty() || Offset <= 0) return 0;
    const auto len = static_cast<int64_t>(SubStr.size());
    const auto n = static_cast<int64_t>(S.size());
    int64_t first_end = 0;
    // This is the 1-based end of the earliest possible match: Offset 3 with a SubStr of 4
    // characters gives 6, so a shorter S cannot hold one.
    if (__builtin_add_overflow(Offset, len - 1, &first_end)) throw EIntOverflow();
    if (first_end > n) return 0;
    const C last = SubStr[static_cast<std::size_t>(len - 1)];
    const C* s = S.data();
    const C* sub = SubStr.data();
    // True when the match that ends at index e (where s[e] == last) holds.
    auto rest_matches = [&](int64_t e) {
        const C* start = s + (e - (len - 1));
        // The last character is left out because found has already compared it. With an odd number
        // of others, the second test of the final pair is skipped; a SubStr of one character skips
        // the loop.
        for (int64_t j = 0; j < len - 1; j += 2) {
            if (start[j] != sub[j]) return false;
            if (j + 1 < len - 1 && start[j + 1] != sub[j + 1]) return false;
        }
        return true;
    };
    auto found = [&](int64_t e) { return s[e] == last && rest_matches(e); };
    // From here on e is 0-based. Searching "cab" in "abcab" from 1 starts at e = 2 and matches at
    // e = 4, and 4 - 3 + 2 gives position 3.
    int64_t e = first_end - 1;
    // Six remaining characters guarantee that e + 5 is still inside S. Candidates are tried in
    // rising order, so the first hit is the leftmost.
    for (; n - e >= 6; e += 6)
        for (int k = 0; k < 6; ++k)
            if (found(e + k)) return e + k - len + 2;
    for (; e < n; e += 2) {
        if (found(e)) return e - len + 2;
        if (e + 1 < n && found(e + 1)) return e - len + 3;
    }
    return 0;
}

}  // namespace

int PosExAnsi(std::string_view SubStr, std::string_view S, int Offset)
{
    const int64_t pos = pos_ex(SubStr, S, Offset);
    // S may be longer than an int can count, so the position is checked before it is narrowed.
    if (pos > std::numeric_limits<int>::max()) throw EIntOverflow();
    return static_cast<int>(pos);
}

int64_t PosExUnicode(std::u16string_view SubStr, std::u16string_view S, int64_t Offset)
{
    return pos_ex(SubStr, S, Offset);
}

int64_t PosExWide(std::wstring_view SubStr, std::wstring_view S, int64_t Offset)
{
    return pos_ex(SubStr, S, Offset);
}

// Title must not be the same string as Path, since it is cleared before Path is read. "/a/b.txt"
// gives "b.txt"; a path without a slash is its own title.
int16_t FileTitle(const std::string& Path, std::string& Title)
{
    Title.clear();
    const std::size_t slash = Path.find_last_of('/');
    const std::string base = slash == std::string::npos ? Path : Path.substr(slash + 1);
    if (base.empty()) return -1;
    Title = base;
    return 0;
}

std::string FileTitleOrEmpty(const std::string& Path)
{
    std::string title;
    return FileTitle(Path, title) == 0 ? title : std::string();
}

bool ExtensionsHidden()
{
    const std::string title = FileTitleOrEmpty(ParamStr(0));
    return !title.empty() && title.find('.') == std::string::npos;
}

std::string WindowsDir()
{
    return {};
}

int32_t RegViewFlags(int)
{
    return 0;
}

std::string GetWineVersion()
{
    return {};
}

namespace {

// Without follow_link a symbolic link is looked at itself and is not a directory, so even a
// dangling one passes as an existing file.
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
    return path_exists(FileName, FollowLink, false) || FileExistsFF(FileName);
}

bool SafeDirectoryExists(const std::string& Dir, bool FollowLink)
{
    if (Dir.empty() || !PathDriveAvailable(ExtractDriveLetter(Dir))) return false;
    return path_exists(DirPathNoDelimiter(Dir), FollowLink, true) || DirExistsFF(Dir);
}

bool DirectoryWritable(const std::string& Dir, bool FollowLink)
{
    // The order matters: the probe file is tried only after the directory was found.
    return SafeDirectoryExists(Dir, FollowLink) && DirIsWritable(Dir);
}

int IndexOfChar(char Ch, std::string_view Chars, int Start, bool CaseSensitive)
{
    // Without case sensitivity both sides are upper-cased by the same function. A Start beyond the
    // end skips the loop and gives -1.
    const char want = CaseSensitive ? Ch : UpperCharLoc(Ch);
    for (std::size_t i = static_cast<std::size_t>(Start < 0 ? 0 : Start); i < Chars.size(); ++i) {
        const char c = CaseSensitive ? Chars[i] : UpperCharLoc(Chars[i]);
        if (c == want) return static_cast<int>(i);
    }
    return -1;
}

bool RemoveFile(const std::string& FileName)
{
    // Removes the name itself: for a symbolic link, the link goes and its target stays.
    return !FileName.empty() && ::unlink(FileName.c_str()) == 0;
}

namespace {

std::unique_ptr<TFormatSettings> sys_format_settings;

}  // namespace

void ZqSysUtilsStartup()
{
    // A second start-up replaces the earlier copy and frees it.
    sys_format_settings = std::make_unique<TFormatSettings>(LocaleFormatSettings());
}

void ZqSysUtilsShutdown()
{
    sys_format_settings.reset();
}

bool SameExistingFile(const std::string& A, const std::string& B)
{
    struct stat sa {}, sb {};
    if (::stat(A.c_str(), &sa) != 0 || ::stat(B.c_str(), &sb) != 0) return false;
    // Inode numbers are unique only within one file system, so the device must match too. stat
    // follows links, so a symbolic link and its target count as the same file.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace telvorn
