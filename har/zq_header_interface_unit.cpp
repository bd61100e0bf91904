// The header descriptions and operations for a header of a unit's index.
#include "har/zq_header_interface.h"

#include <string>

#include "core/termination.h"
#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "platform/process_end.h"

namespace zq_header_interface {

namespace {

// The pointer leads to the unit's own index entry, so a change made through it, as in
// convert_to_v3, is a change to the index.
header_index_types::header_index_ptr existing_header(std::int32_t unitnr, const m_str::str& header)
{
    header_index_types::header_index_ptr hindex;
    har_files::get_header_index(unitnr, header.view(), hindex, false);
    return hindex;
}

}  // namespace

void compile_har_meta_data(std::int32_t unitnr, const m_str::str& header, const m_str::str& subheader,
                           har_meta_type& meta)
{
    compile_meta_of_header(*existing_header(unitnr, header), header, subheader, meta);
}

void translate_header_info(std::int32_t unitnr, const m_str::str& header, const std::optional<m_str::str>& subheader,
                           zqbas1_procedures::tphabasicinfo* basicinfo,
                           zqbas1_procedures::tphasetandeltinfo* setelinfo)
{
    // A fresh local record meets the rule that dims is unallocated; one description serves both
    // records, so they agree with each other.
    har_meta_type meta;
    compile_har_meta_data(unitnr, header, subheader.value_or(m_str::str("DATA")), meta);
    if (basicinfo) meta_to_basic(meta, *basicinfo);
    if (setelinfo) meta_to_setelinfo(meta, *setelinfo);
    destroy_meta(meta);
}

void get_header_info(std::int32_t unitnr, const m_str::str& header, const std::optional<m_str::str>& subheader,
                     const header_info_outputs& out)
{
    get_header_info_of(*existing_header(unitnr, header), subheader, out);
}

// Only the version changes. A description compiled afterwards carries 3, and meta_to_basic then
// forms the data type from the type letter instead of the type on file.
void convert_to_v3(std::int32_t unitnr, const m_str::str& header) { existing_header(unitnr, header)->headerversion = 3; }

void read_unread_data(std::int32_t unitnr, const m_str::str& header)
{
    const auto hindex = existing_header(unitnr, header);
    for (const auto& key : hindex->hinfo_dict->keys()) {
        const auto h = hindex->hinfo_dict->get(key);
        // An absent data_dim marks data not in memory, the same test strings_of uses; sub-headers
        // that have it are left as they are.
        if (h && !h->in_data.data_dim) create_header_methods::store_data_from_file(unitnr, hindex, key);
    }
}

void copy_header_structure(const m_str::str& header, std::int32_t inunit, std::int32_t outunit)
{
    const auto hindex = existing_header(inunit, header);
    // Tested before the copy is made or anything is added, so a duplicate ends the run without a
    // second entry for the header in outunit.
    if (har_files::file_has_header(outunit, header.view())) {
        termination::error_stop("copy_header", "Header already on out file", termination::et_internal);
        platform::end_process(4);
    }
    header_index_types::header_index_ptr copy;
    header_index_types::header_index_copy(*hindex, copy);
    har_files::add_header_to_har_file(outunit, copy);
}

}  // namespace zq_header_interface
