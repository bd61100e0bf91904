#include "runctl/zqstrt_links.h"

#include "runctl/zqrcon.h"

namespace zqstrt_links {

// ---- stand-ins until the command line, the log files and the basic options land ----

void zqtlog(std::string_view, platform::ftext&) {}

// No command-line keys are taken up: only the silent flag gets its value.
void zqpcml(std::string_view, platform::ftext& errmes) { zqssil(false, errmes); }

bool command_line_has_option_keys() { return false; }

bool command_line_has_words() { return false; }

void zqcbop(std::string_view, bool, bool, platform::ftext&) {}

}  // namespace zqstrt_links
