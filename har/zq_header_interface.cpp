/*
 * Builds a har_meta_type from one sub-header of a header index. compile_meta_of_header copies
 * version, types and dimensions first, then walks the sub-header's friends; a set and element
 * structure among them is followed through the link sub-header named for each argument. The
 * argument arrays run in parallel, and startinstel gives the 1-based place in the common name list
 * stel where an argument's names begin. Equal sets share their names while the arguments are read
 * in order, and the agreement of arguments over the same set is checked after the last.
 */
#include "har/zq_header_interface.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "har/subheader_values.h"
#include "platform/process_end.h"

using termination::internal_error;

namespace zq_header_interface {

namespace {

using header_index_types::header_index;
using header_info_types::header_info;
using header_info_types::header_info_ptr;


using subheader_values::first_integer;
using subheader_values::first_string;
using subheader_values::strings_of;

header_info_ptr sub(const header_index& hindex, const m_str::str& name)
{
    return hindex.hinfo_dict ? hindex.hinfo_dict->get(name) : nullptr;
}

bool role_is(const header_info& h, std::string_view role) { return m_str::equals_str_char(h.role, role); }

std::int32_t list_size(const zq_list_str::list_str& l) { return zq_list_str::list_str_size(l); }

// Names enter stel only here, so maxellen stays the length of the longest one; fill_stel later
// uses it as the fixed width of a name.
void append_name(har_meta_type& meta, const m_str::str& name)
{
    zq_list_str::list_str_append(meta.stel, name);
    meta.maxellen = std::max(meta.maxellen, m_str::ilen(name));
}

// Names from position first (1-based) of stel.
std::vector<m_str::str> stel_names(const har_meta_type& meta, std::int32_t first, std::int64_t count)
{
    std::vector<m_str::str> out;
    // Stops at the end of stel, so the result can be shorter than count; a count of -1 from dim_of
    // gives no names.
    for (std::int64_t k = 0; k < count && first + k <= list_size(meta.stel); ++k)
        out.push_back(zq_list_str::list_str_get(meta.stel, static_cast<std::int32_t>(first + k)));
    return out;
}

std::int64_t dim_of(const har_meta_type& meta, std::size_t i)
{
    return meta.dims && i < meta.dims->size() ? (*meta.dims)[i] : -1;
}

// An earlier argument over the same set whose names in stel equal names;
// its start in stel, or 0.
std::int32_t shared_start(const har_meta_type& meta, std::size_t i, const std::vector<m_str::str>& names)
{
    for (std::size_t j = 0; j < i; ++j) {
        if ((*meta.argstatus)[j] != 'k' || !m_str::equals((*meta.setnames)[j], (*meta.setnames)[i])) continue;
        const auto have = stel_names(meta, (*meta.startinstel)[j], dim_of(meta, j));
        if (have.size() == names.size() && std::equal(have.begin(), have.end(), names.begin(),
                                                      [](const m_str::str& a, const m_str::str& b) { return m_str::equals(a, b); }))
            return (*meta.startinstel)[j];
    }
    // Starts are 1-based, so 0 can only mean that no earlier argument matched.
    return 0;
}

void add_element_set_to_meta(har_meta_type& meta, std::size_t i, const header_info& link)
{
    const auto names = strings_of(link);
    // dim_of gives -1 when the dimension is absent, which no set size equals, so that case stops
    // the run here too.
    if (static_cast<std::int64_t>(names.size()) != dim_of(meta, i))
        internal_error("compile_SE_info", "Dim does not match set size");
    (*meta.argpos)[i] = 0;
    (*meta.argstatus)[i] = 'k';
    // A repeated set with the same names shares the names already held.
    std::int32_t start = shared_start(meta, i, names);
    // With 3 names already in stel a new set starts at 4; a repeat of that set also gets 4 and
    // stel does not grow.
    if (start == 0) {
        start = list_size(meta.stel) + 1;
        for (const auto& name : names) append_name(meta, name);
    }
    (*meta.startinstel)[i] = start;
}

void add_integer_set_to_meta(har_meta_type& meta, std::size_t i)
{
    (*meta.argpos)[i] = 0;
    (*meta.argstatus)[i] = 'u';
    (*meta.startinstel)[i] = 0;
}

// The start is noted before the name is appended, so it is the place the name will take. The name
// is appended even if an earlier argument has the same one.
void add_element_index_to_meta(const header_index& hindex, har_meta_type& meta, std::size_t i, const header_info& link)
{
    (*meta.startinstel)[i] = list_size(meta.stel) + 1;
    (*meta.argstatus)[i] = 'e';
    if (dim_of(meta, i) != 1) internal_error("compile_SE_info", "Element Index with dim /= 1");
    append_name(meta, first_string(link));
    for (std::int32_t k = 1; k <= list_size(link.friends_list); ++k) {
        const auto f = sub(hindex, zq_list_str::list_str_get(link.friends_list, k));
        if (!f || !role_is(*f, "ElAddress")) continue;
        const auto address = first_integer(*f);
        // The first ElAddress friend decides: one without an integer leads to the same stop as
        // having no such friend.
        if (!address) break;
        (*meta.argpos)[i] = static_cast<std::int32_t>(*address);
        return;
    }
    internal_error("compile_SE_info", "Element without address");
}

// Arguments over the same set must agree: two fixed elements with the same
// number name the same element, two known sets hold the same names, and a
// set is not both known and without element names.
void check_meta_set_consistency(const har_meta_type& meta)
{
    const auto& st = *meta.argstatus;
    for (std::size_t i = 1; i < st.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!m_str::equals((*meta.setnames)[i], (*meta.setnames)[j])) continue;
            const std::string pair{st[i], st[j]};
            const auto si = (*meta.startinstel)[i];
            const auto sj = (*meta.startinstel)[j];
            if (pair == "ee" && (*meta.argpos)[i] == (*meta.argpos)[j] &&
                !m_str::equals(stel_names(meta, si, 1).front(), stel_names(meta, sj, 1).front()))
                internal_error("compile_SE_info", "Two Elements with same ArgPos but different Names");
            // Comparing starts is enough, because shared_start gave equal name lists the same
            // start; two arguments over one set that start at 1 and 4 therefore hold different
            // names.
            if (pair == "kk" && si != sj)
                internal_error("compile_SE_info", "Two Sets with different Elements");
            if (pair == "ku" || pair == "uk") internal_error("compile_SE_info", "Found same set with different status");
        }
    }
}

