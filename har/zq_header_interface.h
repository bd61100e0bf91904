// One header of the index described in one place, as the older code wants
// it: version, names, types, storage, dimensions and, for labelled arrays,
// the set and element information of every argument (har_meta_type); and
// its translation into the classic records tphabasicinfo and
// tphasetandeltinfo. Also the narrower question of the classic readers, and
// three operations on a header of the index: mark it for version 3, load the
// data of all its sub-headers, copy its entry to another unit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/m_str.h"
#include "core/zq_list_str.h"
#include "har/header_index_types.h"
#include "har/ha_info_records.h"
#include "platform/ftext.h"

namespace zq_header_interface {

// The description of one sub-header. Filling allocates dims and the argument
// arrays: a record must be fresh or destroyed before it is filled again.
struct har_meta_type {
    std::int32_t headerversion = 0;
    m_str::str headername{""};
    m_str::str longname{""};
    m_str::str symname{""};
    char data_type = ' ';
    platform::ftext dtype{2};
    platform::ftext storage{4};
    std::optional<std::vector<std::int64_t>> dims;
    std::int32_t max_str_len_data = 0;
    // One entry per argument; present only with a set and element structure.
    std::optional<std::vector<m_str::str>> setnames;
    zq_list_str::list_str stel = zq_list_str::create_list_str(70, "Stel");
    std::optional<std::vector<char>> argstatus;
    std::optional<std::vector<std::int32_t>> argpos;
    std::optional<std::vector<std::int32_t>> startinstel;
    std::int32_t maxsetlen = 0;
    std::int32_t maxellen = 0;
};

// Describes sub-header subheader of the header (in the unit's index).
void compile_har_meta_data(std::int32_t unitnr, const m_str::str& header, const m_str::str& subheader,
                           har_meta_type& meta);
// The same for a header already at hand.
void compile_meta_of_header(const header_index_types::header_index& hindex, const m_str::str& header,
                            const m_str::str& subheader, har_meta_type& meta);

void meta_to_basic(const har_meta_type& meta, zqbas1_procedures::tphabasicinfo& basicinfo);
// The set and element record of a description.
void meta_to_setelinfo(const har_meta_type& meta, zqbas1_procedures::tphasetandeltinfo& setelinfo);
void destroy_meta(har_meta_type& meta);

// Fills those of basicinfo and setelinfo that are given, for sub-header
// subheader ("DATA" when absent).
void translate_header_info(std::int32_t unitnr, const m_str::str& header,
                           const std::optional<m_str::str>& subheader = std::nullopt,
                           zqbas1_procedures::tphabasicinfo* basicinfo = nullptr,
                           zqbas1_procedures::tphasetandeltinfo* setelinfo = nullptr);

// The outputs of get_header_info; each is filled only when given. dims must
// be unallocated (empty optional) on entry.
struct header_info_outputs {
    platform::ftext* lname = nullptr;
    std::optional<std::vector<std::int32_t>>* dims = nullptr;
    std::int32_t* c_len = nullptr;
    char* data_type = nullptr;
    platform::ftext* dtype = nullptr;
    std::int32_t* version = nullptr;
};
void get_header_info(std::int32_t unitnr, const m_str::str& header, const std::optional<m_str::str>& subheader,
                     const header_info_outputs& out);
// The same for a header already at hand.
void get_header_info_of(const header_index_types::header_index& hindex, const std::optional<m_str::str>& subheader,
                        const header_info_outputs& out);

// The header's next write uses the version-3 layout.
void convert_to_v3(std::int32_t unitnr, const m_str::str& header);
// Reads into memory the data of every sub-header of the header that has none.
void read_unread_data(std::int32_t unitnr, const m_str::str& header);
// Copies the header's index entry from inunit to outunit; nothing is written.
void copy_header_structure(const m_str::str& header, std::int32_t inunit, std::int32_t outunit);

}  // namespace zq_header_interface
