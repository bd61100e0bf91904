// Labelled real headers written straight to the file against the same
// headers built in the unit's index and written from there: the bytes on
// file, the terminal text and the stop of every case, whichever way the
// writer takes; what the unit's index then knows of such headers; and the
// answers of the queries about a header, on units open for reading and
// writing and for writing only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "har_file_fixture.h"
#include "har/header_queries.h"
#include "har/putheaders.h"
#include "har/putheaders_links.h"
#include "hardata/header_info_types.h"
#include "hartext/text_test_util.h"
#include "putheaders_fixture.h"

namespace {

using namespace har_file_tests;
using platform::ftext;
using putheaders_tests::labelled;

// Keeps the sparse-storage settings that a case changes.
class putheaders_straight : public putheaders_tests::writer_test {
protected:
    void TearDown() override
    {
        writer_test::TearDown();
        zqbas1_variables::writesparseha = sparse;
        zqbas1_variables::sparsehamaxfraction = fraction;
    }
    const bool sparse = zqbas1_variables::writesparseha;
    const float fraction = zqbas1_variables::sparsehamaxfraction;
};

// One header as put7re (or put7r) is asked to write it.
struct call {
    labelled c;
    std::string header = "ABCD";
    std::string lname = "Labelled coefficient";
    void put()
    {
        ftext errmes(80);
        if (!c.args.stknow) {
            putheaders::put7r(test_unit, header, c.arr, c.dims, c.starts, c.dims, lname, false, errmes);
            return;
        }
        putheaders::put7re(test_unit, header, c.arr, c.dims, c.starts, c.dims, c.args, lname, false, errmes);
    }
    // The header built in the unit's index from the same description, as
    // the header model has it, and written from there.
    void build_and_write()
    {
        const auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>(c.dims.begin(), c.dims.end()));
        putheaders_links::set_data(test_unit, header, 'r', data_array::real4(c.arr), ix, c.args.nonzero);
        putheaders_links::set_long_name(test_unit, header, lname);
        if (c.args.stknow) putheaders_links::set_coefficient_name(test_unit, header, c.args.csname);
        if (c.args.stknow && c.args.writse) {
            std::string elements;
            for (std::int32_t k = 0; k < c.args.mmel; ++k) elements += c.args.stel[static_cast<std::size_t>(k)].full();
            putheaders_links::setel_info info;
            const auto n = static_cast<std::size_t>(c.args.acdim);
            for (std::size_t i = 0; i < n; ++i) info.setnames.emplace_back(c.args.stname[i].full());
            info.argstatus = c.args.stelst.substr(0, n);
            info.elements = elements;
            info.lenelements = static_cast<std::int32_t>(c.args.stel[0].len());
            info.elemaddr.assign(c.args.elad.begin(), c.args.elad.begin() + c.args.ddset);
            info.elementnums.assign(c.args.elno.begin(), c.args.elno.begin() + c.args.ddset);
            for (std::size_t i = 0; i < n; ++i) info.arraydims.push_back(static_cast<std::int32_t>(c.dims[i]));
            putheaders_links::set_sets_and_elements(test_unit, header, info);
        }
        putheaders_links::write_header(test_unit, header);
    }
};

// What a writing gave: the bytes on file, the terminal text and the exit code.
struct outcome {
    std::string bytes;
    std::string out;
    int code = -1;
    std::int32_t built = 0;  // headers built in the index
};

outcome written(const std::function<void()>& write)
{
    har_file f;
    const auto r = hartext_tests::run(write);
    return {f.bytes_on_file(), r.out, r.code, har_files::file_index(test_unit)->size()};
}

struct straight_case {
    const char* name;
    std::function<void(call&)> set;
    bool straight = true;  // written straight (else built in the index)
    int code = -1;         // the exit code both ways give
};

void PrintTo(const straight_case& c, std::ostream* os) { *os << c.name; }

ftext name12(const char* text) { return ftext(12, text); }

