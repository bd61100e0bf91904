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

#include "core/sized_table.h"
#include "platform/ftext.h"

// What a statement gives, in the caller's variables. dimsz: 15 sizes (1
// after the last one found), numdim of them found; dattp: with knowtp the
// type expected ("r", "i" or "c"), else receives the type found ("x" after a
// refusal); dftopt receives "row", "col" or "sso" ("xxx" after a refusal);
// lengthstrings: the length of each string of character data; hdfnd, lnfnd
// and cffnd tell whether the header, the long name and the coefficient
// (csname) were given. errmes is "W-Is this really a text file?" after a
// line with control characters.
struct hmd_statement {
    std::span<std::int32_t> dimsz;
    std::int32_t& numdim;
    platform::ftext& dattp;
    platform::ftext& dftopt;
    bool& imeof;
    bool& isok;
    std::int32_t& lengthstrings;
    bool& hdfnd;
    platform::ftext& header;
    bool& lnfnd;
    platform::ftext& lname;
    bool& cffnd;
    platform::ftext& csname;
};

// The sets a coefficient's argument list is parsed against: with cfchk,
// dsstnm(1..ndstnm) (capacity mdstnm) and each set argument's size
// dssetsize(k) compared with its dimension.
struct hmd_sets {
    bool cfchk = false;
    sized_table<const platform::ftext> dsstnm;
    std::int32_t ndstnm = 0;
    std::span<const std::int64_t> dssetsize;
};

// The coefficient's argument list found: arg and arge (15 entries) receive
// the narg arguments as clas gives them, argstring the list as written.
struct hmd_arguments {
    bool& argfound;
    bool& argok;
    std::int32_t& narg;
    std::span<std::int32_t> arg;
    std::span<platform::ftext> arge;
    platform::ftext& argstring;
};

// Classic arguments, in their classic order, and what carries each now:
//   actun                                 actun
//   dimsz numdim                          found
//   knowtp                                knowtp
//   dattp dftopt imeof isok lengthstrings
//   hdfnd header lnfnd lname              found
//   cfchk                                 sets.cfchk
//   cffnd                                 found.cffnd
//   mdstnm ndstnm dsstnm dssetsize        sets (mdstnm the capacity of dsstnm)
//   csname                                found.csname
//   argfound argok narg arg arge argstring args
//   errmes                                errmes
void txhmdf2(std::int32_t actun, bool knowtp, const hmd_statement& found, const hmd_sets& sets,
             const hmd_arguments& args, platform::ftext& errmes);

// txhmdf2 without the coefficient check (sets.cfchk must be false; the set
// sizes are not read). Classic arguments, in their classic order: actun
// dimsz numdim knowtp dattp dftopt imeof isok lengthstrings hdfnd header
// lnfnd lname cfchk cffnd mdstnm ndstnm dsstnm csname arg arge errmes;
// carried as by txhmdf2 above, arg and arge as arguments of their own.
void txhmdf(std::int32_t actun, bool knowtp, const hmd_statement& found, const hmd_sets& sets,
            std::span<std::int32_t> arg, std::span<platform::ftext> arge, platform::ftext& errmes);
