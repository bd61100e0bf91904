/*
 * Creates, shares, copies and searches headers, whose sub-headers sit in a dictionary keyed by
 * name. The dictionary exists only after header_index_init, so copying starts there. Generated
 * names come from a counter in the header, and the friend search looks each listed name up in the
 * same dictionary.
 */
#include "har/header_index_types.h"

#include "platform/process_end.h"

namespace header_index_types {

void header_index_init(header_index_ptr& hindex)
{
    hindex = std::make_shared<header_index>();
    m_dict_str_header_info::dict_str_header_info_init(hindex->hinfo_dict, 14, "HinfoDict", false);
}

void header_index_retain(header_index_ptr& hindex_source, const header_index_ptr& hindex_target)
{
    hindex_source = hindex_target;
}

void header_index_release(header_index_ptr& hindex) { hindex.reset(); }

void header_index_copy(const header_index& in, header_index_ptr& out)
{
    // This replaces what out held before in is read, so out must not be the only owner of in.
    header_index_init(out);
    out->headerversion = in.headerversion;
    out->header_name = in.header_name;
    // Carried over so that the copy's next generated name follows those already used instead of
    // replacing the entry "0001".
    out->nsubhead = in.nsubhead;
    out->sestructs = in.sestructs;
    for (const auto& key : in.hinfo_dict->keys()) {
        header_info_types::header_info_ptr copy;
        header_info_types::header_info_copy(*in.hinfo_dict->get(key), copy);
        out->hinfo_dict->set(key, copy);
    }
}

void add_generic_subheader(header_index& hindex, header_info_types::header_info_ptr& hinfo, m_str::str& subhead)
{
    header_info_types::header_info_init(hinfo);
    hindex.nsubhead += 1;
    // Keeps the name within four digits; a longer one would make 4 - name.size() below wrap
    // around. 12 becomes "0012".
    if (hindex.nsubhead > 9999) platform::immediate_stop("too short for int");
    std::string name = std::to_string(hindex.nsubhead);
    name.insert(0, 4 - name.size(), '0');
    subhead = m_str::str(name);
    hindex.hinfo_dict->set(subhead, hinfo);
}

void get_header_friend_by_role(const header_index& hindex, const header_info_types::name_list& friends_list,
                               std::string_view role, header_info_types::header_info_ptr& friend_out,
                               m_str::str& shead_name)
{
    friend_out.reset();
    shead_name = m_str::str("");
    const m_str::str wanted(role);
    for (std::int32_t pos = 1; pos <= zq_list_str::list_str_size(friends_list); ++pos) {
        const m_str::str name = zq_list_str::list_str_get(friends_list, pos);
        // Null for a listed name that the header does not hold; such a name is passed over.
        auto candidate = hindex.hinfo_dict->get(name);
        if (candidate && m_str::equals(candidate->role, wanted)) {
            friend_out = candidate;
            shead_name = name;
            return;
        }
    }
}

}  // namespace header_index_types
