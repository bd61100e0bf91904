// Turning a header-array file into the unit's file index when it is opened,
// without reading bulk data; reading one sub-header's data on demand at the
// position recorded then; copying one header's records to another unit.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include "har/header_index_types.h"

namespace read_header_methods {

// A new, empty file index for the unit, then every header from the unit's
// current position to the end of the file.
void create_har_file_index(std::int32_t unitnr);
// The next header from the unit's position into hindex; at_end (hindex
// untouched) when the file ends before another header.
void parse_next_header(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex, bool& at_end);
// A classic real header (RE or RL) that the labelled array output wrote
// straight to the unit, its name record at the unit's position, into hindex
// (new) as the header model builds the same header before writing it:
// "HNAM" and "DATA", the long name, the coefficient name (labelled: put7re,
// blank where the file holds none) and the set and element structure, each
// a friend of "DATA", which is described as written (7 dimensions) and holds
// no data. The unit stands after the header's labels.
void read_back_written_header(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex,
                              bool labelled);
// The data of one sub-header (default "DATA") into its data container, which
// the caller has prepared with the memory type and indexer it wants.
void read_header_data(std::int32_t unitnr, std::string_view header,
                      std::optional<std::string_view> subheader = std::nullopt);
// Copies the header's records from inunit to the end of outunit and indexes
// the copy there.
void transfer_header(std::string_view header, std::int32_t inunit, std::int32_t outunit);

}  // namespace read_header_methods
