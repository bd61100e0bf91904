// Every memory type written as a whole header in each version and storage it
// can take, the file indexed again as on opening, and the data read back.
#include <gtest/gtest.h>

#include <array>

#include "har_file_fixture.h"
#include "har/header_index_types.h"
#include "har/putheaders.h"
#include "runctl/zqbasopt.h"

namespace {

using namespace har_file_tests;

// Forces version 3 for every header with data while it lives.
class all_version_3 {
public:
    // The constructor remembers the setting it finds even when on is false, so the destructor can
    // restore it unconditionally. With on false nothing is changed and the setting in force
    // decides the version.
    explicit all_version_3(bool on) : saved_(zqbas1_variables::writehav3char)
    {
        if (on) zqbas1_variables::writehav3char = 'a';
    }
    // Restoring in the destructor means that the setting comes back at the end of the block, also
    // when an exception leaves it, so a forced version can't leak into the next header or test.
    ~all_version_3() { zqbas1_variables::writehav3char = saved_; }

private:
    char saved_;
};

// What a header must look like once indexed from the file. The code is the type code found on
// file, and sparse tells whether the zeros or empty strings were left out when it was stored.
struct expectation {
    std::int32_t version;
    const char* code;   // "03" for version 3
    bool sparse;
};

// Looks only at the index entry, so it must run after reindex() to test what the file says and not
// what was set in memory. The checks are EXPECT, so a mismatch here still lets the caller go on to
// read the data back.
void check_indexed(const expectation& e)
{
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "HEAD", h, false);
    EXPECT_EQ(h->headerversion, e.version);
    EXPECT_EQ(data_of("HEAD")->onfile_dtype.full(), e.code);
    EXPECT_EQ(data_of("HEAD")->issparse, e.sparse);
}

// Sets HEAD, writes it, writes a one-value NEXT behind it, indexes the file again, then reads HEAD
// into a fresh buffer and compares. The letter and make must fit T, for example 'r' with
// data_array::real4 for float. NEXT is there so that indexing has to get past all of HEAD's
// records to another header.
template <class T>
void round_trip(char letter, data_array (*make)(std::span<T>, std::shared_ptr<void>), std::vector<std::int32_t> dims,
                std::vector<T> values, bool v3, const expectation& e)
{
    har_file f;
    {
        // The forced setting covers only the call that sets HEAD's data. The write comes after it
        // is restored, so the test also shows that the version is settled when the data is set,
        // and NEXT gets its version under the ordinary setting.
        all_version_3 force(v3);
        create_header_methods::set_header_data_obj(test_unit, "HEAD", letter, std::nullopt, array_args(values, dims, make));
    }
    har_data_write::write_header_to_file(test_unit, "HEAD");
    std::vector<T> small{T{}};
    create_header_methods::set_header_data_obj(test_unit, "NEXT", letter, std::nullopt, array_args(small, {1}, make));
    har_data_write::write_header_to_file(test_unit, "NEXT");
    f.reindex();
    check_indexed(e);
    // The buffer starts as zeros and has as many values as were written. For dims {0} both vectors
    // are empty and the read must cope with no data at all.
    std::vector<T> back(values.size());
    create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt, array_args(back, dims, make));
    read_header_methods::read_header_data(test_unit, "HEAD");
    EXPECT_EQ(back, values);
}

// Full data holds no zero at all, so that sparse storage is not chosen for it. With mostly_zero
// only k = 1, 5, 9 and so on keep a value, which for 12 values gives -11, -7 and -3 among nine
// zeros.
template <class T>
std::vector<T> numbers(std::size_t n, bool mostly_zero)
{
    std::vector<T> v(n);
    // The remainder is cast to int before 12 is taken off, since the unsigned difference would
    // wrap. Values run from -12 at k = 0 to 18 at k = 30, and the added term turns the zero at k =
    // 12 into 1.
    for (std::size_t k = 0; k < n; ++k)
        v[k] = (mostly_zero && k % 4 != 1) ? T{} : static_cast<T>(static_cast<int>(k % 31) - 12 + (k % 31 == 12));
    return v;
}

// One shape with the forced setting and the kind of data. The string test below uses it too, where
// mostly_zero means mostly empty strings.
struct numeric_case {
    std::vector<std::int32_t> dims;
    bool v3;
    bool mostly_zero;
};

