// The marker headers that describe how a header-array file is written:
// XXWT, a character header of one string of 2, "ha" (stream records with
// explicit length words) or "4b" (the older sequential form); XXNB, a 1 x 1
// integer header, the number of blanks before each non-header record (4 when
// a file has none).
//
// Every new header-array file this system writes carries XXWT among its first
// six headers, because the file opener decides the form of every old file by
// reading it back with zqflwt "rd".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ftext.h"

// action "wr": writes XXWT holding thisfilewritetype ("ha" on a stream unit
// through the header writer, at the end of the file; "4b" on a sequential
// unit, as a name record and one character array record, at its current
// position); any other value is refused before anything is written.
// action "rd": thisfilewritetype receives the value found among the first six
// headers of the file, "4b" when there is none; the unit is left rewound.
void zqflwt(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
            platform::ftext& errmes);

// action "wr": writes XXNB holding numberofblanks; "rd": numberofblanks
// receives its value, 4 when the unit's header index has no XXNB.
void zqflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, platform::ftext& errmes);
