/*
 * Finds, measures and reads headers of a solution file in both storage forms, and stops under the
 * calling routine's name when a size does not fit. In the sequential form order matters: find_4b
 * places the unit, peek_4b_count looks at the count, and an array read follows. In the "ha" form
 * headers are looked up by name, and a query gives the size before the read. Counts can be held
 * against the bytes of the file before room is made for their items. read_variable_letters joins
 * these steps for tables of one letter per variable.
 */
#include "solution/model/sl4_headers.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/termination.h"
#include "har/har_classic_common.h"
#include "har/har_classic_get.h"
#include "har/har_files.h"
#include "har/header_queries.h"
#include "har/seq_records.h"
#include "platform/units.h"

namespace sl4_headers {

namespace units = platform::units;
using platform::ftext;
using termination::et_message;

namespace {

constexpr std::string_view blank_prefix = "    ";

// Message text for a single library call; it is dropped afterwards unless stop_on_error is given
// it.
ftext work_errmes() { return ftext(80); }

// Padding is cut, so a header held as "AB" and two blanks is shown as "AB".
std::string quoted(std::string_view header) { return "\"" + std::string(ftext::trim_right(header)) + "\""; }

// What holds the items of a count: the whole file or its rest.
enum class room { whole_file, rest_of_file };

// A count refused against the bytes that must hold its items: the message
// gives the count and the most those bytes can hold.
[[noreturn]] void count_out_of_range(std::string_view routine, std::string_view header, std::int32_t count,
                                     std::int64_t most, std::int64_t bytes, room where)
{
    const std::string in = where == room::whole_file ? "a file of " + std::to_string(bytes) + " bytes"
                                                     : "the " + std::to_string(bytes) + " bytes left of the file";
    stop(routine,
         "E-Count out of range in header " + quoted(header) + ": " + std::to_string(count) + " items, at most " +
             std::to_string(most) + " in " + in,
         et_message);
}

// Bytes from the unit's position to the end of the file.
std::int64_t rest_of_file(std::int32_t unit)
{
    units::unit_info info;
    units::inquire(unit, info);
    // The position counts from 1: in a file of 100 bytes, position 21 has 20 bytes behind it and
    // 80 left.
    return info.size - (info.position - 1);
}

// A count of items of item_bytes each (at least 4 on file) against bytes.
void check_count(std::string_view routine, std::string_view header, std::int32_t count, std::int64_t bytes,
                 std::int32_t item_bytes, room where)
{
    // A negative rest counts as no bytes and an item size below 1 as 1, which keeps the division
    // defined. With 100 bytes and items of 12, most is 8: a count of 8 passes and 9 stops. Record
    // overhead is not deducted, so this is an upper limit and not an exact size.
    const std::int64_t most = std::max<std::int64_t>(bytes, 0) / std::max(item_bytes, 1);
    if (count < 0 || count > most) count_out_of_range(routine, header, count, most, bytes, where);
}

void check_4b_count(std::string_view routine, std::string_view header, std::int32_t count, std::int64_t rest)
{
    check_count(routine, header, count, rest, 4, room::rest_of_file);
}

[[noreturn]] void wrong_size(std::string_view routine, std::string_view header, const std::string& found,
                             const std::string& expected)
{
    stop(routine, "E-Header " + quoted(header) + " is " + found + ", expected " + expected, et_message);
}

// The size of an "ha" header as the query gives it; shape_of leaves at least two entries in dims.
struct ha_shape {
    char type = ' ';
    std::vector<std::int64_t> dims;
};

ha_shape shape_of(std::int32_t unit, std::string_view header)
{
    ha_shape shape;
    std::int32_t numdim = 0;
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = 0;
    ftext errmes = work_errmes();
    hahmdv3(unit, header, false, false, false, ' ', shape.type, numdim, dims, total, basic, lenstrings, errmes);
    // Only the first numdim entries of the fixed array are taken. A single dimension gets a second
    // one of 1, so a vector of 7 becomes 7x1 and can be compared as a column.
    shape.dims.assign(dims.begin(), dims.begin() + std::max(numdim, 1));
    if (shape.dims.size() < 2) shape.dims.push_back(1);
    return shape;
}

std::string size_text(const std::vector<std::int64_t>& dims)
{
    std::string text;
    for (std::size_t k = 0; k < dims.size(); ++k) text += (k > 0 ? "x" : "") + std::to_string(dims[k]);
    return text;
}

}  // namespace

// The one way out for the checks here. It must not return: count_out_of_range and wrong_size are
// declared [[noreturn]] and end with this call.
void stop(std::string_view routine, std::string_view message, std::int32_t error_type)
{
    seq_records::stop(routine, message, error_type);
}

// A text that is_error does not count as an error passes, and the caller goes on.
void stop_on_error(std::string_view routine, const ftext& errmes)
{
    if (errmes.is_error()) stop(routine, errmes.full(), et_message);
}

// Narrows totals that were summed in 64 bits: 2147483647 passes, 2147483648 stops.
std::int32_t fit_int32(std::string_view routine, std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        stop(routine, "E-Solution file too large for this program", et_message);
    return static_cast<std::int32_t>(value);
}

// An absent header is an answer and not a failure, so the error text is not looked at. After true
// the unit stands where the count and array reads expect it, and nothing may move it in between.
bool find_4b(std::int32_t unit, std::string_view header)
{
    bool found = false;
    ftext prefix(4);
    ftext errmes = work_errmes();
    psfils(unit, header, prefix, found, errmes);
    return found;
}

std::int32_t peek_4b_count(std::string_view routine, std::int32_t unit, std::string_view header)
{
    // Measured before the count is looked at, so it covers the record holding the count as well as
    // the items.
    const std::int64_t rest = rest_of_file(unit);
    std::int32_t count = 0;
    ftext errmes = work_errmes();
    rhmd1v2(unit, true, true, count, errmes);
    check_4b_count(routine, header, count, rest);
    return count;
}

void check_ha_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t count)
{
    check_file_count(routine, unit, header, count, 4);
}

