// The "how much data" statement reader: one statement of the text
// header-array format (hartext/text_format.h), over as many lines of a text
// unit as it takes, such as
//     2 3  real row_order header "ABCD" longname "Some name" ;
// It returns the sizes, the data type, the order, the header and long names
// and, on request, the coefficient with its argument sets checked against the
// model's set table. A statement that cannot be accepted is explained on the
// terminal with help on the syntax: in recovery mode isok is false and the
// caller decides, in batch mode the run stops.
//
// The end of the file before any word of a statement is not an error: imeof
// and isok are then true.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

// dimsz: 15 sizes (1 after the last one found); dattp: with knowtp the type
// expected ("r", "i" or "c"), else receives the type found ("x" after a
// refusal); dftopt receives "row", "col" or "sso" ("xxx" after a refusal);
// lengthstrings: the length of each string of character data. With cfchk the
// coefficient's argument list is parsed against dsstnm(1..ndstnm) (mdstnm
// declared) and each set argument's size compared with its dimension; arg
// and arge (15 entries) receive the arguments as clas gives them, argstring
// the list as written. errmes is "W-Is this really a text file?" after a line
// with control characters.
void txhmdf2(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp,
             platform::ftext& dattp, platform::ftext& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings,
             bool& hdfnd, platform::ftext& header, bool& lnfnd, platform::ftext& lname, bool cfchk, bool& cffnd,
             std::int32_t mdstnm, std::int32_t ndstnm, std::span<const platform::ftext> dsstnm,
             std::span<const std::int64_t> dssetsize, platform::ftext& csname, bool& argfound, bool& argok,
             std::int32_t& narg, std::span<std::int32_t> arg, std::span<platform::ftext> arge,
             platform::ftext& argstring, platform::ftext& errmes);

// txhmdf2 without the coefficient check (cfchk must be false).
void txhmdf(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp,
            platform::ftext& dattp, platform::ftext& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings,
            bool& hdfnd, platform::ftext& header, bool& lnfnd, platform::ftext& lname, bool cfchk, bool& cffnd,
            std::int32_t mdstnm, std::int32_t ndstnm, std::span<const platform::ftext> dsstnm,
            platform::ftext& csname, std::span<std::int32_t> arg, std::span<platform::ftext> arge,
            platform::ftext& errmes);
