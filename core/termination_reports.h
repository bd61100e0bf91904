// Error-return traces and the reports of failed allocations, reads, writes
// and internal writes, of an end of file, of a routine that must not be
// called, and the internal-error banner.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// "  (ERROR RETURN FROM ROUTINE: " subnam ")".
void peret(std::string_view subnam);
// A blank line, the error-return line and the message line "  (" errmes ")".
void peretm(std::string_view subnam, std::string_view errmes);

void zqaerr(std::int32_t astat, platform::ftext& errmes);
void zqderr(std::int32_t astat, platform::ftext& errmes);
void zqeofe(std::int32_t unit, platform::ftext& errmes);
void zqrerr(std::int32_t unit, std::int32_t ios, platform::ftext& errmes);
void zqwerr(std::int32_t unit, std::int32_t ios, platform::ftext& errmes);
void zqiwer(std::int32_t ios, platform::ftext& errmes);
void zqrpwe(platform::ftext& errmes);
void zqncal(std::string_view subr, platform::ftext& errmes);
// The internal-error banner, mode "u" on unit (0: terminal and log); records
// that an internal error occurred.
void zqpger(std::int32_t unit, platform::ftext& errmes);