// The limit is the whole file, since a header found by name says nothing about the unit's
// position. When the size cannot be learned the count goes unchecked.
void check_file_count(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t count,
                      std::int32_t item_bytes)
{
    units::unit_info info;
    if (units::inquire(unit, info) != 0 || info.size < 0) return;
    check_count(routine, header, count, info.size, item_bytes, room::whole_file);
}

void read_4b_record(std::string_view routine, std::int32_t unit, std::string_view header,
                    std::vector<std::uint8_t>& rec)
{
    const int ios = units::read_record(unit, rec);
    if (ios != 0) seq_records::stop_read(routine, "E-Unable to read header " + quoted(header), ios, unit);
}

// Reads past the count record, where peek_4b_count is followed by a read of the whole array. The
// first 4 of the 8 bytes are the prefix and the count is in the next 4; the rest is measured after
// this record.
std::int32_t read_4b_count_record(std::string_view routine, std::int32_t unit, std::string_view header)
{
    std::uint8_t rec[8];
    const int ios = units::read_record(unit, rec, sizeof rec);
    if (ios != 0) seq_records::stop_read(routine, "E-Unable to read header " + quoted(header), ios, unit);
    const std::int32_t count = seq_records::int32_at(rec, 4);
    check_4b_count(routine, header, count, rest_of_file(unit));
    return count;
}

std::int32_t read_4b_ints(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr)
{
    std::int32_t total = 0;
    ftext prefix(4);
    ftext errmes = work_errmes();
    r1i1bd(unit, dimarr, dimnam, arr, 1, total, blank_prefix, prefix, errmes);
    return total;
}

