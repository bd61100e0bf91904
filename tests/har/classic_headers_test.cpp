// The classic readers and writers on real header-array files: where the
// values land in the caller's arrays, the echo lines, the refusals.
#include <gtest/gtest.h>

#include <functional>

#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/zq_header_interface.h"
#include "har_file_fixture.h"
#include "runctl/zqrcon.h"

namespace {

using namespace har_file_tests;

// Both fields have file scope so that the table lambdas can use them without capturing. They keep
// what the last call left, and lname holds 70 characters, so a longer long name needs a field of
// its own.
platform::ftext errmes(80);
platform::ftext lname(70);

// The setting stays in force for later calls, so each test chooses its own before it writes
// anything.
void set_echo(std::string_view setting) { zqseha(setting, errmes); }

// A real header written by the header writer (2R, or RL beyond 2 dimensions).
void write_reals(std::string_view name, std::vector<std::int32_t> dims, std::string_view long_name = "Reals")
{
    std::vector<float> v(static_cast<std::size_t>(data_container_types::shape_size(dims)));
    // Values count up from 1 in column order: in a 3 x 2 header, row r and column c counted from 0
    // hold 1 + r + 3c. A misplaced element therefore shows up by its value.
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
    // The data object has to come first, because the long name, the DATA friend and the final
    // write all find the header by its name.
    create_header_methods::set_header_data_obj(test_unit, name, 'r', std::nullopt,
                                               array_args(v, std::move(dims), &data_array::real4));
    m_str::str sub;
    create_header_methods::set_header_lname_via_hname(test_unit, name, long_name, sub);
    create_header_methods::add_header_friend(test_unit, name, m_str::str("DATA"), sub);
    har_data_write::write_header_to_file(test_unit, name);
}

std::vector<platform::ftext> texts(std::size_t n, std::size_t len, std::string_view fill)
{
    return std::vector<platform::ftext>(n, platform::ftext(len, fill));
}

void write_strings(std::string_view name, const std::vector<std::string>& values, std::int32_t chl)
{
    std::vector<platform::ftext> arr;
    // Each value is padded to chl characters, so "ab" reaches the file as "ab  " when chl is 4.
    for (const auto& v : values) arr.emplace_back(static_cast<std::size_t>(chl), v);
    putcv(test_unit, name, arr, static_cast<std::int32_t>(arr.size()), 1, static_cast<std::int32_t>(arr.size()), chl,
          "Strings", errmes);
}

// write_reals never writes -1, so an element still at -1 was not touched by the reader.
std::vector<float> matrix(std::size_t n) { return std::vector<float>(n, -1.0f); }

TEST(classic_headers, readers_place_the_header_in_the_callers_array)
{
    har_file f;
    set_echo("off");
    write_reals("R3X2", {3, 2});
    write_reals("VEC5", {5, 1});
    // Readers find headers through the index of the unit, so it is rebuilt after the last write
    // and before the first read.
    f.reindex();

    auto m = matrix(100);
    getrmc(test_unit, "R3X2", m, 10, 10, 0, 0, lname, errmes);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            // The array has 10 rows, so a column of the header starts every 10 elements, not every
            // 3, and the gaps must keep their -1.
            const float expected = (r < 3 && c < 2) ? static_cast<float>(1 + r + 3 * c) : -1.0f;
            EXPECT_EQ(m[static_cast<std::size_t>(r + 10 * c)], expected) << r << "," << c;
        }
    EXPECT_EQ(lname, "Reals");

    auto s = matrix(100);
    // The start position counts from 1: row 4, column 5 is index 3 + 10 * 4 = 43, and the last of
    // the 3 x 2 values lands at 5 + 10 * 5 = 55. The sizes 99 and -7 do not match the header and
    // have no effect on the read. The lower case name still finds R3X2.
    getrsc(test_unit, "r3x2", s, 10, 10, 4, 5, 99, -7, lname, errmes);
    EXPECT_EQ(s[3 + 10 * 4], 1.0f);
    EXPECT_EQ(s[5 + 10 * 5], 6.0f);
    EXPECT_EQ(s[2 + 10 * 4], -1.0f);
    EXPECT_EQ(s[6 + 10 * 5], -1.0f);
    // 100 elements less the 6 that were read leave 94 untouched.
    EXPECT_EQ(std::count(s.begin(), s.end(), -1.0f), 94);