// Replaces the element names (each of its own length) and the set name of
// argument i; the arguments refer to the new tables.
void set_names(call& k, std::vector<ftext> names)
{
    k.c.stel.swap(names);
    k.c.args.stel = k.c.stel;
    k.c.args.mmel = static_cast<std::int32_t>(k.c.stel.size());
}

void set_set(call& k, std::size_t i, const ftext& name)
{
    std::vector<ftext> sets;
    for (std::size_t j = 0; j < k.c.stname.size(); ++j) sets.push_back(j == i ? name : k.c.stname[j]);
    k.c.stname.swap(sets);
    k.c.args.stname = k.c.stname;
}

// The first two arguments over one set, with these statuses.
void first_two_over(call& k, const char* set, std::string_view statuses)
{
    set_set(k, 0, name12(set));
    set_set(k, 1, name12(set));
    k.c.args.stelst = statuses;
}

// COM a second time as the second argument, its elements from position first.
void known_twice(call& k, const char* spelling, std::int32_t first)
{
    set_set(k, 1, name12(spelling));
    k.c.args.stelst = "kku";
    k.c.elad[1] = first;
    k.c.dims[1] = 2;
    k.c.arr = {1, 2, 3, 4, 5, 6, 7, 8};
}

std::vector<ftext> names_of(std::size_t len, std::initializer_list<const char*> names)
{
    std::vector<ftext> out;
    for (const char* n : names) out.emplace_back(len, n);
    return out;
}

