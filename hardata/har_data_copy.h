// The memory-to-memory copy of the typed transfer family: copy_header_<x>_<y>
// copies a selected part of an N-dimensional input array (column-major,
// positions 1-based) into an output array, converting each value from the
// memory type x to the type y. No file is touched.
//
// The selection has acdim dimensions. Dimension i is
//   direct   (nssmap(i) = 0):  positions stposarray(i) .. + numtousearray(i) - 1;
//   shifted  (nssmap(i) = -k): the same, moved on by the sum of ssios over the
//                              k subset relations that ssdecn lists for it;
//   mapped   (nssmap(i) = k):  element j of the smallest set carried up the
//                              chain of k subset maps (ssmp from ssmpst(r)),
//                              stposarray(i) being 1.
// ssdecn lists the relations of all dimensions one after another, the
// relation of the smallest set first. Copy style "nogaps" packs the selected
// elements from outarray(stposoutarray) on, dimension 1 fastest; "gaps"
// keeps each at its coordinates in an output of shape dimoutarray that begins
// at outarray(stposoutarray). Elements the copy does not reach keep their
// values (copy_header_s_s first empties every output string).
//
// A selection with a 0 among the entries of numtousearray copies nothing and
// checks nothing. Otherwise every coordinate (shifted and mapped ones too),
// every subset-table reference and every position in both arrays is checked
// before anything is copied; a bad selection stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <vector>

#include "core/m_str.h"
#include "hardata/har_data_write_methods.h"
#include "hardata/indexing_types.h"

namespace har_data_copy {

using counts = std::span<const std::int64_t>;
using codes = std::span<const std::int32_t>;

// The arguments that say what is copied and where it goes, in the order of
// every member: (acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios,
// numtousearray, dimarray, stposarray, array, dimoutarray, sizeoutarray,
// stposoutarray, outarray).
#define HAR_DATA_COPY_ARGS(IN, OUT)                                                                           \
    std::int32_t acdim, std::string_view copystyle, har_data_copy::codes nssmap, har_data_copy::codes ssdecn, \
        har_data_copy::counts ssmp, har_data_copy::counts ssmpst, har_data_copy::counts ssios,                \
        har_data_copy::counts numtousearray, har_data_copy::counts dimarray, har_data_copy::counts stposarray, \
        std::span<const IN> array, har_data_copy::counts dimoutarray, std::int64_t sizeoutarray,             \
        std::int64_t stposoutarray, std::span<OUT> outarray

// Forwards the arguments of HAR_DATA_COPY_ARGS by name.
#define HAR_DATA_COPY_FORWARD                                                                               \
    acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray, array,       \
        dimoutarray, sizeoutarray, stposoutarray, outarray

// Refuses a selection that would read or write outside an array or a subset
// table: the message explains the error (no internal-error report).
[[noreturn]] void refuse(std::string_view caller, std::string_view message);

// A selection made ready for an indexer over an array of extents dims: the
// start position, count and position map (mapped dimensions) per dimension,
// every coordinate checked against dimarray and every subset-table reference
// against its table; what lies outside is refused in caller's name. A
// dimension of 0 and a count of 0 are allowed (nothing of that dimension is
// visited). last_position: the greatest 1-based element position the walk
// can reach, 0 when it visits none.
struct checked_walk {
    std::vector<std::int32_t> dims;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ntodo;
    std::vector<indexing_types::mappings> maps;
    std::int64_t last_position = 1;
};
checked_walk check_walk(std::string_view caller, std::int32_t acdim, codes nssmap, codes ssdecn, counts ssmp,
                        counts ssmpst, counts ssios, counts numtousearray, counts dimarray, counts stposarray);

}  // namespace har_data_copy

// Members: values unchanged, widened exactly, or rounded to the nearest
// 4-byte real (ties to even); reals to integers to the nearest integer,
// halves away from zero (d_i through the nearest 4-byte real first); a real
// outside the integer range or a NaN gives -2147483648 and raises the
// invalid-operation flag, a double beyond the 4-byte range an infinity.
namespace har_data_write_r_r { void copy_header_r_r(HAR_DATA_COPY_ARGS(float, float)); }
namespace har_data_write_r_d { void copy_header_r_d(HAR_DATA_COPY_ARGS(float, double)); }
namespace har_data_write_d_d { void copy_header_d_d(HAR_DATA_COPY_ARGS(double, double)); }
namespace har_data_write_d_r { void copy_header_d_r(HAR_DATA_COPY_ARGS(double, float)); }
namespace har_data_write_i_r { void copy_header_i_r(HAR_DATA_COPY_ARGS(std::int32_t, float)); }
namespace har_data_write_i_d { void copy_header_i_d(HAR_DATA_COPY_ARGS(std::int32_t, double)); }
namespace har_data_write_i_i { void copy_header_i_i(HAR_DATA_COPY_ARGS(std::int32_t, std::int32_t)); }
namespace har_data_write_r_i { void copy_header_r_i(HAR_DATA_COPY_ARGS(float, std::int32_t)); }
namespace har_data_write_d_i { void copy_header_d_i(HAR_DATA_COPY_ARGS(double, std::int32_t)); }
// 4-byte logicals, the word unchanged.
namespace har_data_write_l_l { void copy_header_l_l(HAR_DATA_COPY_ARGS(std::int32_t, std::int32_t)); }
namespace har_data_write_q_q { void copy_header_q_q(HAR_DATA_COPY_ARGS(std::int64_t, std::int64_t)); }
// Single characters: the character position within a fixed-length string is
// one of the dimensions of the selection.
namespace har_data_write_c_c { void copy_header_c_c(HAR_DATA_COPY_ARGS(char, char)); }
// Strings: each output element first emptied, then an own copy of its string.
namespace har_data_write_s_c { void copy_header_s_s(HAR_DATA_COPY_ARGS(m_str::str, m_str::str)); }