    auto v = matrix(10);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    // Position 3 is index 2, so the five values fill indexes 2 to 6. nr and nc are outputs here
    // and report the size found on the file.
    getrvn(test_unit, "VEC5", v, 10, 3, nr, nc, lname, errmes);
    EXPECT_EQ(v, (std::vector<float>{-1, -1, 1, 2, 3, 4, 5, -1, -1, -1}));
    EXPECT_EQ(nr, 5);
    EXPECT_EQ(nc, 1);
}

// Whole columns from a column on, and strings of the file's own length from
// an element on, lie in one run of the caller's array: they land as placed,
// and the elements round them stay as they were.
TEST(classic_headers, blocks_of_whole_columns_land_in_place)
{
    har_file f;
    set_echo("off");
    write_reals("C3X2", {3, 2});
    write_strings("STR4", {"ab", "cdef"}, 4);
    f.reindex();
    auto m = matrix(12);
    // Column 2 of an array with 3 rows starts at index 3, so the six values fill indexes 3 to 8
    // without a gap.
    getrsc(test_unit, "C3X2", m, 3, 4, 1, 2, 0, 0, lname, errmes);
    EXPECT_EQ(m, (std::vector<float>{-1, -1, -1, 1, 2, 3, 4, 5, 6, -1, -1, -1}));
    auto arr = texts(4, 4, "****");
    // Reading starts at element 2. The count passed is 0, yet both strings on the file are read.
    getcvc(test_unit, "STR4", arr, 4, 2, 0, 4, lname, errmes);
    EXPECT_EQ(arr[0].full(), "****");
    EXPECT_EQ(arr[1].full(), "ab  ");
    EXPECT_EQ(arr[2].full(), "cdef");
    EXPECT_EQ(arr[3].full(), "****");
}

TEST(classic_headers, character_headers_round_trip)
{
    har_file f;
    set_echo("off");
    write_strings("STRS", {"ab", "cdef", "g"}, 4);
    f.reindex();
    // Elements of 8 characters receive strings of 4, which shows that only the first 4 characters
    // are replaced and that padding on the file is copied too.
    auto arr = texts(6, 8, "********");
    getcvc(test_unit, "STRS", arr, 6, 2, 0, 4, lname, errmes);
    EXPECT_EQ(arr[0].full(), "********");
    EXPECT_EQ(arr[1].sub(1, 4), "ab  ");
    EXPECT_EQ(arr[2].sub(1, 4), "cdef");
    EXPECT_EQ(arr[3].sub(1, 4), "g   ");
    EXPECT_EQ(arr[3].full(), "g   ****");  // the rest of an element stays
    EXPECT_EQ(arr[4].full(), "********");
    EXPECT_EQ(lname, "Strings");

    auto again = texts(3, 4, "");
    std::int32_t ns = 0;
    std::int32_t chl = 0;
    // Unlike getcvc, this reader returns the number and the length of the strings to the caller.
    getcvn(test_unit, "STRS", again, 3, 1, ns, chl, lname, errmes);
    EXPECT_EQ(ns, 3);
    EXPECT_EQ(chl, 4);
    EXPECT_EQ(again[1].full(), "cdef");
}

