/*
 * Gives the classic header routines their common checks and conversions: whether a header exists,
 * whether a block fits the caller's array, whether to echo, and how fixed-length texts become one
 * run of characters and back. A failed check reports through error_stop and returns false, and the
 * caller must then give up. element_length has to succeed before to_chars and from_chars are used,
 * as both count on one length for all elements.
 */
#include "har/har_classic_common.h"

#include <algorithm>

#include "core/input_file_notes.h"
#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_files.h"
#include "runctl/zqrcon.h"

namespace har_classic {

namespace {

std::string joined(std::span<const std::int32_t> v)
{
    std::string out;
    for (std::size_t k = 0; k < v.size(); ++k) out += (k > 0 ? " x " : "") + std::to_string(v[k]);
    return out;
}

}  // namespace

// The result is a view and owns no characters, so the header text must outlive it.
std::string_view name_of(std::string_view header) { return platform::ftext::trim_right(header); }

bool require_header(std::string_view caller, std::int32_t unit, std::string_view header)
{
    if (har_files::file_has_header(unit, header)) return true;
    input_file_notes::before_failure(unit, header);
    echo("\\\\n There is no header '" + std::string(name_of(header)) + "' on the file.");
    termination::error_stop(caller, "E-HEADER NOT FOUND", termination::et_message);
    return false;
}

// Brings the dimensions to exactly n entries, filling with 1, which leaves the element count
// unchanged: 3 x 4 with n = 4 becomes 3 x 4 x 1 x 1. Entries beyond n are left out.
std::vector<std::int32_t> view_extent(const std::vector<std::int32_t>& dims, std::size_t n)
{
    std::vector<std::int32_t> out(n, 1);
    std::copy_n(dims.begin(), std::min(n, dims.size()), out.begin());
    return out;
}

// start is 1-based, and start and extent need an entry for each of memdims. With no dimensions the
// total stays 1, so even a scalar needs an array of one element.
bool block_fits(std::string_view caller, std::string_view header, std::span<const std::int32_t> memdims,
                std::span<const std::int32_t> start, std::span<const std::int32_t> extent, std::size_t array_size)
{
    bool fits = true;
    bool empty = false;
    std::int64_t total = 1;
    for (std::size_t k = 0; k < memdims.size(); ++k) {
        // Computed in 8 bytes so the sum cannot overflow. In a dimension of 10, start 8 with
        // extent 3 ends at 10 and fits; extent 4 ends at 11 and does not.
        const std::int64_t last = static_cast<std::int64_t>(start[k]) + extent[k] - 1;
        fits = fits && memdims[k] >= 0 && start[k] >= 1 && extent[k] >= 0 && last <= memdims[k];
        total *= std::max(memdims[k], 0);
        empty = empty || extent[k] == 0;
    }
    // A block of no elements touches none of the array, whatever its size.
    fits = fits && (empty || total <= static_cast<std::int64_t>(array_size));
    if (fits) return true;
    echo("\\\\n Header '" + std::string(name_of(header)) + "' of " + joined(extent) +
         " does not fit in the array of " + joined(memdims) + " from position (" + joined(start) + ").");
    termination::error_stop(caller, "E-Header does not fit in the array", termination::et_message);
    return false;
}

bool echo_wanted(std::string_view header, bool skip_xx, platform::ftext& errmes)
{
    if (skip_xx) {
        bool xx = false;
        iccheq(header.substr(0, std::min<std::size_t>(2, header.size())), "XX", xx, errmes);
        if (xx) return false;
    }
    platform::ftext eha(5);
    zqeha(eha, errmes);
    // The text is 5 characters wide and "local" fills it, so the untrimmed comparison matches; a
    // wider text would break it.
    return eha == "on" || eha.full() == "local";
}

void echo(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

bool element_length(std::string_view caller, std::span<const platform::ftext> array, std::size_t& length)
{
    length = array.empty() ? 0 : array.front().len();
    for (const auto& t : array) {
        if (t.len() == length) continue;
        termination::error_stop(caller, "E-Elements of the text array differ in length", termination::et_internal);
        return false;
    }
    return true;
}

std::vector<char> to_chars(std::span<const platform::ftext> array, std::size_t length)
{
    std::vector<char> out;
    out.reserve(array.size() * length);
    // length only sizes the reservation; the elements' own lengths decide what is appended.
    for (const auto& t : array) out.insert(out.end(), t.full().begin(), t.full().end());
    return out;
}

// chars must hold at least length characters for each element of array. With length 12, element 2
// takes offsets 24 to 35.
void from_chars(const std::vector<char>& chars, std::size_t length, std::span<platform::ftext> array)
{
    for (std::size_t k = 0; k < array.size(); ++k) array[k] = std::string_view(chars.data() + k * length, length);
}

// Empties the data container the unit's index holds for this header. The header must already be in
// the index, as the entry found is used directly.
void release_caller_array(std::int32_t unit, std::string_view header)
{
    header_info_types::header_info_ptr data;
    har_files::get_subheader_info(unit, m_str::str(name_of(header)), std::nullopt, data);
    data_container_types::data_container_destroy(data->in_data);
}

}  // namespace har_classic
