// Creation information (program text, release text of the library, time and
// date, 70 characters each) written into the files a program creates and
// read back, and time-date stamps of 40 characters under a header or label.
//
// Layouts by type word: "header" the character headers XXCR (texts 1 and 2),
// XXCD (text 3) and XXCP (compiler name); "formatted" the lines "CREI",
// text 1, text 2; "unformatted" the records "CREI" and 4 blanks + texts 1-3;
// "print" comment lines through the message writer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, platform::ftext& errmes);
// Reads the creation information of the file on inun; when write, prints it
// in mode "u" on outun (0: terminal and log). A text or unformatted file is
// left just after the block, or at its start when it has none.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, platform::ftext& errmes);
// rcrepw with printing.
void rwcre2(std::int32_t inun, std::int32_t outun, std::string_view ftype, platform::ftext& errmes);
// filtyp "unformatted" (a header-array file: a character header) or
// "formatted" (a text file: the label line, then the time-date text).
void wrtmdt(std::int32_t outun, std::string_view filtyp, std::string_view tmdate, std::string_view header,
            std::string_view lname, platform::ftext& errmes);
// found false leaves tmdate "??" and lname "?".
void rdtmdt(std::int32_t rdunit, std::string_view filtyp, std::string_view header, bool& found,
            platform::ftext& tmdate, platform::ftext& lname, platform::ftext& errmes);
