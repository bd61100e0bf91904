// Writing one header built in the unit's index onto its header-array unit:
// the records are appended at the end of the file in the classic (version 1)
// or the version-3 layout, each sub-header's data through its typed writer,
// and the index entry is updated to describe where everything now lies, so
// that the header can be read back at once.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include "hardata/header_info_types.h"
#include "hardata/indexing_types.h"
#include "platform/ftext.h"

namespace har_data_write {

// The header must be in the unit's index with a "DATA" sub-header.
void write_header_to_file(std::int32_t unitnr, std::string_view header,
                          std::optional<std::int32_t> forced_hversion = std::nullopt);
// The sub-header's data start at the unit's current position; its on-file
// shape becomes that of its data's indexer.
void set_hinfo_data_onfile(std::int32_t unitnr, header_info_types::header_info& hdata);

// One argument of a classic set and element record: its set, its status
// ('k' elements known, 'u' a set without names, 'e' fixed to one element)
// and the element's number in its set ('e'; 0 otherwise).
struct v1_argument {
    std::string_view set_name;
    char status = 'u';
    std::int32_t element_pos = 0;
};

// A labelled header of 4-byte reals of up to 7 dimensions, written straight
// to the end of the file with the records that write_header_to_file writes
// for the same header built in the index (a classic RE header, or RL without
// labels), without building it: the unit's index keeps only its name and
// place (har_files::add_straight_header). The caller has made sure that
// version 1 holds it as the header model would: the long name has at most
// 70 characters, the coefficient name, the set names and the names of the
// element lists at most 12 (trailing blanks removed), and the structure is
// the one the model would build from the arguments, and reading the file
// back gives that model. False, with nothing done, where the unit is open
// for writing only or the name may not be written straight (see
// har_files::add_straight_header).
struct straight_real_header {
    std::string_view name;
    std::string_view long_name;
    bool labelled = false;         // put7re's labels: a coefficient name, possibly blank
    std::string_view coefficient;  // blank: none
    bool has_structure = false;    // a set and element structure, possibly of no arguments
    std::span<const v1_argument> args;
    std::span<const std::string_view> element_names;            // of the 'e' arguments, in order
    std::span<const std::span<const platform::ftext>> lists;    // of the distinct 'k' sets, in order
    std::span<const float> values;
    indexing_types::indexer* index = nullptr;  // the selection of values, in file order
    std::optional<std::int64_t> nonzero;       // counted when not given
};
bool write_straight_real_v1(std::int32_t unitnr, const straight_real_header& h);

}  // namespace har_data_write