TEST(classic_headers, integer_writers_take_the_block)
{
    har_file f;
    set_echo("off");
    std::vector<std::int32_t> m45(20);
    for (std::size_t k = 0; k < m45.size(); ++k) m45[k] = static_cast<std::int32_t>(k + 1);  // (r, c) = r + 4(c-1)
    // The block starts at row 2, column 3 and is 2 x 1. With r + 4(c-1) it holds 2 + 8 = 10 and 3
    // + 8 = 11, which is what the read below expects.
    putis(test_unit, "BLK", m45, 4, 5, 2, 3, 2, 1, "Block", errmes);
    std::vector<std::int32_t> m10(100);
    for (std::size_t k = 0; k < m10.size(); ++k) m10[k] = static_cast<std::int32_t>(k);
    // Three rows are taken from each of the first three columns of a 10 x 10 matrix, so the stored
    // values jump from 2 to 10 and from 12 to 20.
    putim(test_unit, "TOPL", m10, 10, 10, 3, 3, "Corner", errmes);
    // Three values from position 2 on: 8, 9 and 10, leaving out the 7.
    putiv(test_unit, "IVEC", std::vector<std::int32_t>{7, 8, 9, 10}, 4, 2, 3, 1, "Vector", errmes);
    f.reindex();

    std::vector<std::int32_t> got(2);
    getimc(test_unit, "BLK", got, 2, 1, 0, 0, lname, errmes);
    EXPECT_EQ(got, (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(lname, "Block");
    std::vector<std::int32_t> corner(9);
    getisc(test_unit, "TOPL", corner, 3, 3, 1, 1, 0, 0, lname, errmes);
    EXPECT_EQ(corner, (std::vector<std::int32_t>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
    std::vector<std::int32_t> vec(3);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    getivn(test_unit, "IVEC", vec, 3, 1, nr, nc, lname, errmes);
    EXPECT_EQ(vec, (std::vector<std::int32_t>{8, 9, 10}));
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(nc, 1);
}

TEST(classic_headers, putcv_without_strings_writes_an_empty_header)
{
    har_file f;
    set_echo("off");
    const auto arr = texts(2, 4, "abcd");
    putcv(test_unit, "NONE", arr, 2, 1, 0, 9, "Nothing", errmes);  // the length is not checked
    f.reindex();
    std::optional<std::vector<std::int32_t>> dims;
    std::int32_t c_len = -1;
    zq_header_interface::header_info_outputs out;
    out.dims = &dims;
    out.c_len = &c_len;
    zq_header_interface::get_header_info(test_unit, m_str::str("NONE"), std::nullopt, out);
    // The empty header keeps a single dimension of 0 and still records the length 9 it was given,
    // although the array elements have 4 characters.
    EXPECT_EQ(*dims, std::vector<std::int32_t>{0});
    EXPECT_EQ(c_len, 9);
}

// Headers with no rows or no columns are valid: written from, and read into,
// arrays of any size, even of no elements (each dimension of the block still
// within the view), the arrays left untouched.
TEST(classic_headers, headers_of_a_dimension_0_are_written_and_read)
{
    har_file f;
    set_echo("off");
    const std::vector<std::int32_t> none;
    putim(test_unit, "I2X0", none, 2, 0, 2, 0, "Two by none", errmes);
    // The source matrix is full of fives, but a block of 0 rows takes none of them and only its
    // shape is stored.
    putis(test_unit, "I0X3", std::vector<std::int32_t>(6, 5), 2, 3, 1, 1, 0, 3, "None by three", errmes);
    putiv(test_unit, "IV0", none, 0, 1, 0, 1, "Empty vector", errmes);
    write_reals("R0X1", {0, 1});
    write_reals("R3X0", {3, 0});
    f.reindex();
    // The result is dereferenced without a test, so the lambda may be called only for headers that
    // are on the file.
    const auto dims_of = [](std::string_view h) {
        std::optional<std::vector<std::int32_t>> dims;
        zq_header_interface::header_info_outputs out;
        out.dims = &dims;
        zq_header_interface::get_header_info(test_unit, m_str::str(h), std::nullopt, out);
        return *dims;
    };
    EXPECT_EQ(dims_of("I2X0"), (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(dims_of("I0X3"), (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(dims_of("IV0"), (std::vector<std::int32_t>{0, 1}));

    std::vector<std::int32_t> one{-1};
    // The view is declared 2 x 1 while the vector has a single element. That is accepted because a
    // header without columns stores nothing, and the -1 has to survive.
    getimc(test_unit, "I2X0", one, 2, 1, 0, 0, lname, errmes);
    EXPECT_EQ(one, std::vector<std::int32_t>{-1});
    EXPECT_EQ(lname, "Two by none");
    std::vector<std::int32_t> empty;
    getimc(test_unit, "I0X3", empty, 0, 3, 0, 0, lname, errmes);
    getisc(test_unit, "I2X0", empty, 2, 0, 1, 1, 0, 0, lname, errmes);
    // Both start at -1, so the 0 and the 1 can only come from the file.
    std::int32_t nr = -1;
    std::int32_t nc = -1;
    getivn(test_unit, "IV0", empty, 0, 1, nr, nc, lname, errmes);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(nc, 1);
    auto m = matrix(1);
    getrmc(test_unit, "R0X1", m, 1, 1, 0, 0, lname, errmes);
    EXPECT_EQ(m, matrix(1));
    std::vector<float> no_reals;
    getrmc(test_unit, "R0X1", no_reals, 0, 1, 0, 0, lname, errmes);
    getrsc(test_unit, "R3X0", m, 3, 1, 1, 1, 0, 0, lname, errmes);  // 3 rows of nothing
    EXPECT_EQ(m, matrix(1));
    getrvn(test_unit, "R0X1", no_reals, 0, 1, nr, nc, lname, errmes);
    EXPECT_EQ(nr, 0);
}

// One call and the echo it writes, under one echo setting.
struct echo_case {
    const char* what;
    const char* setting;
    // Copied into putcv_write_log_report for the duration of the call; without it putcv writes no
    // echo even when the setting is "on".
    bool putcv_flag;
    std::function<void()> call;
    // Compared with the whole captured output, so an empty text demands silence.
    std::string echo;
};

TEST(classic_headers, echo_transcript)
{
    // Returns a call bound to one header name. The pointer is captured by value and stays valid
    // because the names passed are string literals.
    const auto reals = [](const char* name) {
        return [name] {
            auto m = matrix(6);
            getrsc(test_unit, name, m, 3, 2, 1, 1, 0, 0, lname, errmes);
        };
    };
    const auto strings = [] {
        auto arr = texts(3, 4, "");
        // The strings on the file are 4 long, but 12 is passed on purpose: the echo repeats the
        // caller's number, not the file's.
        getcvc(test_unit, "STRS", arr, 3, 1, 0, 12, lname, errmes);
    };
    const auto strings_quiet = [] {
        auto arr = texts(3, 4, "");
        std::int32_t ns = 0;
        std::int32_t chl = 0;
        getcvn(test_unit, "STRS", arr, 3, 1, ns, chl, lname, errmes);
    };
    const auto integers = [](const char* name) {
        return [name] { putiv(test_unit, name, std::vector<std::int32_t>{1, 2, 3}, 3, 1, 3, 1, "I", errmes); };
    };
    const auto chars = [](const char* name) {
        return [name] { putcv(test_unit, name, texts(2, 4, "abcd"), 2, 1, 2, 4, "C", errmes); };
    };
    const std::string real_line = "   (Real matrix with 3 rows and 2 columns read. Header '";
    // Names that begin with two x's, in either case, are read and written without an echo, while
    // "XaXX" is echoed because only the start counts. putcv is the exception: with its flag on, it
    // echoes "XXWT" as well. "local" behaves like "on" in these rows, and "off" silences every
    // writer and reader, putcv included.
    const echo_case cases[] = {
        {"real on", "on", false, reals("R3X2"), real_line + "R3X2')\n"},
        {"real local", "local", false, reals("R3X2"), real_line + "R3X2')\n"},
        {"real off", "off", false, reals("R3X2"), ""},
        {"xxab", "on", false, reals("xxab"), ""},
        {"XXAB", "on", false, reals("XXAB"), ""},
        {"xXab", "on", false, reals("xXab"), ""},
        {"XaXX", "on", false, reals("XaXX"), real_line + "XaXX')\n"},
        {"getcvc shows spchl", "on", false, strings,
         "   (3 character strings, each of length 12 read. Header \"STRS\")\n"},
        {"getcvn never", "on", false, strings_quiet, ""},
        {"getisc", "on", false,
         [] {
             std::vector<std::int32_t> m(6);
             getisc(test_unit, "INTS", m, 3, 2, 1, 1, 0, 0, lname, errmes);
         },
         "   (Integer matrix with 3 rows and 1 columns read. Header 'INTS')\n"},
        {"putiv on", "on", false, integers("IVEC"),
         "   Integer matrix with 3 rows and 1 columns written. Header \"IVEC\"\n"},
        {"putiv local", "local", false, integers("IVEC"),
         "   Integer matrix with 3 rows and 1 columns written. Header \"IVEC\"\n"},
        {"putiv XXNB", "on", false, integers("XXNB"), ""},
        {"putiv off", "off", false, integers("IVEC"), ""},
        {"putcv before the flag", "on", false, chars("CHRS"), ""},
        {"putcv on", "on", true, chars("CHRS"), " 2 character strings, each of length 4 written. Header \"CHRS\".\n"},
        {"putcv local XX", "local", true, chars("XXWT"),
         " 2 character strings, each of length 4 written. Header \"XXWT\".\n"},
        {"putcv off", "off", true, chars("CHRS"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        har_file f;
        // The headers each case needs are written with the echo off; the setting under test
        // follows only after the index is rebuilt.
        set_echo("off");
        for (const char* name : {"R3X2", "XXAB", "XaXX"}) write_reals(name, {3, 2});
        write_strings("STRS", {"ab", "cdef", "g"}, 4);
        putiv(test_unit, "INTS", std::vector<std::int32_t>{4, 5, 6}, 3, 1, 3, 1, "Ints", errmes);
        f.reindex();
        set_echo(c.setting);
        zqbas1_variables::putcv_write_log_report = c.putcv_flag;
        // Capturing begins right before the call, so output from the preparation cannot get into
        // the comparison.
        testing::internal::CaptureStdout();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.echo);
        // The flag is global, and left on it would make a later putcv write an echo.
        zqbas1_variables::putcv_write_log_report = false;
    }
    // The setting outlasts this test, so the echo is switched on again for whatever runs next.
    set_echo("on");
}

}  // namespace

namespace {

struct stop_case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> expected;  // in the output, in this order
    // The exit code, which is 1 in all of these cases: they are errors of the caller or the file,
    // not internal ones.
    int code;
};

TEST(classic_headers, refusals)
{
    const stop_case cases[] = {
        {"header not on the file",
         [] {
             auto m = matrix(6);
             // The name is shown without its trailing blanks. The message names GETRSC although
             // getrmc was called, and the integer case below likewise names GETISC for getimc.
             getrmc(test_unit, "NONE  ", m, 3, 2, 0, 0, lname, errmes);
         },
         {" \n  There is no header 'NONE' on the file.", "GETRSC", "E-HEADER NOT FOUND"}, 1},
        {"character header not on the file",
         [] {
             auto arr = texts(2, 4, "");
             getcvc(test_unit, "NONE", arr, 2, 1, 0, 4, lname, errmes);
         },
         {"There is no header 'NONE' on the file.", "GETCVC", "E-HEADER NOT FOUND"}, 1},
        {"unit without an index",
         [] {
             std::vector<std::int32_t> m(6);
             // A unit that was never indexed gives the same message as a header that is absent
             // from the file.
             getimc(test_unit + 3, "R3X2", m, 3, 2, 0, 0, lname, errmes);
         },
         {"There is no header 'R3X2' on the file.", "GETISC", "E-HEADER NOT FOUND"}, 1},
        {"4 x 3 x 2 into a matrix",
         [] {
             auto m = matrix(100);
             // Room is not the problem, as 24 values would fit into 100 elements; a header with
             // three dimensions over 1 cannot be read as a matrix. The message lists all seven
             // dimensions, filled up with 1.
             getrsc(test_unit, "CUBE", m, 10, 10, 1, 1, 0, 0, lname, errmes);
         },
         {"Dimensions on File: 4 x 3 x 2 x 1 x 1 x 1 x 1", "Mismatch between on file dim and data dim"}, 1},
        {"matrix beyond the array from its start",
         [] {
             auto m = matrix(6);
             // Starting in row 2, three rows would end in row 4 of an array that has only 3.
             getrsc(test_unit, "R3X2", m, 3, 2, 2, 1, 0, 0, lname, errmes);
         },
         {"Header 'R3X2' of 3 x 2 does not fit in the array of 3 x 2 from position (2 x 1).",
          "E-Header does not fit in the array"}, 1},
        {"declared matrix larger than the array",
         [] {
             auto m = matrix(5);
             // The declared 3 x 2 would hold the header, but the vector behind it has 5 elements,
             // so its real size is checked as well.
             getrmc(test_unit, "R3X2", m, 3, 2, 0, 0, lname, errmes);
         },
         {"E-Header does not fit in the array"}, 1},
        {"vector too short",
         [] {
             auto v = matrix(10);
             std::int32_t nr = 0;
             std::int32_t nc = 0;
             // The vector has room for 10 values and the header holds 6, so length is not what is
             // refused: the second column has no place in a vector.
             getrvn(test_unit, "R3X2", v, 10, 1, nr, nc, lname, errmes);
         },
         {"Header 'R3X2' of 3 x 2 does not fit", "E-Header does not fit in the array"}, 1},
        {"strings longer than the elements",
         [] {
             auto arr = texts(3, 3, "");
             // The strings are 4 characters long and the elements 3; a read that would cut them is
             // refused.
             getcvc(test_unit, "STRS", arr, 3, 1, 0, 4, lname, errmes);
         },
         {"E-Header does not fit in the array"}, 1},
        {"putcv string length beyond the elements",
         [] {
             // The text is in place before the call, and it is what the stop prints, so a caller
             // can supply the explanation for a length of 5 in elements of 4.
             platform::ftext why(40, "E-Strings too long for me");
             putcv(test_unit, "NEWC", texts(1, 4, "abcd"), 1, 1, 1, 5, "C", why);
         },
         {"PUTCV", "E-Strings too long for me"}, 1},
        {"putcv past the end of the array",
         [] { putcv(test_unit, "NEWC", texts(3, 4, "abcd"), 3, 2, 3, 4, "C", errmes); },
         {"E-Header does not fit in the array"}, 1},
        {"putiv past the end of the vector",
         [] { putiv(test_unit, "NEWI", std::vector<std::int32_t>{1, 2, 3, 4}, 4, 3, 3, 1, "I", errmes); },
         {"Header 'NEWI' of 3 x 1 does not fit in the array of 4 x 1 from position (3 x 1).",
          "E-Header does not fit in the array"}, 1},
        {"putiv with a second column",
         [] { putiv(test_unit, "NEWI", std::vector<std::int32_t>{1, 2, 3, 4}, 4, 1, 2, 2, "I", errmes); },
         {"E-Header does not fit in the array"}, 1},
        {"putis block beyond the matrix",
         [] { putis(test_unit, "NEWI", std::vector<std::int32_t>(20), 4, 5, 4, 5, 2, 1, "I", errmes); },
         {"E-Header does not fit in the array"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        har_file f;
        set_echo("off");
        write_reals("R3X2", {3, 2});
        write_reals("CUBE", {4, 3, 2});
        write_strings("STRS", {"ab", "cdef", "g"}, 4);
        f.reindex();
        // Taken after the preparation, so that any later difference must come from the refused
        // call.
        const std::string before = f.bytes_on_file();
        const auto out = run_to_stop(c.call);
        EXPECT_EQ(out.code, c.code);
        std::size_t at = 0;
        for (const auto& e : c.expected) {
            const auto found = out.out.find(e, at);
            EXPECT_NE(found, std::string::npos) << e << "\n" << out.out;
            // Each search starts behind the previous hit, which enforces the order. A text that is
            // not found leaves the position alone, so the remaining texts are still checked.
            if (found != std::string::npos) at = found + e.size();
        }
        // A refused write must stop before its first byte reaches the file.
        EXPECT_EQ(f.bytes_on_file(), before);
        // The name must not be left registered for the unit either.
        EXPECT_FALSE(har_files::file_has_header(test_unit, "NEWC"));
    }
}

}  // namespace

namespace {

TEST(classic_headers, long_header_names_and_long_names)
{
    har_file f;
    set_echo("off");
    // 80 characters are more than lname can hold, so the value is read back into a field of 100 to
    // show that it was stored whole.
    const std::string long_lname(80, 'L');
    putiv(test_unit, "LONGNAME1", std::vector<std::int32_t>{5, 6}, 2, 1, 2, 1, "Long header name", errmes);
    putcv(test_unit, "LNAM", texts(1, 3, "xyz"), 1, 1, 1, 3, long_lname, errmes);
    f.reindex();
    std::vector<std::int32_t> v(2);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    // The name of 9 characters is found in lower case too, like the short names.
    getivn(test_unit, "longname1", v, 2, 1, nr, nc, lname, errmes);
    EXPECT_EQ(v, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(lname, "Long header name");
    platform::ftext wide(100);
    auto s = texts(1, 3, "");
    getcvc(test_unit, "LNAM", s, 1, 1, 0, 3, wide, errmes);
    EXPECT_EQ(wide, long_lname);
    EXPECT_EQ(s[0].full(), "xyz");
    std::int32_t version = 0;
    zq_header_interface::header_info_outputs out;
    out.version = &version;
    zq_header_interface::get_header_info(test_unit, m_str::str("LONGNAME1"), std::nullopt, out);
    // The header with the long name is recorded on the file as version 3.
    EXPECT_EQ(version, 3);
}

}  // namespace
