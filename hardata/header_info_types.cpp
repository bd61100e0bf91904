/*
 * Creates, shares, fills and copies sub-headers, and decides whether their data are stored sparse.
 * Descriptive items are set first or left at their defaults; attaching data then either checks the
 * element count against a known on-file shape or adopts the data's own shape. Since sub-headers
 * are shared, a change made through one pointer is seen by the other owners.
 */
#include "hardata/header_info_types.h"

#include <string>

#include "core/termination.h"
#include "core/zq_output.h"
#include "platform/process_end.h"
#include "runctl/zqbasopt.h"

namespace header_info_types {

namespace {

std::string joined_dims(const data_container_types::shape& dims)
{
    std::string out;
    for (std::size_t k = 0; k < dims.size(); ++k) {
        if (k > 0) out += " x ";
        out += std::to_string(dims[k]);
    }
    return out;
}

// Stops when the on-file and the given dimensions hold different numbers of
// elements; returns false after a stop.
bool check_size(const header_info& h)
{
    const auto given = h.in_data.data_dim.value_or(data_container_types::shape{});
    // Only element counts are compared, so data of 3 x 4 are accepted for 2 x 6 on file. The
    // caller makes sure that onfile_dim is set, as it is dereferenced below.
    if (data_container_types::shape_size(h.onfile_dim) == data_container_types::shape_size(given)) return true;
    zq_output::zq_to_out_1("t", 0, m_str::str("   Mismatch in Header Size on File and specified by user"));
    zq_output::zq_to_out_1("t", 0, m_str::str("   Dimensions on File: " + joined_dims(*h.onfile_dim)));
    zq_output::zq_to_out_1("t", 0, m_str::str("   Dimensions by User: " + joined_dims(given) + "\\\\n"));
    termination::error_stop("set_header_data", "Mismatch between on file dim and data dim",
                            termination::et_message);
    return false;
}

}  // namespace

void header_info_init(header_info_ptr& hinfo) { hinfo = std::make_shared<header_info>(); }

void header_info_retain(header_info_ptr& hinfo_source, const header_info_ptr& hinfo_target)
{
    // The first argument becomes a further owner of the second's sub-header and gives up the one
    // it held.
    hinfo_source = hinfo_target;
}

void header_info_release(header_info_ptr& hinfo) { hinfo.reset(); }

void set_header_info(header_info_ptr& hinfo, const header_info_items& items)
{
    if (!hinfo) header_info_init(hinfo);
    // Only the first character counts, and an empty text gives a blank.
    auto first = [](std::string_view t) { return t.empty() ? ' ' : t.front(); };
    if (items.data_type) hinfo->data_type = first(*items.data_type);
    if (items.role) hinfo->role = m_str::str(platform::ftext::trim_right(*items.role));
    if (items.transfer) hinfo->transfer_type = first(*items.transfer);
    if (items.onfile_clen) hinfo->onfile_clen = *items.onfile_clen;
    if (items.onfile_dim) {
        if (hinfo->onfile_dim) platform::immediate_stop("set_header_info: onfile_dim already allocated");
        hinfo->onfile_dim = *items.onfile_dim;
    }
}

void set_header_data(header_info& h, bool has_data, data_container_types::set_data_args args)
{
    data_container_types::set_data(h.in_data, std::move(args));
    if (h.onfile_dim) {
        // When the counts agree, the on-file shape is kept even if the data's shape differs.
        if (!check_size(h)) return;
    } else {
        h.onfile_dim = h.in_data.data_dim.value_or(data_container_types::shape{});
    }
    if (has_data) {
        data_container_types::compute_data_sparsity(h.in_data);
        h.issparse = stored_sparse(h.in_data.sparsity);
    }
}

bool stored_sparse(float sparsity)
{
    // The limit itself is still stored full: with a limit of 0.5, a sparsity of 0.5 is full and
    // 0.6 sparse.
    return zqbas1_variables::writesparseha && sparsity > zqbas1_variables::sparsehamaxfraction;
}

void header_info_copy(header_info& in, header_info_ptr& out)
{
    // The new sub-header replaces what out pointed to before anything is copied, so out must not
    // be the sole owner of in. Positions, transfer type, string length and on-file shape keep
    // their defaults.
    header_info_init(out);
    out->data_type = in.data_type;
    out->issparse = in.issparse;
    out->onfile_storage = in.onfile_storage;
    out->onfile_dtype = in.onfile_dtype;
    out->role = in.role;
    out->friends_list = in.friends_list;
    data_container_types::copy_data_if_possible(in.in_data, out->in_data);
}

}  // namespace header_info_types