const straight_case straight_cases[] = {
    {"known_fixed_and_unnamed", [](call&) {}},
    {"counted_nonzero", [](call& k) { k.c.args.nonzero = 4; }},
    {"put7r", [](call& k) { k.c.args.stknow = false; }},
    {"coefficient_only", [](call& k) { k.c.args.writse = false; }},
    {"blank_coefficient_no_sets", [](call& k) { k.c.args.writse = false; k.c.args.csname = "   "; }},
    {"no_arguments", [](call& k) { k.c.args.acdim = 0; }},
    {"lower_case_name_with_blanks", [](call& k) { k.header = "ab  "; }},
    {"name_of_5_characters", [](call& k) { k.header = "ABCDE"; }, false},
    {"long_name_of_70", [](call& k) { k.lname = std::string(69, 'l') + "x"; }},
    {"long_name_of_71", [](call& k) { k.lname = std::string(71, 'l'); }, false},
    {"long_name_with_blanks_after_70", [](call& k) { k.lname = std::string(70, 'l') + "   "; }},
    {"coefficient_of_12", [](call& k) { k.c.args.csname = "abcdefghijkl"; }},
    {"coefficient_of_13", [](call& k) { k.c.args.csname = "abcdefghijklm"; }, false},
    {"set_name_of_13", [](call& k) { set_set(k, 0, ftext(13, "COMMODITIES13")); }, false},
    {"set_name_of_12_in_a_longer_field", [](call& k) { set_set(k, 0, ftext(16, "COMMODITIES1")); }},
    {"names_of_8_characters", [](call& k) { set_names(k, names_of(8, {"c1", "c2", "r1", "r2"})); }},
    {"names_of_14_characters_used_short", [](call& k) { set_names(k, names_of(14, {"c1", "c2", "r1", "r2"})); }},
    {"known_name_of_13", [](call& k) { set_names(k, names_of(14, {"c1", "commodity0002", "r1", "r2"})); }, false},
    // The model keeps the name whole, the file its first 12 characters.
    {"fixed_element_name_of_13", [](call& k) { set_names(k, names_of(14, {"c1", "c2", "r1", "region0000002"})); },
     false},
    // The names are read end to end in steps of the first one's length.
    {"names_of_other_lengths",
     [](call& k) { set_names(k, {ftext(12, "c1"), ftext(8, "c2"), ftext(12, "r1"), ftext(12, "r2")}); }, false, 4},
    {"names_of_other_lengths_read_across",
     [](call& k) {
         set_names(k, {ftext(12, "c1"), ftext(8, "c2"), ftext(12, "r1"), ftext(12, "r2")});
         k.c.elad[1] = 3;
     }, false},
    {"more_names_than_used", [](call& k) { set_names(k, names_of(12, {"c1", "c2", "r1", "r2", "x1", "x2"})); }},
    {"fewer_names_than_the_table", [](call& k) { k.c.args.mmel = 3; }, false, 4},
    {"sparse",
     [](call& k) {
         zqbas1_variables::writesparseha = true;
         zqbas1_variables::sparsehamaxfraction = 0.1f;
         k.c.arr = {0, 0, 0, 4};
     }},
    {"empty_set", [](call& k) { k.c.dims[2] = 0; k.c.arr.clear(); }},
    {"known_set_twice", [](call& k) { known_twice(k, "COM", 1); }},
    // One list on file for both, which a reader takes for two sets.
    {"known_set_twice_spelt_otherwise", [](call& k) { known_twice(k, "com", 1); }, false},
    {"unnamed_set_twice",
     [](call& k) {
         first_two_over(k, "INT", "uuu");
         k.c.dims[1] = 2;
         k.c.arr = {1, 2, 3, 4, 5, 6, 7, 8};
     }},
    // Written alike both ways, and read back by neither.
    {"unnamed_set_twice_of_other_sizes", [](call& k) { first_two_over(k, "INT", "uuu"); }, false},
    {"known_set_twice_other_elements", [](call& k) { known_twice(k, "COM", 3); }, false, 4},
    {"known_then_unnamed_same_set",
     [](call& k) {
         set_set(k, 2, name12("COM"));
         k.c.dims[2] = 2;
     }, false},
    {"unnamed_then_known_same_set",
     [](call& k) {
         first_two_over(k, "INT", "uku");
         k.c.elad[1] = 1;
         k.c.dims[1] = 2;
         k.c.arr = {1, 2, 3, 4, 5, 6, 7, 8};
     }, false},
    {"unnamed_then_element_same_set", [](call& k) { first_two_over(k, "INT", "ueu"); }, false, 4},
    {"known_then_element_same_set",
     [](call& k) {
         set_set(k, 1, name12("COM"));
         k.c.elno[1] = 1;
         k.c.elad[1] = 1;
     }},
    {"element_then_known_same_set",
     [](call& k) {
         set_set(k, 1, name12("COM"));
         k.c.args.stelst = "eku";
         k.c.elad[0] = 2;
         k.c.elno[0] = 2;
         k.c.elad[1] = 1;
         k.c.dims = {1, 2, 2, 1, 1, 1, 1};
     }},
    {"element_twice_same_set",
     [](call& k) {
         set_set(k, 0, name12("REG"));
         k.c.args.stelst = "eeu";
         k.c.elad[0] = 3;
         k.c.elno[0] = 1;
         k.c.dims = {1, 1, 2, 1, 1, 1, 1};
         k.c.arr = {1, 2};
     }},
    {"unknown_status", [](call& k) { k.c.args.stelst = "kxu"; }, false, 4},
    {"first_position_outside_the_names", [](call& k) { k.c.elad[0] = 0; }, false, 4},
    {"set_past_the_names", [](call& k) { k.c.elad[0] = 4; }, false, 4},
    {"element_past_the_names", [](call& k) { k.c.elad[1] = 5; }, false, 4},
};

class straight_table : public putheaders_straight, public testing::WithParamInterface<straight_case> {};

