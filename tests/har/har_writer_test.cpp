// Headers written whole: files compared byte for byte with the layouts
// built here field by field, and the version and type each header gets.
#include <gtest/gtest.h>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

// A header holding only a DATA sub-header, in version 3.
header_info_types::header_info_ptr bare_v3_header(std::string_view name, const set_data_args& args, char letter)
{
    // Fills the index entry directly instead of going through create_header_methods, so that the
    // file holds no other sub-header and the expected bytes stay simple. The last argument is true
    // because the header is new; lookups of existing headers pass false.
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, name, h, true);
    h->headerversion = 3;
    header_info_types::header_info_ptr d;
    header_info_types::header_info_init(d);
    d->data_type = letter;
    d->role = m_str::str("DATA");
    header_info_types::set_header_data(*d, true, args);
    h->hinfo_dict->set(m_str::str("DATA"), d);
    return d;
}

// Puts the records that surround the sub-headers of a version 3 header around those given: name,
// version mark and end record. The version mark's sentence of 48 characters and its 22 blanks
// together fill a field of 70.
std::string v3_wrapping(std::string_view name, const std::string& subheader_records)
{
    bytes version;
    version.blanks(4).text("V3Ver3").text("This record only distinguishes V1 and V3 headers").blanks(22).i32(0);
    return name_record(name) + record(version) + subheader_records + record(bytes().blanks(4).text("END "));
}

// The 156 bytes are 12 for the name record, 100 for the description and 44 for the data. The data
// record holds 36 bytes, and each record adds 8 bytes of framing to its contents.
TEST(har_writer, integer_one_by_one_is_the_classic_156_byte_file)
{
    har_file f;
    std::vector<std::int32_t> v{42};
    create_header_methods::set_header_data_obj(test_unit, "ABCD", 'i', std::nullopt,
                                               array_args(v, {1, 1}, &data_array::int4));
    har_data_write::write_header_to_file(test_unit, "ABCD");
    const std::string expected = name_record("ABCD") + record(v1_meta("2I", "FULL", {1, 1})) +
                                 record(bytes().blanks(4).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(42));
    EXPECT_EQ(expected.size(), 156u);
    EXPECT_EQ(f.bytes_on_file(), expected);
}

// The 288 bytes are made up of records of 12 (name), 92 (version mark), 16 (sub-header name), 44
// (description), 20 (the record with a lone zero), 88 (data) and 16 (end). A change to any one
// layout shifts the data position checked further down.
TEST(har_writer, version_3_real_matrix_is_the_288_byte_header)
{
    har_file f;
    std::vector<float> v(12);
    // Halves are exact in binary, so the values can be compared for equality after widening to 8
    // bytes.
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) + 0.5f;
    bare_v3_header("MAT3", array_args(v, {3, 4}, &data_array::real4), 'r');
    har_data_write::write_header_to_file(test_unit, "MAT3");
    // The middle argument is the number of values stored, 12 here and 0 for the all-zero sparse
    // matrix in the next test.
    bytes data = v3_head(1, 12, 1);
    for (const float x : v) data.f32(x);
    bytes meta;
    meta.blanks(8).text("rtFULLDATA      ").i32(2).i32(3).i32(4);
    const std::string expected = v3_wrapping("MAT3", record(bytes().blanks(4).text("DATA")) + record(meta) +
                                                         record(bytes().blanks(8).i32(0)) + record(data));
    EXPECT_EQ(expected.size(), 288u);
    EXPECT_EQ(f.bytes_on_file(), expected);
    f.reindex();
    // The header was written as MAT3 and is asked for in lower case, so this also relies on names
    // being found whatever their case.
    const auto d = data_of("mat3");
    // The data record is the last but one. Taking the end record of 16 and the data record of 88
    // off 288 leaves 184 bytes before it, and positions count from 1, which gives 185.
    EXPECT_EQ(d->data_pos, 288 - 16 - 88 + 1);
    EXPECT_EQ(*d->onfile_dim, (std::vector<std::int32_t>{3, 4}));
    // The file holds 4-byte reals and the buffer takes 8-byte ones, so the read has to convert.
    std::vector<double> back(12);
    create_header_methods::register_header_data_obj(test_unit, "MAT3", std::nullopt,
                                                    array_args(back, {3, 4}, &data_array::real8));
    read_header_methods::read_header_data(test_unit, "MAT3");
    EXPECT_EQ(back[11], 11.5);
}

