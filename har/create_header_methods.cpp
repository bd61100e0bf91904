/*
 * Builds the named sub-headers of a header in its index: the header name, the data, long and short
 * names, and the structures that tie each argument of an array to a set or a fixed element.
 * hinfo_dict holds them by name, sestructs lists the structures, and headerversion is raised to 3
 * when the content calls for it; no function here lowers it. A structure is a list of pairs of set
 * name and link, where the link names another sub-header, found through earlier pairs or newly
 * made. Data is accepted once per header, and two sub-headers can be joined as friends only after
 * both exist.
 */
#include "har/create_header_methods.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_output.h"
#include "har/har_files.h"
#include "hardata/har_data_read.h"
#include "hardata/har_records.h"
#include "hardata/read_write_error_handler.h"
#include "platform/ftext.h"
#include "platform/process_end.h"
#include "runctl/zqbasopt.h"

using termination::internal_error;

namespace create_header_methods {

namespace {

using header_index_types::header_index;
using header_index_types::header_index_ptr;
using header_info_types::header_info;
using header_info_types::header_info_ptr;

std::string trimmed(std::string_view text) { return std::string(platform::ftext::trim_right(text)); }

// Data of a small sub-header that the sub-header owns (alone or with others).
void set_held(header_info& h, data_container_types::data_array array, data_container_types::shape dims, bool has_data)
{
    data_container_types::set_data_args args;
    args.array = std::move(array);
    args.should_release = true;
    args.data_dim = std::move(dims);
    header_info_types::set_header_data(h, has_data, std::move(args));
}

// Owned data of any element type for a small sub-header.
template <class T>
void set_owned(header_info& h, std::vector<T> values, data_container_types::data_array (*make)(std::span<T>, std::shared_ptr<void>),
               data_container_types::shape dims, bool has_data)
{
    auto [span, owner] = data_container_types::shared_storage(std::move(values));
    set_held(h, make(span, owner), std::move(dims), has_data);
}

// One owned string as a sub-header's data: the string and its owner in one
// allocation.
void set_single_string(header_info& h, std::string_view value)
{
    auto one = std::make_shared<m_str::str[]>(1);
    one[0] = m_str::str(value);
    set_held(h, data_container_types::data_array::strings(std::span<m_str::str>(one.get(), 1), one), {1}, true);
}

// A generated sub-header of one owned string.
m_str::str add_single_string(header_index& hindex, std::string_view role, std::string_view value)
{
    header_info_ptr h;
    m_str::str name;
    header_index_types::add_generic_subheader(hindex, h, name);
    h->data_type = 'c';
    h->role = m_str::str(role);
    set_single_string(*h, value);
    return name;
}

// Trailing blanks are dropped before the length is measured, so a padded field counts by its text
// alone. A value above the limit is stored whole and moves the header to version 3: with limit 12,
// a name of 13 characters does so and one of 12 does not. The new sub-header is linked to nothing
// yet; add_header_friend does that.
void set_short_name(const header_index_ptr& hindex, std::string_view text, std::size_t limit, std::string_view role,
                    std::string_view caller, m_str::str& subhead)
{
    subhead = m_str::str("");
    if (!hindex) internal_error(caller, "hindex not associated");
    const std::string_view value = platform::ftext::trim_right(text);
    if (value.size() > limit) hindex->headerversion = 3;
    subhead = add_single_string(*hindex, role, value);
}

header_info_ptr subheader_of(const header_index& hindex, const m_str::str& name)
{
    return hindex.hinfo_dict->get(name);
}

// The strings of a sub-header's data (empty when it holds none).
std::span<m_str::str> strings_of(const header_info_ptr& h)
{
    return h ? h->in_data.str_dat() : std::span<m_str::str>{};
}

struct set_match {
    m_str::str name;
    bool reused = false;
};

// The first earlier pair over set s whose link is not an element; the scan of
// a structure ends at its first unfilled pair.
header_info_ptr find_set_link(const header_index& hindex, const m_str::str& s, m_str::str& link_name)
{
    // The structure being filled is already in sestructs, so its own earlier pairs are searched
    // too. For arguments REG, COM, REG in a first structure, the first REG meets NONE, which ends
    // the scan, and gets a new sub-header; the third argument then finds that link at the first
    // pair.
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(hindex.sestructs); ++k) {
        const auto pairs = strings_of(subheader_of(hindex, zq_list_str::list_str_get(hindex.sestructs, k)));
        if (pairs.empty()) platform::immediate_stop(" BASD");
        for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
            if (!m_str::equals(pairs[j], s)) continue;
            if (m_str::equals_str_char(pairs[j + 1], "NONE")) break;
            auto link = subheader_of(hindex, pairs[j + 1]);
            // A fixed element says nothing of the set's full list, so the search goes on past it.
            if (link && m_str::equals_str_char(link->role, "ElementInd")) continue;
            link_name = pairs[j + 1];
            return link;
        }
    }
    return nullptr;
}