TEST_P(straight_table, same_bytes_text_and_stop_as_the_header_model)
{
    const straight_case& c = GetParam();
    call straight;
    c.set(straight);
    const outcome fast = written([&] { straight.put(); });
    call model;
    c.set(model);
    const outcome built = written([&] { model.build_and_write(); });
    EXPECT_EQ(fast.code, c.code) << fast.out;
    EXPECT_EQ(fast.built, c.straight ? 0 : 1);
    EXPECT_EQ(fast.code, built.code);
    EXPECT_EQ(fast.out, built.out);
    EXPECT_EQ(fast.bytes, built.bytes);
    if (c.code == -1) {
        EXPECT_GT(fast.bytes.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, straight_table, testing::ValuesIn(straight_cases),
                         [](const testing::TestParamInfo<straight_case>& i) { return std::string(i.param.name); });

// Headers one after the other over the same and other element lists (whose
// records the straight writer keeps and writes again), and a header of the
// model between them.
TEST_F(putheaders_straight, a_file_of_many_headers)
{
    const auto write_all = [](bool straight) {
        const char* names[] = {"H1", "H2", "H3", "LONGER", "H5", "H6"};
        for (std::size_t k = 0; k < std::size(names); ++k) {
            call h;
            h.header = names[k];
            if (k % 3 == 1) h.c.stel[1] = ftext(12, "c" + std::to_string(k));
            h.c.arr[0] = static_cast<float>(k);
            if (straight) h.put();
            else h.build_and_write();
        }
    };
    const outcome fast = written([&] { write_all(true); });
    const outcome built = written([&] { write_all(false); });
    EXPECT_EQ(fast.code, -1) << fast.out;
    EXPECT_EQ(fast.bytes, built.bytes);
}

// The index of a file with headers written straight and headers of the
// model: listed in the order written, found as any header, each read back
// from the file when its model is asked for, and never written twice.
TEST_F(putheaders_straight, index_of_headers_written_straight)
{
    har_file f;
    const auto put = [](const char* name) {
        call h;
        h.header = name;
        h.put();
    };
    put("AAAA");
    call v3;
    v3.header = "A_LONG_NAME";
    v3.put();
    put("bbbb");
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(test_unit, keys);
    std::vector<std::string> names;
    for (const auto& k : keys) names.emplace_back(k.view());
    EXPECT_EQ(names, (std::vector<std::string>{"AAAA", "A_LONG_NAME", "bbbb"}));
    EXPECT_EQ(har_files::count_headers_on_file(test_unit), 3);
    EXPECT_TRUE(har_files::file_has_header(test_unit, "BBBB"));
    EXPECT_FALSE(har_files::file_has_header(test_unit, "CCCC"));
    EXPECT_TRUE(har_files::file_has_header(test_unit, "aaaa", "DATA"));
    EXPECT_FALSE(har_files::file_has_header(test_unit, "aaaa", "ZZZZ"));

    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "bbbb", h, false);
    ASSERT_TRUE(h);
    const std::string all = f.bytes_on_file();
    ASSERT_GT(h->pos, 0);
    EXPECT_EQ(all.substr(static_cast<std::size_t>(h->pos - 1), 12), record(bytes().text("bbbb")));
    std::vector<float> back(4, 0);
    create_header_methods::register_header_data_obj(test_unit, "BBBB", std::nullopt,
                                                    array_args(back, {2, 1, 2, 1, 1, 1, 1}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "BBBB");
    EXPECT_EQ(back, (std::vector<float>{1, 2, 3, 4}));

    const auto again = hartext_tests::run([] {
        call h;
        h.header = "aaaa";
        h.put();
    });
    EXPECT_EQ(again.code, 4);
    EXPECT_NE(again.out.find("DATA already present at Header \"aaaa\""), std::string::npos) << again.out;
    EXPECT_EQ(f.bytes_on_file(), all);

    // A header set under the name of one written straight takes its place.
    header_index_types::header_index_ptr other;
    header_index_types::header_index_init(other);
    other->header_name = m_str::str("AAAA");
    har_files::add_header_to_har_file(test_unit, other);
    har_files::get_headers_on_file(test_unit, keys);
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::string(keys[0].view()), "AAAA");
    har_files::get_header_index(test_unit, "AAAA", h, false);
    EXPECT_EQ(h, other);

    // A new file index on the unit forgets them.
    har_files::ensure_har_file_index(test_unit);
    EXPECT_EQ(har_files::count_headers_on_file(test_unit), 0);
    EXPECT_FALSE(har_files::file_has_header(test_unit, "BBBB"));
}

// ---- the queries about a header, however it was written ----

std::string text_of(const zq_list_str::list_str& list)
{
    std::string out = "(";
    for (std::int32_t k = 1; k <= zq_list_str::list_str_size(list); ++k)
        out += (k > 1 ? " " : "") + std::string(zq_list_str::list_str_get(list, k).view());
    return out + ")";
}

// A sub-header as the index holds it; with values, its data too.
void describe(std::ostream& o, const header_info_types::header_info& h, bool values)
{
    o << " role=" << h.role.view() << " type=" << h.data_type << h.transfer_type << " sparse=" << h.issparse
      << " clen=" << h.onfile_clen << " dims=";
    if (h.onfile_dim)
        for (const auto d : *h.onfile_dim) o << d << ",";
    o << " storage=" << h.onfile_storage.full() << " dtype=" << h.onfile_dtype.full() << " pos=" << h.pos
      << " data_pos=" << h.data_pos << " friends=" << text_of(h.friends_list);
    if (!values) return;
    o << " data=" << h.in_data.thisdata << " shape=";
    if (h.in_data.data_dim)
        for (const auto d : *h.in_data.data_dim) o << d << ",";
    for (const auto& t : h.in_data.str_dat()) o << " '" << t.view() << "'";
    for (const auto v : h.in_data.i_dat()) o << " " << v;
}

// What the library's queries answer about the header on the test unit:
// whether the unit has it (also in other letter case) and which sub-headers
// (those it has and a few it has not); its model as get_header_index gives
// it; each sub-header as get_subheader_info gives it, "DATA" without its
// values (the model's refer to the caller's array, no longer there when a
// later caller asks); and its shape as hahmdv3 reports it.
std::string answers(const std::string& header)
{
    std::ostringstream o;
    std::string other = header;
    for (char& ch : other) ch = static_cast<char>(std::islower(static_cast<unsigned char>(ch)) ? std::toupper(ch) : std::tolower(ch));
    o << "has=" << har_files::file_has_header(test_unit, header) << har_files::file_has_header(test_unit, other) << "\n";
    for (const char* sub : {"DATA", "data", "HNAM", "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008",
                            "0009", "ZZZZ"})
        o << sub << "=" << har_files::file_has_header(test_unit, header, sub) << " ";
    o << "\n";
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, header, h, false);
    o << "version=" << h->headerversion << " name=" << h->header_name.view() << " pos=" << h->pos
      << " nsubhead=" << h->nsubhead << " sestructs=" << text_of(h->sestructs) << "\n";
    for (const m_str::str& key : h->hinfo_dict->keys()) {
        header_info_types::header_info_ptr info;
        har_files::get_subheader_info(test_unit, m_str::str(header), key, info);
        o << key.view();
        describe(o, *info, !m_str::equals_str_char(key, "DATA"));
        o << "\n";
    }
    header_info_types::header_info_ptr data;
    har_files::get_subheader_info(test_unit, m_str::str(other), std::nullopt, data);
    o << "DATA by default:";
    describe(o, *data, false);
    char type = ' ';
    std::int32_t numdim = 0;
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = 0;
    ftext errmes(80);
    hahmdv3(test_unit, header, false, false, false, ' ', type, numdim, dims, total, basic, lenstrings, errmes);
    o << "\nhahmdv3 " << type << " " << numdim << " dims=";
    for (const auto d : dims) o << d << ",";
    o << " total=" << total << " strings=" << lenstrings << " '" << errmes.trimmed() << "'\n";
    return o.str();
}