// Covers data with nothing to store, which still needs its records on file. Each block has its own
// har_file, so every comparison starts from an empty file.
TEST(har_writer, empty_string_array_and_all_zero_sparse_arrays)
{
    {
        har_file f;
        std::vector<char> none;
        // No strings of length 5: the description keeps both the count 0 and the length 5, and a
        // data record without characters follows.
        create_header_methods::set_header_data_obj(test_unit, "EMPC", 'c', std::nullopt, char_args(none, 5, {0}));
        har_data_write::write_header_to_file(test_unit, "EMPC");
        EXPECT_EQ(f.bytes_on_file(), name_record("EMPC") + record(v1_meta("1C", "FULL", {0, 5})) +
                                         record(bytes().blanks(4).i32(1).i32(0).i32(0)));
    }
    {
        har_file f;
        std::vector<float> zeros(12, 0.0f);
        create_header_methods::set_header_data_obj(test_unit, "ZERO", 'r', std::nullopt,
                                                   array_args(zeros, {2, 3, 2}, &data_array::real4));
        har_data_write::write_header_to_file(test_unit, "ZERO");
        // A sparse version 1 header has a record with the number of non-zero values ahead of its
        // data, here 0. The data record is still written although it carries no values, and the
        // three dimensions are filled up with ones to seven.
        bytes count;
        count.blanks(4).i32(0).i32(4).i32(4).blanks(80);
        EXPECT_EQ(f.bytes_on_file(), name_record("ZERO") + record(v1_meta("RL", "SPSE", {2, 3, 2, 1, 1, 1, 1})) +
                                         record(count) + record(bytes().blanks(4).i32(1).i32(0).i32(0)));
    }
    {
        har_file f;
        std::vector<float> zeros(4, 0.0f);
        const auto d = bare_v3_header("ZER3", array_args(zeros, {2, 2}, &data_array::real4), 'r');
        // The storage is already chosen when the data is set, before anything is written.
        EXPECT_TRUE(d->issparse);
        har_data_write::write_header_to_file(test_unit, "ZER3");
        // Differs from a full matrix in the SPSE mark. The number of dimensions, 2, comes before
        // the dimensions 2 and 2, and the data record ends after its head.
        bytes meta;
        meta.blanks(8).text("rtSPSEDATA      ").i32(2).i32(2).i32(2);
        EXPECT_EQ(f.bytes_on_file(), v3_wrapping("ZER3", record(bytes().blanks(4).text("DATA")) + record(meta) +
                                                             record(bytes().blanks(8).i32(0)) + record(v3_head(1, 0, 1))));
    }
}

// One header to write and what the file must say about it. A null coefficient means that no
// coefficient name is attached; zeros fills the integers or 4-byte reals with 0 instead of 3.
struct decision_case {
    const char* what;
    char letter;
    std::vector<std::int32_t> dims;
    bool zeros;
    const char* coefficient;
    std::int32_t version;
    const char* code;     // on-file type code (version 1)
    const char* storage;
};