// The element names of a set, as stored for an "ElementSet" sub-header; null
// for a set without elements. Never changed once stored, so that headers
// naming the same set with the same elements hold one copy between them.
using name_store = std::shared_ptr<std::vector<m_str::str>>;

// Only the first n names are compared, so the stored list may be longer than the given one but not
// shorter: a stored NSW, VIC, QLD accepts NSW, VIC, while the reverse ends in an internal error.
// Null names count as none.
void check_same_elements(const header_info_ptr& link, const name_store& names)
{
    const auto have = strings_of(link);
    const std::size_t n = names ? names->size() : 0;
    bool same = have.size() >= n;
    for (std::size_t k = 0; same && k < n; ++k) same = m_str::equals(have[k], (*names)[k]);
    if (!same) internal_error("generate_set_match", "Elements in set do not match");
}

// Finds or makes the sub-header that stands for a whole set. An existing link is used even when
// its role differs: a set first met as IntegerSet and now given with elements keeps its IntegerSet
// link, and only a message is written. Elements are compared only when both sides are ElementSet.
set_match generate_set_match(header_index& hindex, const m_str::str& s, const name_store& names,
                             std::string_view role)
{
    m_str::str link_name;
    if (auto link = find_set_link(hindex, s, link_name)) {
        if (!m_str::equals_str_char(link->role, role)) {
            zq_output::zq_to_out_1("t", 0, m_str::str(" Set '" + trimmed(s.view()) +
                                                          "' on File was defined multiple times but elements "
                                                          "status is inconsistent"));
            zq_output::zq_to_out_1("t", 0, m_str::str(" Program will continue but you might want to investigate "
                                                          "Header '" + std::string(hindex.header_name.view()) + "'."));
        } else if (role == "ElementSet") {
            check_same_elements(link, names);
        }
        return {link_name, true};
    }
    header_info_ptr h;
    set_match out;
    header_index_types::add_generic_subheader(hindex, h, out.name);
    h->role = m_str::str(role);
    if (role == "ElementSet") {
        h->data_type = 'c';
        const auto n = static_cast<std::int32_t>(names ? names->size() : 0);
        // The array views the vector and takes it as owner, so headers given the same store share
        // one list. Null names give an empty list of dimension 0.
        auto store = names ? names : std::make_shared<std::vector<m_str::str>>();
        set_held(*h, data_container_types::data_array::strings(*store, store), {n}, true);
    } else {
        h->data_type = 'v';
        data_container_types::set_data_args args;
        args.data_dim = data_container_types::shape{0};
        header_info_types::set_header_data(*h, true, std::move(args));
    }
    return out;
}

// Unlike find_set_link, this scan does not end at a NONE pair, and it looks for one role only. It
// sees the links filled so far, those of the structure under way included.
bool pairs_integer_set(const header_index& hindex, const m_str::str& s)
{
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(hindex.sestructs); ++k) {
        const auto pairs = strings_of(subheader_of(hindex, zq_list_str::list_str_get(hindex.sestructs, k)));
        for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
            if (!m_str::equals(pairs[j], s)) continue;
            auto link = subheader_of(hindex, pairs[j + 1]);
            if (link && m_str::equals_str_char(link->role, "IntegerSet")) return true;
        }
    }
    return false;
}

// The "ElAddress" and "ElementInd" pair of one fixed element.
m_str::str add_element(header_index& hindex, const m_str::str& s, std::string_view element, std::int32_t number)
{
    if (pairs_integer_set(hindex, s)) internal_error("generate_set_match", "Can not have element of IntegerSet");
    header_info_ptr address;
    m_str::str address_name;
    header_index_types::add_generic_subheader(hindex, address, address_name);
    address->data_type = 'i';
    address->role = m_str::str("ElAddress");
    set_owned<std::int32_t>(*address, {number}, &data_container_types::data_array::int4, {1}, true);
    const m_str::str ind = add_single_string(hindex, "ElementInd", element);
    // The pair will hold only the ElementInd name; the number is reached through its friend. For
    // element VIC with number 2, one sub-header holds the text VIC and its friend holds 2.
    zq_list_str::list_str_append(subheader_of(hindex, ind)->friends_list, address_name);
    return ind;
}

