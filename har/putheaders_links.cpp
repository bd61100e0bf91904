/*
 * Builds a header in a unit's index step by step and then writes it out. Each setter finds the
 * header's index entry again by unit and name, has one sub-header built, and records that
 * sub-header as a friend of "DATA". set_data comes first, because the other setters need a header
 * that is already in the index; write_header comes last and puts the collected result in the file.
 */
#include "har/putheaders_links.h"

#include "har/create_header_methods.h"
#include "har/har_data_write.h"
#include "har/har_files.h"

namespace putheaders_links {

namespace {

// The header of the unit named header (which exists).
header_index_types::header_index_ptr header_of(std::int32_t unitnr, std::string_view header)
{
    header_index_types::header_index_ptr hindex;
    // The setters dereference the result without a test, so the header must already be in the
    // unit's index.
    har_files::get_header_index(unitnr, header, hindex, false);
    return hindex;
}

// Makes the sub-header just built a friend of "DATA".
void befriend_data(const header_index_types::header_index& hindex, std::string_view header, const m_str::str& subhead)
{
    create_header_methods::add_header_friend(hindex, header, m_str::str("DATA"), subhead);
}

}  // namespace

void set_data(std::int32_t unitnr, std::string_view header, char data_type, const data_container_types::data_array& array,
              const indexing_types::indexer_ptr& index, std::optional<std::int64_t> nonzero)
{
    data_container_types::set_data_args args;
    args.array = array;
    args.index = index;
    args.nnon_zero = nonzero;
    create_header_methods::set_header_data_obj(unitnr, header, data_type, "DATA", args);
}

void set_long_name(std::int32_t unitnr, std::string_view header, std::string_view lname)
{
    const auto hindex = header_of(unitnr, header);
    // Filled by the next call, then passed to befriend_data to tie the new sub-header to "DATA".
    m_str::str subhead;
    create_header_methods::set_header_lname_via_hindex(hindex, lname, subhead);
    befriend_data(*hindex, header, subhead);
}

void set_coefficient_name(std::int32_t unitnr, std::string_view header, std::string_view csname)
{
    const auto hindex = header_of(unitnr, header);
    m_str::str subhead;
    create_header_methods::set_header_sname_via_hindex(hindex, csname, subhead);
    befriend_data(*hindex, header, subhead);
}

void set_sets_and_elements(std::int32_t unitnr, std::string_view header, const setel_info& info)
{
    create_header_methods::setel_args args;
    args.setnames = info.setnames;
    args.argstatus = info.argstatus;
    // info.elements is a view, so the characters behind it must stay alive until this function
    // returns.
    args.elements = info.elements;
    args.lenelements = info.lenelements;
    args.elemaddr = info.elemaddr;
    args.arraydims = info.arraydims;
    args.elementnums = info.elementnums;
    const auto hindex = header_of(unitnr, header);
    m_str::str subhead;
    create_header_methods::set_header_setel_info_via_hindex(hindex, args, subhead);
    befriend_data(*hindex, header, subhead);
}

void write_header(std::int32_t unitnr, std::string_view header) { har_data_write::write_header_to_file(unitnr, header); }

}  // namespace putheaders_links
