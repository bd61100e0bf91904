// Operating-system services: version, memory, processor count, program path,
// current directory, file and directory existence, environment values,
// waiting and launching a command. No routine pushes a trace name or uses its
// error text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

namespace zqjobs {

// Platform id reported for a kernel that is not Windows, so that no Windows
// version name applies to it.
inline constexpr std::int32_t platform_id_unix = 3;

// Kernel version: platform id, major and minor version and build number from
// the kernel's name and release; all -1 and doneok false when unknown.
void zqosversion(std::int32_t& zqplatformid, std::int32_t& zqmajorversion, std::int32_t& zqminorversion,
                 std::int32_t& zqbuildnumber, bool& doneok, platform::ftext& errmes);
// Total physical memory in bytes (0 when unknown).
void zqgetphysicalram(std::int64_t& physicalramreported);
// Number of processors.
std::int32_t getnumlogicalproc();
// Full path of the running program; blank and false when it does not fit.
void zqgetprogrampathname(platform::ftext& thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok);
// Current directory; blank and false when it is not found or does not fit.
void zqgetcurrentdirectory(platform::ftext& currentdirectoryname, bool& foundok);
// Whether a file (not a directory) of that name exists.
void zqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, platform::ftext& errmes);
// Whether a directory of that name exists.
void zqdirexists(std::string_view thisdir, bool& knowresult, bool& direxists, platform::ftext& errmes);
// An environment variable's value and length (1 for unset or empty);
// "?" and false when it does not fit.
void zqgetenvwin32(std::string_view envtoget, platform::ftext& envvalue, std::int32_t& lenenvvalue, bool& foundok);
// Waits whole seconds: waitmilliseconds / 1000 rounded, halves away from
// zero, at least 1.
void zqsleep(std::int32_t waitmilliseconds);
// Runs filename as a command in the background; workdir and visibility are
// not used.
std::int32_t zqlaunchjob(std::string_view filename, std::string_view workdir, std::int32_t visibility,
                         std::int32_t& threadhandle, std::int32_t& processhandle);
// exitcode := 0; nothing else.
std::int32_t zqisjobdone(std::int32_t threadhandle, std::int32_t processhandle, std::int32_t waitms,
                         std::int32_t& exitcode, platform::ftext& errmes);
// Does nothing.
std::int32_t winexecwait(std::string_view filename, std::string_view workdir, std::int32_t visibility);
// Does nothing.
void ic_filename(std::string_view fname);

}  // namespace zqjobs