// The element names laid end to end, each len characters, read in place:
// a header takes only the names its arguments refer to.
struct element_names {
    // A view of the caller's text, which must outlive this object. With len 4 and NSW, VIC, QLD
    // padded to 12 characters in all, size() is 3 and index 1 gives VIC without its blank. A
    // remainder shorter than len is not counted as a name.
    std::string_view all;
    std::size_t len = 0;
    std::size_t size() const { return len == 0 ? 0 : all.size() / len; }
    // Name k (0-based) without its trailing blanks.
    std::string_view operator[](std::size_t k) const { return platform::ftext::trim_right(all.substr(k * len, len)); }
    // Names first .. first + count - 1 (0-based) as they lie, blanks and all.
    std::string_view span(std::size_t first, std::size_t count) const { return all.substr(first * len, count * len); }
};

// A length of zero or less gives a list of no names, so that the later range checks refuse a fixed
// element or a range of one or more names.
element_names split_names(std::string_view elements, std::int32_t len)
{
    return {elements, len <= 0 ? 0 : static_cast<std::size_t>(len)};
}

// The element lists stored last, each with its set name as spelt, while
// some header holds it: a header of many that name the same sets takes
// the list an earlier one stored instead of a copy of its own. The names as
// they were given (blank-padded, end to end) are kept too: the same given
// names make the same list without comparing name by name.
struct stored_list {
    std::string set;
    std::string given;
    // Weak, so that this memory does not keep a list alive: once the last header lets go of it,
    // lock() gives null and the entry no longer matches.
    std::weak_ptr<std::vector<m_str::str>> names;
};

constexpr std::size_t remembered_lists = 8;

bool same_names(const std::vector<m_str::str>& stored, const element_names& names, std::size_t first, std::size_t count)
{
    if (stored.size() != count) return false;
    for (std::size_t k = 0; k < count; ++k)
        if (stored[k].view() != names[first + k]) return false;
    return true;
}

// Names elemaddr .. elemaddr + count - 1 of the list, for set s.
name_store element_range(const m_str::str& s, const element_names& names, std::int32_t first, std::int32_t count)
{
    // Positions count from 1, and the sum is taken in 64 bits so that a huge first or count cannot
    // overflow and pass. With 5 names, first 4 and count 2 reach name 5 and pass; count 3 asks for
    // name 6 and is refused. A count of 0 gives an empty list.
    if (first < 1 || count < 0 || static_cast<std::int64_t>(first) + count - 1 > static_cast<std::int64_t>(names.size()))
        internal_error("set_header_setel_info", "Bad Dim for elements");
    thread_local std::array<stored_list, remembered_lists> recent;
    thread_local std::size_t next = 0;
    const auto from = static_cast<std::size_t>(first - 1);
    const auto n = static_cast<std::size_t>(count);
    const std::string_view given = names.span(from, n);
    for (const stored_list& r : recent) {
        if (r.set != s.view()) continue;
        name_store held = r.names.lock();
        // Equal text alone does not settle it, since the same characters could be cut into a
        // different number of names; hence the size test. The comparison name by name also finds a
        // list that was given with another padding width.
        if (held && ((r.given == given && held->size() == n) || same_names(*held, names, from, n))) return held;
    }
    auto out = std::make_shared<std::vector<m_str::str>>();
    out->reserve(n);
    for (std::size_t k = 0; k < n; ++k) out->emplace_back(names[from + k]);
    recent[next] = {std::string(s.view()), std::string(given), out};
    // Entries are replaced in turn: the ninth list stored takes the place of the first, even if
    // that one was reused since.
    next = (next + 1) % remembered_lists;
    return out;
}

// Chooses the link by the argument's status: k takes arraydims names starting at elemaddr, u an
// integer set, e one fixed element. An argument without an entry in elemaddr, arraydims or
// elementnums reads as 0; an address of 0 is then refused for k and e, while a dimension of 0
// makes an empty set.
m_str::str link_for(header_index& hindex, const setel_args& a, const element_names& names, std::size_t i)
{
    const m_str::str s(trimmed(a.setnames[i]));
    const auto at = [&](std::span<const std::int32_t> v) { return i < v.size() ? v[i] : 0; };
    switch (a.argstatus[i]) {
    case 'k': {
        const name_store elements = element_range(s, names, at(a.elemaddr), at(a.arraydims));
        for (const auto& e : *elements)
            if (e.length() > 12) hindex.headerversion = 3;
        return generate_set_match(hindex, s, elements, "ElementSet").name;
    }
    case 'u': return generate_set_match(hindex, s, nullptr, "IntegerSet").name;
    case 'e': {
        const std::int32_t addr = at(a.elemaddr);
        if (addr < 1 || static_cast<std::size_t>(addr) > names.size()) internal_error("set_header_setel_info", "Bad Dim for elements");
        return add_element(hindex, s, names[static_cast<std::size_t>(addr - 1)], at(a.elementnums));
    }
    default: internal_error("set_header_setel_info", "Unknown Argument status " + std::string(1, a.argstatus[i]));
    }
}

