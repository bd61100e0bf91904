/*
 * Finds the type, shape and number of data items of a header by two routes. One compiles metadata
 * from the header model in the unit's index and derives the dimensions and total from it; the
 * 4-byte variants narrow that result. The other reads an array's first record at the unit's
 * current position, takes the total from the fields after the prefix, and then either goes back or
 * moves past the rest of the array. rhmdv2 chooses the route by read style and settles what
 * happens when the header is missing.
 */
#include "har/header_queries.h"

#include <limits>
#include <string>
#include <vector>

#include "core/input_file_notes.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "har/har_files.h"
#include "har/seq_records.h"
#include "har/zq_header_interface.h"
#include "hartext/zqcdt2.h"
#include "platform/units.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using seq_records::stop;
using termination::et_internal;
using termination::et_message;

// The product of the dimensions, held at the largest 8-byte integer.
std::int64_t product_of(const std::vector<std::int64_t>& dims)
{
    // Without dimensions the product stays 1; 2, 3 and 4 give 24. The loop returns at the first
    // overflow, because the builtin has by then stored a wrapped product.
    std::int64_t product = 1;
    for (const std::int64_t d : dims)
        if (__builtin_mul_overflow(product, d, &product)) return std::numeric_limits<std::int64_t>::max();
    return product;
}

// The fields after the prefix of an array record: records to come and total.
struct array_head {
    std::int32_t krec = 0;
    std::int32_t total = 0;
};

array_head read_stream_head(std::int32_t unit, std::size_t plen, bool noskip, ftext& prefix, ftext& errmes)
{
    const std::int64_t pos = seq_records::stream_position(unit);
    std::vector<std::uint8_t> rec;
    std::int64_t next = 0;
    const std::int32_t ios = seq_records::read_stream_record(unit, pos, rec, next);
    if (ios != 0) seq_records::stop_read("RHMD1V2", errmes.full(), ios, unit);
    // Two 4-byte integers must follow the prefix. With a prefix of 4 the record needs 12 bytes:
    // prefix in bytes 0 to 3, krec in 4 to 7, total in 8 to 11.
    if (rec.size() < plen + 8) stop("RHMD1V2", errmes.full(), termination::et_read, units::ios_short_record, unit);
    prefix = std::string_view(reinterpret_cast<const char*>(rec.data()), plen);
    // Back to the start of the record just read.
    if (noskip) units::read_at(unit, pos, nullptr, 0);
    return {seq_records::int32_at(rec, plen), seq_records::int32_at(rec, plen + 4)};
}

array_head read_sequential_head(std::int32_t unit, std::size_t plen, bool noskip, ftext& prefix, ftext& errmes)
{
    std::vector<std::uint8_t> head(plen + 8);
    const int ios = units::read_record(unit, head.data(), head.size());
    if (ios != 0) seq_records::stop_read("RHMD1V2", errmes.full(), ios, unit);
    prefix = std::string_view(reinterpret_cast<const char*>(head.data()), plen);
    // Reading moved the unit past the whole record, so going back takes one record backspaced, not
    // a byte position as on a stream unit.
    if (noskip) units::backspace(unit);
    return {seq_records::int32_at(head, plen), seq_records::int32_at(head, plen + 4)};
}

}  // namespace

void hahmdv3(std::int32_t thisunit, std::string_view header, bool, bool, bool knowtp, char exdatatp1,
             char& founddatatp1, std::int32_t& numdim, std::array<std::int64_t, max_query_dims>& dimsz,
             std::int64_t& totalhere, zqbas1_procedures::tphabasicinfo& thishabasicinfo, std::int32_t& lenstrings,
             ftext& errmes)
{
    const zq_callinfo::scope trace("HAHMDV3");
    header_index_types::header_index_ptr hindex;
    har_files::get_header_index(thisunit, header, hindex, false);
    zq_header_interface::har_meta_type meta;
    zq_header_interface::compile_meta_of_header(*hindex, m_str::str(header), m_str::str("DATA"), meta);
    zq_header_interface::meta_to_basic(meta, thishabasicinfo);
    founddatatp1 = meta.data_type;
    lenstrings = meta.max_str_len_data;
    const std::vector<std::int64_t>& dims = *meta.dims;
    numdim = static_cast<std::int32_t>(dims.size());
    // Dimensions beyond numdim read as 1. numdim itself is the real count and can exceed the 15
    // stored here, so callers must bound their loops by max_query_dims too.
    dimsz.fill(1);
    for (std::size_t k = 0; k < dims.size() && k < max_query_dims; ++k) dimsz[k] = dims[k];
    // A "1C" header counts strings, so dimensions 40 and 12 give 40, not 480. Other types multiply
    // all dimensions, including those that dimsz has no room for.
    totalhere = meta.dtype.full() == "1C" ? dimsz[0] : product_of(dims);
    // dims refers to data reached through meta, so everything taken from it has to be settled
    // before this call.
    zq_header_interface::destroy_meta(meta);
    // The outputs are already filled here, and without knowtp exdatatp1 is not looked at.
    if (!knowtp) return;
    bool dtok = false;
    zqcdt2(false, std::string_view(&exdatatp1, 1), std::string_view(&founddatatp1, 1), dtok, errmes);
    if (!dtok) stop("HAHMDV3", "E-Unexpected data type", et_message);
}

