// Damaged files: every truncation of a small file and every byte of it
// flipped, each indexed as on opening and each header read. A damaged file is
// refused with a message and a stop, never read past a buffer.
#include <gtest/gtest.h>

#include <set>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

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
        std::vector<float> rv{0, 0, 2.5f, 0, 0, 0};
        create_header_methods::set_header_data_obj(test_unit, "LABL", 'r', std::nullopt,
                                                   array_args(rv, {3, 2}, &data_array::real4));
        const std::vector<std::string> sets{"REG", "SEC"};
        const std::string elements = "a           b           c           x           y           ";
        const std::vector<std::int32_t> addr{1, 4};
        const std::vector<std::int32_t> dims{3, 2};
        const std::vector<std::int32_t> nums{0, 0};
        create_header_methods::setel_args a{sets, "kk", elements, 12, addr, dims, nums};
        create_header_methods::set_header_setel_info_via_hname(test_unit, "LABL", a, sub);
        create_header_methods::add_header_friend(test_unit, "LABL", m_str::str("DATA"), sub);
        har_data_write::write_header_to_file(test_unit, "LABL");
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

}  // namespace