// Runs each shape as 4-byte reals, 4-byte integers and 8-byte reals. The expected version, code
// and storage are worked out from the shape, because the three types follow different rules for
// the same dimensions.
TEST(har_round_trip, numbers_in_every_version_and_storage)
{
    const numeric_case cases[] = {
        {{3, 4}, false, false},    {{3, 4}, false, true},    {{5}, false, true},
        {{2, 3, 4}, false, false}, {{2, 3, 4}, false, true}, {{3, 4}, true, false},
        {{3, 4}, true, true},      {{2, 3, 2, 2}, true, true}, {{0}, true, false},
        {{40, 300}, false, true},  {{90, 100}, true, false},
    };
    for (const auto& c : cases) {
        // The number of values is the product of the dimensions, so {2, 3, 2, 2} gives 24 and {0}
        // gives 0.
        std::int64_t n = 1;
        for (const auto d : c.dims) n *= d;
        const auto size = static_cast<std::size_t>(n);
        // Above two dimensions version 1 uses the code RL, which can be stored sparse. Up to two
        // dimensions it uses 2R or 2I, which are stored full even when most values are zero.
        const bool classic_array = c.dims.size() > 2;
        const bool sparse = c.mostly_zero;
        SCOPED_TRACE(std::to_string(size) + (c.v3 ? " v3" : " v1") + (sparse ? " sparse" : " full"));
        {
            SCOPED_TRACE("4-byte reals");
            // For {3, 4} mostly zero this expects 2R and full in version 1, but sparse once
            // version 3 is forced. For {2, 3, 4} mostly zero version 1 already expects RL and
            // sparse.
            const expectation e = c.v3 ? expectation{3, "03", sparse}
                                       : expectation{1, classic_array ? "RL" : "2R", classic_array && sparse};
            round_trip<float>('r', &data_array::real4, c.dims, numbers<float>(size, c.mostly_zero), c.v3, e);
        }
        {
            SCOPED_TRACE("4-byte integers");
            // Integers of three to seven dimensions are written as reals in version 1, even when
            // version 3 is forced, so this case is tested before c.v3. The forced {2, 3, 2, 2}
            // case therefore expects version 1 with RL for integers, but version 3 for reals.
            const bool downgraded = classic_array && c.dims.size() <= 7;
            const expectation e = downgraded ? expectation{1, "RL", sparse}
                                  : c.v3     ? expectation{3, "03", sparse}
                                             : expectation{1, "2I", false};
            round_trip<std::int32_t>('i', &data_array::int4, c.dims, numbers<std::int32_t>(size, c.mostly_zero), c.v3, e);
        }
        {
            SCOPED_TRACE("8-byte reals");
            // Version 3 is expected here whatever c.v3 says, since 8-byte reals have no version 1
            // form among these cases.
            round_trip<double>('d', &data_array::real8, c.dims, numbers<double>(size, c.mostly_zero), c.v3,
                               expectation{3, "03", sparse});
        }
    }
}

// Strings are one to seven characters long, so they fit the width of 8 used for fixed-length
// characters below. Mostly empty keeps every third one, so six strings come out as "a", two empty
// ones, "dddd" and two more empty ones.
std::vector<m_str::str> words(std::size_t n, bool mostly_empty)
{
    std::vector<m_str::str> v;
    for (std::size_t k = 0; k < n; ++k)
        v.emplace_back(mostly_empty && k % 3 != 0 ? "" : std::string(1 + k % 7, static_cast<char>('a' + k % 26)));
    return v;
}

// Each case goes through twice, as str values and as a block of fixed-length characters, and both
// must end up with the same version, code and storage.
TEST(har_round_trip, strings_in_every_version_and_storage)
{
    const numeric_case cases[] = {
        {{6}, false, false}, {{6}, false, true}, {{6}, true, false}, {{6}, true, true}, {{3, 2}, false, true},
        {{5000}, false, false},
    };
    for (const auto& c : cases) {
        std::int64_t n = 1;
        for (const auto d : c.dims) n *= d;
        // Strings of more than one dimension get version 3 without being forced, so {3, 2} expects
        // it although its v3 is false.
        const bool v3 = c.v3 || c.dims.size() > 1;
        SCOPED_TRACE(std::to_string(n) + (v3 ? " v3" : " v1") + (c.mostly_zero ? " mostly empty" : ""));
        // Version 1 strings have the code 1C and are stored full even when mostly empty. Only
        // version 3 leaves the empty ones out.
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
                // Each word is filled up with blanks to 8 characters, so n words give 8 * n
                // characters. An empty word becomes eight blanks, and the sparse expectation
                // relies on such an element counting as empty.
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
            // Filled with '?' so that a character the read leaves untouched shows up. This matters
            // for sparse storage, where the blanks of the elements not on file must be put in by
            // the read.
            std::vector<char> back(chars.size(), '?');
            create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt, char_args(back, 8, c.dims));
            read_header_methods::read_header_data(test_unit, "HEAD");
            EXPECT_EQ(back, chars);
        }
    }
}

}  // namespace

namespace {

// The friend of HEAD's data sub-header that has the role, as indexed.
header_info_types::header_info_ptr friend_of(std::string_view header, std::string_view role)
{
    // The friends list hangs on the data sub-header, but the friends themselves are sub-headers of
    // the same header, so the lookup needs the header's index entry as well. The friend's name
    // also comes back and is dropped.
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, header, h, false);
    header_info_types::header_info_ptr f;
    m_str::str name;
    header_index_types::get_header_friend_by_role(*h, data_of(header)->friends_list, role, f, name);
    return f;
}

// The place of a header's name record on file.
std::int64_t place_of(std::string_view header)
{
    // Positions count from 1, so a header at the very start of the file is at 1 and not 0.
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, header, h, false);
    return h->pos;
}

// A one-value real header NEXT after the header under test.
std::vector<float> next_value{7.0f};

