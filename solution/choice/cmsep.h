// Shows a Command-file statement with a "?" under a faulty position and says
// what kind of error was found there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// Statement cmdnum runs from |cmst(cmdnum)| to cmen(cmdnum) in cmch (mmcm
// statements, mmcmch characters); cmchps is the faulty position in cmch (up
// to 3 beyond the statement's end marks its last character). type "sy" is a
// syntax error, "sm" a semantic one. A statement longer than 76 characters is
// shown in a window of 76 round the position.
void cmsep(std::string_view type, std::int32_t mmcm, std::int32_t cmdnum, std::span<const std::int32_t> cmst,
           std::span<const std::int32_t> cmen, std::int32_t mmcmch, std::int32_t cmchps, std::span<const char> cmch,
           platform::ftext& errmes);
