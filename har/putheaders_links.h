// What the labelled array output needs of the header model: building a
// header in the unit's index (its "DATA" sub-header referring to the caller's
// array, the long name, the coefficient name and the set and element
// structure, each made a friend of "DATA") and writing it to the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "har/ha_info_records.h"
#include "hardata/data_container_types.h"
#include "hardata/indexing_types.h"
#include "platform/ftext.h"

namespace putheaders_links {

// The set and element structure of n arguments (n = setnames' size); see the
// header building operations for the meaning of each table.
struct setel_info {
    std::vector<std::string> setnames;
    std::string argstatus;
    std::string_view elements;
    std::int32_t lenelements = 12;
    std::vector<std::int32_t> elemaddr;
    std::vector<std::int32_t> arraydims;
    std::vector<std::int32_t> elementnums;
};

// The labels of a header in the form of the older routines.
using tphasetandeltinfo = zqbas1_procedures::tphasetandeltinfo;

// The "DATA" sub-header of data type data_type, referring to array and
// walked by index; the header is created in the unit's index when new.
// nonzero: the selected elements unequal to zero, when the caller knows them.
void set_data(std::int32_t unitnr, std::string_view header, char data_type, const data_container_types::data_array& array,
              const indexing_types::indexer_ptr& index, std::optional<std::int64_t> nonzero = std::nullopt);
void set_long_name(std::int32_t unitnr, std::string_view header, std::string_view lname);
void set_coefficient_name(std::int32_t unitnr, std::string_view header, std::string_view csname);
void set_sets_and_elements(std::int32_t unitnr, std::string_view header, const setel_info& info);
void write_header(std::int32_t unitnr, std::string_view header);

}  // namespace putheaders_links
