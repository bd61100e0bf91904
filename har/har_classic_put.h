// Writing one whole header, with its long name, from an array of the
// caller's to a header-array unit open for writing: a character header from
// a vector of texts, an integer header from a vector, from a sub-block of a
// matrix or from its top-left corner. The header is built in the unit's
// index and appended to the file in the layout chosen when it is built.
//
// The stored element (i1, i2) is taken from the array's element
// (start1 + i1 - 1, start2 + i2 - 1). A block that does not lie inside the
// array is refused; nothing is read outside the array. After each header an
// echo line is written under the echo settings "on" and "local": by putcv
// only while putcv_write_log_report is set, by the integer writers never for
// names beginning "XX".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/zqbas1_variables.h"
#include "platform/ftext.h"

// nput strings of chl characters from elements arrst on; errmes is the
// message of the stop when chl does not suit the array's elements.
void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes);
// nrow x ncol values from element arrst on (ncol must be 1).
void putiv(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes);
// The nrow x ncol block whose top-left element is (rowst, colst).
void putis(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, platform::ftext& errmes);
void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes);