TEST(har_writer, version_and_type_decisions)
{
    // The rows sit on both sides of each limit. Going from two to three dimensions changes 2I or
    // 2R to RL, and going from seven to eight forces version 3. A coefficient name turns 2R into
    // RE, which can be sparse, and a name of 13 characters is too long for version 1.
    const decision_case cases[] = {
        {"2-d integers", 'i', {2, 3}, false, nullptr, 1, "2I", "FULL"},
        {"3-d integers", 'i', {2, 3, 2}, false, nullptr, 1, "RL", "FULL"},
        {"3-d sparse integers", 'i', {2, 3, 2}, true, nullptr, 1, "RL", "SPSE"},
        {"7-d integers", 'i', {1, 2, 1, 2, 1, 2, 1}, false, nullptr, 1, "RL", "FULL"},
        {"8-d integers", 'i', {1, 2, 1, 2, 1, 2, 1, 1}, false, nullptr, 3, "03", "FULL"},
        {"1-d reals", 'r', {5}, true, nullptr, 1, "2R", "FULL"},
        {"2-d sparse reals", 'r', {2, 3}, true, nullptr, 1, "2R", "FULL"},
        {"2-d reals, coefficient", 'r', {2, 3}, true, "COEF", 1, "RE", "SPSE"},
        {"3-d reals", 'r', {2, 3, 2}, false, nullptr, 1, "RL", "FULL"},
        {"7-d reals", 'r', {1, 1, 1, 1, 1, 1, 3}, false, nullptr, 1, "RL", "FULL"},
        {"8-d reals", 'r', {1, 1, 1, 1, 1, 1, 1, 3}, false, nullptr, 3, "03", "FULL"},
        {"13-character coefficient", 'r', {2}, false, "THIRTEENCHARS", 3, "03", "FULL"},
        {"8-byte reals", 'd', {2}, false, nullptr, 3, "03", "FULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        har_file f;
        std::int64_t n = 1;
        for (const auto d : c.dims) n *= d;
        // All three vectors are made for every case although only one is used. They must outlive
        // the write, since the header refers to the caller's array.
        std::vector<std::int32_t> iv(static_cast<std::size_t>(n), c.zeros ? 0 : 3);
        std::vector<float> rv(static_cast<std::size_t>(n), c.zeros ? 0.0f : 3.0f);
        std::vector<double> dv(static_cast<std::size_t>(n), 3.0);
        const set_data_args args = c.letter == 'i'   ? array_args(iv, c.dims, &data_array::int4)
                                   : c.letter == 'r' ? array_args(rv, c.dims, &data_array::real4)
                                                     : array_args(dv, c.dims, &data_array::real8);
        create_header_methods::set_header_data_obj(test_unit, "HEAD", c.letter, std::nullopt, args);
        if (c.coefficient) {
            m_str::str sub;
            // The name of the sub-header made for the coefficient comes back in sub, and it is
            // then linked to DATA as a friend. This has to be done before the write, because the
            // coefficient changes the version and type chosen there.
            create_header_methods::set_header_sname_via_hname(test_unit, "HEAD", c.coefficient, sub);
            create_header_methods::add_header_friend(test_unit, "HEAD", m_str::str("DATA"), sub);
        }
        har_data_write::write_header_to_file(test_unit, "HEAD");
        f.reindex();
        header_index_types::header_index_ptr h;
        har_files::get_header_index(test_unit, "HEAD", h, false);
        EXPECT_EQ(h->headerversion, c.version);
        const auto d = data_of("HEAD");
        EXPECT_EQ(d->onfile_dtype.full(), c.code);
        // The sparse flag is compared for every case, the storage text only for version 1.
        EXPECT_EQ(d->issparse, std::string_view(c.storage) == "SPSE");
        if (c.version == 1) {
            EXPECT_EQ(d->onfile_storage.full(), c.storage);
        }
        if (c.coefficient && c.version == 1) {
            const auto records = records_of(f.bytes_on_file());
            // Stops the test before records[2] is read if the file has fewer records. The first
            // two are the name and the description.
            ASSERT_GE(records.size(), 3u);
            EXPECT_EQ(records[2].size(), 36u) << "a set and element record without arguments";
        }
    }
}

// The version is read from the index without any write, so these limits take effect as soon as the
// data or the long name is set.
TEST(har_writer, names_and_shapes_that_need_version_3)
{
    struct name_case {
        const char* header;
        std::size_t long_name;
        std::int32_t version;
    };
    // A long name of 70 characters still fits version 1 and 71 does not, and a header name of five
    // characters needs version 3 by itself. A length of 0 means that no long name is set.
    const name_case cases[] = {{"ABCD", 70, 1}, {"ABCD", 71, 3}, {"ABCDE", 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.long_name));
        har_file f;
        std::vector<float> v{1, 2, 3};
        create_header_methods::set_header_data_obj(test_unit, c.header, 'r', std::nullopt,
                                                   array_args(v, {3}, &data_array::real4));
        if (c.long_name > 0) {
            m_str::str sub;
            create_header_methods::set_header_lname_via_hname(test_unit, c.header, std::string(c.long_name, 'L'), sub);
        }
        header_index_types::header_index_ptr h;
        har_files::get_header_index(test_unit, c.header, h, false);
        EXPECT_EQ(h->headerversion, c.version);
    }
    har_file f;
    // Two strings of length 3 need 6 characters, and a 2 by 2 array of them needs 12. The second
    // dimension alone moves CH2 to version 3.
    std::vector<char> one(6, 'a');
    std::vector<char> two(12, 'b');
    create_header_methods::set_header_data_obj(test_unit, "CH1", 'c', std::nullopt, char_args(one, 3, {2}));
    create_header_methods::set_header_data_obj(test_unit, "CH2", 'c', std::nullopt, char_args(two, 3, {2, 2}));
    header_index_types::header_index_ptr h1;
    header_index_types::header_index_ptr h2;
    har_files::get_header_index(test_unit, "CH1", h1, false);
    har_files::get_header_index(test_unit, "CH2", h2, false);
    EXPECT_EQ(h1->headerversion, 1);
    EXPECT_EQ(h2->headerversion, 3);
    // Data may be set only once for a header. The second attempt stops the program with code 4,
    // which run_to_stop turns into a result that can be checked along with the printed text.
    const auto twice = run_to_stop([&] {
        create_header_methods::set_header_data_obj(test_unit, "CH1", 'c', std::nullopt, char_args(one, 3, {2}));
    });
    EXPECT_EQ(twice.code, 4);
    EXPECT_NE(twice.out.find("DATA already present at Header \"CH1\""), std::string::npos) << twice.out;
}

