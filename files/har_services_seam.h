// SEAM: the services of the header-array core that the creation information
// and the opener use and that the header-array modules do not give yet: the
// reading and writing of one character header and the reader of a file's
// storage-form marker. These bodies are the least the file routines need
// (version-1 character headers only, indexed through har_files and
// read_header_methods); the header-array modules replace them with the full
// routines of the same names and signatures.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace zqbas1_variables {

// The header writer prints its echo line only when this is true.
extern bool putcv_write_log_report;

}  // namespace zqbas1_variables

// Reads the strings of a character header into array from element arrst
// (1-based) on, and its long name.
void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, platform::ftext& lname,
            platform::ftext& errmes);
// Writes nput strings of length chl from arr, element arrst on, as a
// character header on the header-array unit and records it in the index.
void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes);
// Action "rd": the storage form "ha" or "4b" from the file's XXWT marker.
void zqflwt(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
            platform::ftext& errmes);
