// One sub-header of a header: its place on file, its types, its on-file
// shape, its role and friends, and its data in memory. Shared by reference
// counting (std::shared_ptr); release sets the caller's pointer to null.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/m_str.h"
#include "core/zq_list_str.h"
#include "core/zqbas1_variables.h"
#include "hardata/data_container_types.h"
#include "platform/ftext.h"

namespace header_info_types {

// Names of related sub-headers, in list order.
using name_list = zq_list_str::list_str;

struct header_info {
    std::int64_t pos = -1;        // stream position of the name record; -1 unknown
    std::int64_t data_pos = -1;   // stream position of the first data record; -1 unknown
    char data_type = ' ';         // file letter c i r d v (or the builder's letter)
    char transfer_type = 't';
    bool issparse = false;
    std::int32_t onfile_clen = 0;
    std::optional<data_container_types::shape> onfile_dim;
    platform::ftext onfile_storage{4};   // "FULL", "SPSE" or blanks
    platform::ftext onfile_dtype{2};     // "1C" "2I" "2R" "RE" "RL", "03" or blanks
    name_list friends_list = zq_list_str::create_list_str(0, "FriendsList");  // most have none: no slots until needed
    m_str::str role{""};
    data_container_types::data_container in_data;
};

using header_info_ptr = std::shared_ptr<header_info>;

void header_info_init(header_info_ptr& hinfo);
void header_info_retain(header_info_ptr& hinfo_source, const header_info_ptr& hinfo_target);
void header_info_release(header_info_ptr& hinfo);

// Sets each given item; creates hinfo when null. onfile_dim may be given only
// while the sub-header has none.
struct header_info_items {
    std::optional<std::string_view> data_type = std::nullopt;
    std::optional<std::string_view> role = std::nullopt;
    std::optional<std::string_view> transfer = std::nullopt;
    std::optional<data_container_types::shape> onfile_dim = std::nullopt;
    std::optional<std::int32_t> onfile_clen = std::nullopt;
};
void set_header_info(header_info_ptr& hinfo, const header_info_items& items);

// Attaches data (set_data), checks its size against the on-file dimensions,
// takes the shape as on-file dimensions when there are none, and with
// has_data decides the sparse storage. The arguments are taken by value, as
// set_data takes them.
void set_header_data(header_info& hinfo, bool has_data, data_container_types::set_data_args args);
// Whether data of that sparsity are stored sparse (the choice of set_header_data).
bool stored_sparse(float sparsity);

// A new sub-header not yet on any file, with a copy of hinfoin's data.
void header_info_copy(header_info& hinfoin, header_info_ptr& hinfoout);

}  // namespace header_info_types