// arrst is the first element to fill, so a table can be placed behind one already in arr;
// read_4b_ints starts at element 1.
std::int32_t read_4b_strings(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<ftext> arr,
                             std::int32_t arrst)
{
    std::int32_t total = 0;
    ftext prefix(4);
    ftext errmes = work_errmes();
    r1c1bd(unit, dimarr, dimnam, arr, arrst, total, blank_prefix, prefix, errmes);
    return total;
}

void read_4b_ints_exact(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected,
                        std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr)
{
    // The array read is given only the capacity. With expected 5 and dimarr 10, a count of 7 would
    // fit the array, so it has to be refused here.
    const std::int32_t count = peek_4b_count(routine, unit, header);
    if (count != expected) wrong_size(routine, header, std::to_string(count) + "x1", std::to_string(expected) + "x1");
    read_4b_ints(unit, dimarr, dimnam, arr);
}

bool has_header(std::int32_t unit, std::string_view header) { return har_files::file_has_header(unit, header); }

void expect_column(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected)
{
    // An absent header passes, and is left for the read that follows to report.
    if (!has_header(unit, header)) return;
    const ha_shape shape = shape_of(unit, header);
    // The product of the dimensions after the first: 7x1x1 is accepted as a column of 7, while 7x2
    // is refused even though its first dimension matches.
    std::int64_t rest = 1;
    for (std::size_t k = 1; k < shape.dims.size(); ++k) rest *= shape.dims[k];
    if (shape.dims[0] == expected && rest == 1) return;
    wrong_size(routine, header, size_text(shape.dims), std::to_string(expected) + "x1");
}

// Compares the number of strings and not their length; read_ha_strings is the one that can test
// the length.
void expect_strings(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected)
{
    if (!has_header(unit, header)) return;
    const ha_shape shape = shape_of(unit, header);
    if (shape.dims[0] == expected) return;
    stop(routine,
         "E-Header " + quoted(header) + " has " + std::to_string(shape.dims[0]) + " string(s), expected " +
             std::to_string(expected),
         et_message);
}

// rdim is the room in arr and expected the rows asked for, so arr may be larger than the column.
void read_ha_column(std::string_view routine, std::int32_t unit, std::string_view header, std::int32_t expected,
                    std::span<std::int32_t> arr, std::int32_t rdim)
{
    expect_column(routine, unit, header, expected);
    ftext lname(70);
    ftext errmes = work_errmes();
    getimc(unit, header, arr, rdim, 1, expected, 1, lname, errmes);
    stop_on_error(routine, errmes);
}

// For a vector whose size is not known beforehand: dimarr is the limit and the rows read are
// returned. A header with more than one column is refused after the read, with the caller's own
// text.
std::int32_t read_ha_vector(std::string_view routine, std::int32_t unit, std::string_view header,
                            std::span<std::int32_t> arr, std::int32_t dimarr, std::string_view column_problem)
{
    std::int32_t nrread = 0;
    std::int32_t ncread = 0;
    ftext lname(70);
    ftext errmes = work_errmes();
    getivn(unit, header, arr, dimarr, 1, nrread, ncread, lname, errmes);
    stop_on_error(routine, errmes);
    if (ncread != 1) stop(routine, column_problem, termination::et_internal);
    return nrread;
}

std::int32_t read_ha_strings(std::string_view routine, std::int32_t unit, std::string_view header,
                             std::span<ftext> arr, std::int32_t dimarr, std::int32_t length,
                             std::string_view length_problem)
{
    std::int32_t nsread = 0;
    std::int32_t chl = 0;
    ftext lname(70);
    ftext errmes = work_errmes();
    getcvn(unit, header, arr, dimarr, 1, nsread, chl, lname, errmes);
    stop_on_error(routine, errmes);
    // A length of 0 or less turns this test off, for callers that take strings of whatever length
    // the file has.
    if (length > 0 && chl != length) stop(routine, length_problem, termination::et_internal);
    return nsread;
}

