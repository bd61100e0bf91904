// Writing one header built in the unit's index onto its header-array unit:
// the records are appended at the end of the file in the classic (version 1)
// or the version-3 layout, each sub-header's data through its typed writer,
// and the index entry is updated to describe where everything now lies, so
// that the header can be read back at once.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include "hardata/header_info_types.h"

namespace har_data_write {

// The header must be in the unit's index with a "DATA" sub-header.
void write_header_to_file(std::int32_t unitnr, std::string_view header,
                          std::optional<std::int32_t> forced_hversion = std::nullopt);
// The sub-header's data start at the unit's current position; its on-file
// shape becomes that of its data's indexer.
void set_hinfo_data_onfile(std::int32_t unitnr, header_info_types::header_info& hdata);

}  // namespace har_data_write
