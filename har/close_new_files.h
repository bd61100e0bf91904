// Closing a header-array file that a program has written: its headers are
// listed and checked for names that occur twice (compared without regard to
// letter case); duplicates are reported, counted as a warning, and the
// duplicate-header policy of the run decides whether the run goes on.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Closes a new file on a unit flagged as holding a header-array file; status
// "keep" or "delete".
void clnwhf(std::int32_t unit, std::string_view status, platform::ftext& errmes);
// The same for a file in the "ha" form (ishafile) or the "4b" form. "delete"
// closes at once; otherwise the headers are checked first. Every return
// leaves the unit closed.
void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, platform::ftext& errmes);
// Counts the unit's headers (counto) or lists their names into head, whose
// capacity mmhead (reported as dname when too small) and whose names of at
// least 40 characters the caller gives; nhead their number. "ha": the keys
// of the unit's header index; "4b": the records that do not begin with
// blanks. Leaves the unit rewound.
void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            std::span<platform::ftext> head, std::int32_t& nhead, platform::ftext& errmes);
// disthd: the first nhead names are pairwise different; otherwise the
// duplicates are reported and errmes becomes "W-Duplicate headers".
void duphd(std::int32_t mmhead, std::int32_t nhead, std::span<const platform::ftext> head, bool& disthd,
           platform::ftext& errmes);
