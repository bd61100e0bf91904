// Header mapping files: one line per variable, "<Header> <Variable Name>
// [<No of Dims> <Dims>]", naming the header a variable is written under and,
// optionally, the dimensions of its array. "!" starts a comment ("!!" is one
// "!"); a tab counts as a blank; other control characters are refused, but
// for one Control-Z ending the last non-blank line.
//
// The reader has three passes over the file on mapuni:
//   mode 0: counts the lines that are not comment lines into mmhead (+5);
//   mode 1: checks every line, lists every error, stops once at the end of a
//           faulty file; a good file is left rewound;
//   mode 2: looks up nxtvar (its first lenvar characters), starting where the
//           previous lookup ended, once more from the top when needed; gives
//           header, nodims (-1 when the line gives no dimensions) and dims.
// Unknown modes return at once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

void readmp(std::int32_t mapuni, std::int32_t mode, platform::ftext& header, std::string_view nxtvar,
            std::int32_t lenvar, std::int32_t& nodims, std::span<std::int32_t> dims, std::int32_t maxdim,
            std::span<platform::ftext> head, std::int32_t& mmhead, std::string_view name1, std::int32_t mmtvec,
            std::span<const platform::ftext> var, std::int32_t nvar, bool& vfound, platform::ftext& errmes);
