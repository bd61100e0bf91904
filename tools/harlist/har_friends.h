// Reading the parts of an indexed header that hang off its data sub-header
// (long name, coefficient name, set and element structure), for the tools
// and tests that list headers.
#pragma once

#include <string>
#include <string_view>

#include "har/header_index_types.h"
#include "hardata/header_info_types.h"

namespace har_friends {

// The first string of a sub-header, or "" when there is none.
inline std::string first_string(const header_info_types::header_info_ptr& h)
{
    return h && !h->in_data.str_dat().empty() ? std::string(h->in_data.str_dat().front().view()) : "";
}

// The friend of the data sub-header that has the role ("LongName",
// "SymName", "SetElStruc"), or null.
inline header_info_types::header_info_ptr friend_by_role(const header_index_types::header_index& h,
                                                         const header_info_types::header_info& data,
                                                         std::string_view role)
{
    header_info_types::header_info_ptr f;
    m_str::str name;
    header_index_types::get_header_friend_by_role(h, data.friends_list, role, f, name);
    return f;
}

}  // namespace har_friends
