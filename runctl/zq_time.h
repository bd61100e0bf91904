// Date and time texts (dd-MMM-yyyy, hh:mm:ss, "at ... on ..."), month
// numbers and abbreviations, day numbers in the year, and the elapsed-time
// clock of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

// The date text dd-MMM-yyyy ("??-???-????" before the date is known).
void zqdate(platform::ftext& curdat, platform::ftext& errmes);
// The time text hh:mm:ss.
void zqtime(platform::ftext& curtim, platform::ftext& errmes);
// "at " time " on " date: 26 characters into a text of at least 40.
void zqtdc(platform::ftext& tmdate, platform::ftext& errmes);
// Month number text "01".."12" to its upper-case abbreviation ("???" else).
void zqmnth(std::string_view mm, platform::ftext& mmm, platform::ftext& errmes);
// Abbreviation to month number; isok false (month unchanged) for an unknown one.
void zqcmn(std::string_view mmm, std::int32_t& month, bool& isok, platform::ftext& errmes);
// Day number in the year of day dd of month mm of year yy (leap year: yy
// divisible by 4).
std::int32_t zqdno(std::int32_t mm, std::int32_t dd, std::int32_t yy);
// The present moment; -1, -1, -1 when it cannot be read.
void zqielaps(std::int32_t& thisyearno, std::int32_t& thisdayno, std::int32_t& thissecondsno,
              platform::ftext& errmes);
// Writes the elapsed time since the given moment after the four lines.
void zqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, platform::ftext& errmes);
// As zqrelaps, and returns the elapsed message and its length.
void zqrelaps2(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
               std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno,
               platform::ftext& elapsedmessage, std::int32_t& lenelapsedmessage, platform::ftext& errmes);