// The structure's data are pairs: set name, name of the link sub-header.
// Every argument is read from its own link sub-header.
void compile_se_info(const header_index& hindex, const header_info& structure, har_meta_type& meta)
{
    const auto pairs = strings_of(structure);
    // Four strings give two arguments: strings 0 and 2 are the set names, 1 and 3 the links.
    const std::size_t n = pairs.size() / 2;
    if (meta.setnames) platform::immediate_stop("compile_SE_info: set information already allocated");
    meta.setnames.emplace();
    meta.argstatus.emplace(n, ' ');
    meta.argpos.emplace(n, 0);
    meta.startinstel.emplace(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        meta.setnames->push_back(pairs[2 * i]);
        meta.maxsetlen = std::max(meta.maxsetlen, m_str::ilen(pairs[2 * i]));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto link = sub(hindex, pairs[2 * i + 1]);
        // An argument without its link keeps the blank status and zeros set above, which the
        // consistency check passes over.
        if (!link) continue;
        if (role_is(*link, "ElementSet")) add_element_set_to_meta(meta, i, *link);
        else if (role_is(*link, "IntegerSet")) add_integer_set_to_meta(meta, i);
        else if (role_is(*link, "ElementInd")) add_element_index_to_meta(hindex, meta, i, *link);
    }
    check_meta_set_consistency(meta);
}

// The dimensions must be filled before this is called, as the set structure checks set sizes
// against them. Friends with other roles are ignored.
void take_friend(const header_index& hindex, const header_info& f, har_meta_type& meta)
{
    if (role_is(f, "LongName")) meta.longname = first_string(f);
    else if (role_is(f, "SymName")) meta.symname = first_string(f);
    else if (role_is(f, "SetElStruc")) compile_se_info(hindex, f, meta);
}

}  // namespace

void compile_meta_of_header(const header_index& hindex, const m_str::str& header, const m_str::str& subheader,
                            har_meta_type& meta)
{
    const auto h = sub(hindex, subheader);
    if (!h) internal_error("compile_meta", "Subheader does not exist");
    if (meta.dims) platform::immediate_stop("compile_har_meta_data: dims already allocated");
    meta.headerversion = hindex.headerversion;
    meta.headername = header;
    meta.data_type = h->data_type;
    meta.dtype = h->onfile_dtype.full();
    meta.storage = h->onfile_storage.full();
    meta.max_str_len_data = h->onfile_clen;
    meta.dims.emplace();
    // dims is allocated even when the header has no stored dimensions, so it is then empty rather
    // than absent, and the test above still stops a second fill.
    if (h->onfile_dim) meta.dims->assign(h->onfile_dim->begin(), h->onfile_dim->end());
    meta.longname = m_str::str("");
    meta.symname = m_str::str("");
    meta.maxsetlen = 0;
    meta.maxellen = 0;
    meta.stel = zq_list_str::create_list_str(70, "Stel");
    for (std::int32_t k = 1; k <= list_size(h->friends_list); ++k) {
        const auto f = sub(hindex, zq_list_str::list_str_get(h->friends_list, k));
        if (f) take_friend(hindex, *f, meta);
    }
}

// Clears what the already-allocated tests look at, so the record can be filled again; the texts
// and widths left behind are set anew by compile_meta_of_header.
void destroy_meta(har_meta_type& meta)
{
    meta.dims.reset();
    meta.setnames.reset();
    meta.argstatus.reset();
    meta.argpos.reset();
    meta.startinstel.reset();
    zq_list_str::list_str_destroy(meta.stel);
}

}  // namespace zq_header_interface
