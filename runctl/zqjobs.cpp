/*
 * Answers questions about the system and the process through POSIX calls, and starts background
 * commands. Names that arrive padded with blanks go through used_name before the system sees them,
 * and path texts go through blank_nuls before they are handed back. Failure shows in flags or
 * fixed values such as -1, 0 or "?". The routines share no state, so they can be called in any
 * order, and a launched command is not tracked afterwards.
 */
#include "runctl/zqjobs.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/conv_links.h"
#include "core/zq_words.h"
#include "runctl/zq_system.h"

namespace zqjobs {

namespace {

constexpr std::size_t path_work_length = 512;
constexpr std::size_t env_value_work_length = 513;
constexpr std::size_t command_length = 1024;

// The text without its trailing blanks, at least its first character.
std::string used_name(std::string_view text)
{
    // A text of blanks only gives one blank, and an empty text stays empty.
    const std::string_view used = platform::ftext::trim_right(text);
    return std::string(used.empty() ? text.substr(0, 1) : used);
}

// Replaces NUL characters by blanks; false when the replacement failed.
bool blank_nuls(platform::ftext& text)
{
    // The length 1 must be given: built from the bare literal, the view would end at the NUL and
    // be empty.
    platform::ftext errmes(70);
    zqrcst(text, std::string_view("\0", 1), " ", errmes);
    return !errmes.is_error();
}

// The leading decimal number of text from position k on; k moves past it and
// one following point.
bool leading_number(std::string_view text, std::size_t& k, std::int32_t& value)
{
    // False when no digit stands at k or the number exceeds INT32_MAX; value is then unchanged.
    // The loop stops once the limit is reached, so the 64-bit sum cannot overflow however many
    // digits follow.
    const std::size_t start = k;
    std::int64_t number = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9' && number < INT32_MAX) {
        number = number * 10 + (text[k] - '0');
        ++k;
    }
    if (k == start || number > INT32_MAX) return false;
    value = static_cast<std::int32_t>(number);
    if (k < text.size() && text[k] == '.') ++k;
    return true;
}

// stat follows symbolic links, so a link is judged by its target. Any failure, including a refused
// search of a folder, gives false.
bool stat_name(std::string_view name, struct stat& info)
{
    return ::stat(used_name(name).c_str(), &info) == 0;
}

}  // namespace

void zqosversion(std::int32_t& zqplatformid, std::int32_t& zqmajorversion, std::int32_t& zqminorversion,
                 std::int32_t& zqbuildnumber, bool& doneok, platform::ftext&)
{
    // Set first, so that each early return below reports an unknown version.
    zqplatformid = zqmajorversion = zqminorversion = zqbuildnumber = -1;
    doneok = false;
    struct utsname kernel {};
    if (::uname(&kernel) != 0 || std::strlen(kernel.sysname) == 0) return;
    const std::string_view release(kernel.release);
    std::size_t k = 0;
    std::int32_t major = 0, minor = 0, build = 0;
    // Major and minor are required, the build is optional. Release "5.15.0-91" gives 5, 15 and 0,
    // and the rest is ignored; "6.8-rc1" gives 6, 8 and build 0, because "-" is no digit.
    if (!leading_number(release, k, major) || !leading_number(release, k, minor)) return;
    if (!leading_number(release, k, build)) build = 0;
    zqplatformid = platform_id_unix;
    zqmajorversion = major;
    zqminorversion = minor;
    zqbuildnumber = build;
    doneok = true;
}

void zqgetphysicalram(std::int64_t& physicalramreported)
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page_size = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for an unknown value, hence both tests. Widening before the multiplication
    // keeps the product from overflowing where long has 32 bits.
    physicalramreported = pages > 0 && page_size > 0 ? static_cast<std::int64_t>(pages) * page_size : 0;
}

std::int32_t getnumlogicalproc()
{
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // At least 1, so a caller may divide by the result.
    return count > 0 ? static_cast<std::int32_t>(count) : 1;
}

