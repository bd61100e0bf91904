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

#include "core/sized_table.h"
#include "platform/ftext.h"

// What a lookup (mode 2) finds, in the caller's variables: vfound, the
// header, nodims and dims (capacity maxdim, the most dimensions a line may
// give).
struct mapping_entry {
    platform::ftext& header;
    std::int32_t& nodims;
    sized_table<std::int32_t> dims;
    bool& vfound;
};

// head(1..mmhead): the headers the check (mode 1) collects, its capacity
// named name1 by the parameter check; var(1..nvar): the variables' names.
//
// Classic arguments, in their classic order, and what carries each now:
//   mapuni mode                           mapuni, mode
//   header                                found.header
//   nxtvar lenvar                         nxtvar, lenvar
//   nodims dims maxdim                    found (maxdim the capacity of dims)
//   head mmhead name1                     head, mmhead, name1
//   mmtvec                                not used
//   var nvar                              var, nvar
//   vfound                                found.vfound
//   errmes                                errmes
void readmp(std::int32_t mapuni, std::int32_t mode, std::string_view nxtvar, std::int32_t lenvar,
            const mapping_entry& found, std::span<platform::ftext> head, std::int32_t& mmhead,
            std::string_view name1, std::span<const platform::ftext> var, std::int32_t nvar,
            platform::ftext& errmes);
