// Building headers in the unit's index before they are written, and while a
// version-3 file is parsed: the "DATA" sub-header with the caller's array,
// "HNAM" with the full header name, and generated sub-headers for the long
// name ("LongName"), the coefficient name ("SymName") and the set and element
// structure ("SetElStruc", "ElementSet", "IntegerSet", "ElementInd",
// "ElAddress"). A header moves to version 3 when version 1 cannot hold it
// (8-byte reals, long names, more dimensions than the classic types allow).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include "core/m_str.h"
#include "har/header_index_types.h"
#include "hardata/data_container_types.h"

namespace create_header_methods {

// Adds "DATA" (and "HNAM" when missing) to the header, created when new.
// args carries the caller's array (not owned) and its index or data_dim.
void set_header_data_obj(std::int32_t unitnr, std::string_view header, char data_type,
                         std::optional<std::string_view> role, const data_container_types::set_data_args& args);
// The same on the header itself; without args the "DATA" sub-header holds
// no data yet. Gives the new "DATA" sub-header.
header_info_types::header_info_ptr set_header_data_via_hindex(header_index_types::header_index& hindex,
                                                              std::string_view header, char data_type,
                                                              std::optional<std::string_view> role,
                                                              const data_container_types::set_data_args* args);
// Attaches the caller's array as destination of an existing sub-header
// (default "DATA") before its data are read.
void register_header_data_obj(std::int32_t unitnr, std::string_view header,
                              std::optional<std::string_view> subheader,
                              const data_container_types::set_data_args& args);
// Appends friend_name to the friends list of sub-header parent (of the
// header named header, found on the unit or given).
void add_header_friend(std::int32_t unitnr, std::string_view header, const m_str::str& parent,
                       const m_str::str& friend_name);
void add_header_friend(const header_index_types::header_index& hindex, std::string_view header, const m_str::str& parent,
                       const m_str::str& friend_name);

void set_header_lname_via_hindex(const header_index_types::header_index_ptr& hindex, std::string_view lname,
                                 m_str::str& subhead);
void set_header_lname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view lname,
                                m_str::str& subhead);
void set_header_sname_via_hindex(const header_index_types::header_index_ptr& hindex, std::string_view sname,
                                 m_str::str& subhead);
void set_header_sname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view sname,
                                m_str::str& subhead);

// The set and element structure of a header of n arguments (n = setnames'
// size): argstatus(i) 'k', 'u' or 'e'; elements the names end to end, each
// lenelements long; elemaddr(i) 1-based name position of the set's first
// element ('k') or of the element ('e'); arraydims(i) the set's size ('k');
// elementnums(i) the element's number in its set ('e').
struct setel_args {
    std::span<const std::string> setnames;
    std::string_view argstatus;
    std::string_view elements;
    std::int32_t lenelements = 12;
    std::span<const std::int32_t> elemaddr;
    std::span<const std::int32_t> arraydims;
    std::span<const std::int32_t> elementnums;
};
void set_header_setel_info_via_hindex(const header_index_types::header_index_ptr& hindex, const setel_args& args,
                                      m_str::str& subhead);
void set_header_setel_info_via_hname(std::int32_t unitnr, std::string_view header, const setel_args& args,
                                     m_str::str& subhead);

// Parse time: the unit stands after the name record of sub-header subhead
// (at position ipos); reads its meta and friends records and registers it.
void replicate_header_from_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex,
                                const m_str::str& subhead, std::int64_t ipos);
// Reads the data of sub-header subhead into new storage of its file type
// (parse time for small sub-headers; tools use it for DATA as well).
void store_data_from_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex,
                          const m_str::str& subhead);

// Owned `str` data for a small sub-header (shape dims), has_data true.
void set_owned_strings(header_info_types::header_info& hinfo, std::vector<m_str::str> values,
                       data_container_types::shape dims);

}  // namespace create_header_methods
