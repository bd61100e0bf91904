/*
 * Checks how the description of an array, with its sets and elements, is compiled from a header in
 * memory and turned into the records that callers read. header_builder ties sub-headers together
 * by name: DATA lists its friends, and a SetElStruc friend pairs set names with the names of
 * further sub-headers. A test fills a builder, compiles it, mostly through meta_of, and compares
 * the result or converts it with meta_to_basic and meta_to_setelinfo. Contradictory structures run
 * under capture_run, where exit code and printed text are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "har/header_index_types.h"
#include "har/zq_header_interface.h"

namespace {

using header_index_types::header_index;
using header_index_types::header_index_ptr;
using header_info_types::header_info_ptr;
using zq_header_interface::har_meta_type;

// Builds a header in memory as the parser leaves it: a "DATA" sub-header and
// friends holding their small data.
class header_builder {
public:
    // DATA enters the dictionary at once while its friends are added later through data_. This
    // works because the dictionary entry and data_ refer to the same sub-header.
    header_builder(std::int32_t version, char letter, std::string_view dtype, std::vector<std::int32_t> dims)
    {
        header_index_types::header_index_init(h_);
        h_->headerversion = version;
        header_info_types::header_info_init(data_);
        data_->data_type = letter;
        data_->onfile_dtype = dtype;
        data_->onfile_storage = "FULL";
        data_->onfile_dim = std::move(dims);
        h_->hinfo_dict->set(m_str::str("DATA"), data_);
    }

    // Stores the values under a freshly generated name and returns that name. Nothing refers to
    // the sub-header until the caller lists it as a friend or puts it into a structure. Empty dims
    // mean one dimension as long as the list, so three names give {3}.
    m_str::str strings(std::string_view role, std::vector<std::string> values, std::vector<std::int32_t> dims = {})
    {
        std::vector<m_str::str> v(values.begin(), values.end());
        // The length has to be taken before v is moved into shared storage, after which its size
        // is no longer dependable.
        if (dims.empty()) dims = {static_cast<std::int32_t>(v.size())};
        auto [span, owner] = data_container_types::shared_storage(std::move(v));
        data_container_types::set_data_args a;
        a.array = data_container_types::data_array::strings(span, owner);
        a.data_dim = std::move(dims);
        return add(role, 'c', a);
    }
    m_str::str integer(std::string_view role, std::int32_t value)
    {
        auto [span, owner] = data_container_types::shared_storage(std::vector<std::int32_t>{value});
        data_container_types::set_data_args a;
        a.array = data_container_types::data_array::int4(span, owner);
        a.data_dim = std::vector<std::int32_t>{1};
        return add(role, 'i', a);
    }
    void friend_of_data(const m_str::str& name) { zq_list_str::list_str_append(data_->friends_list, name); }
    // The parent must already be in the dictionary, so link creates the ElementInd sub-header
    // before attaching an address to it.
    void friend_of(const m_str::str& parent, const m_str::str& name)
    {
        zq_list_str::list_str_append(h_->hinfo_dict->get(parent)->friends_list, name);
    }

    // Arguments: set name and status; 'e' takes element name and number.
    struct arg {
        std::string set;
        char status;
        std::vector<std::string> names;  // 'k': the set's names; 'e': the element
        std::int32_t number = 0;
    };
    // Flattens the arguments into set name and link name by turns. In re_header the names 0001 and
    // 0002 go to LongName and SymName, so the list reads SETA, 0003, SETB, 0004, INTS, 0006; 0005
    // is the element's address and 0007 the table itself.
    void structure(const std::vector<arg>& args)
    {
        std::vector<std::string> pairs;
        for (const auto& a : args) {
            pairs.push_back(a.set);
            pairs.emplace_back(link(a).view());
        }
        friend_of_data(strings("SetElStruc", pairs, {2, static_cast<std::int32_t>(args.size())}));
    }

    const header_index& get() const { return *h_; }

private:
    // The builder stores no status letter. The status shows in the role of the linked sub-header:
    // ElementSet for k, IntegerSet for u, otherwise ElementInd, which carries the element's number
    // in a friend of its own.
    m_str::str link(const arg& a)
    {
        if (a.status == 'k') return strings("ElementSet", a.names);
        if (a.status == 'u') return add_empty("IntegerSet");
        const m_str::str ind = strings("ElementInd", a.names);
        friend_of(ind, integer("ElAddress", a.number));
        return ind;
    }
    m_str::str add_empty(std::string_view role)
    {
        data_container_types::set_data_args a;
        a.data_dim = std::vector<std::int32_t>{0};
        return add(role, 'v', a);
    }
    // Common end of the other builders. As s refers to the entry that add_generic_subheader put
    // into the dictionary, role and data can be filled in afterwards without storing it again.
    m_str::str add(std::string_view role, char letter, const data_container_types::set_data_args& a)
    {
        header_info_ptr s;
        m_str::str name;
        header_index_types::add_generic_subheader(*h_, s, name);
        s->data_type = letter;
        s->role = m_str::str(role);
        header_info_types::set_header_data(*s, true, a);
        return name;
    }

    header_index_ptr h_;
    header_info_ptr data_;
};

// The name is just carried into the result and needs no entry in the dictionary; the lookup starts
// from DATA.
har_meta_type meta_of(const header_builder& b, std::string_view name = "COEF")
{
    har_meta_type meta;
    zq_header_interface::compile_meta_of_header(b.get(), m_str::str(name), m_str::str("DATA"), meta);
    return meta;
}

// List positions start at 1, as those in startinstel do, so out[0] is the name at position 1.
std::vector<std::string> stel_of(const har_meta_type& meta)
{
    std::vector<std::string> out;
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(meta.stel); ++k)
        out.emplace_back(zq_list_str::list_str_get(meta.stel, k).view());
    return out;
}

// A version-1 RE header over (k: SETA of 3, e: element 2 of SETB, u: an
// integer set of 4), with a long name and a coefficient name.
header_builder re_header()
{
    header_builder b(1, 'r', "RE", {3, 1, 4, 1, 1, 1, 1});
    b.friend_of_data(b.strings("LongName", {"Labelled coefficient"}));
    b.friend_of_data(b.strings("SymName", {"c1"}));
    b.structure({{"SETA", 'k', {"a1", "a2", "a3"}}, {"SETB", 'e', {"b2"}, 2}, {"INTS", 'u', {}}});
    return b;
}

TEST(header_meta, re_description_with_known_element_and_integer_arguments)
{
    // The builder is a temporary that ends with this statement, so what meta holds must stay valid
    // without it.
    auto meta = meta_of(re_header());
    EXPECT_EQ(meta.headerversion, 1);
    EXPECT_EQ(meta.longname, "Labelled coefficient");
    EXPECT_EQ(meta.symname, "c1");
    EXPECT_EQ(meta.dtype, "RE");
    ASSERT_TRUE(meta.setnames.has_value());
    EXPECT_EQ(*meta.argstatus, (std::vector<char>{'k', 'e', 'u'}));
    // SETA fills places 1 to 3 of stel, so b2 lands at 4. INTS brings no names and gets 0.
    EXPECT_EQ(*meta.startinstel, (std::vector<std::int32_t>{1, 4, 0}));
    // A fixed element gives its number within its own set, here 2; arguments taken whole give 0.
    EXPECT_EQ(*meta.argpos, (std::vector<std::int32_t>{0, 2, 0}));
    EXPECT_EQ(stel_of(meta), (std::vector<std::string>{"a1", "a2", "a3", "b2"}));
    EXPECT_EQ(meta.maxsetlen, 4);
    EXPECT_EQ(meta.maxellen, 2);

    zqbas1_procedures::tphabasicinfo b;
    zq_header_interface::meta_to_basic(meta, b);
    EXPECT_EQ(b.header, "COEF");
    // COEF arrives in a field 40 characters wide, and the comparison above disregards the trailing
    // blanks.
    EXPECT_EQ(b.header.len(), 40u);
    EXPECT_EQ(b.datatype, "RE");
    EXPECT_EQ(b.stmeth, "FULL");
    // The count follows the three arguments, not the seven dimensions of the header. Sizes past
    // them are 1, even at index 14, and leave the product at 3 * 1 * 4 = 12.
    EXPECT_EQ(b.numdims, 3);
    EXPECT_EQ(b.sizearrayi8[0], 3);
    EXPECT_EQ(b.sizearrayi8[2], 4);
    EXPECT_EQ(b.sizearrayi8[14], 1);
    EXPECT_EQ(b.totalarraysizei8, 12);
    EXPECT_EQ(b.longname, "Labelled coefficient");
    EXPECT_TRUE(b.knownumsetandelt);
    EXPECT_EQ(b.maxlenseteltname, 2);
    EXPECT_EQ(b.numseteltherei8, 4);

    zqbas1_procedures::tphasetandeltinfo r;
    zq_header_interface::meta_to_setelinfo(meta, r);
    EXPECT_EQ(r.csname, "c1");
    EXPECT_EQ(r.coeffdim, 3);
    // Index 1 is the second argument. argelno is the place of b2 in SETB, argelad its place in
    // stel, where the three names of SETA come first.
    EXPECT_EQ(r.argelno[1], 2);
    EXPECT_EQ(r.argelad[1], 4);
    EXPECT_EQ(r.numstringsinstel, 4);
    EXPECT_EQ(r.lenstringsinstel, 2);
    // Four names of two characters each are packed without separators.
    EXPECT_EQ(r.totalsizestel, 8);
    EXPECT_EQ(std::string(r.stel->begin(), r.stel->end()), "a1a2a3b2");
    EXPECT_EQ(r.argeltnames[0], "b2");
    EXPECT_EQ(r.numargwhichareelements, 1);
    EXPECT_EQ(r.numsetargwitheltshere, 1);
    EXPECT_EQ(r.coeffplusargsasstring, "c1(SETA,\"b2\":SETB,INTS)");
    zq_header_interface::destroy_meta(meta);
    EXPECT_FALSE(meta.dims.has_value());
    EXPECT_FALSE(meta.setnames.has_value());
}

TEST(header_meta, data_types_of_the_versions)
{
    struct type_case {
        std::int32_t version;
        char letter;
        const char* dtype;
        bool labelled;
        const char* datatype;
        std::int32_t numdims;
    };
    // Version 1 reports the stored type RL as it is. The version-3 cases all store 03, so the
    // result comes from the letter and the presence of a structure: r gives re with one and rl
    // without.
    for (const auto c : {type_case{1, 'r', "RL", false, "RL", 7}, type_case{3, 'r', "03", true, "re", 3},
                         type_case{3, 'r', "03", false, "rl", 7}, type_case{3, 'd', "03", false, "dl", 7}}) {
        SCOPED_TRACE(c.datatype);
        header_builder b(c.version, c.letter, c.dtype, {2, 3, 1, 1, 1, 1, 1});
        if (c.labelled)
            b.structure({{"S1", 'k', {"x", "y"}}, {"S2", 'k', {"p", "q", "r"}}, {"S3", 'u', {}}});
        auto meta = meta_of(b);
        zqbas1_procedures::tphabasicinfo basic;
        zq_header_interface::meta_to_basic(meta, basic);
        EXPECT_EQ(basic.datatype, c.datatype);
        EXPECT_EQ(basic.numdims, c.numdims);
        EXPECT_EQ(basic.sizearrayi8[1], 3);
        EXPECT_EQ(basic.sizearrayi8[7], 1);
        EXPECT_EQ(basic.knownumsetandelt, c.labelled);
        // Two names of S1 and three of S2; the integer set S3 adds none.
        EXPECT_EQ(basic.numseteltherei8, c.labelled ? 5 : 0);
        EXPECT_EQ(basic.haversioninteger, c.version);
    }
}

TEST(header_meta, repeated_set_arguments)
{
    // Each argument over a repeated set is read from its own link sub-header:
    // two different fixed elements keep their own names.
    header_builder two_elements(1, 'r', "RE", {1, 1, 3, 1, 1, 1, 1});
    two_elements.friend_of_data(two_elements.strings("SymName", {"flow"}));
    // Elements 1 and 3 of the same set are two separate arguments, each with its own place in
    // stel. Equal numbers with different names would stop.
    two_elements.structure({{"REG", 'e', {"usa"}, 1}, {"REG", 'e', {"eu"}, 3}, {"COM", 'k', {"c1", "c2", "c3"}}});
    auto meta = meta_of(two_elements);
    EXPECT_EQ(*meta.argpos, (std::vector<std::int32_t>{1, 3, 0}));
    EXPECT_EQ(*meta.startinstel, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(stel_of(meta), (std::vector<std::string>{"usa", "eu", "c1", "c2", "c3"}));
    zqbas1_procedures::tphasetandeltinfo r;
    zq_header_interface::meta_to_setelinfo(meta, r);
    EXPECT_EQ(r.coeffplusargsasstring, "flow(\"usa\":REG,\"eu\":REG,COM)");

    // A known set that comes twice shares its names.
    header_builder square(1, 'r', "RE", {2, 2, 1, 1, 1, 1, 1});
    // The second mention differs in letter case alone and still counts as the same set. Both
    // arguments start at place 1, stel keeps two names, and the first spelling wins.
    square.structure({{"REG", 'k', {"r1", "r2"}}, {"reg", 'k', {"R1", "r2"}}});
    auto sq = meta_of(square);
    EXPECT_EQ(*sq.startinstel, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(stel_of(sq), (std::vector<std::string>{"r1", "r2"}));
}

void expect_internal_stop(const header_builder& b, const std::string& message)
{
    // The flag lives outside the builder, and several cases stop within one process, so it is
    // cleared before each run.
    termination_seams::set_internal_error_occurred(false);
    const auto out = core_tests::capture_run([&] { meta_of(b); });
    EXPECT_EQ(out.code, 4);
    EXPECT_NE(out.out.find(message), std::string::npos) << out.out;
}

TEST(header_meta, structures_that_do_not_fit_stop)
{
    struct stop_case {
        const char* message;
        std::vector<std::int32_t> dims;
        std::vector<header_builder::arg> args;
    };
    // The first two cases fail on sizes: 3 against two names, and 2 where a fixed element needs 1.
    // In the others the sizes agree with the sets, so the stop comes from comparing the two
    // mentions of REG.
    const stop_case cases[] = {
        {"Dim does not match set size", {3, 1, 1, 1, 1, 1, 1}, {{"SETA", 'k', {"a", "b"}}}},
        {"Element Index with dim /= 1", {2, 1, 1, 1, 1, 1, 1}, {{"SETA", 'e', {"a"}, 1}}},
        {"Two Elements with same ArgPos but different Names", {1, 1, 1, 1, 1, 1, 1},
         {{"REG", 'e', {"usa"}, 1}, {"REG", 'e', {"eu"}, 1}}},
        {"Two Sets with different Elements", {2, 2, 1, 1, 1, 1, 1},
         {{"REG", 'k', {"r1", "r2"}}, {"REG", 'k', {"r1", "r3"}}}},
        {"Found same set with different status", {2, 5, 1, 1, 1, 1, 1},
         {{"REG", 'k', {"r1", "r2"}}, {"REG", 'u', {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        header_builder b(1, 'r', "RE", c.dims);
        b.structure(c.args);
        expect_internal_stop(b, c.message);
    }
}

TEST(header_meta, missing_subheader_stops)
{
    header_builder b(1, 'r', "RL", {1, 1, 1, 1, 1, 1, 1});
    har_meta_type meta;
    termination_seams::set_internal_error_occurred(false);
    const auto out = core_tests::capture_run(
        [&] { zq_header_interface::compile_meta_of_header(b.get(), m_str::str("X"), m_str::str("0007"), meta); });
    EXPECT_EQ(out.code, 4);
    EXPECT_NE(out.out.find("Subheader does not exist"), std::string::npos) << out.out;
}

TEST(header_meta, element_without_address_stops)
{
    header_builder b(1, 'r', "RE", {1, 1, 1, 1, 1, 1, 1});
    // Built by hand because link gives each ElementInd its ElAddress, the very friend that has to
    // be absent here.
    const m_str::str ind = b.strings("ElementInd", {"usa"});
    b.friend_of_data(b.strings("SetElStruc", {"REG", std::string(ind.view())}, {2, 1}));
    expect_internal_stop(b, "Element without address");
}

TEST(header_meta, narrow_description_for_the_readers)
{
    header_builder b(1, 'c', "1C", {5});
    auto& data = const_cast<header_index&>(b.get());
    data.hinfo_dict->get(m_str::str("DATA"))->onfile_clen = 8;
    // Starts with text so that the blank result below shows that a missing LongName clears the
    // field.
    platform::ftext lname(12, "junk");
    std::optional<std::vector<std::int32_t>> dims;
    std::int32_t c_len = 0;
    char letter = ' ';
    platform::ftext dtype(2);
    std::int32_t version = 0;
    zq_header_interface::header_info_outputs out{&lname, &dims, &c_len, &letter, &dtype, &version};
    zq_header_interface::get_header_info_of(b.get(), std::nullopt, out);
    EXPECT_TRUE(lname.is_blank());
    EXPECT_EQ(*dims, std::vector<std::int32_t>{5});
    EXPECT_EQ(c_len, 8);
    EXPECT_EQ(letter, 'c');
    EXPECT_EQ(dtype, "1C");
    EXPECT_EQ(version, 1);

    b.friend_of_data(b.strings("LongName", {"A long name longer than twelve"}));
    // dims still holds the result of the first call and would stop the second one, as the third
    // call shows.
    dims.reset();
    zq_header_interface::get_header_info_of(b.get(), std::nullopt, out);
    // Twelve characters fit: the eleven of "A long name" and the blank after it. The rest is cut
    // without a stop.
    EXPECT_EQ(lname.full(), "A long name ");

    const auto again = core_tests::capture_run([&] { zq_header_interface::get_header_info_of(b.get(), std::nullopt, out); });
    EXPECT_EQ(again.code, 4);
    EXPECT_NE(again.err.find("dims already allocated"), std::string::npos);
}

}  // namespace
