// SEAM: the services of the header-array core that the creation information
// and the opener use: the reading and writing of one character header (from
// the header-array modules) and the reader of a file's storage-form marker,
// whose body here is the least the file routines need until its own module
// replaces it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "platform/ftext.h"

// Action "rd": the storage form "ha" or "4b" from the file's XXWT marker.
void zqflwt(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
            platform::ftext& errmes);
