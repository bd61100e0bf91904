/*
 * Writes one whole character or integer header from a caller's array to a header-array unit. Each
 * writer describes the wanted part as a block of shape, start and extent, has it checked by
 * block_fits and passes it to write_block. That builds the header in the unit's index, appends it
 * to the file and then cuts the link to the array. The echo comes last, so a refused block leaves
 * neither a header nor an echo line.
 */
#include "har/har_classic_put.h"

#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "har/create_header_methods.h"
#include "har/har_classic_common.h"
#include "har/har_data_write.h"
#include "hardata/indexing_types.h"

namespace {

// The part of the array to write: the array viewed with dimensions memdims, the 1-based first
// element, and the size taken in each dimension. The three lists have the same length.
struct block {
    std::vector<std::int32_t> memdims;
    std::vector<std::int32_t> start;
    std::vector<std::int32_t> extent;
};

// Builds the header from the block of the array, gives it its long name and
// appends it to the file.
void write_block(std::int32_t unitnr, std::string_view header, char letter,
                 const data_container_types::data_array& array, const block& b, std::string_view lname)
{
    indexing_types::indexer_ptr index;
    indexing_types::indexer_init(index, b.memdims, b.start, b.extent);
    data_container_types::set_data_args args;
    args.array = array;
    args.index = index;
    // The header refers to the caller's array through args, so the array must stay alive until the
    // release at the end.
    create_header_methods::set_header_data_obj(unitnr, header, letter, "DATA", args);
    m_str::str subhead;
    create_header_methods::set_header_lname_via_hname(unitnr, header, lname, subhead);
    // The version 1 writer looks for labels among the friends of "DATA", so the long name has to
    // be linked before the write.
    create_header_methods::add_header_friend(unitnr, header, m_str::str("DATA"), subhead);
    har_data_write::write_header_to_file(unitnr, header);
    indexing_types::indexer_release(index);
    // This comes after the write, which reads the array through the header; without it the index
    // would keep referring to memory the caller may free.
    har_classic::release_caller_array(unitnr, header);
}

void put_integers(std::string_view caller, std::int32_t unitnr, std::string_view header,
                  std::span<const std::int32_t> arr, const block& b, std::string_view lname, platform::ftext& errmes)
{
    if (!har_classic::block_fits(caller, header, b.memdims, b.start, b.extent, arr.size())) return;
    // The writer only reads the array.
    const std::span<std::int32_t> values(const_cast<std::int32_t*>(arr.data()), arr.size());
    write_block(unitnr, header, 'i', data_container_types::data_array::int4(values), b, lname);
    if (!har_classic::echo_wanted(header, true, errmes)) return;
    har_classic::echo("  Integer matrix with " + std::to_string(b.extent[0]) + " rows and " +
                      std::to_string(b.extent[1]) + " columns written. Header \"" +
                      std::string(har_classic::name_of(header)) + "\"");
}

}  // namespace

void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes)
{
    std::size_t length = 0;
    if (!har_classic::element_length("PUTCV ", arr, length)) return;
    const auto len = static_cast<std::int32_t>(length);
    // With strings to write, chl must lie between 1 and the element length: for elements of 12
    // characters, 8 takes the first 8 of each and 13 stops the run.
    if (nput > 0 && (chl < 1 || chl > len)) {
        termination::error_stop("PUTCV ", errmes.full(), termination::et_message);
        return;
    }
    // Without strings the length is not checked against the elements.
    const std::vector<std::int32_t> taken{nput > 0 ? chl : 0, nput};
    // The texts are treated as a character matrix with one string per column. With 5 elements of
    // 12 characters, three strings of 8 from element 2 on give memdims 12 x 5, start (1, 2) and
    // extent 8 x 3.
    const block b{{len, dimarr}, {1, arrst}, {chl, nput}};
    std::vector<char> chars = har_classic::to_chars(arr, length);
    if (!har_classic::block_fits("PUTCV ", header, b.memdims, b.start, taken, chars.size())) return;
    write_block(unitnr, header, 'c', data_container_types::data_array::chars(chars), b, lname);
    if (!zqbas1_variables::putcv_write_log_report || !har_classic::echo_wanted(header, false, errmes)) return;
    har_classic::echo(std::to_string(nput) + " character strings, each of length " + std::to_string(chl) +
                      " written. Header \"" + std::string(har_classic::name_of(header)) + "\".");
}

void putiv(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes)
{
    // A vector is viewed as a matrix of one column, so an ncol above 1 is refused by block_fits.
    // With arrst 3, nrow 4 and ncol 1 the elements 3 to 6 are written.
    put_integers("PUTIV", unitnr, header, arr, {{dimarr, 1}, {arrst, 1}, {nrow, ncol}}, lname, errmes);
}

void putis(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, platform::ftext& errmes)
{
    put_integers("PUTIS", unitnr, header, arr, {{rdim, cdim}, {rowst, colst}, {nrow, ncol}}, lname, errmes);
}

void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes)
{
    putis(unit, header, arr, rdim, cdim, 1, 1, nrow, ncol, lname, errmes);
}
