#include "har/har_classic_get.h"

#include <optional>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/zq_callinfo.h"
#include "har/create_header_methods.h"
#include "har/har_classic_common.h"
#include "har/read_header_methods.h"
#include "har/zq_header_interface.h"
#include "hardata/indexing_types.h"

namespace {

using data_container_types::data_array;

// Where the header goes: the caller's array viewed with memdims, the
// header's first value at start.
struct placement {
    std::string_view caller;
    data_array array;
    std::size_t array_size = 0;
    std::vector<std::int32_t> memdims;
    std::vector<std::int32_t> start;
};

// The header's on-file shape and string length.
struct onfile_shape {
    std::optional<std::vector<std::int32_t>> dims;
    std::int32_t c_len = 0;
};

onfile_shape shape_of(std::int32_t unit, std::string_view header, platform::ftext& lname)
{
    onfile_shape s;
    zq_header_interface::header_info_outputs out;
    out.lname = &lname;
    out.dims = &s.dims;
    out.c_len = &s.c_len;
    zq_header_interface::get_header_info(unit, m_str::str(har_classic::name_of(header)), std::nullopt, out);
    return s;
}

// The elements first .. first + count - 1 (0-based) of the caller's array.
data_array part_of(const data_array& a, std::size_t first, std::size_t count)
{
    data_array out;
    out.letter = a.letter;
    out.owner = a.owner;
    switch (a.letter) {
    case 'r': out.r = a.r.subspan(first, count); break;
    case 'd': out.d = a.d.subspan(first, count); break;
    case 'i': out.i = a.i.subspan(first, count); break;
    case 'q': out.q = a.q.subspan(first, count); break;
    case 'l': out.l = a.l.subspan(first, count); break;
    case 'c': out.c = a.c.subspan(first, count); break;
    case 's': out.s = a.s.subspan(first, count); break;
    default: return a;
    }
    return out;
}

// Whether the block (which fits) is one unbroken run of the array: every
// dimension before the last one it spans more than once is taken whole. It
// is then read as that run, in one piece per record, and not element by
// element (a vector read into a long array from some position on, say).
bool one_run(const placement& p, const std::vector<std::int32_t>& extent, std::size_t& first, std::size_t& count)
{
    std::size_t last = 0;
    for (std::size_t k = 0; k < extent.size(); ++k)
        if (extent[k] != 1) last = k;
    std::int64_t offset = 0;
    std::int64_t stride = 1;
    std::int64_t n = 1;
    for (std::size_t k = 0; k < extent.size(); ++k) {
        if (k < last && (p.start[k] != 1 || extent[k] != p.memdims[k])) return false;
        offset += static_cast<std::int64_t>(p.start[k] - 1) * stride;
        stride *= p.memdims[k];
        n *= extent[k];
    }
    if (n == 0 || offset + n > static_cast<std::int64_t>(p.array_size)) return false;
    first = static_cast<std::size_t>(offset);
    count = static_cast<std::size_t>(n);
    return true;
}

// Reads the header's data into the caller's array by the placement; false
// when the header does not fit (the run has been stopped).
bool read_placed(std::int32_t unit, std::string_view header, const placement& p,
                 const std::vector<std::int32_t>& extent)
{
    if (!har_classic::block_fits(p.caller, header, p.memdims, p.start, extent, p.array_size)) return false;
    std::size_t first = 0;
    std::size_t count = 0;
    const bool run = one_run(p, extent, first, count);
    indexing_types::indexer_ptr index;
    if (run)
        indexing_types::indexer_init(index, extent, std::vector<std::int32_t>(extent.size(), 1), extent);
    else
        indexing_types::indexer_init(index, p.memdims, p.start, extent);
    data_container_types::set_data_args args;
    args.array = run ? part_of(p.array, first, count) : p.array;
    args.index = index;
    create_header_methods::register_header_data_obj(unit, header, std::nullopt, args);
    read_header_methods::read_header_data(unit, header);
    indexing_types::indexer_release(index);
    har_classic::release_caller_array(unit, header);
    return true;
}

// A numeric header into a matrix or vector view; the on-file dimensions, or
// none after a stop.
std::optional<std::vector<std::int32_t>> read_numeric(std::int32_t unit, std::string_view header,
                                                      const placement& p, platform::ftext& lname)
{
    if (!har_classic::require_header(p.caller, unit, header)) return std::nullopt;
    onfile_shape s = shape_of(unit, header, lname);
    if (!read_placed(unit, header, p, har_classic::view_extent(*s.dims, p.memdims.size()))) return std::nullopt;
    return s.dims;
}

void echo_matrix(std::string_view kind, const std::vector<std::int32_t>& dims, std::string_view header,
                 platform::ftext& errmes)
{
    if (!har_classic::echo_wanted(header, true, errmes)) return;
    const auto rc = har_classic::view_extent(dims, 2);
    har_classic::echo("  (" + std::string(kind) + " matrix with " + std::to_string(rc[0]) + " rows and " +
                      std::to_string(rc[1]) + " columns read. Header '" + std::string(har_classic::name_of(header)) +
                      "')");
}

template <class T>
placement matrix_placement(std::string_view caller, std::span<T> array, data_array (*make)(std::span<T>, std::shared_ptr<void>),
                           std::int32_t rdim, std::int32_t cdim, std::int32_t rowst, std::int32_t colst)
{
    return {caller, make(array, {}), array.size(), {rdim, cdim}, {rowst, colst}};
}

void get_matrix(std::string_view caller, std::string_view kind, std::int32_t unit, std::string_view header,
                const placement& p, platform::ftext& lname, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(caller);
    if (auto dims = read_numeric(unit, header, p, lname)) echo_matrix(kind, *dims, header, errmes);
}

void get_vector(const placement& p, std::string_view kind, std::int32_t unit, std::string_view header,
                std::int32_t& nrread, std::int32_t& ncread, platform::ftext& lname, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(p.caller);
    const auto dims = read_numeric(unit, header, p, lname);
    if (!dims) return;
    const auto rc = har_classic::view_extent(*dims, 2);
    nrread = rc[0];
    ncread = rc[1];
    echo_matrix(kind, *dims, header, errmes);
}

// The number of strings of a character header: the product of its
// dimensions.
std::int64_t string_count(const std::vector<std::int32_t>& dims)
{
    return data_container_types::shape_size(std::optional<std::vector<std::int32_t>>(dims));
}

// A character header into elements arrst on; the on-file shape, or none
// after a stop. Only the elements the strings go to are handed to the
// reading and written back, and their old characters only where a string
// is shorter than an element: a long text array costs what its header holds.
std::optional<onfile_shape> read_strings(std::string_view caller, std::int32_t unit, std::string_view header,
                                         std::span<platform::ftext> array, std::int32_t dimarr, std::int32_t arrst,
                                         platform::ftext& lname)
{
    if (!har_classic::require_header(caller, unit, header)) return std::nullopt;
    std::size_t length = 0;
    if (!har_classic::element_length(caller, array, length)) return std::nullopt;
    onfile_shape s = shape_of(unit, header, lname);
    std::vector<std::int32_t> extent{s.c_len};
    const auto strings = har_classic::view_extent(*s.dims, 1);
    extent.insert(extent.end(), strings.begin(), strings.end());
    const auto width = static_cast<std::int32_t>(length);
    if (!har_classic::block_fits(caller, header, std::vector<std::int32_t>{width, dimarr},
                                 std::vector<std::int32_t>{1, arrst}, extent, array.size() * length))
        return std::nullopt;
    // The block fits: with elements of some length and strings to read, its
    // elements lie inside the array.
    const auto n = static_cast<std::size_t>(extent[1]);
    const std::span<platform::ftext> touched =
        length == 0 || n == 0 ? std::span<platform::ftext>() : array.subspan(static_cast<std::size_t>(arrst - 1), n);
    std::vector<char> chars = s.c_len == width ? std::vector<char>(touched.size() * length)
                                                : har_classic::to_chars(touched, length);
    placement p{caller, data_array::chars(chars), chars.size(), {width, extent[1]}, {1, 1}};
    if (!read_placed(unit, header, p, extent)) return std::nullopt;
    har_classic::from_chars(chars, length, touched);
    return s;
}

}  // namespace

