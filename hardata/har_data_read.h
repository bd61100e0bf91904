// Reading one sub-header's data records: the typed reader is chosen by the
// type on the file (classic type code or version-3 file letter) and the
// memory type of the sub-header's data container; a pair without a reader is
// refused with a message naming both types. Also steps over the data
// records of a version-3 sub-header without reading their values.
#pragma once
#include <cstdint>
#include <string_view>
#include "hardata/header_info_types.h"
#include "platform/ftext.h"

namespace har_data_read {

// The unit stands at the sub-header's first data record.
void read_data_v1(std::int32_t unitnr, header_info_types::header_info& hinfo);
void read_data_v3(std::int32_t unitnr, header_info_types::header_info& hinfo);
// Moves the unit past the data records of one version-3 sub-header; the
// records-to-come counts must fall by one down to 1.
void skip_data_block_v3(std::int32_t unitnr);

// The name of a data-type letter in 16 characters ("4byte Real", ...).
void char_to_data_str(char letter, platform::ftext& name);

}  // namespace har_data_read
