/*
 * Appends headers to a header-array file as a run of records, in version 1 (name, meta record, for
 * some real headers a set and element record with its lists, then data) or version 3 (each
 * sub-header in turn, closed by an "END " record). write_header_to_file takes a header from the
 * unit's index and chooses the version; write_straight_real_v1 composes version 1 records directly
 * from a caller's values. The indexed path also stores positions and on-file shapes back into the
 * index. There the meta record must come before the data, because write_data_v1 branches on the
 * type code it leaves behind.
 */
#include "har/har_data_write.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/termination.h"
#include "har/har_files.h"
#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_d.h"
#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_d.h"
#include "hardata/har_data_write_i_i.h"
#include "hardata/har_data_write_i_r.h"
#include "hardata/har_data_write_r_d.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"
#include "hardata/har_records.h"
#include "hardata/putheaders_v1.h"
#include "hardata/read_write_error_handler.h"
#include "platform/ftext.h"

namespace har_data_write {

namespace {

using header_index_types::header_index;
using header_info_types::header_info;
using termination::internal_error;

// Fills the 70-character field of the version 3 opening record that holds the long name in a
// version 1 meta record.
constexpr std::string_view version_text = "This record only distinguishes V1 and V3 headers";

[[noreturn]] void bad_combination(std::string_view caller, std::string_view first, char memory)
{
    internal_error(caller, "Bad combination '" + std::string(first) + "' '" + std::string(1, memory) + "'");
}

// The shape of the data in memory, read in place (none when unset).
std::span<const std::int32_t> dims_of(const header_info& h)
{
    return h.in_data.data_dim ? std::span<const std::int32_t>(*h.in_data.data_dim) : std::span<const std::int32_t>{};
}

// ---- version 1 ----

// The records of a classic header that both writers compose: the name
// record, the meta record and the set and element record, each in the
// buffer r (emptied first), which the records of one header share.

void write_name_record(std::int32_t unitnr, har_records::record_buffer& r, std::string_view name)
{
    // Unlike the other records composed here, the name record has no four leading blanks. Callers
    // pass the name already brought to 4 characters.
    r.clear();
    r.put_chars(name);
    har_records::write_record(unitnr, r, "write_header_to_file", 1);
}

// The layout is 4 blanks, 2 characters of code, 4 of storage, 70 of long name, the number of sizes
// and the sizes as 4-byte integers. Seven sizes give 4 + 2 + 4 + 70 + 4 + 28 = 112 bytes, two
// sizes give 92.
void write_meta_v1(std::int32_t unitnr, har_records::record_buffer& r, std::string_view code, std::string_view storage,
                   std::string_view long_name, std::span<const std::int32_t> dims)
{
    r.clear();
    r.put_blanks(4);
    r.put_chars(code);
    r.put_chars(storage);
    r.put_padded(long_name, 70);
    r.put_i32(static_cast<std::int32_t>(dims.size()));
    r.put_all<std::int32_t>(dims);
    har_records::write_record(unitnr, r, "write_meta_record_v1", 1);
}

// known: the header has a set and element structure (args, element_names).
void write_se_record_v1(std::int32_t unitnr, har_records::record_buffer& r, std::string_view coefficient, bool known,
                        std::size_t blocks, std::span<const v1_argument> args,
                        std::span<const std::string_view> element_names)
{
    r.clear();
    r.put_blanks(4);
    r.put_i32(static_cast<std::int32_t>(blocks));
    r.put_i32(known ? 1 : 0);
    r.put_i32(static_cast<std::int32_t>(args.size()));
    r.put_padded(coefficient, 12);
    r.put_i32(known ? 1 : 0);
    // The arguments go out as three parallel lists (names, then one status character each, then
    // positions), not argument by argument. Two arguments take 24 + 2 + 8 bytes, and all three
    // lists must keep the same order.
    for (const auto& a : args) r.put_padded(a.set_name, 12);
    for (const auto& a : args) r.put_chars(std::string_view(&a.status, 1));
    for (const auto& a : args) r.put_i32(a.element_pos);
    r.put_i32(static_cast<std::int32_t>(element_names.size()));
    for (const auto& e : element_names) r.put_padded(e, 12);
    har_records::write_record(unitnr, r, "write_SE_record_v1", 1);
}

// The labels of a header, read in place from its sub-headers (which the
// header holds while it is written); each goes to a field of its width.
struct v1_labels {
    static constexpr std::size_t long_name_width = 70;
    static constexpr std::size_t coefficient_width = 12;
    std::string_view long_name;
    std::string_view coefficient;
    header_info_types::header_info_ptr structure;
    // Only the first 12 characters count, because the record holds no more: a text that is blank
    // up to there would be written as a blank name and so counts as absent.
    bool has_coefficient() const
    {
        return !platform::ftext::trim_right(coefficient.substr(0, std::min(coefficient.size(), coefficient_width))).empty();
    }
};

// Finds the labels by role among the friends of the data sub-header. A friend missing from the
// dictionary is skipped, and if a role occurs twice the later one wins. A label not found stays
// empty. The views point into the sub-headers, so the result must not outlive them.
v1_labels collect_labels(const header_index& hindex, const header_info& data)
{
    v1_labels out;
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(data.friends_list); ++k) {
        auto f = hindex.hinfo_dict->get(zq_list_str::list_str_get(data.friends_list, k));
        if (!f) continue;
        const std::string_view first = f->in_data.str_dat().empty() ? "" : f->in_data.str_dat().front().view();
        if (m_str::equals_str_char(f->role, "LongName")) out.long_name = first;
        else if (m_str::equals_str_char(f->role, "SymName")) out.coefficient = first;
        else if (m_str::equals_str_char(f->role, "SetElStruc")) out.structure = f;
    }
    return out;
}

// The version 1 type code. A real header is "RE" when it needs a set and element record, whatever
// its shape; otherwise a 4 x 3 matrix is "2R" and a 4 x 3 x 2 array is "RL".
std::string type_code(const header_info& data, bool needs_se)
{
    switch (data.data_type) {
    case 'i': return "2I";
    case 'c':
    case 's': return "1C";
    case 'r': return needs_se ? "RE" : (dims_of(data).size() > 2 ? "RL" : "2R");
    default: internal_error("write_meta_record_v1", "Bad Header Type " + std::string(1, data.data_type));
    }
}

void write_meta_record_v1(std::int32_t unitnr, har_records::record_buffer& r, header_info& data, const v1_labels& labels,
                          bool needs_se)
{
    const std::string code = type_code(data, needs_se);
    const bool seven = code == "RE" || code == "RL";
    // Dimensions the data lack count as 1, so a real array of 4 x 3 x 2 is written with the sizes
    // 4, 3, 2, 1, 1, 1, 1 and an integer vector of 5 with 5, 1.
    std::array<std::int32_t, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    std::size_t count = seven ? 7 : 2;
    if (code == "1C") {
        // For text the two sizes are the number of strings and their length, whatever the shape: a
        // 2 x 3 array of 12-character strings gives 6, 12.
        sizes = {static_cast<std::int32_t>(data_container_types::shape_size(data.in_data.data_dim)), data.in_data.c_len};
        count = 2;
    } else {
        const auto own = dims_of(data);
        for (std::size_t k = 0; k < own.size() && k < 7; ++k) sizes[k] = own[k];
    }
    // Only the seven-dimensional codes can be marked sparse; "1C", "2I" and "2R" are marked full
    // even when issparse is set.
    const std::string_view storage = seven && data.issparse ? "SPSE" : "FULL";
    write_meta_v1(unitnr, r, code, storage, labels.long_name, std::span<const std::int32_t>(sizes.data(), count));
    data.onfile_storage = storage;
    // write_data_v1 chooses the data layout by this code, so it has to be set before the data are
    // written.
    data.onfile_dtype = code;
}

// The arguments of the set and element record. Their texts are read in
// place from the header's sub-headers, which it holds while it is written.
using se_argument = v1_argument;

// What the set and element record needs, gathered before it is written because the number of
// blocks and arguments precedes the lists. The views and the pointers in collected refer to texts
// of the header's sub-headers, so the contents must be cleared before those can go away.
struct se_contents {
    std::vector<se_argument> args;
    std::vector<std::string_view> element_names;
    std::vector<header_info_types::header_info_ptr> blocks;   // distinct "k" sets
    std::vector<std::pair<const m_str::str*, const m_str::str*>> collected;  // their set and link names
    void clear()
    {
        args.clear();
        element_names.clear();
        blocks.clear();
        collected.clear();
    }
};

// Turns one pair of set name and link name into an argument, adding to out what follows from it.
// The link's role decides: a single element gets status 'e' and adds its name, a whole set gets
// status 'k' and adds its element list once. With any other role the status stays as v1_argument
// sets it.
se_argument describe_argument(const header_index& hindex, const m_str::str& set_name, const m_str::str& link_name,
                              se_contents& out)
{
    se_argument a;
    a.set_name = set_name.view();
    auto link = hindex.hinfo_dict->get(link_name);
    if (!link) internal_error("write_SE_record_v1", "Subheader does not exist");
    if (m_str::equals_str_char(link->role, "ElementInd")) {
        a.status = 'e';
        out.element_names.push_back(link->in_data.str_dat().empty() ? std::string_view() : link->in_data.str_dat().front().view());
        // The element's position in its set is kept in a separate sub-header. When that is missing
        // or empty, element_pos keeps its initial value.
        header_info_types::header_info_ptr address;
        m_str::str address_name;
        header_index_types::get_header_friend_by_role(hindex, link->friends_list, "ElAddress", address, address_name);
        if (address && !address->in_data.i_dat().empty()) a.element_pos = address->in_data.i_dat().front();
    } else if (m_str::equals_str_char(link->role, "ElementSet")) {
        a.status = 'k';
        bool known = false;
        // A set used by several arguments contributes one block only: a header over the same set
        // twice has two arguments but one element list. The same set name with another link stops
        // the run, as the record has no way to tell the two lists apart.
        for (const auto& [s, l] : out.collected) {
            if (!m_str::equals(*s, set_name)) continue;
            if (!m_str::equals(*l, link_name)) internal_error("write_SE_record_v1", "%%WARNING same set name uses different links");
            known = true;
        }
        if (!known) {
            out.collected.emplace_back(&set_name, &link_name);
            out.blocks.push_back(link);
        }
    }
    return a;
}

// The structure's texts alternate between set name and link name, so four texts describe two
// arguments. A last text without a partner is passed over. Without a structure out is left empty.
void collect_structure(const header_index& hindex, const header_info_types::header_info_ptr& structure, se_contents& out)
{
    out.clear();
    if (!structure) return;
    const auto pairs = structure->in_data.str_dat();
    for (std::size_t j = 0; j + 1 < pairs.size(); j += 2)
        out.args.push_back(describe_argument(hindex, pairs[j], pairs[j + 1], out));
}

void write_se_records_v1(std::int32_t unitnr, har_records::record_buffer& r, const header_index& hindex,
                         const v1_labels& labels)
{
    // The tables of one header's record, kept for the next header (the
    // writer never writes two records at once).
    thread_local se_contents se;
    collect_structure(hindex, labels.structure, se);
    write_se_record_v1(unitnr, r, labels.coefficient, labels.structure != nullptr, se.blocks.size(), se.args,
                       se.element_names);
    // The blocks are "ElementSet" sub-headers, whose element lists never
    // change once stored.
    for (const auto& block : se.blocks) putheaders_v1::write_shared_header_1c_s(unitnr, *block, 12);
    // Drops the shared pointers and the references into this header's texts, which would otherwise
    // live on in the thread until the next such header; the tables keep their memory for reuse.
    se.clear();
}

// Writes the data in the layout named by the type code. After "1C", "2I" and "2R" only "RE" and
// "RL" remain, and there the type in memory picks the routine. The integer branch serves arrays of
// 3 to 7 dimensions that downgrade_if_possible has turned into real headers.
void write_data_v1(std::int32_t unitnr, header_info& h)
{
    const std::string code(h.onfile_dtype.full());
    auto& d = h.in_data;
    if (code == "1C") {
        if (d.thisdata == 'c') putheaders_v1::write_header_1c(unitnr, h);
        else if (d.thisdata == 's') putheaders_v1::write_header_1c_s(unitnr, h, d.c_len);
        else bad_combination("write_data_v1", "1C", d.thisdata);
    } else if (code == "2I") {
        putheaders_v1::write_header_2i(unitnr, h);
    } else if (code == "2R") {
        putheaders_v1::write_header_2r(unitnr, h);
    } else if (d.thisdata == 'i') {
        har_data_write_i_r::write_header_i_r_v1(unitnr, d.i_dat(), *d.index, d.nnon_zero, h.issparse);
    } else if (d.thisdata == 'r') {
        har_data_write_r_r::write_header_r_r_v1(unitnr, d.r_dat(), *d.index, d.nnon_zero, h.issparse);
    } else if (d.thisdata == 'd') {
        har_data_write_d_r::write_header_d_r_v1(unitnr, d.d_dat(), *d.index, d.nnon_zero, h.issparse);
    } else {
        bad_combination("write_data_v1", "r", d.thisdata);
    }
}

void write_header_v1(std::int32_t unitnr, har_records::record_buffer& r, header_index& hindex, header_info& data)
{
    const v1_labels labels = collect_labels(hindex, data);
    // Only real headers can carry a set and element record. One label is enough: a coefficient
    // name without a structure still gives the record, with its known flags at 0 and no arguments.
    const bool needs_se = data.data_type == 'r' && (labels.has_coefficient() || labels.structure);
    write_meta_record_v1(unitnr, r, data, labels, needs_se);
    if (needs_se) write_se_records_v1(unitnr, r, hindex, labels);
    // The data position is taken from the stream, so this must follow the element lists and come
    // directly before the data.
    set_hinfo_data_onfile(unitnr, data);
    write_data_v1(unitnr, data);
}

// ---- version 3 ----

void write_subheader_data_v3(std::int32_t unitnr, header_info& h)
{
    auto& d = h.in_data;
    const char m = d.thisdata;
    const auto nz = d.nnon_zero;
    const bool sp = h.issparse;
    switch (h.data_type) {
    // Type 'v' has no data records; the sub-header consists of its three describing records.
    case 'v': return;
    case 'c':
        if (m == 'c') return har_data_write_c_c::write_header_c_c(unitnr, d.c_dat(), *d.index, nz, sp);
        if (m == 's') return har_data_write_s_c::write_header_s_c(unitnr, d.str_dat(), *d.index, nz, sp, d.c_len);
        break;
    case 'd':
        if (m == 'i') return har_data_write_i_d::write_header_i_d(unitnr, d.i_dat(), *d.index, nz, sp);
        if (m == 'r') return har_data_write_r_d::write_header_r_d(unitnr, d.r_dat(), *d.index, nz, sp);
        if (m == 'd') return har_data_write_d_d::write_header_d_d(unitnr, d.d_dat(), *d.index, nz, sp);
        break;
    case 'i':
        if (m == 'i') return har_data_write_i_i::write_header_i_i(unitnr, d.i_dat(), *d.index, nz, sp);
        break;
    case 'r':
        if (m == 'i') return har_data_write_i_r::write_header_i_r(unitnr, d.i_dat(), *d.index, nz, sp);
        if (m == 'r') return har_data_write_r_r::write_header_r_r(unitnr, d.r_dat(), *d.index, nz, sp);
        if (m == 'd') return har_data_write_d_r::write_header_d_r(unitnr, d.d_dat(), *d.index, nz, sp);
        break;
    default: break;
    }
    bad_combination("write_subheader_v3", std::string(1, h.data_type), m);
}

void write_subheader_v3(std::int32_t unitnr, const m_str::str& key, header_info& h)
{
    // Taken before the first record, so pos marks the start of the whole sub-header, while
    // data_pos, set further down, marks its data.
    h.pos = har_records::stream_position(unitnr);
    har_records::record_buffer r;
    r.put_blanks(4);
    r.put_padded(key.view(), 4);
    har_records::write_record(unitnr, r, "write_subheader_v3", 1);
    const auto dims = dims_of(h);
    r.clear();
    r.put_blanks(8);
    r.put_chars(std::string{h.data_type, h.transfer_type});
    r.put_chars(h.issparse ? "SPSE" : "FULL");
    r.put_padded(h.role.view(), 10);
    // For text the string length counts as a leading dimension: 10 strings of 12 characters are
    // written as 2, 12, 10, whereas 10 numbers give 1, 10.
    if (h.data_type == 'c') {
        r.put_i32(static_cast<std::int32_t>(dims.size()) + 1);
        r.put_i32(h.in_data.c_len);
    } else {
        r.put_i32(static_cast<std::int32_t>(dims.size()));
    }
    r.put_all<std::int32_t>(dims);
    har_records::write_record(unitnr, r, "write_subheader_v3", 2);
    r.clear();
    r.put_blanks(8);
    // A negative list size is written as 0, and the loop below then writes no names.
    const std::int32_t f = zq_list_str::list_str_size(h.friends_list);
    r.put_i32(f < 0 ? 0 : f);
    for (std::int32_t k = 1; k <= f; ++k)
        r.put_padded(zq_list_str::list_str_get(h.friends_list, k).view(), 4);
    har_records::write_record(unitnr, r, "write_subheader_v3", 3);
    // As in version 1, this has to stand between the describing records and the data, since it
    // notes the current stream position.
    set_hinfo_data_onfile(unitnr, h);
    write_subheader_data_v3(unitnr, h);
}

// Writes an opening record, the sub-headers in dictionary order and a closing record. The opening
// record has the layout of a version 1 meta record, with "V3" in place of the type code, "Ver3" in
// place of the storage and 0 dimensions.
void write_header_v3(std::int32_t unitnr, header_index& hindex)
{
    har_records::record_buffer r;
    r.put_blanks(4);
    r.put_chars("V3Ver3");
    r.put_padded(version_text, 70);
    r.put_i32(0);
    har_records::write_record(unitnr, r, "write_header_v3", 1);
    for (const auto& [key, h] : hindex.hinfo_dict->items()) write_subheader_v3(unitnr, key, *h);
    r.clear();
    r.put_blanks(4);
    // Has the form of a sub-header's first record, with "END " where the 4-character key would
    // stand.
    r.put_chars("END ");
    har_records::write_record(unitnr, r, "write_header_v3", 2);
}

// Integer data of 3 to 7 dimensions go to version 1 as 4-byte reals.
void downgrade_if_possible(header_index& hindex, header_info& data)
{
    // Only the type on the file changes; thisdata stays 'i' and the values are converted while
    // they are written. An integer array of 4 x 3 x 2 thus becomes "RL", or "RE" with labels,
    // while an integer matrix keeps its type and version.
    const auto k = dims_of(data).size();
    if (data.in_data.thisdata == 'i' && k >= 3 && k <= 7) {
        hindex.headerversion = 1;
        data.data_type = 'r';
    }
}

}  // namespace

