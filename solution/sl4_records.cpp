/*
 * Gives the solution-file readers their record reads for the sequential form and their header
 * checks for the "ha" form. Small records are read into a fixed byte buffer and decoded by offset,
 * four bytes to a field. The shape checks ask for a header's dimensions and compare them with the
 * expected ones, so that a mismatch is reported before the data is read. Failures go through the
 * stop routines and do not come back to the caller.
 */
#include "solution/sl4_records.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "har/har_files.h"
#include "har/header_queries.h"
#include "har/marker_headers.h"
#include "har/seq_records.h"
#include "platform/units.h"

namespace units = platform::units;

namespace {

std::string dims_text(std::int64_t rows, std::int64_t cols)
{
    return std::to_string(rows) + "x" + std::to_string(cols);
}

// A header the unit does not hold is reported as the classic getters do.
void require_header(std::int32_t unit, std::string_view header, std::string_view routine)
{
    if (har_files::file_has_header(unit, header)) return;
    zq_output::zq_to_out_1("t", 0, m_str::str(" There is no header '" + std::string(header) + "' on the file."));
    sl4_records::stop(routine, "E-HEADER NOT FOUND", termination::et_message);
}

}  // namespace

namespace sl4_records {

std::string form_of(std::int32_t unit, bool knowreadtype, std::string_view readtype, platform::ftext& errmes)
{
    // The text has a fixed length of two, so both ways of finding the form return two characters.
    platform::ftext form(2);
    if (knowreadtype)
        form = readtype.substr(0, std::min<std::size_t>(2, readtype.size()));
    else
        zqflwt("rd", unit, form, errmes);
    return std::string(form.full());
}

int read_fields_or_short(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes)
{
    const int ios = units::read_record(unit, bytes.data(), bytes.size());
    // A short record is left for the caller to judge; the other failures stop here, a negative
    // status as the end of the file.
    if (ios == 0 || ios == units::ios_short_record) return ios;
    seq_records::stop_read(routine, ios < 0 ? "E--END OF FILE DURING READ" : "E-Read error", ios, unit);
}

void read_fields(std::int32_t unit, std::string_view routine, std::span<std::uint8_t> bytes)
{
    const int ios = read_fields_or_short(unit, routine, bytes);
    // The only nonzero status that can arrive here is the short record, since the others have
    // already stopped the run.
    if (ios != 0) seq_records::stop_read(routine, "E-Read error", ios, unit);
}

std::int32_t int_at(std::span<const std::uint8_t> bytes, std::size_t at) { return seq_records::int32_at(bytes, at); }

float real_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The four bytes are taken over as a bit pattern, not converted as a number: 0x3F800000 gives
    // 1.0, not 1065353216.0.
    return std::bit_cast<float>(static_cast<std::uint32_t>(seq_records::int32_at(bytes, at)));
}

void count_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& count)
{
    std::array<std::uint8_t, 8> bytes{};
    read_fields(unit, routine, bytes);
    // Bytes 0 to 3 are the prefix and 4 to 7 the count; a record under 8 bytes has already stopped
    // the run.
    prefix = std::string_view(reinterpret_cast<const char*>(bytes.data()), 4);
    count = int_at(bytes, 4);
}

void pair_record(std::int32_t unit, std::string_view routine, platform::ftext& prefix, std::int32_t& first,
                 std::int32_t& second)
{
    // The prefix is at 0 and the two integers at 4 and 8; whatever a longer record holds after
    // them is not looked at.
    std::array<std::uint8_t, 12> bytes{};
    read_fields(unit, routine, bytes);
    prefix = std::string_view(reinterpret_cast<const char*>(bytes.data()), 4);
    first = int_at(bytes, 4);
    second = int_at(bytes, 8);
}

void shape_of(std::int32_t unit, std::string_view header, std::int64_t& rows, std::int64_t& cols,
              std::string_view routine, platform::ftext& errmes)
{
    require_header(unit, header, routine);
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = 0;
    std::int32_t numdim = 0;
    char found = ' ';
    hahmdv3(unit, header, false, false, false, ' ', found, numdim, dims, total, basic, lenstrings, errmes);
    stop_on_error(routine, errmes);
    rows = numdim >= 1 ? dims[0] : 1;
    cols = 1;
    // The dimensions after the first are multiplied together, so a 5x3x2 header counts as 5 rows
    // and 6 columns, and one of the single dimension 5 as 5x1. The second test keeps k inside
    // dims.
    for (std::int32_t k = 1; k < numdim && k < static_cast<std::int32_t>(max_query_dims); ++k) cols *= dims[k];
}

void check_shape(std::int32_t unit, std::string_view header, std::int64_t rows, std::int64_t cols,
                 std::string_view routine, platform::ftext& errmes)
{
    std::int64_t r = 0;
    std::int64_t c = 0;
    shape_of(unit, header, r, c, routine, errmes);
    if (r == rows && c == cols) return;
    stop(routine, "E-Header \"" + std::string(header) + "\" is " + dims_text(r, c) + ", expected " +
                      dims_text(rows, cols), termination::et_message);
}

void check_strings(std::int32_t unit, std::string_view header, std::int64_t count, std::string_view routine,
                   platform::ftext& errmes)
{
    std::int64_t r = 0;
    std::int64_t c = 0;
    shape_of(unit, header, r, c, routine, errmes);
    // Only the rows are compared, since they give the number of strings; the columns play no part.
    if (r == count) return;
    stop(routine, "E-Header \"" + std::string(header) + "\" has " + std::to_string(r) + " strings, expected " +
                      std::to_string(count), termination::et_message);
}

void stop_on_error(std::string_view routine, const platform::ftext& errmes)
{
    if (errmes.is_error()) stop(routine, errmes.full(), termination::et_message);
}

void stop(std::string_view routine, std::string_view message, std::int32_t error_type)
{
    seq_records::stop(routine, message, error_type);
}

std::string numbered_header(std::int64_t h, char letter, std::string_view routine, std::string_view message)
{
    // The upper limit keeps the number within three digits. Without it the unsigned subtraction
    // below would wrap round for 1000. Number 12 with the letter 'S' gives "012S".
    if (h < 1 || h > 999) stop(routine, message, termination::et_internal);
    std::string name = std::to_string(h);
    return std::string(3 - name.size(), '0') + name + letter;
}

}  // namespace sl4_records
