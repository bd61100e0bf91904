/*
 * Answers questions about the environment the program runs in and hands command lines to the
 * command processor. The operating-system word lives in one function-local string shared by
 * set_zqwopsys_word and zqwopsys, so a word set beforehand also steers the banner that zqeopsys
 * writes. On the "windows" branch, version numbers from zqjobs become a name through a fixed
 * table, and a version without a name produces no banner line. A word other than the two known
 * ones goes to termination::error_stop.
 */
#include "runctl/zq_system.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "runctl/zqjobs.h"

namespace {

constexpr std::size_t env_work_length = 5120;

std::string& injected_opsystem_word()
{
    static std::string word;
    return word;
}

// The name of an environment variable: the text without its trailing blanks,
// at least its first character.
std::string variable_name(std::string_view text)
{
    const std::string_view used = platform::ftext::trim_right(text);
    return std::string(used.empty() ? text.substr(0, 1) : used);
}

struct version_name {
    std::int32_t platformid;
    std::int32_t major;
    std::int32_t minor;
    std::string_view name;
};

constexpr std::array<version_name, 12> windows_versions{{
    {2, 3, 51, "Windows NT 3.51"},
    {2, 4, 0, "Windows NT 4.0"},
    {2, 5, 0, "Windows 2000"},
    {2, 5, 1, "Windows XP"},
    {2, 5, 2, "Windows Server 2003"},
    {2, 6, 0, "Windows Vista"},
    {2, 6, 1, "Windows 7"},
    {2, 6, 2, "Windows 8"},
    {2, 6, 3, "Windows 8.1"},
    {1, 4, 0, "Windows 95"},
    {1, 4, 10, "Windows 98"},
    {1, 4, 90, "Windows Me"},
}};

}  // namespace

void zqgetenv(std::string_view envtoget, platform::ftext& env, std::int32_t& lenv, platform::ftext&)
{
    const char* found = std::getenv(variable_name(envtoget).c_str());
    const platform::ftext work(env_work_length, found == nullptr ? "" : found);
    // The quotes mark both ends of the value while its length is taken, so env needs room for two
    // characters more than the value. The value [ ab ] is stored as [" ab"] with lenv 5;
    // characters 2 to 4 then give [ ab] and lenv 3.
    env = "\"" + std::string(work.trimmed()) + "\"";
    lenv = static_cast<std::int32_t>(env.len_trim() < 1 ? 1 : env.len_trim());
    if (env.sub(1, static_cast<std::size_t>(lenv)) == "\"\"") {
        env.blank();
        lenv = 1;
        return;
    }
    // Both quotes count here: a value of 5118 characters gives 5120 and passes, one of 5119 gives
    // 5121 and stops.
    if (static_cast<std::size_t>(lenv) > env_work_length) {
        termination::error_stop("ZQGETENV", "E-ENV2 too short", termination::et_internal);
        return;
    }
    env = std::string(env.sub(2, static_cast<std::size_t>(lenv) - 1));
    lenv -= 2;
}

void zqwopsys(platform::ftext& opsystem, platform::ftext&)
{
    opsystem = injected_opsystem_word().empty() ? std::string_view("unix") : injected_opsystem_word();
}

void set_zqwopsys_word(std::string_view word) { injected_opsystem_word() = word; }

void zqccver(platform::ftext& compilerversionstring, platform::ftext&)
{
    compilerversionstring = " version 6.4.0 32 bit";
}

std::string windows_version_name(std::int32_t platformid, std::int32_t major, std::int32_t minor)
{
    if (platformid == 2 && major == 6 && minor >= 4) return "a successor to Windows 8.1";
    for (const auto& v : windows_versions) {
        // The platform id is needed too: version 4.0 is Windows NT 4.0 under id 2 but Windows 95
        // under id 1.
        if (v.platformid == platformid && v.major == major && v.minor == minor) return std::string(v.name);
    }
    return {};
}

void zqeopsys(platform::ftext& errmes)
{
    platform::ftext opsystem(7);
    zqwopsys(opsystem, errmes);
    if (opsystem == "unix") {
        zq_output::zq_to_out_1("t", 0, m_str::str(" Operating system is Unix"));
        return;
    }
    if (opsystem == "windows") {
        std::int32_t platformid = -1, major = -1, minor = -1, build = -1;
        bool doneok = false;
        zqjobs::zqosversion(platformid, major, minor, build, doneok, errmes);
        const std::string name = doneok ? windows_version_name(platformid, major, minor) : std::string();
        if (!name.empty()) zq_output::zq_to_out_1("t", 0, m_str::str(" Operating system is " + name));
        return;
    }
    errmes = "E-Unexpected OpSystem:" + std::string(opsystem.full());
    termination::error_stop("ZQEOPSYS", errmes.full(), termination::et_internal);
}

void zqsyst(std::string_view thissystemcommand, platform::ftext&)
{
    // Text still held in the buffers goes out first; otherwise the command's output could appear
    // ahead of lines written earlier.
    std::cout.flush();
    std::fflush(stdout);
    const int status = std::system(std::string(thissystemcommand).c_str());
    (void)status;
}
