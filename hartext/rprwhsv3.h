// Echo lines of array reads and writes, such as
//     (Written real array, size 4x3, header "ABCD".)
// written to the terminal and the log unless the echo of header activity is
// "off". Bad arguments stop the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// act "r" (read) or "w" (written); type "r", "s", "d", "i" or "c"; the first
// nsize of the table of 15 sizes are shown (the rest taken as 1);
// stringlength: the length of each string of type "c"; with rphead the line
// names header and must stay shorter than linwid. errmes is never set.
void rprwhsv3(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int64_t> size,
              std::int32_t stringlength, bool rphead, std::string_view header, std::int32_t linwid,
              platform::ftext& errmes);

// The form for real ("r") and integer ("i") arrays with nsize 4-byte sizes.
void rprwhs(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int32_t> size,
            bool rphead, std::string_view header, std::int32_t linwid, platform::ftext& errmes);
