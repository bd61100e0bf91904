// Damaged files: every truncation of a small file and every byte of it
// flipped, each indexed as on opening and each header read. A damaged file is
// refused with a message and a stop, never read past a buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

// A 3 x 2 RE header LABL over sets REG and SEC, written to the test unit.
void write_labelled(std::vector<float> values)
{
    create_header_methods::set_header_data_obj(test_unit, "LABL", 'r', std::nullopt,
                                               array_args(values, {3, 2}, &data_array::real4));
    const std::vector<std::string> sets{"REG", "SEC"};
    const std::string elements = "a           b           c           x           y           ";
    const std::vector<std::int32_t> addr{1, 4};
    const std::vector<std::int32_t> dims{3, 2};
    const std::vector<std::int32_t> nums{0, 0};
    create_header_methods::setel_args a{sets, "kk", elements, 12, addr, dims, nums};
    m_str::str sub;
    create_header_methods::set_header_setel_info_via_hname(test_unit, "LABL", a, sub);
    create_header_methods::add_header_friend(test_unit, "LABL", m_str::str("DATA"), sub);
    har_data_write::write_header_to_file(test_unit, "LABL");
}

// A 2I header with a long name, a labelled sparse RE header and a version-3
// header under a long name.
std::string small_file(std::set<std::size_t>& header_starts)
{
    std::string out;
    {
        har_file f;
        std::vector<std::int32_t> iv{1, 2, 3, 4};
        create_header_methods::set_header_data_obj(test_unit, "INTS", 'i', std::nullopt,
                                                   array_args(iv, {2, 2}, &data_array::int4));
        m_str::str sub;
        create_header_methods::set_header_lname_via_hname(test_unit, "INTS", "four integers", sub);
        create_header_methods::add_header_friend(test_unit, "INTS", m_str::str("DATA"), sub);
        har_data_write::write_header_to_file(test_unit, "INTS");
        write_labelled({0, 0, 2.5f, 0, 0, 0});
        std::vector<double> dv{1, 0, 3};
        create_header_methods::set_header_data_obj(test_unit, "DOUBLES", 'd', std::nullopt,
                                                   array_args(dv, {3}, &data_array::real8));
        har_data_write::write_header_to_file(test_unit, "DOUBLES");
        f.reindex();
        std::vector<m_str::str> keys;
        har_files::get_headers_on_file(test_unit, keys);
        for (const auto& k : keys) {
            header_index_types::header_index_ptr h;
            har_files::get_header_index(test_unit, k.view(), h, false);
            header_starts.insert(static_cast<std::size_t>(h->pos - 1));
        }
        out = f.bytes_on_file();
        header_starts.insert(out.size());
    }
    return out;
}

// Indexes the file and reads every header's data; true when all went well.

core_tests::stop_result index_and_read(const std::string& file)
{
    unit_file f(file);
    EXPECT_TRUE(f.connected());
    auto r = run_to_stop([] {
        har_records::stream_seek(test_unit, 1);
        read_header_methods::create_har_file_index(test_unit);
        std::vector<m_str::str> keys;
        har_files::get_headers_on_file(test_unit, keys);
        for (const auto& k : keys) {
            header_index_types::header_index_ptr h;
            har_files::get_header_index(test_unit, k.view(), h, false);
            create_header_methods::store_data_from_file(test_unit, h, m_str::str("DATA"));
        }
    });
    har_files::remove_har_file_index(test_unit);
    return r;
}

void expect_refused_or_clean(const core_tests::stop_result& r)
{
    if (r.code == -1) return;
    EXPECT_TRUE(r.code == 1 || r.code == 4) << r.code;
    EXPECT_FALSE(r.out.empty() && r.err.empty()) << "a refusal says why";
}

TEST(har_corrupt, every_truncation_is_refused_unless_it_falls_between_headers)
{
    std::set<std::size_t> starts;
    const std::string file = small_file(starts);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(index_and_read(file).code, -1) << "the whole file reads";
    for (std::size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE("truncated to " + std::to_string(n) + " bytes");
        const auto r = index_and_read(file.substr(0, n));
        if (starts.count(n) != 0) {
            EXPECT_EQ(r.code, -1) << r.out;
        } else {
            EXPECT_TRUE(r.code == 1 || r.code == 4) << r.code;
            EXPECT_NE((r.out + r.err).find("E-"), std::string::npos) << r.out << r.err;
        }
    }
}

TEST(har_corrupt, flipped_bytes_never_read_past_a_buffer)
{
    std::set<std::size_t> starts;
    const std::string file = small_file(starts);
    for (const unsigned char mask : {0xffu, 0x80u, 0x01u}) {
        for (std::size_t at = 0; at < file.size(); ++at) {
            SCOPED_TRACE("byte " + std::to_string(at) + " mask " + std::to_string(mask));
            std::string damaged = file;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ mask);
            expect_refused_or_clean(index_and_read(damaged));
        }
    }
}