// Gives the number of items without reading them, and stops when the header is absent or its size
// cannot be had.
std::int32_t ha_items(std::string_view routine, std::int32_t unit, std::string_view header)
{
    if (!har_classic::require_header(routine, unit, header)) stop(routine, "E-HEADER NOT FOUND", et_message);
    std::int32_t ndata = 0;
    ftext errmes = work_errmes();
    hahmd1(unit, header, ndata, errmes);
    stop_on_error(routine, errmes);
    return ndata;
}

// Holds at least one element even when n is 0 or negative, so a reader is never handed an empty
// array.
std::vector<ftext> letters(std::int32_t n) { return std::vector<ftext>(static_cast<std::size_t>(std::max(n, 1)), ftext(1)); }

// Adds up the sizes marked 'k' and skips negative ones: sizes 3, 5, 2 with letters k, u, k give 5.
// Both spans must hold numst entries. The sum is 64-bit, and fit_int32 can narrow it.
std::int64_t known_elements(std::int32_t numst, std::span<const std::int32_t> ssz, std::span<const char> stelst)
{
    std::int64_t total = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(numst, 0)); ++k)
        if (ssz[k] >= 0 && stelst[k] == 'k') total += ssz[k];
    return total;
}

// Ends at the shortest of n, from and out; entries of out beyond that keep their old values.
void copy_letters(std::span<const ftext> from, std::int32_t n, std::span<char> out)
{
    for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < from.size() && static_cast<std::size_t>(k) < out.size(); ++k)
        out[static_cast<std::size_t>(k)] = from[static_cast<std::size_t>(k)].first();
}

}  // namespace sl4_headers

namespace sl4_headers {

namespace {

// "4b": the letters after the header, their count checked first.
bool read_4b_letters(const letter_header& h, std::int32_t unit, std::int32_t n, std::span<ftext> letters_read)
{
    if (!find_4b(unit, h.header)) return false;
    // The count must equal n before the strings are read, since the array was sized from n and not
    // from the file.
    if (peek_4b_count(h.routine, unit, h.header) != n) stop(h.routine, h.count_problem, termination::et_internal);
    read_4b_strings(unit, static_cast<std::int32_t>(letters_read.size()), h.capacity_name, letters_read);
    return true;
}

// "ha": a character header of n strings of one character.
bool read_ha_letters(const letter_header& h, std::int32_t unit, std::int32_t n, std::span<ftext> letters_read)
{
    if (!has_header(unit, h.header)) return false;
    const auto capacity = static_cast<std::int32_t>(letters_read.size());
    // Without a length text the number of strings is queried first and exactly n are read. With
    // one, whatever the header holds is read, up to the capacity, and a wrong length or a wrong
    // number then stops with that same text.
    if (h.ha_length_problem.empty()) {
        expect_strings(h.routine, unit, h.header, n);
        ftext lname(70);
        ftext errmes = work_errmes();
        getcvc(unit, h.header, letters_read, capacity, 1, n, 1, lname, errmes);
        stop_on_error(h.routine, errmes);
    } else if (read_ha_strings(h.routine, unit, h.header, letters_read, capacity, 1, h.ha_length_problem) != n) {
        stop(h.routine, h.ha_length_problem, termination::et_internal);
    }
    return true;
}

}  // namespace

// A form that is neither of the two gives false, the same answer as an absent header. In both
// cases out is left as it was, because letters are copied only after a read.
bool read_variable_letters(const letter_header& h, const sl4_file::handle& file, std::int32_t n, std::span<char> out)
{
    std::vector<ftext> letters_read = letters(n);
    const bool read = file.is_4b()   ? read_4b_letters(h, file.unit, n, letters_read)
                      : file.is_ha() ? read_ha_letters(h, file.unit, n, letters_read)
                                     : false;
    if (read) copy_letters(letters_read, n, out);
    return read;
}

}  // namespace sl4_headers
