// The classic records made from a header description, and the narrower
// description the classic readers ask for.
#include "har/zq_header_interface.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "har/subheader_values.h"
#include "platform/process_end.h"

namespace zq_header_interface {

namespace {

using zqbas1_procedures::max_ha_args;

// The records hold at most 15 dimensions; a description with more is refused.
std::size_t checked_count(std::size_t n, std::string_view caller)
{
    // Each caller gets its count here before using it to index the record's arrays; a count above
    // the limit ends the run and does not return.
    if (n <= static_cast<std::size_t>(max_ha_args)) return n;
    termination::error_stop(caller, "E-More than 15 dimensions or arguments", termination::et_message);
    platform::end_process(1);
}

std::size_t arg_count(const har_meta_type& meta) { return meta.setnames ? meta.setnames->size() : 0; }

// Fills the element names of the arguments fixed to an element, in the
// order of those arguments, and the two counts that go with them.
void fill_fixed_elements(const har_meta_type& meta, zqbas1_procedures::tphasetandeltinfo& r)
{
    // Statuses k, e, u, e give known 1 and fixed 2: the names of the second and fourth arguments
    // go to argeltnames 0 and 1.
    std::int32_t known = 0;
    std::int32_t fixed = 0;
    for (std::size_t i = 0; i < arg_count(meta); ++i) {
        const char status = (*meta.argstatus)[i];
        if (status == 'k') ++known;
        if (status != 'e') continue;
        const std::int32_t at = (*meta.startinstel)[i];
        // A start outside stel leaves the name slot as it was but still counts, so later names
        // keep their places.
        if (at >= 1 && at <= zq_list_str::list_str_size(meta.stel))
            r.argeltnames[static_cast<std::size_t>(fixed)] = zq_list_str::list_str_get(meta.stel, at).view();
        ++fixed;
    }
    r.numsetargwitheltshere = known;
    r.numargwhichareelements = fixed;
}

void fill_stel(const har_meta_type& meta, zqbas1_procedures::tphasetandeltinfo& r)
{
    const std::int32_t count = zq_list_str::list_str_size(meta.stel);
    r.numstringsinstel = std::max(count, 0);
    r.lenstringsinstel = meta.maxellen;
    // stel becomes one run of blank-padded names of equal width: food and mnfcs give width 5 and
    // 10 characters, the second name beginning at offset (2 - 1) * 5 = 5.
    r.totalsizestel = r.numstringsinstel * r.lenstringsinstel;
    r.stel.emplace(static_cast<std::size_t>(r.totalsizestel), ' ');
    const auto len = static_cast<std::size_t>(meta.maxellen);
    for (std::int32_t k = 1; k <= count; ++k) {
        const m_str::str name = zq_list_str::list_str_get(meta.stel, k);
        // maxellen is the longest name appended, so nothing is cut for a description filled by
        // compile_meta_of_header; the limit keeps each name within its own slot.
        const std::string_view v = name.view().substr(0, std::min(len, name.view().size()));
        std::copy(v.begin(), v.end(), r.stel->begin() + static_cast<std::ptrdiff_t>((k - 1) * len));
    }
}

}  // namespace

void meta_to_basic(const har_meta_type& meta, zqbas1_procedures::tphabasicinfo& b)
{
    const std::size_t ndims = checked_count(meta.dims ? meta.dims->size() : 0, "meta_to_basic");
    b.header = meta.headername.view();
    // Version 3 combines the type letter with e when there is set and element information and l
    // when there is none; other versions keep the type as stored on file.
    if (meta.headerversion == 3) b.datatype = std::string{meta.data_type, meta.setnames ? 'e' : 'l'};
    else b.datatype = meta.dtype.full();
    b.stmeth = meta.storage.full();
    // Unused dimensions count as 1, so the product over the whole array comes out right: dims 3
    // and 4 give 12, no dims give 1.
    b.sizearrayi8.fill(1);
    for (std::size_t k = 0; k < ndims; ++k) b.sizearrayi8[k] = (*meta.dims)[k];
    // With set information the arguments are counted, not the stored dimensions.
    b.numdims = static_cast<std::int32_t>(meta.setnames ? arg_count(meta) : ndims);
    b.totalarraysizei8 = 1;
    for (const auto s : b.sizearrayi8) b.totalarraysizei8 *= s;
    b.longname = meta.longname.view();
    b.stringlength = meta.max_str_len_data;
    b.haversioninteger = meta.headerversion;
    b.knownumsetandelt = meta.setnames.has_value();
    b.maxlenseteltname = meta.maxellen;
    b.numseteltherei8 = std::max(zq_list_str::list_str_size(meta.stel), 0);
}

void meta_to_setelinfo(const har_meta_type& meta, zqbas1_procedures::tphasetandeltinfo& r)
{
    platform::ftext errmes(80);
    // Must come first: the code below sets only part of the record, and without set information
    // the rest stays as this call made it.
    zqbas1_procedures::inithasetandeltinfo(r, errmes);
    if (m_str::ilen(meta.symname) > 0) r.csname = meta.symname.view();
    r.coeffdimknown = false;
    r.setinfoknown = false;
    if (meta.setnames) {
        const std::size_t n = checked_count(arg_count(meta), "meta_to_setelinfo");
        r.coeffdimknown = true;
        r.setinfoknown = true;
        r.coeffdim = static_cast<std::int32_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            r.setnames[i] = (*meta.setnames)[i].view();
            r.argstatus[i] = (*meta.argstatus)[i];
            r.argelno[i] = (*meta.argpos)[i];
            // The 1-based start in stel, or 0 for an argument of status u, whose set has no names
            // there.
            r.argelad[i] = (*meta.startinstel)[i];
        }
        fill_stel(meta, r);
        fill_fixed_elements(meta, r);
    }
    // Comes last, so that it is given the record with set names, statuses and element names in
    // place.
    zqbas1_procedures::workoutcoeffplusargsasstring(r, r.coeffplusargsasstring, errmes);
}

void get_header_info_of(const header_index_types::header_index& hindex, const std::optional<m_str::str>& subheader,
                        const header_info_outputs& out)
{
    const m_str::str name = subheader.value_or(m_str::str("DATA"));
    const auto h = hindex.hinfo_dict ? hindex.hinfo_dict->get(name) : nullptr;
    if (!h) {
        termination::error_stop("compile_meta", "Subheader does not exist", termination::et_internal);
        platform::end_process(4);
    }
    if (out.dtype) *out.dtype = h->onfile_dtype.full();
    if (out.data_type) *out.data_type = h->data_type;
    if (out.dims) {
        // The caller's optional must hold no vector on entry; a header without stored dimensions
        // still yields an allocated vector of length 0.
        if (out.dims->has_value()) platform::immediate_stop("get_header_info: dims already allocated");
        *out.dims = h->onfile_dim ? h->onfile_dim->to_vector() : std::vector<std::int32_t>{};
    }
    if (out.c_len) *out.c_len = h->onfile_clen;
    if (out.lname) {
        // Blanked first, so a header without a LongName friend gives blanks; with several such
        // friends the last one stays.
        out.lname->blank();
        for (std::int32_t k = 1; k <= zq_list_str::list_str_size(h->friends_list); ++k) {
            const auto f = hindex.hinfo_dict->get(zq_list_str::list_str_get(h->friends_list, k));
            if (!f || !m_str::equals_str_char(f->role, "LongName")) continue;
            *out.lname = subheader_values::first_string(*f).view();
        }
    }
    if (out.version) *out.version = hindex.headerversion;
}

}  // namespace zq_header_interface
