// The builder's parse-time half: a version-3 sub-header made from its meta
// and friends records, and the immediate reading of a small sub-header.
#include "har/create_header_methods.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "hardata/har_data_read.h"
#include "hardata/har_records.h"
#include "hardata/read_write_error_handler.h"

namespace create_header_methods {

namespace {

constexpr std::int32_t max_dimensions_v3 = 15;
constexpr std::int64_t max_meta_payload = 28 + 4 * (max_dimensions_v3 + 1);
constexpr std::int64_t max_friends_payload = 1 << 20;

using read_write_error_handler::refuse_header;

struct meta_fields {
    char letter = ' ';
    char transfer = ' ';
    std::string storage;
    std::string role;
    std::vector<std::int32_t> numbers;
};

meta_fields read_meta(std::int32_t unitnr)
{
    std::vector<std::byte> payload;
    har_records::read_record(unitnr, "replicate_header_from_file", 67, 8, max_meta_payload, payload);
    if (payload.size() < 28) refuse_header("replicate_header_from_file", 67, "Sub-header meta record too short");
    har_records::record_reader in(payload);
    in.skip(8);
    meta_fields m;
    m.letter = in.chars(1)[0];
    m.transfer = in.chars(1)[0];
    m.storage = std::string(in.chars(4));
    m.role = std::string(platform::ftext::trim_right(in.chars(10)));
    const std::int32_t count = in.i32();
    const std::int32_t limit = m.letter == 'c' ? max_dimensions_v3 + 1 : max_dimensions_v3;
    if (count < 0 || count > limit || (m.letter == 'c' && count < 1) ||
        payload.size() != 28 + 4 * static_cast<std::size_t>(count))
        refuse_header("replicate_header_from_file", 70, "Bad number of dimensions on sub-header");
    for (std::int32_t k = 0; k < count; ++k) {
        m.numbers.push_back(in.i32());
        if (m.numbers.back() < 0) refuse_header("replicate_header_from_file", 70, "Negative dimension on sub-header");
    }
    read_write_error_handler::check_shape_fits("replicate_header_from_file", 70, m.numbers);
    // A string, with its length word and the block's head, lies within one record.
    if (m.letter == 'c' && m.numbers.front() > std::numeric_limits<std::int32_t>::max() - 64)
        refuse_header("replicate_header_from_file", 70, "String length on sub-header too large");
    return m;
}

std::vector<m_str::str> read_friends(std::int32_t unitnr)
{
    std::vector<std::byte> payload;
    har_records::read_record(unitnr, "replicate_header_from_file", 74, 8, max_friends_payload, payload);
    har_records::record_reader in(payload);
    in.skip(8);
    const std::int32_t f = in.i32();
    if (payload.size() < 12 || f < 0 || payload.size() != 12 + 4 * static_cast<std::size_t>(f))
        refuse_header("replicate_header_from_file", 77, "Bad number of friends on sub-header");
    std::vector<m_str::str> out;
    for (std::int32_t k = 0; k < f; ++k) out.emplace_back(in.chars(4));
    return out;
}

// Elements of a sub-header read from the file into storage of its own: the
// product of its on-file dimensions, refused when full storage would need
// more than the rest of the file (each cell takes at least its on-file width)
// or sparse storage more than a fixed bound of memory, before anything is
// allocated. A sparse header's few stored cells say nothing of its size, so
// its bound is in bytes of the storage made: 2^28 cells of 4 bytes, fewer of
// the wider kinds (a string cell is a text object of its own).
constexpr std::int64_t max_sparse_bytes = std::int64_t{1} << 30;

// The bytes one cell takes in the storage made for it.
std::int64_t memory_bytes(const header_info_types::header_info& h)
{
    switch (h.data_type) {
    case 'c': return static_cast<std::int64_t>(sizeof(m_str::str));
    case 'd':
    case 'q': return 8;
    default: return 4;
    }
}

// The fewest bytes one cell of full storage takes on the file: a version-3
// string has at least its 4-byte length, a classic one its fixed length;
// 8-byte numbers are 8 bytes only in version 3 (classic records hold 4).
std::int64_t cell_bytes(const header_info_types::header_info& h, std::int32_t version)
{
    switch (h.data_type) {
    case 'c': return version == 3 ? 4 : std::max<std::int64_t>(h.onfile_clen, 1);
    case 'd':
    case 'q': return version == 3 ? 8 : 4;
    default: return 4;
    }
}

std::int64_t checked_count(std::int32_t unitnr, const header_index_types::header_index& hindex,
                           const m_str::str& subhead, const header_info_types::header_info& h)
{
    const std::int32_t version = hindex.headerversion;
    const std::int64_t room = har_records::stream_size(unitnr) - h.data_pos + 1;
    const std::int64_t limit =
        h.issparse ? max_sparse_bytes / memory_bytes(h) : (room > 0 ? room / cell_bytes(h, version) : 0);
    std::int64_t n = 1;
    for (const auto d : h.onfile_dim.value_or(data_container_types::shape{})) {
        if (d == 0) return 0;
        if (d < 0 || n > limit / d)
            refuse_header("store_data_from_file", 1,
                          "Sub-header " + std::string(subhead.view()) + " of header " +
                              std::string(hindex.header_name.view()) + " larger than the file");
        n *= d;
    }
    return n;
}

template <class T>
void attach_fresh(header_info_types::header_info& h, std::int64_t n,
                  data_container_types::data_array (*make)(std::span<T>, std::shared_ptr<void>))
{
    auto [span, owner] = data_container_types::shared_storage(std::vector<T>(static_cast<std::size_t>(n)));
    data_container_types::set_data_args args;
    args.array = make(span, owner);
    args.should_release = true;
    args.data_dim = h.onfile_dim.value_or(data_container_types::shape{});
    header_info_types::set_header_data(h, false, args);
}

}  // namespace

void replicate_header_from_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex,
                                const m_str::str& subhead, std::int64_t ipos)
{
    const meta_fields m = read_meta(unitnr);
    const std::vector<m_str::str> friends = read_friends(unitnr);
    header_info_types::header_info_ptr h;
    header_info_types::header_info_init(h);
    h->issparse = m.storage == "SPSE";
    h->data_type = m.letter;
    h->role = m_str::str(m.role);
    h->transfer_type = m.transfer;
    std::vector<std::int32_t> dims = m.numbers;
    if (m.letter == 'c') {
        h->onfile_clen = dims.front();
        dims.erase(dims.begin());
    }
    h->onfile_dim = std::move(dims);
    h->pos = ipos;
    h->onfile_dtype = "03";
    h->onfile_storage = m.storage;
    for (const auto& name : friends) zq_list_str::list_str_append(h->friends_list, name);
    h->data_pos = har_records::stream_position(unitnr);
    hindex->hinfo_dict->set(subhead, h);
}

