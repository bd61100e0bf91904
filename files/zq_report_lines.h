// Report-file lines (a label, " = " and the name of the file on a unit) and
// one direct-access record read or written by number.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// Writes fldesc " = " name-of-the-file-on-flunit into the Report file, when it is on.
void zqfnrp(std::string_view fldesc, std::int32_t flunit, platform::ftext& errmes);
// The line "Log file = " name for the log file.
void zqlfrp(platform::ftext& errmes);
// Reads record recno (from 1) of the direct-access unit into record; a failure stops the run.
void krgtrc(std::int32_t unit, std::int32_t recno, platform::ftext& record, platform::ftext& errmes);
// Writes record as record recno.
void krptrc(std::int32_t unit, std::int32_t recno, std::string_view record, platform::ftext& errmes);
