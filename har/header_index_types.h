// One header of one unit: its version, its name, its set and element
// structure list, its place on file and its sub-headers. Shared by reference
// counting (std::shared_ptr); release sets the caller's pointer to null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/m_str.h"
#include "har/m_dict_str_header_info.h"
#include "hardata/header_info_types.h"

namespace header_index_types {

struct header_index {
    std::int32_t headerversion = 1;
    m_str::str header_name{""};
    std::int32_t nsubhead = 0;                       // generated sub-header names handed out
    header_info_types::name_list sestructs = zq_list_str::create_list_str(1, "FriendsList");  // set and element structures
    std::int64_t pos = -1;                           // stream position of the name record
    m_dict_str_header_info::dict_str_header_info_ptr hinfo_dict;
};

using header_index_ptr = std::shared_ptr<header_index>;

// A new header: version 1, empty name, a 14-bucket unordered "HinfoDict".
void header_index_init(header_index_ptr& hindex);
void header_index_retain(header_index_ptr& hindex_source, const header_index_ptr& hindex_target);
void header_index_release(header_index_ptr& hindex);

// A new header with hindexin's version, name, counter, structure list and a
// copy of each sub-header (in keys order); pos is not copied.
void header_index_copy(const header_index& hindexin, header_index_ptr& hindexout);

// A new sub-header under the next generated name ("0001", "0002", ...),
// already set into the header's dictionary; subhead receives the name.
void add_generic_subheader(header_index& hindex, header_info_types::header_info_ptr& hinfo, m_str::str& subhead);

// The first sub-header named in friends_list (list order) whose role equals
// role (case-blind); null and an empty name when none.
void get_header_friend_by_role(const header_index& hindex, const header_info_types::name_list& friends_list,
                               std::string_view role, header_info_types::header_info_ptr& friend_out,
                               m_str::str& shead_name);

}  // namespace header_index_types