void store_data_from_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex,
                          const m_str::str& subhead)
{
    auto h = hindex->hinfo_dict->get(subhead);
    if (!h) return;
    const std::int64_t n = checked_count(unitnr, *hindex, subhead, *h);
    using data_container_types::data_array;
    switch (h->data_type) {
    case 'c': attach_fresh<m_str::str>(*h, n, &data_array::strings); h->in_data.c_len = h->onfile_clen; break;
    case 'd': attach_fresh<double>(*h, n, &data_array::real8); break;
    case 'i': attach_fresh<std::int32_t>(*h, n, &data_array::int4); break;
    case 'l': attach_fresh<std::int32_t>(*h, n, &data_array::logical); break;
    case 'q': attach_fresh<std::int64_t>(*h, n, &data_array::int8); break;
    case 'r': attach_fresh<float>(*h, n, &data_array::real4); break;
    default: break;
    }
    if (h->data_pos > 0) har_records::stream_seek(unitnr, h->data_pos);
    if (hindex->headerversion == 3) har_data_read::read_data_v3(unitnr, *h);
    else har_data_read::read_data_v1(unitnr, *h);
    if (m_str::equals_str_char(subhead, "HNAM") && !h->in_data.str_dat().empty())
        hindex->header_name = h->in_data.str_dat().front();
}

}  // namespace create_header_methods
