// Connection points of the command line, the log files and the basic options
// to routines of other modules that they call. Each function names the
// library routine it stands for; while that routine is not built yet, the
// body in zqoptions_links.cpp is a minimal stand-in kept there only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

namespace zqoptions_links {

// Start-up: the release text "<MODLARK Release ...>", storing the release
// integer in slot 14.
void relinf(platform::ftext& releas, platform::ftext& errmes);

// Help on the basic options: the request after its first "?".
void zqhop(platform::ftext& lineop, std::int32_t lop, platform::ftext& option, platform::ftext& errmes);

// File names: the suffix of a codeword, a free temporary name, a changed suffix.
void zqsuf(std::string_view codewd, platform::ftext& suffix, std::int32_t& lsuf, platform::ftext& errmes);
void zqtmn2(std::string_view suffix, std::string_view nothis, platform::ftext& fname, platform::ftext& errmes);
void zqcfe(std::string_view origfn, std::string_view newsuf, platform::ftext& newfn, platform::ftext& errmes);

// Opening and closing: the opener by full name without record length, the
// close that programs use, rewinding.
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, platform::ftext& errmes);
void clseq(std::int32_t unit, std::string_view status, platform::ftext& errmes);
void zqrew(std::int32_t unit, platform::ftext& errmes);

// Report-file lines: label " = " the file on the unit; the log file's line.
void zqfnrp(std::string_view fldesc, std::int32_t flunit, platform::ftext& errmes);
void zqlfrp(platform::ftext& errmes);

}  // namespace zqoptions_links