// An earlier structure with the same entries, or an empty name.
m_str::str same_structure(const header_index& hindex, std::span<const m_str::str> pairs, const m_str::str& self)
{
    // Because generate_set_match reuses links, a second array over the same whole sets in the same
    // order gets the same pairs, so comparing the pairs is enough. The structure itself must be
    // passed over, as it is already in sestructs and would match.
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(hindex.sestructs); ++k) {
        const m_str::str name = zq_list_str::list_str_get(hindex.sestructs, k);
        if (m_str::equals(name, self)) continue;
        const auto other = strings_of(subheader_of(hindex, name));
        bool same = other.size() == pairs.size();
        for (std::size_t j = 0; same && j < pairs.size(); ++j) same = m_str::equals(other[j], pairs[j]);
        if (same) return name;
    }
    return m_str::str("");
}

void drop_structure(header_index& hindex, const m_str::str& name)
{
    hindex.hinfo_dict->del(name);
    // Goes backwards, since a deletion moves the later entries down by one and a forward walk
    // would skip the next. The sub-headers the structure linked to stay, as the equal earlier
    // structure names them too.
    for (std::int32_t k = zq_list_str::list_str_size(hindex.sestructs); k >= 1; --k)
        if (m_str::equals(zq_list_str::list_str_get(hindex.sestructs, k), name))
            zq_list_str::list_str_delete(hindex.sestructs, k);
}

}  // namespace

void set_owned_strings(header_info& h, std::vector<m_str::str> values, data_container_types::shape dims)
{
    set_owned<m_str::str>(h, std::move(values), &data_container_types::data_array::strings, std::move(dims), true);
}

void set_header_data_obj(std::int32_t unitnr, std::string_view header, char data_type,
                         std::optional<std::string_view> role, const data_container_types::set_data_args& args)
{
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, true);
    set_header_data_via_hindex(*hindex, header, data_type, role, &args);
}

// Adds HNAM if it is not there yet, then the single DATA sub-header. With null args DATA is stored
// without data, which register_header_data_obj can supply later.
header_info_ptr set_header_data_via_hindex(header_index& hindex, std::string_view header, char data_type,
                                           std::optional<std::string_view> role,
                                           const data_container_types::set_data_args* args)
{
    if (zqbas1_variables::writehav3char == 'a' || data_type == 'd' || data_type == 'l' ||
        data_type == 'q')
        hindex.headerversion = 3;
    if (!hindex.hinfo_dict->haskey(m_str::str("HNAM"))) {
        const std::string full = trimmed(header);
        if (full.size() > 4) hindex.headerversion = 3;
        header_info_ptr h;
        header_info_types::header_info_init(h);
        h->data_type = 'c';
        h->role = m_str::str("HeaderName");
        set_single_string(*h, full);
        hindex.hinfo_dict->set(m_str::str("HNAM"), h);
    }
    if (hindex.hinfo_dict->haskey(m_str::str("DATA")))
        internal_error("set_header_data", " DATA already present at Header \"" + trimmed(header) + "\"");
    header_info_ptr h;
    header_info_types::header_info_init(h);
    // Room for the friends a labelled header gives its data: long name,
    // coefficient name and set structure.
    h->friends_list = zq_list_str::create_list_str(4, "FriendsList");
    h->data_type = data_type;
    // The role passes through a text of ten characters, so no more than ten remain; without a role
    // it is DATA.
    h->role = m_str::str(trimmed(platform::ftext(10, role.value_or("DATA")).full()));
    if (args) header_info_types::set_header_data(*h, true, *args);
    // The dimensions are read back from the sub-header, so null args count as 0 dimensions. Type r
    // moves to version 3 at 8 dimensions, so 7 still leave the version alone; type i does so at 3,
    // and c and s at 2.
    const auto k = h->in_data.data_dim ? h->in_data.data_dim->size() : 0;
    if (((data_type == 'c' || data_type == 's') && k >= 2) || (data_type == 'i' && k >= 3) ||
        (data_type == 'r' && k >= 8))
        hindex.headerversion = 3;
    hindex.hinfo_dict->set(m_str::str("DATA"), h);
    return h;
}