// A new header-array file on the test unit open for writing only, with the
// empty file index of a new file.
class write_only_file {
public:
    write_only_file()
    {
        platform::units::open_spec spec;
        spec.name = path_;
        spec.status = platform::units::file_status::replace;
        spec.access = platform::units::file_access::stream;
        spec.form = platform::units::file_form::unformatted;
        spec.action = platform::units::file_action::write;
        EXPECT_EQ(platform::units::open(test_unit, spec), 0);
        har_files::ensure_har_file_index(test_unit);
    }
    ~write_only_file()
    {
        har_files::remove_har_file_index(test_unit);
        platform::units::close(test_unit);
    }
    write_only_file(const write_only_file&) = delete;
    write_only_file& operator=(const write_only_file&) = delete;
    std::string contents()
    {
        platform::units::close(test_unit);
        return testsupport::read_file(path_);
    }

private:
    testsupport::temp_dir dir_;
    std::string path_ = (dir_ / "new.har").string();
};

// One header written, then asked about: the answers, the exit code (-1:
// none), the terminal text, the headers built in the index before the
// queries and the bytes on file.
struct asked {
    std::string answers;
    int code = -1;
    std::string out;
    std::int32_t built = 0;
    std::string bytes;
};

asked ask_after(const std::string& header, const std::function<void()>& write)
{
    asked a;
    const auto r = hartext_tests::run([&] {
        write();
        a.built = har_files::file_index(test_unit)->size();
        a.answers = answers(header);
    });
    a.code = r.code;
    a.out = r.out;
    return a;
}

