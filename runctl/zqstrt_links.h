// Connection points of the start-up to the command line, the temporary log
// and the basic options. Each function names the library routine it stands
// for; while that routine is not built yet, the body in zqstrt_links.cpp is
// a minimal stand-in kept there only.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace zqstrt_links {

// Opens the temporary log and starts logging to it (zqtlog).
void zqtlog(std::string_view prognv, platform::ftext& errmes);
// Parses the command line (zqpcml).
void zqpcml(std::string_view prname, platform::ftext& errmes);
// The command line held -sti, -log, -lon or -los (sticml, logcml, loncml).
bool command_line_has_option_keys();
// The command line named an input file, an output file or another word.
bool command_line_has_words();
// The basic-options dialogue (zqcbop).
void zqcbop(std::string_view prognv, bool docommandline, bool jstcml, platform::ftext& errmes);

}  // namespace zqstrt_links
