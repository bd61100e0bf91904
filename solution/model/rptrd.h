// Reads one component list of a solution file (count per variable, total,
// flat list) stored under header ("OREX", "ORND", "SHCK", "CMND", "INEX",
// "INND") and checks it: counts within 0..vectle(v), flat-list entries only
// for the variables with 0 < numcom(v) < vectle(v), each within
// 1..vectle(v), and all of them used.
//
// "4b": the header is found by the sequential search and its two arrays
// read (the count vector, then the flat list). "ha": the count vector under
// header (nvar x 1) and the flat list under the header named by its first
// three letters and "L" ("OREL").
//
// The list is read into the smaller of mmlist and the span (a list sized
// from the file may be shorter than its capacity): more entries than mmlist,
// or than the span holds, stop the run.
//
// Every failure stops the run as an internal error. The only text returned
// is the warning "W-Components not in increasing order" (with its lines on
// the terminal), after which the list is used as read. Pushes "RPTRD".
//
// Classic arguments, in order: unit -> file.unit, header, knowreadtype/
// readtype -> file.form (chosen when the handle was made), the others as
// they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

void rptrd(const sl4_file::handle& file, std::string_view header, std::int32_t nvar,
           std::span<const std::int32_t> vectle, std::span<std::int32_t> numcom, std::int32_t& totlis,
           std::int32_t mmlist, std::string_view name2, std::span<std::int32_t> list, platform::ftext& errmes);

// The checks rptrd makes of a list read (counts within 0..vectle(v), entries
// within 1..vectle(v) and all of them used, the order warning), for a list
// read elsewhere; its stops name routine.
void check_component_list(std::string_view routine, std::int32_t nvar, std::span<const std::int32_t> vectle,
                          std::span<const std::int32_t> numcom, std::int32_t totlis,
                          std::span<const std::int32_t> list, platform::ftext& errmes);