void zqgetprogrampathname(platform::ftext& thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok)
{
    fullnamefoundok = false;
    relativenamefoundok = false;
    // One character more than the longest accepted path: readlink cuts silently, and a result of
    // 513 shows that the path was too long.
    std::array<char, path_work_length + 1> work{};
    const ssize_t n = ::readlink("/proc/self/exe", work.data(), work.size());
    if (n > 0 && static_cast<std::size_t>(n) <= path_work_length &&
        static_cast<std::size_t>(n) <= thisprogrampathname.len()) {
        fullnamefoundok = true;
        // readlink writes no closing NUL, so the length must come from n.
        thisprogrampathname = std::string_view(work.data(), static_cast<std::size_t>(n));
    }
    if (!blank_nuls(thisprogrampathname)) fullnamefoundok = false;
    if (!fullnamefoundok) thisprogrampathname.blank();
}

void zqgetcurrentdirectory(platform::ftext& currentdirectoryname, bool& foundok)
{
    // The extra character holds the closing NUL: a text of 80 takes a path of 80. For a longer
    // path getcwd fails, so the name is never cut.
    std::string work(currentdirectoryname.len() + 1, '\0');
    foundok = !work.empty() && ::getcwd(work.data(), work.size()) != nullptr;
    if (foundok) currentdirectoryname = std::string_view(work.c_str());
    if (!blank_nuls(currentdirectoryname)) foundok = false;
    if (!foundok) currentdirectoryname.blank();
}

void zqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, platform::ftext&)
{
    knowresult = true;
    struct stat info {};
    // Anything that is not a directory counts as a file, devices and pipes included. A failed stat
    // is reported as absent, with knowresult still true.
    fileexists = stat_name(thisfile, info) && !S_ISDIR(info.st_mode);
}

void zqdirexists(std::string_view thisdir, bool& knowresult, bool& direxists, platform::ftext&)
{
    knowresult = true;
    struct stat info {};
    direxists = stat_name(thisdir, info) && S_ISDIR(info.st_mode);
}

void zqgetenvwin32(std::string_view envtoget, platform::ftext& envvalue, std::int32_t& lenenvvalue, bool& foundok)
{
    foundok = false;
    const std::string name = used_name(envtoget).substr(0, env_value_work_length - 1);
    const char* value = std::getenv(name.c_str());
    const std::size_t length = value == nullptr ? 0 : std::strlen(value);
    // Unset and empty variables look the same to the caller: found, blank, length 1.
    if (length == 0) {
        foundok = true;
        envvalue.blank();
        lenenvvalue = 1;
    } else if (length <= env_value_work_length && length <= envvalue.len()) {
        foundok = true;
        envvalue = value;
        lenenvvalue = static_cast<std::int32_t>(length);
    } else {
        envvalue = "?";
        lenenvvalue = 1;
    }
}

void zqsleep(std::int32_t waitmilliseconds)
{
    const std::int64_t ms = waitmilliseconds;
    // Integer division drops the fraction, so half a second is added first: 1499 gives 1 and 1500
    // gives 2. The 64-bit copy leaves room for that addition near INT32_MAX.
    const std::int64_t seconds = ms >= 0 ? (ms + 500) / 1000 : (ms - 500) / 1000;
    conv_links::sleep_seconds(seconds < 1 ? 1 : seconds);
}

std::int32_t zqlaunchjob(std::string_view filename, std::string_view, std::int32_t, std::int32_t& threadhandle,
                         std::int32_t& processhandle)
{
    // The "&" lets the shell return without waiting for the command to end.
    const std::string command = (used_name(filename) + " &").substr(0, command_length);
    std::cout << " aaa" << command << '\n';
    platform::ftext errmes(70);
    zqsyst(command, errmes);
    threadhandle = 0;
    processhandle = 0;
    return 0;
}

// The handles and the wait time are ignored and the call returns at once, so the 0 does not show
// that a launched command has ended.
std::int32_t zqisjobdone(std::int32_t, std::int32_t, std::int32_t, std::int32_t& exitcode, platform::ftext&)
{
    exitcode = 0;
    return 0;
}

std::int32_t winexecwait(std::string_view, std::string_view, std::int32_t) { return 0; }

void ic_filename(std::string_view) {}

}  // namespace zqjobs