// Must be called after HEAD is written and before reindex(), so that NEXT's name record directly
// follows HEAD's last record.
void write_next()
{
    create_header_methods::set_header_data_obj(test_unit, "NEXT", 'r', std::nullopt,
                                               array_args(next_value, {1}, &data_array::real4));
    har_data_write::write_header_to_file(test_unit, "NEXT");
}

// The buffer starts at 0 while 7 was written, so a read that does nothing fails the comparison.
void expect_next_reads_back()
{
    std::vector<float> back{0.0f};
    create_header_methods::register_header_data_obj(test_unit, "NEXT", std::nullopt,
                                                    array_args(back, {1}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "NEXT");
    EXPECT_EQ(back, next_value);
}

// A coefficient without arguments, labelled: version 1 while its long name
// fits 70 characters, version 3 beyond, where its set and element
// sub-header holds no string. Indexed again, both read back whole.
TEST(har_round_trip, coefficient_without_arguments_in_both_versions)
{
    // 70 is the longest long name that version 1 takes and 75 lies beyond it, while 20 is an
    // ordinary length.
    for (const std::size_t length : {20u, 70u, 75u}) {
        // The mark sits on the last character, so a name cut short by even one character no longer
        // compares equal.
        const std::string lname = std::string(length - 1, 'L') + "!";
        SCOPED_TRACE(length);
        har_file f;
        std::vector<float> arr{2.5f};
        const std::array<std::int64_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
        const std::vector<std::int32_t> none(7, 0);
        putheaders::classic_arguments args;
        args.writse = true;
        args.csname = "scalar";
        args.stknow = true;
        args.ddset = 7;
        args.elno = none;
        args.elad = none;
        platform::ftext errmes(80);
        putheaders::put7re(test_unit, "HEAD", arr, ones, ones, ones, args, lname, false, errmes);
        // A blank message means that the header was written. The test stops here otherwise, since
        // all that follows reads the file.
        ASSERT_TRUE(errmes.is_blank()) << errmes.full();
        write_next();
        f.reindex();
        header_index_types::header_index_ptr h;
        har_files::get_header_index(test_unit, "HEAD", h, false);
        EXPECT_EQ(h->headerversion, length > 70 ? 3 : 1);
        EXPECT_EQ(friend_of("HEAD", "LongName")->in_data.str_dat().front().view(), lname);
        EXPECT_EQ(friend_of("HEAD", "SymName")->in_data.str_dat().front().view(), "scalar");
        if (length > 70) {
            EXPECT_TRUE(friend_of("HEAD", "SetElStruc")->in_data.str_dat().empty());
        }
        std::vector<float> back{0.0f};
        // Empty dims describe a single value, so the buffer still needs room for one.
        create_header_methods::register_header_data_obj(test_unit, "HEAD", std::nullopt,
                                                        array_args(back, {}, &data_array::real4));
        read_header_methods::read_header_data(test_unit, "HEAD");
        EXPECT_EQ(back, arr);
        expect_next_reads_back();
    }
}

// Headers of no strings, str values and fixed-length characters, full and
// sparse: indexed again, each read leaves the unit after its one data record,
// at the end record of the header, which the next header follows.
TEST(har_round_trip, empty_string_and_character_headers)
{
    for (const bool fixed : {false, true}) {
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(fixed ? "characters" : "str values") + (sparse ? " sparse" : " full"));
            har_file f;
            std::vector<m_str::str> strings;
            std::vector<char> chars;
            {
                // Only one of the two vectors is used in each pass, but both are declared outside
                // this block because the data is still needed when the header is written after it.
                all_version_3 force(true);
                create_header_methods::set_header_data_obj(
                    test_unit, "HEAD", 'c', std::nullopt,
                    fixed ? char_args(chars, 8, {0}) : array_args(strings, {0}, &data_array::strings));
            }
            // There are no elements to choose a storage from, so the flag is set by hand, after
            // the data and before the write. That way both storages are written for the same empty
            // data.
            data_of("HEAD")->issparse = sparse;
            har_data_write::write_header_to_file(test_unit, "HEAD");
            write_next();
            f.reindex();
            check_indexed({3, "03", sparse});
            std::vector<m_str::str> strings_back;
            std::vector<char> chars_back;
            create_header_methods::register_header_data_obj(
                test_unit, "HEAD", std::nullopt,
                fixed ? char_args(chars_back, 8, {0}) : array_args(strings_back, {0}, &data_array::strings));
            read_header_methods::read_header_data(test_unit, "HEAD");
            // The stream position counts from 1, and taking 1 off gives an offset into the file's
            // bytes.
            const auto at = static_cast<std::size_t>(har_records::stream_position(test_unit) - 1);
            EXPECT_EQ(f.bytes_on_file().substr(at, 16), name_record("    END "));
            // The end record is 16 bytes long, 8 characters and 8 bytes of record framing. NEXT
            // must start right after it, and the last 1 turns the offset back into a position.
            EXPECT_EQ(static_cast<std::int64_t>(at + 16 + 1), place_of("NEXT"));
            expect_next_reads_back();
        }
    }
}

}  // namespace
