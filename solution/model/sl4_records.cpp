/*
 * Fetches small binary records, decodes their fields and checks header shapes, turning failures
 * into stops under the caller's routine name. On the sequential side pair_record builds on
 * read_fields, which builds on read_fields_or_short, and int_at and real_at decode the bytes
 * fetched. On the indexed side a string count or matrix shape is compared with what the caller
 * expects, so that a mismatch is reported by its numbers. No state is kept here, but each
 * sequential read uses up a record of the unit, so calls must follow the record order.
 */
#include "solution/model/sl4_records.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/header_queries.h"
#include "har/seq_records.h"
#include "platform/units.h"
#include "solution/model/sl4_headers.h"

namespace units = platform::units;

namespace sl4_records {

int read_fields_or_short(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes)
{
    const int ios = units::read_record(unit, bytes.data(), bytes.size());
    if (ios == 0 || ios == units::ios_short_record) return ios;
    // Of the remaining statuses, a negative one is reported as the end of the file and a positive
    // one as a read error.
    seq_records::stop_read(routine, ios < 0 ? "E--END OF FILE DURING READ" : "E-Read error", ios, unit);
}

void read_fields(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes)
{
    const int ios = read_fields_or_short(unit, routine, bytes);
    // Only the short-record status can arrive here, since other failures have already stopped the
    // run.
    if (ios != 0) seq_records::stop_read(routine, "E-Read error", ios, unit);
}

std::int32_t int_at(std::span<const std::uint8_t> bytes, std::size_t at) { return seq_records::int32_at(bytes, at); }

float real_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Reinterprets the four bytes as a float; a numeric conversion of the integer would give a
    // different value.
    return std::bit_cast<float>(static_cast<std::uint32_t>(seq_records::int32_at(bytes, at)));
}

void pair_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& first,
                 std::int32_t& second)
{
    std::array<std::uint8_t, 12> bytes{};
    // Prefix at bytes 0 to 3, integers at 4 and 8.
    read_fields(unit, routine, bytes);
    prefix = std::string_view(reinterpret_cast<const char*>(bytes.data()), 4);
    first = int_at(bytes, 4);
    second = int_at(bytes, 8);
}

std::vector<platform::ftext> read_ha_strings(std::string_view routine, std::int32_t unit, std::string_view header,
                                             std::int32_t count, std::int32_t len)
{
    // One element is kept even when count is 0, so that the capacity given to getcvc is at least
    // 1.
    std::vector<platform::ftext> strings(static_cast<std::size_t>(std::max(count, 1)),
                                         platform::ftext(static_cast<std::size_t>(len)));
    platform::ftext lname(70);
    platform::ftext errmes(80);
    // Must precede getcvc, so that a wrong number of strings stops with the size message.
    sl4_headers::expect_strings(routine, unit, header, count);
    getcvc(unit, header, strings, std::max(count, 1), 1, count, len, lname, errmes);
    sl4_headers::stop_on_error(routine, errmes);
    return strings;
}

void shape_of(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t& rows,
              std::int64_t& cols)
{
    sl4_headers::ha_items(routine, unit, header);
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = 0;
    std::int32_t numdim = 0;
    char found = ' ';
    platform::ftext errmes(80);
    hahmdv3(unit, header, false, false, false, ' ', found, numdim, dims, total, basic, lenstrings, errmes);
    sl4_headers::stop_on_error(routine, errmes);
    rows = numdim >= 1 ? dims[0] : 1;
    cols = 1;
    // Later dimensions fold into one column count: 3x4x2 gives 3 rows and 8 columns, and a single
    // dimension gives 1 column.
    for (std::size_t k = 1; k < static_cast<std::size_t>(numdim) && k < max_query_dims; ++k) cols *= dims[k];
}

void expect_matrix(std::string_view routine, std::int32_t unit, std::string_view header, std::int64_t rows,
                   std::int64_t cols)
{
    if (!sl4_headers::has_header(unit, header)) return;
    std::int64_t r = 0;
    std::int64_t c = 0;
    shape_of(routine, unit, header, r, c);
    if (r == rows && c == cols) return;
    termination::error_stop_and_end(routine,
                      "E-Header \"" + std::string(header) + "\" is " + std::to_string(r) + "x" + std::to_string(c) +
                          ", expected " + std::to_string(rows) + "x" + std::to_string(cols),
                      termination::et_message);
}

void lval_skip(std::string_view routine, std::int64_t offset, std::int64_t tlval)
{
    zq_output::zq_to_out_4("t", 0, "LvalSkip=", m_str::str_from_int8(offset), ", TLVAL=", m_str::str_from_int8(tlval));
    termination::error_stop_and_end(routine, "E-LvalSkip problem", termination::et_internal);
}

std::string numbered_header(std::int64_t h, char letter, std::string_view routine, std::string_view message)
{
    // The range check also keeps the padding length from wrapping below zero: 12 with 'S' takes
    // one zero and gives "012S", while 1000 would have four digits.
    if (h < 1 || h > 999) termination::error_stop_and_end(routine, message, termination::et_internal);
    const std::string digits = std::to_string(h);
    return std::string(3 - digits.size(), '0') + digits + letter;
}

}  // namespace sl4_records