// ---- claims the file cannot back ----

// A small file of one header written through the library.
template <class Write>
std::string one_header_file(Write write)
{
    har_file f;
    write();
    return f.bytes_on_file();
}

// The file with the 4-byte value at offset `at` of the payload of the first
// record (after `after`) whose payload holds `mark`, replaced.
std::string patched(std::string file, std::string_view mark, std::size_t at, std::int32_t value, std::size_t after = 0)
{
    std::size_t pos = 0;
    for (std::size_t k = 0; pos + 4 <= file.size(); ++k) {
        std::int32_t n = 0;
        std::memcpy(&n, file.data() + pos, 4);
        const std::string payload = file.substr(pos + 4, static_cast<std::size_t>(n));
        if (k >= after && payload.find(mark) != std::string::npos) {
            std::memcpy(file.data() + pos + 4 + at, &value, 4);
            return file;
        }
        pos += 8 + static_cast<std::size_t>(n);
    }
    ADD_FAILURE() << "no record holds " << mark;
    return file;
}

// A 2R header (no sets).
std::string classic_matrix_file()
{
    return one_header_file([] {
        std::vector<float> v{1, 2, 3, 4, 5, 6};
        create_header_methods::set_header_data_obj(test_unit, "REAL", 'r', std::nullopt,
                                                   array_args(v, {3, 2}, &data_array::real4));
        har_data_write::write_header_to_file(test_unit, "REAL");
    });
}

// An RE header (sets and elements), full storage.
std::string classic_labelled_file()
{
    return one_header_file([] { write_labelled({1, 2, 3, 4, 5, 6}); });
}

std::string v3_doubles_file()
{
    return one_header_file([] {
        std::vector<double> v{1, 2, 3};
        create_header_methods::set_header_data_obj(test_unit, "DOUBLES", 'd', std::nullopt,
                                                   array_args(v, {3}, &data_array::real8));
        har_data_write::write_header_to_file(test_unit, "DOUBLES");
    });
}

std::string v3_strings_file()
{
    return one_header_file([] {
        std::vector<char> v{'a', 'b', 'c', 'd', 'e', 'f'};
        create_header_methods::set_header_data_obj(test_unit, "STRINGS", 'c', std::nullopt, char_args(v, 3, {2}));
        har_data_write::write_header_to_file(test_unit, "STRINGS");
    });
}

// The file with its version-3 storage marks turned from full to sparse.
std::string sparse(std::string file)
{
    for (std::size_t at = file.find("FULLDATA"); at != std::string::npos; at = file.find("FULLDATA", at))
        file.replace(at, 4, "SPSE");
    return file;
}

// The first classic data record of a full header: 4 blanks, records to come,
// 7 dimensions and the seven sizes.
constexpr std::size_t classic_sizes_at = 12;
// A version-3 meta record: 8 blanks, letter, transfer, storage, role, count, sizes.
constexpr std::size_t v3_sizes_at = 28;

TEST(har_corrupt, sizes_the_file_cannot_hold_are_refused_before_the_data_is_read)
{
    struct claim {
        const char* what;
        std::string file;
        const char* message;
    };
    const std::string seven{'\x07', '\0', '\0', '\0'};
    const claim cases[] = {
        {"a version-3 string length of 2147483647", patched(v3_strings_file(), "FULLDATA", v3_sizes_at, 2147483647),
         "String length on sub-header too large"},
        {"classic sizes whose product passes 64 bits",
         patched(patched(classic_labelled_file(), seven, classic_sizes_at, -2147483647, 3), seven,
                 classic_sizes_at + 4, 0x7F7F0001, 3),
         "E-Record count out of range"},
        {"a version-3 first size of 8000000", patched(v3_doubles_file(), "FULLDATA", v3_sizes_at, 8000000),
         "Sub-header DATA of header DOUBLES larger than the file"},
        {"a classic size of 268435456", patched(classic_matrix_file(), "2RFULL", 84, 268435456),
         "larger than the file"},
        {"a classic size of 536870910", patched(classic_matrix_file(), "2RFULL", 88, 536870910),
         "larger than the file"},
        // Sparse storage is bounded by the memory it takes: 100 million
        // string cells would need some 4 GB of text objects.
        {"a sparse version-3 string header of 100000000 cells",
         patched(sparse(v3_strings_file()), "SPSEDATA", v3_sizes_at + 4, 100000000),
         "Sub-header DATA of header STRINGS larger than the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = index_and_read(c.file);
        EXPECT_TRUE(r.code == 1 || r.code == 4) << r.code << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
}

}  // namespace
