// Every memory type written as a whole header in each version and storage it
// can take, the file indexed again as on opening, and the data read back.
#include <gtest/gtest.h>

#include "har_file_fixture.h"
#include "runctl/zqbasopt.h"

namespace {

using namespace har_file_tests;

// Forces version 3 for every header with data while it lives.
class all_version_3 {
public:
    explicit all_version_3(bool on) : saved_(zqbas1_variables::writehav3char)
    {
        if (on) zqbas1_variables::writehav3char = 'a';
    }
    ~all_version_3() { zqbas1_variables::writehav3char = saved_; }

private:
    char saved_;
};

struct expectation {
    std::int32_t version;
    const char* code;   // "03" for version 3
    bool sparse;
};

void check_indexed(const expectation& e)
{
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "HEAD", h, false);
    EXPECT_EQ(h->headerversion, e.version);
    EXPECT_EQ(data_of("HEAD")->onfile_dtype.full(), e.code);
    EXPECT_EQ(data_of("HEAD")->issparse, e.sparse);
}

template <class T>
void round_trip(char letter, data_array (*make)(std::span<T>, std::shared_ptr<void>), std::vector<std::int32_t> dims,
                std::vector<T> values, bool v3, const expectation& e)
{
    har_file f;
    {
        all_version_3 force(v3);
        create_header_methods::set_header_data_obj(test_unit, "HEAD", letter, std::nullopt, array_args(values, dims, make));
    }
    har_data_write::write_header_to_file(test_unit, "HEAD");
    std::vector<T> small{T{}};
    create_header_methods::set_header_data_obj(test_unit, "NEXT", letter, std::nullopt, array_args(small, {1}, make));
    har_data_write::write_header_to_file(test_unit, "NEXT");
    f.reindex();
    check_indexed(e);
    std::vector<T> back(values.size());
    create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt, array_args(back, dims, make));
    read_header_methods::read_header_data(test_unit, "HEAD");
    EXPECT_EQ(back, values);
}

template <class T>
std::vector<T> numbers(std::size_t n, bool mostly_zero)
{
    std::vector<T> v(n);
    for (std::size_t k = 0; k < n; ++k)
        v[k] = (mostly_zero && k % 4 != 1) ? T{} : static_cast<T>(static_cast<int>(k % 31) - 12 + (k % 31 == 12));
    return v;
}

struct numeric_case {
    std::vector<std::int32_t> dims;
    bool v3;
    bool mostly_zero;
};

TEST(har_round_trip, numbers_in_every_version_and_storage)
{
    const numeric_case cases[] = {
        {{3, 4}, false, false},    {{3, 4}, false, true},    {{5}, false, true},
        {{2, 3, 4}, false, false}, {{2, 3, 4}, false, true}, {{3, 4}, true, false},
        {{3, 4}, true, true},      {{2, 3, 2, 2}, true, true}, {{0}, true, false},
        {{40, 300}, false, true},  {{90, 100}, true, false},
    };
    for (const auto& c : cases) {
        std::int64_t n = 1;
        for (const auto d : c.dims) n *= d;
        const auto size = static_cast<std::size_t>(n);
        const bool classic_array = c.dims.size() > 2;
        const bool sparse = c.mostly_zero;
        SCOPED_TRACE(std::to_string(size) + (c.v3 ? " v3" : " v1") + (sparse ? " sparse" : " full"));
        {
            SCOPED_TRACE("4-byte reals");
            const expectation e = c.v3 ? expectation{3, "03", sparse}
                                       : expectation{1, classic_array ? "RL" : "2R", classic_array && sparse};
            round_trip<float>('r', &data_array::real4, c.dims, numbers<float>(size, c.mostly_zero), c.v3, e);
        }
        {
            SCOPED_TRACE("4-byte integers");
            const bool downgraded = classic_array && c.dims.size() <= 7;
            const expectation e = downgraded ? expectation{1, "RL", sparse}
                                  : c.v3     ? expectation{3, "03", sparse}
                                             : expectation{1, "2I", false};
            round_trip<std::int32_t>('i', &data_array::int4, c.dims, numbers<std::int32_t>(size, c.mostly_zero), c.v3, e);
        }
        {
            SCOPED_TRACE("8-byte reals");
            round_trip<double>('d', &data_array::real8, c.dims, numbers<double>(size, c.mostly_zero), c.v3,
                               expectation{3, "03", sparse});
        }
    }
}

std::vector<m_str::str> words(std::size_t n, bool mostly_empty)
{
    std::vector<m_str::str> v;
    for (std::size_t k = 0; k < n; ++k)
        v.emplace_back(mostly_empty && k % 3 != 0 ? "" : std::string(1 + k % 7, static_cast<char>('a' + k % 26)));
    return v;
}

TEST(har_round_trip, strings_in_every_version_and_storage)
{
    const numeric_case cases[] = {
        {{6}, false, false}, {{6}, false, true}, {{6}, true, false}, {{6}, true, true}, {{3, 2}, false, true},
        {{5000}, false, false},
    };
    for (const auto& c : cases) {
        std::int64_t n = 1;
        for (const auto d : c.dims) n *= d;
        const bool v3 = c.v3 || c.dims.size() > 1;
        SCOPED_TRACE(std::to_string(n) + (v3 ? " v3" : " v1") + (c.mostly_zero ? " mostly empty" : ""));
        const expectation e = v3 ? expectation{3, "03", c.mostly_zero} : expectation{1, "1C", false};
        {
            SCOPED_TRACE("str values");
            auto values = words(static_cast<std::size_t>(n), c.mostly_zero);
            har_file f;
            {
                all_version_3 force(c.v3);
                create_header_methods::set_header_data_obj(test_unit, "HEAD", 'c', std::nullopt,
                                                           array_args(values, c.dims, &data_array::strings));
            }
            har_data_write::write_header_to_file(test_unit, "HEAD");
            f.reindex();
            check_indexed(e);
            std::vector<m_str::str> back(values.size());
            create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt,
                                                            array_args(back, c.dims, &data_array::strings));
            read_header_methods::read_header_data(test_unit, "HEAD");
            for (std::size_t k = 0; k < values.size(); ++k) EXPECT_EQ(back[k].view(), values[k].view()) << k;
        }
        {
            SCOPED_TRACE("fixed-length characters");
            const auto values = words(static_cast<std::size_t>(n), c.mostly_zero);
            std::vector<char> chars;
            for (const auto& w : values) {
                std::string padded(w.view());
                padded.resize(8, ' ');
                chars.insert(chars.end(), padded.begin(), padded.end());
            }
            har_file f;
            {
                all_version_3 force(c.v3);
                create_header_methods::set_header_data_obj(test_unit, "HEAD", 'c', std::nullopt,
                                                           char_args(chars, 8, c.dims));
            }
            har_data_write::write_header_to_file(test_unit, "HEAD");
            f.reindex();
            check_indexed(e);
            std::vector<char> back(chars.size(), '?');
            create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt, char_args(back, 8, c.dims));
            read_header_methods::read_header_data(test_unit, "HEAD");
            EXPECT_EQ(back, chars);
        }
    }
}

}  // namespace
