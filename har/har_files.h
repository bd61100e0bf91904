// The program-wide index of the headers of every open header-array unit:
// unit number (decimal text) -> file index (header name -> header_index).
// Header names are looked up without regard to letter case and without their
// trailing blanks. A header created under a name longer than 4 characters is
// keyed under that name but gets a generated 4-byte on-file name.
//
// A header written straight to the file (without a header model: the
// labelled real headers of a new file) is kept as its name and position
// alone, in a table beside the unit's dictionary that costs no allocation
// per header. It is listed, found and counted as any other header; the first
// caller that asks for its model gets it read back from the file, as the
// header model would have built it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>
#include "core/m_str.h"
#include "har/header_index_types.h"
#include "har/m_dict_str_dict_str_header_index.h"

namespace har_files {

// Null while no header-array unit has a file index.
extern m_dict_str_dict_str_header_index::dict_str_dict_str_header_index_ptr index;

// Creates the index when needed and gives the unit a new, empty file index.
void ensure_har_file_index(std::int32_t unitnr);
// Stores hindex under its header_name, replacing a header of the same name.
void add_header_to_har_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex);
// The header (a shared reference); created when absent and should_generate.
void get_header_index(std::int32_t unitnr, std::string_view header, header_index_types::header_index_ptr& hindex,
                      bool should_generate);
// The sub-header (default "DATA") of an existing header.
void get_subheader_info(std::int32_t unitnr, const m_str::str& header, const std::optional<m_str::str>& subheader,
                        header_info_types::header_info_ptr& hinfo);
// Whether the unit has the header and, when subheader is given, whether the
// header has that sub-header. A unit without a file index has neither.
bool file_has_header(std::int32_t unitnr, std::string_view header,
                     std::optional<std::string_view> subheader = std::nullopt);
// The header keys of the unit in insertion order.
void get_headers_on_file(std::int32_t unitnr, std::vector<m_str::str>& headers);
// Their number (the unit must have a file index).
std::int32_t count_headers_on_file(std::int32_t unitnr);

// Records a header about to be written straight to the unit, its name
// record at pos, where that may be: the unit has a file index, the name
// (without trailing blanks) has 1 to 4 characters and no header of the unit
// has it. False, with nothing recorded, otherwise. labelled: written with
// labels (put7re), whose model has a coefficient name even when blank. The
// unit must be open for reading too: the header's model is read back from
// the file when asked for.
bool add_straight_header(std::int32_t unitnr, std::string_view header, bool labelled, std::int64_t pos);
// Drops the unit's file index (no effect without one); the index itself goes
// with its last unit.
void remove_har_file_index(std::int32_t unitnr);

// Forgets every unit's file index (a fresh start for tests).
void reset_index();

// The on-file name of the header created when the unit's file index holds n
// headers: "X" and the bytes 128 + (n/10000)%100, 128 + (n/100)%100, 128 + n%100.
m_str::str generated_header_name(std::int32_t n);

// The file index of the unit, or null.
m_dict_str_header_index::dict_str_header_index_ptr file_index(std::int32_t unitnr);

}  // namespace har_files