void getrsc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t /*specnr*/,
            std::int32_t /*specnc*/, platform::ftext& lname, platform::ftext& errmes)
{
    get_matrix("GETRSC", "Real", unit, header,
                      matrix_placement<float>("GETRSC", array, &data_array::real4, rdim, cdim, rowst, colst), lname,
                      errmes);
}

void getisc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t /*specnr*/,
            std::int32_t /*specnc*/, platform::ftext& lname, platform::ftext& errmes)
{
    get_matrix("GETISC", "Integer", unit, header,
                             matrix_placement<std::int32_t>("GETISC", array, &data_array::int4, rdim, cdim, rowst, colst),
                             lname, errmes);
}

void getrmc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("GETRMC");
    getrsc(unit, header, array, rdim, cdim, 1, 1, specnr, specnc, lname, errmes);
}

void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("GETIMC");
    getisc(unit, header, array, rdim, cdim, 1, 1, specnr, specnc, lname, errmes);
}

void getrvn(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, platform::ftext& lname,
            platform::ftext& errmes)
{
    get_vector(matrix_placement<float>("GETRVN", array, &data_array::real4, dimarr, 1, arrst, 1), "Real", unit,
               header, nrread, ncread, lname, errmes);
}

void getivn(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, platform::ftext& lname,
            platform::ftext& errmes)
{
    get_vector(matrix_placement<std::int32_t>("GETIVN", array, &data_array::int4, dimarr, 1, arrst, 1), "Integer",
               unit, header, nrread, ncread, lname, errmes);
}

void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t /*specns*/, std::int32_t spchl, platform::ftext& lname,
            platform::ftext& errmes)
{
    const zq_callinfo::scope trace("GETCVC");
    const auto s = read_strings("GETCVC", unit, header, array, dimarr, arrst, lname);
    if (!s || !har_classic::echo_wanted(header, true, errmes)) return;
    har_classic::echo("  (" + std::to_string(string_count(*s->dims)) + " character strings, each of length " +
                      std::to_string(spchl) + " read. Header \"" + std::string(har_classic::name_of(header)) + "\")");
}

void getcvn(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nsread, std::int32_t& chl, platform::ftext& lname,
            platform::ftext& /*errmes*/)
{
    const zq_callinfo::scope trace("GETCVN");
    const auto s = read_strings("GETCVN", unit, header, array, dimarr, arrst, lname);
    if (!s) return;
    nsread = static_cast<std::int32_t>(string_count(*s->dims));
    chl = s->c_len;
}
