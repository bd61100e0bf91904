// The library's environment queries beside the system services of zqjobs:
// environment values, the operating-system word and its banner line, the
// compiler version text and running a command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftext.h"

// The value of an environment variable, leading blanks kept and trailing
// blanks removed, and its length; an unset or blank variable gives a blank
// env and lenv 1.
void zqgetenv(std::string_view envtoget, platform::ftext& env, std::int32_t& lenv, platform::ftext& errmes);

// The operating-system word: "unix" on this system ("windows" is the
// library's other value).
void zqwopsys(platform::ftext& opsystem, platform::ftext& errmes);
// Test seam: answers word from zqwopsys instead (an empty word restores
// "unix").
void set_zqwopsys_word(std::string_view word);

// " version 6.4.0 32 bit", blank-padded or cut.
void zqccver(platform::ftext& compilerversionstring, platform::ftext& errmes);

// The operating-system line of the banner.
void zqeopsys(platform::ftext& errmes);
// The name of a Windows version by platform id, major and minor version;
// empty when it has none.
std::string windows_version_name(std::int32_t platformid, std::int32_t major, std::int32_t minor);

// Runs the whole text as a command line through the command processor and
// waits for it to end; no status is returned.
void zqsyst(std::string_view thissystemcommand, platform::ftext& errmes);