// Works only on a sub-header that exists; with no name given it takes DATA. It passes false to
// set_header_data where the other calls here pass true.
void register_header_data_obj(std::int32_t unitnr, std::string_view header,
                              std::optional<std::string_view> subheader,
                              const data_container_types::set_data_args& args)
{
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    auto h = hindex->hinfo_dict->get(m_str::str(subheader.value_or("DATA")));
    if (!h) internal_error("register_header_data_obj", "Subheader does not exist");
    header_info_types::set_header_data(*h, false, args);
}

void add_header_friend(std::int32_t unitnr, std::string_view header, const m_str::str& parent,
                       const m_str::str& friend_name)
{
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    add_header_friend(*hindex, header, parent, friend_name);
}

// The index is const, yet the parent's friends list changes, because the dictionary hands out a
// pointer to the sub-header. Both names are looked up first, so no name the header lacks is added.
void add_header_friend(const header_index& hindex, std::string_view header, const m_str::str& parent,
                       const m_str::str& friend_name)
{
    auto p = hindex.hinfo_dict->get(parent);
    if (!p)
        internal_error("add_header_friend", "Parent " + std::string(parent.view()) + " not in header " + std::string(header));
    if (!hindex.hinfo_dict->haskey(friend_name))
        internal_error("add_header_friend", "Friend " + std::string(friend_name.view()) + " not in header " + std::string(header));
    zq_list_str::list_str_append(p->friends_list, friend_name);
}

void set_header_lname_via_hindex(const header_index_ptr& hindex, std::string_view lname, m_str::str& subhead)
{
    set_short_name(hindex, lname, 70, "LongName", "set_header_lname_via_hindex", subhead);
}

void set_header_sname_via_hindex(const header_index_ptr& hindex, std::string_view sname, m_str::str& subhead)
{
    set_short_name(hindex, sname, 12, "SymName", "set_header_sname_via_hindex", subhead);
}

void set_header_lname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view lname,
                                m_str::str& subhead)
{
    subhead = m_str::str("");
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    set_header_lname_via_hindex(hindex, lname, subhead);
}

void set_header_sname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view sname,
                                m_str::str& subhead)
{
    subhead = m_str::str("");
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    set_header_sname_via_hindex(hindex, sname, subhead);
}

// Works in three steps: pairs with NONE as every link, then the structure's entry in sestructs,
// then the links one by one. At the end an equal earlier structure replaces the new one, so
// subhead may name a sub-header made by a previous call.
void set_header_setel_info_via_hindex(const header_index_ptr& hindex, const setel_args& a, m_str::str& subhead)
{
    subhead = m_str::str("");
    if (!hindex) internal_error("set_header_setel_info_via_hindex", "hindex not associated");
    const std::size_t n = a.setnames.size();
    if (a.argstatus.size() < n) internal_error("set_header_setel_info", "Unknown Argument status  ");
    const auto names = split_names(a.elements, a.lenelements);
    std::vector<m_str::str> pairs;
    pairs.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        pairs.emplace_back(trimmed(a.setnames[i]));
        if (pairs.back().length() > 12) hindex->headerversion = 3;
        pairs.emplace_back("NONE");
    }
    header_info_ptr h;
    header_index_types::add_generic_subheader(*hindex, h, subhead);
    h->data_type = 'c';
    h->role = m_str::str("SetElStruc");
    set_owned_strings(*h, std::move(pairs), {2, static_cast<std::int32_t>(n)});
    // The entry must come before the links are sought: that lets a repeated set find the link of
    // its earlier argument, while its own pair still reads NONE.
    zq_list_str::list_str_append(hindex->sestructs, subhead);
    for (std::size_t i = 0; i < n; ++i) h->in_data.str_dat()[2 * i + 1] = link_for(*hindex, a, names, i);
    const m_str::str earlier = same_structure(*hindex, h->in_data.str_dat(), subhead);
    if (earlier.length() > 0) {
        drop_structure(*hindex, subhead);
        subhead = earlier;
    }
}

void set_header_setel_info_via_hname(std::int32_t unitnr, std::string_view header, const setel_args& args,
                                     m_str::str& subhead)
{
    subhead = m_str::str("");
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    set_header_setel_info_via_hindex(hindex, args, subhead);
}

}  // namespace create_header_methods
