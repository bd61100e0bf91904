/*
 * Looks up file sizes and environment values and strips characters from strings. FileSizeKB builds
 * on FileSize64 and passes its -1 on, so a failed stat reaches the caller as a number, while a
 * size too large for 32 bits is thrown.
 */
#include "zqUtil.h"

#include <cstdlib>
#include <limits>
#include <sys/stat.h>

#include "CommonFunc.h"
#include "rtl.h"

namespace telvorn {

int64_t FileSize64(const std::string& Path)
{
    struct stat st {};
    if (Path.empty() || ::stat(Path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t FileSizeKB(const std::string& Path)
{
    const int64_t size = FileSize64(Path);
    if (size <= 0) return size < 0 ? -1 : 0;
    // The division drops the remainder: 1023 bytes give 0, 2048 give 2.
    const int64_t kb = size / 1024;
    if (kb > std::numeric_limits<int32_t>::max()) throw ERangeError();
    return static_cast<int32_t>(kb);
}

std::string GetEnvDef(const std::string& Name, const std::string& Default)
{
    const char* value = std::getenv(Name.c_str());
    return (value == nullptr || *value == '\0') ? Default : std::string(value);
}

std::string Trim(const std::string& S)
{
    // The kept text is [b, e); a string of blanks ends with b == e and gives "".
    std::size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32) --e;
    return S.substr(b, e - b);
}

void RemoveBlanks(std::string& S)
{
    S = RemoveChars(S, " ", 1);
}

}  // namespace telvorn