asked on_read_write_unit(const std::string& header, const std::function<void()>& write)
{
    har_file f;
    asked a = ask_after(header, write);
    a.bytes = f.bytes_on_file();
    return a;
}

asked on_write_only_unit(const std::string& header, const std::function<void()>& write)
{
    write_only_file f;
    asked a = ask_after(header, write);
    a.bytes = f.contents();
    return a;
}

// The cases that write their header.
std::vector<straight_case> written_cases()
{
    std::vector<straight_case> out;
    std::copy_if(std::begin(straight_cases), std::end(straight_cases), std::back_inserter(out),
                 [](const straight_case& c) { return c.code == -1; });
    return out;
}

class answers_table : public putheaders_straight, public testing::WithParamInterface<straight_case> {};

// Written straight (on a unit open for reading and writing) or through the
// header model (built by the test, or by the writer on a unit open for
// writing only, whose file cannot give a header back), a header gets the
// same answers to every query.
TEST_P(answers_table, same_answers_as_for_the_header_model)
{
    const straight_case& c = GetParam();
    call model;
    c.set(model);
    const asked built = on_read_write_unit(model.header, [&] { model.build_and_write(); });
    ASSERT_EQ(built.code, -1) << built.out;
    EXPECT_NE(built.answers.find("DATA=1 data=1 HNAM=1"), std::string::npos) << built.answers;
    EXPECT_EQ(built.built, 1);

    call straight;
    c.set(straight);
    const asked fast = on_read_write_unit(straight.header, [&] { straight.put(); });
    EXPECT_EQ(fast.code, -1) << fast.out;
    EXPECT_EQ(fast.built, c.straight ? 0 : 1);
    EXPECT_EQ(fast.answers, built.answers);
    EXPECT_EQ(fast.out, built.out);
    EXPECT_EQ(fast.bytes, built.bytes);

    call write_only;
    c.set(write_only);
    const asked unread = on_write_only_unit(write_only.header, [&] { write_only.put(); });
    EXPECT_EQ(unread.code, -1) << unread.out;
    EXPECT_EQ(unread.built, 1);
    EXPECT_EQ(unread.answers, built.answers);
    EXPECT_EQ(unread.out, built.out);
    EXPECT_EQ(unread.bytes, built.bytes);
}

INSTANTIATE_TEST_SUITE_P(cases, answers_table, testing::ValuesIn(written_cases()),
                         [](const testing::TestParamInfo<straight_case>& i) { return std::string(i.param.name); });

}  // namespace