void hahmd7(std::int32_t thisunit, std::string_view header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, max_query_dims>& dimsz,
            std::int32_t& totalhere, ftext& errmes)
{
    const zq_callinfo::scope trace("HAHMD7");
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = 0;
    hahmdv3(thisunit, header, findheaderfirst, backspaceatend, knowtp, exdatatp1, founddatatp1, numdim, dims, total,
            basic, lenstrings, errmes);
    // Only values up to 2147483647 come through unchanged; a caller that expects larger counts
    // needs hahmdv3.
    for (std::size_t k = 0; k < max_query_dims; ++k) dimsz[k] = static_cast<std::int32_t>(dims[k]);
    totalhere = static_cast<std::int32_t>(total);
    // Renamed only after the call, so that the type check in hahmdv3 still sees the real 'd'.
    if (founddatatp1 == 'd') founddatatp1 = 'r';
}

namespace {

std::int32_t items_of(std::int32_t unit, std::string_view header, bool flags, ftext& errmes)
{
    char found = ' ';
    std::int32_t numdim = 0;
    std::array<std::int32_t, max_query_dims> dims{};
    std::int32_t total = 0;
    // The '?' is a filler, as knowtp is false. flags reaches only the two parameters that hahmdv3
    // ignores, so hahmd0 and hahmd1 give the same count.
    hahmd7(unit, header, flags, flags, false, '?', found, numdim, dims, total, errmes);
    return total;
}

}  // namespace

void hahmd0(std::int32_t thisunit, std::string_view thisheader, std::int32_t& ndata, ftext& errmes)
{
    const zq_callinfo::scope trace("HAHMD0");
    ndata = items_of(thisunit, thisheader, false, errmes);
}

void hahmd1(std::int32_t unit, std::string_view header, std::int32_t& ndata, ftext& errmes)
{
    const zq_callinfo::scope trace("HAHMD1");
    ndata = items_of(unit, header, true, errmes);
}

void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, ftext& errmes)
{
    const zq_callinfo::scope trace("RHMD1V2");
    const std::size_t plen = isblnk ? 4 : 0;
    ftext prefix(4);
    const array_head head = seq_records::is_stream_unit(unit) ? read_stream_head(unit, plen, noskip, prefix, errmes)
                                                              : read_sequential_head(unit, plen, noskip, prefix, errmes);
    ndata = head.total;
    // With noskip the unit is already back at the first record. A krec of 1 or less means that the
    // record just read was the array's last, so nothing is left to pass over.
    if (noskip || head.krec <= 1) return;
    // Only records that begin with blanks can be passed over. Without them an array of several
    // records stops here, while one of a single record, or a noskip query, has already returned.
    if (!isblnk) stop("RHMD1V2", "Deprecated feature HAR without blank", et_message);
    skarb(unit, 1, "    ", prefix, errmes);
}

void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, ftext& errmes)
{
    const zq_callinfo::scope trace("RHMD1 ");
    rhmd1v2(unit, isblnk, false, ndata, errmes);
}

void rhmdv2(std::int32_t thisunit, std::string_view readstyle, std::string_view header, bool headermustexist,
            bool& found, std::int32_t& ndata, ftext& errmes)
{
    const zq_callinfo::scope trace("RHMDV2");
    // Trailing blanks do not count, so "ha  " selects the index route; the comparison is
    // case-sensitive.
    const std::string_view style = ftext::trim_right(readstyle);
    found = false;
    if (style == "ha") {
        found = har_files::file_has_header(thisunit, header);
        if (found) hahmd0(thisunit, header, ndata, errmes);
    } else if (style == "4b") {
        ftext prefix(4);
        // The search has to come first: rhmd1 reads from wherever the unit stands, which must be
        // the first record of this header's array.
        psfils(thisunit, header, prefix, found, errmes);
        if (found) rhmd1(thisunit, true, ndata, errmes);
    } else {
        stop("RHMDV2", "E-Unexpected ReadStyle:" + std::string(readstyle), et_internal);
    }
    if (found) return;
    // Tells a missing header apart from one that holds 0 items.
    ndata = -1;
    if (!headermustexist) return;
    // A header that the file must hold and does not is a fault of the file,
    // which the message explains, not of the program.
    input_file_notes::before_failure(thisunit, header);
    zq_output::zq_to_out_1("t", 0, m_str::str("Header \"" + std::string(ftext::trim_right(header)) + "\" not found."));
    stop("RHMDV2", "E-Header not found", et_message);
}