// Notes where the data begin and what shape they have on the file. The stream must stand at the
// first data record when this is called. Without an index the shape is empty.
void set_hinfo_data_onfile(std::int32_t unitnr, header_info& h)
{
    h.data_pos = har_records::stream_position(unitnr);
    h.onfile_clen = h.in_data.c_len;
    data_container_types::shape dims;
    if (const auto& ix = h.in_data.index) {
        // Character data in memory have the characters of a string as their first dimension, which
        // belongs to onfile_clen and not to the shape: an index of 12 x 5 gives the shape 5. Other
        // data start at level 1.
        for (std::int32_t k = h.in_data.thisdata == 'c' ? 2 : 1; k <= ix->ndim; ++k)
            dims.push_back(static_cast<std::int32_t>(ix->level(k).dim_size));
    }
    h.onfile_dim = std::move(dims);
}

void write_header_to_file(std::int32_t unitnr, std::string_view header, std::optional<std::int32_t> forced_hversion)
{
    header_index_types::header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    // The forced version is stored in the index and stays there after the write.
    if (forced_hversion) hindex->headerversion = *forced_hversion;
    auto data = hindex->hinfo_dict->get(m_str::str("DATA"));
    if (!data) internal_error("write_header_to_file", "Subheader does not exist");
    // Stream positions count from 1, so in a file of 100 bytes the new header starts at 101.
    const std::int64_t start = har_records::stream_size(unitnr) + 1;
    hindex->pos = start;
    const platform::ftext name(4, hindex->header_name.view());
    read_write_error_handler::set_error_info(unitnr, name.full());
    har_records::stream_seek(unitnr, start);
    har_records::record_buffer r;
    write_name_record(unitnr, r, name.full());
    // Must precede the choice of version, which it may change to 1 even when another was forced.
    downgrade_if_possible(*hindex, *data);
    if (hindex->headerversion == 1) write_header_v1(unitnr, r, *hindex, *data);
    else if (hindex->headerversion == 3) write_header_v3(unitnr, *hindex);
    else internal_error("write_header_to_file", "Bad Header version");
}