// Writing adds to the file and leaves the first copy in place, while the header's index entry
// moves to the newer copy.
TEST(har_writer, writing_twice_appends_a_second_copy_that_the_index_describes)
{
    har_file f;
    std::vector<std::int32_t> v{1, 2, 3, 4};
    create_header_methods::set_header_data_obj(test_unit, "TWIC", 'i', std::nullopt,
                                               array_args(v, {2, 2}, &data_array::int4));
    har_data_write::write_header_to_file(test_unit, "TWIC");
    const auto once = f.bytes_on_file();
    // Changed after the first write and without setting the data again. The second copy must hold
    // the 9, which shows that the header refers to this array and keeps no copy of its own.
    v[3] = 9;
    har_data_write::write_header_to_file(test_unit, "TWIC");
    const auto both = f.bytes_on_file();
    ASSERT_EQ(both.size(), 2 * once.size());
    // There is no reindex() here: the write itself must have updated the position. It is one past
    // the length of the first copy, as positions count from 1.
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "TWIC", h, false);
    EXPECT_EQ(h->pos, static_cast<std::int64_t>(once.size()) + 1);
    std::vector<std::int32_t> back(4, 0);
    create_header_methods::register_header_data_obj(test_unit, "TWIC", std::nullopt,
                                                    array_args(back, {2, 2}, &data_array::int4));
    read_header_methods::read_header_data(test_unit, "TWIC");
    EXPECT_EQ(back, (std::vector<std::int32_t>{1, 2, 3, 9}));
}

}  // namespace
