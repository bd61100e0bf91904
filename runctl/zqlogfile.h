// The log files. From the start of the run the library logs into a temporary
// log (zqxx1.log, zqxx2.log, ... in the current directory); choosing a log
// file copies the temporary log into it, and finishing the basic options
// without one deletes the temporary log unless it is to be kept.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// Opens the temporary log, logs to it (channel "b") and writes its header.
void zqtlog(std::string_view prognv, platform::ftext& errmes);

// Copies the temporary log into the new log file on logun and deletes it.
void zqplog(std::int32_t logun, platform::ftext& errmes);

// Finishes a temporary log that is still open (tlogop): deleted and logging
// switched off, unless kptlog keeps it as the run's log; then the Report
// file's log line.
void zqtlg(bool& tlogop, bool kptlog, platform::ftext& errmes);

namespace zqlogfile {

// The header of a log file, written to the unit only.
void write_log_header(std::int32_t unit, std::string_view prognv, platform::ftext& errmes);

}  // namespace zqlogfile