// Writes a real header straight from the caller's values, without building sub-headers. False
// means that the unit cannot be read or that add_straight_header declined; no record has been
// written then.
bool write_straight_real_v1(std::int32_t unitnr, const straight_real_header& h)
{
    const har_records::stream_end_place end = har_records::stream_end(unitnr);
    const std::int64_t start = end.position;
    // A unit that cannot be read could not give the header's model back.
    if (!end.readable || !har_files::add_straight_header(unitnr, h.name, h.labelled, start)) return false;
    indexing_types::indexer& ix = *h.index;
    // A count supplied by the caller saves a pass over the values. It has to be right, as it
    // decides between full and sparse storage and is passed on to the data writer.
    std::int64_t nonzero = 0;
    if (h.nonzero) nonzero = *h.nonzero;
    else har_data_write_r_r::compute_sparsity_r(h.values, ix, nonzero);
    // The shape as the model holds it: each dimension as a 4-byte integer.
    std::array<std::int32_t, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    // The product is kept in 64 bits because it can exceed a 4-byte integer even when each
    // dimension fits: 50000 x 50000 is 2500000000.
    std::int64_t size = 1;
    for (std::int32_t k = 1; k <= ix.ndim; ++k) {
        const auto d = static_cast<std::int32_t>(ix.level(k).dim_size);
        size *= d;
        if (k <= 7) sizes[static_cast<std::size_t>(k - 1)] = d;
    }
    const bool sparse = header_info_types::stored_sparse(data_container_types::sparsity_of(nonzero, size));
    // Built only to apply the same 12-character test to the coefficient; the structure is left
    // null because h.has_structure stands for it.
    const v1_labels labels{h.long_name, h.coefficient, nullptr};
    const bool needs_se = labels.has_coefficient() || h.has_structure;
    const platform::ftext name(4, h.name);
    read_write_error_handler::set_error_info_named(unitnr, end.name, name.full());
    // The seek is left out when the stream already stands at its end.
    if (!end.there) har_records::stream_seek(unitnr, start);
    {
        har_records::record_buffer r;
        write_name_record(unitnr, r, name.full());
        // Seven sizes are written even for a matrix, so 4 x 3 goes out as "RL" with 4, 3, 1, 1, 1,
        // 1, 1 and not as "2R".
        write_meta_v1(unitnr, r, needs_se ? "RE" : "RL", sparse ? "SPSE" : "FULL", h.long_name, sizes);
        if (needs_se) write_se_record_v1(unitnr, r, h.coefficient, h.has_structure, h.lists.size(), h.args, h.element_names);
    }
    if (needs_se)
        for (const auto& list : h.lists) putheaders_v1::write_names_1c(unitnr, list, 12);
    har_data_write_r_r::write_header_r_r_v1(unitnr, h.values, ix, nonzero, sparse);
    return true;
}

}  // namespace har_data_write
