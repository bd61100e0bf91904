/*
 * Copies a selection of a multi-dimensional array into another array, converting the element type
 * on the way. The style "nogaps" lays the elements end to end from a start position, while "gaps"
 * puts them at their input coordinates in an output array with extents of its own. copy_selection
 * first turns the subset tables into plain starts, counts and maps, then checks both arrays
 * against the furthest position reached, and only then starts a copy loop. The loops do no bounds
 * checks themselves, so they depend on that order. check_walk offers the same table checks to
 * callers that walk an array on their own.
 */
#include "hardata/har_data_copy.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/termination.h"
#include "hardata/indexing_types.h"
#include "hardata/read_write_error_handler.h"
#include "platform/fp_flags.h"
#include "platform/ftext.h"
#include "platform/process_end.h"

namespace har_data_copy {

// The checks below go straight on to index with the tested value, so they depend on this function
// not coming back: the process is ended after the message.
void refuse(std::string_view caller, std::string_view message)
{
    termination::error_stop(caller, message, termination::et_message);
    platform::end_process(1);
}

}  // namespace har_data_copy

namespace {

using har_data_copy::codes;
using har_data_copy::counts;
using har_data_copy::refuse;

constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

// The selection checked and made ready for the indexers.
struct selection {
    std::vector<std::int32_t> dims;      // of the input
    std::vector<std::int32_t> out_dims;  // of the output ("gaps" only)
    // Coordinates count from 1 and already include the shifts; a mapped dimension has 1 here and
    // its coordinates in maps.
    std::vector<std::int32_t> starts;
    // Number of elements to visit along each dimension; 0 makes the whole selection empty.
    std::vector<std::int32_t> ntodo;
    std::vector<indexing_types::mappings> maps;
    std::vector<std::int64_t> highest;   // greatest coordinate per dimension
};

// The subset tables of one copy call.
struct subset_tables {
    // One code per dimension: 0 takes the positions as they are, -k adds k shifts, and k > 0
    // carries them up through k relations.
    codes nssmap;
    // Relation numbers, counted from 1, of the dimensions one after another; each dimension uses
    // as many as the size of its code.
    codes ssdecn;
    // The position lists of the relations in one table: entry p of a relation is the position that
    // p has in the larger set.
    counts ssmp;
    // Place in ssmp, counted from 1, where the list of each relation begins.
    counts ssmpst;
    // The shift of each relation, used for negative codes.
    counts ssios;
};

// Relation number ssdecn(s), checked against the table of per-relation entries.
std::size_t relation(std::string_view name, codes ssdecn, std::size_t s, std::size_t nrel)
{
    // The length test comes first, so ssdecn is not read beyond its end. The number counts from 1
    // and the result from 0.
    if (s >= ssdecn.size() || ssdecn[s] < 1 || static_cast<std::size_t>(ssdecn[s]) > nrel)
        refuse(name, "Subset tables too short for the selection");
    return static_cast<std::size_t>(ssdecn[s]) - 1;
}

// Position j+1 of the smallest set carried up the k relations from ssdecn(s).
std::int64_t mapped_position(std::string_view name, const subset_tables& t, std::size_t s, std::int32_t k,
                             std::int64_t j)
{
    std::int64_t p = j + 1;
    for (std::int32_t q = 0; q < k; ++q) {
        const std::size_t r = relation(name, t.ssdecn, s + static_cast<std::size_t>(q), t.ssmpst.size());
        // Both the start and p count from 1. With j = 0 and a list starting at 4, at is 4 and
        // ssmp[3] is read; if that holds 7 and the next list starts at 10, the next place is 16.
        // The result of one relation is the argument of the next.
        const std::int64_t at = t.ssmpst[r] + p - 1;
        if (at < 1 || static_cast<std::uint64_t>(at) > t.ssmp.size())
            refuse(name, "Subset tables too short for the selection");
        p = t.ssmp[static_cast<std::size_t>(at - 1)];
    }
    return p;
}

// Adds dimension i to sel: its start, count, mapping and coordinate range,
// each checked. s: the place of its first relation in ssdecn.
void add_dimension(std::string_view name, const subset_tables& t, std::size_t i, std::size_t s, std::int64_t start,
                   std::int64_t count, selection& sel)
{
    const std::int32_t code = t.nssmap[i];
    std::int64_t low = start;
    std::int64_t high = start + count - 1;
    sel.ntodo[i] = static_cast<std::int32_t>(count);
    // Leaving here keeps the start and highest coordinate at their initial 1 and skips the range
    // checks. It also keeps the minimum and maximum below from being taken of an empty map.
    if (count == 0) {  // nothing of this dimension is visited
        if (code > 0) sel.maps[i].map = std::vector<std::int64_t>{};
        return;
    }
    if (code < 0) {
        // Start 3 and count 4 cover 3 to 6; a single shift of 2 makes that 5 to 8. Only the final
        // range is checked, so a step between may lie outside the array.
        for (std::int32_t q = 0; q < -code; ++q) {
            const std::int64_t shift = t.ssios[relation(name, t.ssdecn, s + static_cast<std::size_t>(q), t.ssios.size())];
            low += shift;
            high += shift;
        }
    } else if (code > 0) {
        std::vector<std::int64_t> map(static_cast<std::size_t>(count));
        for (std::size_t j = 0; j < map.size(); ++j)
            map[j] = mapped_position(name, t, s, code, static_cast<std::int64_t>(j));
        // A map need not be in rising order, so both ends of the range are searched for instead of
        // read from its first and last entries.
        low = *std::min_element(map.begin(), map.end());
        high = *std::max_element(map.begin(), map.end());
        sel.maps[i].map = std::move(map);
        // The map already holds final coordinates, so the given start position plays no part for
        // this dimension.
        start = 1;
    }
    if (low < 1 || high > sel.dims[i]) refuse(name, "Selected position outside the input array");
    // out_dims is filled for "gaps" only, where the same coordinates are used in the output array.
    if (!sel.out_dims.empty() && high > sel.out_dims[i]) refuse(name, "Selected position outside the output array");
    sel.starts[i] = static_cast<std::int32_t>(code < 0 ? low : start);
    sel.highest[i] = high;
}

// A table entry as an indexer extent (0 .. largest 4-byte integer: an array
// may have no elements along a dimension).
std::int32_t extent(std::string_view name, std::int64_t v)
{
    if (v < 0 || v > int32_max) refuse(name, "Array dimension outside the range of the indexer");
    return static_cast<std::int32_t>(v);
}

// Builds the selection one dimension at a time. The tables per dimension must hold at least acdim
// entries; dimoutarray is read for "gaps" alone.
selection checked_selection(std::string_view name, bool gaps, const subset_tables& t, std::int32_t acdim,
                            counts numtousearray, counts dimarray, counts stposarray, counts dimoutarray)
{
    const auto n = static_cast<std::size_t>(acdim);
    selection sel;
    sel.starts.assign(n, 1);
    sel.ntodo.assign(n, 1);
    sel.maps.assign(n, {});
    sel.highest.assign(n, 1);
    sel.dims.reserve(n);
    if (gaps) sel.out_dims.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The extents are gathered before the second loop because add_dimension compares
        // coordinates with them.
        sel.dims.push_back(extent(name, dimarray[i]));
        if (gaps) sel.out_dims.push_back(extent(name, dimoutarray[i]));
    }
    std::size_t s = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The count is narrowed to 4 bytes in add_dimension, so its range is settled first.
        if (numtousearray[i] < 0 || numtousearray[i] > int32_max) refuse(name, "Count of selected elements out of range");
        add_dimension(name, t, i, s, stposarray[i], numtousearray[i], sel);
        // Moves past the relations of this dimension: the codes {-1, 0, 2} give the starting
        // places 0, 1 and 1. A dimension with code 0 uses none.
        s += static_cast<std::size_t>(t.nssmap[i] < 0 ? -static_cast<std::int64_t>(t.nssmap[i]) : t.nssmap[i]);
    }
    return sel;
}

// 1-based position of the element at the greatest coordinates in an array of
// extents dims; the largest 8-byte integer when it overflows.
std::int64_t last_position(const std::vector<std::int32_t>& dims, const std::vector<std::int64_t>& highest)
{
    std::int64_t pos = 1;
    std::int64_t stride = 1;
    for (std::size_t i = 0; i < dims.size(); ++i) {
        std::int64_t step = 0;
        // For extents {4, 5} and highest coordinates {3, 2} the position is 1 + 2 * 1 + 1 * 4 = 7.
        // An overflow gives the largest value, which then fails the comparison with an array size.
        if (__builtin_mul_overflow(highest[i] - 1, stride, &step) || __builtin_add_overflow(pos, step, &pos) ||
            __builtin_mul_overflow(stride, static_cast<std::int64_t>(dims[i]), &stride))
            return std::numeric_limits<std::int64_t>::max();
    }
    return pos;
}

std::int64_t selected_count(const selection& sel)
{
    std::int64_t n = 1;
    for (const std::int32_t c : sel.ntodo) n *= c;
    return n;
}

// Elements in the run of the leading k dimensions.
std::int64_t run_length(const selection& sel, std::int32_t k)
{
    // With k = 0 the product is empty and a run is a single element.
    std::int64_t n = 1;
    for (std::int32_t i = 0; i < k; ++i) n *= sel.ntodo[static_cast<std::size_t>(i)];
    return n;
}

// Leading dimensions i with ntodo(i) = dimoutarray(i) and no mapping.
std::int32_t out_cont_dim(const selection& sel, codes nssmap)
{
    std::int32_t m = 0;
    // Counts {4, 5} in an output of extents {4, 9} give 1: columns are filled completely, but the
    // second dimension is not. The count ends at the first dimension that fails, since later ones
    // cannot extend an unbroken run.
    while (static_cast<std::size_t>(m) < sel.ntodo.size() && sel.ntodo[static_cast<std::size_t>(m)] ==
               sel.out_dims[static_cast<std::size_t>(m)] && nssmap[static_cast<std::size_t>(m)] == 0)
        m += 1;
    return m;
}

// The extents are a separate argument so that one selection can be walked through the input and,
// for "gaps", through the output as well.
indexing_types::indexer_ptr walk(const selection& sel, const std::vector<std::int32_t>& dims)
{
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, dims, sel.starts, sel.ntodo, &sel.maps);
    return ix;
}

}  // namespace

namespace har_data_copy {

checked_walk check_walk(std::string_view caller, std::int32_t acdim, codes nssmap, codes ssdecn, counts ssmp,
                        counts ssmpst, counts ssios, counts numtousearray, counts dimarray, counts stposarray)
{
    // A negative number of dimensions is treated as none.
    const std::size_t n = acdim > 0 ? static_cast<std::size_t>(acdim) : 0;
    if (nssmap.size() < n || numtousearray.size() < n || dimarray.size() < n || stposarray.size() < n)
        refuse(caller, "Selection tables shorter than ACDIM");
    const subset_tables tables{nssmap, ssdecn, ssmp, ssmpst, ssios};
    // The output extents can be left empty because gaps is false.
    selection sel = checked_selection(caller, false, tables, acdim > 0 ? acdim : 0, numtousearray, dimarray,
                                      stposarray, {});
    checked_walk w;
    // A selection with a count of 0 visits no element, so it reaches none.
    const bool empty = std::find(sel.ntodo.begin(), sel.ntodo.end(), 0) != sel.ntodo.end();
    // Must come before the moves below, which empty sel. The caller can compare the result with
    // the size of its array.
    w.last_position = empty ? 0 : last_position(sel.dims, sel.highest);
    w.dims = std::move(sel.dims);
    w.starts = std::move(sel.starts);
    w.ntodo = std::move(sel.ntodo);
    w.maps = std::move(sel.maps);
    return w;
}

}  // namespace har_data_copy

namespace {

// Packs the selection from stposoutarray onwards. The leading m dimensions are unbroken in the
// input, so they are copied as one run and only level m + 1 is stepped. For counts {4, 5, 2} and m
// = 1 that makes 10 runs of 4 elements.
template <class In, class Out, class Conv>
void copy_packed(const selection& sel, std::int32_t m, std::span<const In> array, std::int64_t stposoutarray,
                 std::span<Out> outarray, Conv conv)
{
    indexing_types::indexer_ptr in = walk(sel, sel.dims);
    const std::int64_t run = run_length(sel, m);
    indexing_types::index_sub& step = in->level(m + 1);
    // Counts on across the runs without being set again, which is what leaves no gaps in the
    // output.
    auto t = static_cast<std::size_t>(stposoutarray - 1);
    while (!in->at_end) {
        const auto p = static_cast<std::size_t>(in->offset - 1);
        for (std::int64_t k = 0; k < run; ++k) conv(outarray[t++], array[p + static_cast<std::size_t>(k)]);
        step.do_increment(step);
    }
    indexing_types::indexer_release(in);
}

// Moves two walks of the same selection in step, one over each array. The leading k dimensions
// must be unbroken in both, because a run is copied with one start position for each side.
template <class In, class Out, class Conv>
void copy_in_place(std::string_view name, const selection& sel, std::int32_t k, std::span<const In> array,
                   std::int64_t stposoutarray, std::span<Out> outarray, Conv conv)
{
    indexing_types::indexer_ptr in = walk(sel, sel.dims);
    indexing_types::indexer_ptr out = walk(sel, sel.out_dims);
    const std::int64_t run = run_length(sel, k);
    indexing_types::index_sub& in_step = in->level(k + 1);
    indexing_types::index_sub& out_step = out->level(k + 1);
    while (!in->at_end) {
        // Both walks have the same counts, so they must end together; a difference means that they
        // no longer point at matching elements.
        if (out->at_end) termination::internal_error(name, "Only one iterator finshed");
        const auto p = static_cast<std::size_t>(in->offset - 1);
        // The start and the offset both count from 1, hence the 2: start 11 and offset 3 give
        // index 12.
        const auto q = static_cast<std::size_t>(stposoutarray - 2 + out->offset);
        for (std::int64_t x = 0; x < run; ++x)
            conv(outarray[q + static_cast<std::size_t>(x)], array[p + static_cast<std::size_t>(x)]);
        in_step.do_increment(in_step);
        out_step.do_increment(out_step);
    }
    if (!out->at_end) termination::internal_error(name, "Only one iterator finshed");
    indexing_types::indexer_release(in);
    indexing_types::indexer_release(out);
}

// Both arrays hold every position the copy reaches.
void check_arrays(std::string_view name, bool gaps, const selection& sel, std::size_t in_size,
                  std::int64_t sizeoutarray, std::int64_t stposoutarray, std::size_t out_size)
{
    // An overflowed position is the largest 8-byte integer, so it is refused here too.
    if (static_cast<std::uint64_t>(last_position(sel.dims, sel.highest)) > in_size)
        refuse(name, "Input array smaller than its dimensions");
    if (sizeoutarray > static_cast<std::int64_t>(out_size)) refuse(name, "Output array smaller than its size");
    // A packed copy reaches as far as its number of elements, whereas "gaps" reaches the place of
    // the highest coordinates in the output extents.
    const std::int64_t reach = gaps ? last_position(sel.out_dims, sel.highest) : selected_count(sel);
    // The room left is computed on the side of the array size: 20 elements from position 11 leave
    // 10. Adding the start to reach instead could overflow when reach is saturated.
    if (stposoutarray < 1 || reach > static_cast<std::int64_t>(out_size) - stposoutarray + 1)
        refuse(name, "Output position outside the output array");
}

template <class In, class Out, class Conv>
void copy_selection(std::string_view name, Conv conv, HAR_DATA_COPY_ARGS(In, Out))
{
    std::int64_t total = 1;
    for (const std::int64_t c : numtousearray) total *= c;
    // An empty selection returns before the style, the tables and the array sizes are looked at.
    if (total == 0) return;
    // The style may arrive padded with trailing blanks.
    const std::string_view style = platform::ftext::trim_right(copystyle);
    if (style != "gaps" && style != "nogaps") termination::internal_error(name, "Invalid Copy Style");
    const bool gaps = style == "gaps";
    har_data_write_methods::test_copy_input(acdim, gaps, nssmap, stposarray, dimarray, numtousearray, dimoutarray,
                                            stposoutarray, sizeoutarray);
    // Gives the number of leading dimensions that can be copied as one unbroken run of the input.
    const std::int32_t m =
        har_data_write_methods::determine_mem_cont_dim(acdim, numtousearray, dimarray, nssmap, stposarray);
    const subset_tables tables{nssmap, ssdecn, ssmp, ssmpst, ssios};
    const selection sel =
        checked_selection(name, gaps, tables, std::max(acdim, 0), numtousearray, dimarray, stposarray, dimoutarray);
    // Runs before the first element is stored, so a refused copy has written nothing to the output
    // through the copy loops.
    check_arrays(name, gaps, sel, array.size(), sizeoutarray, stposoutarray, outarray.size());
    if (gaps)
        copy_in_place(name, sel, std::min(m, out_cont_dim(sel, nssmap)), array, stposoutarray, outarray, conv);
    else
        copy_packed(sel, m, array, stposoutarray, outarray, conv);
}

// ---- conversions (function objects, so that each copy loop is inlined) ----
constexpr auto same = [](auto& out, const auto& in) { out = in; };
// Exact for both source types, as a double holds each 4-byte integer and each 4-byte real.
constexpr auto widen = [](double& out, const auto& in) { out = static_cast<double>(in); };
constexpr auto double_to_real = [](float& out, const double& in) { out = platform::fp::to_float(in); };
// Integers beyond 16777216 in size may lose their last digits.
constexpr auto int_to_real = [](float& out, const std::int32_t& in) { out = static_cast<float>(in); };
constexpr auto real_to_int = [](std::int32_t& out, const float& in) { out = platform::fp::nint32(in); };
// The value passes through single precision before it is rounded, so it agrees with a copy to real
// followed by real_to_int. 16777217 has no single-precision form and arrives as a neighbouring
// value.
constexpr auto double_to_int = [](std::int32_t& out, const double& in) {
    out = platform::fp::nint32(platform::fp::to_float(in));
};

}  // namespace

// Defines member copy_header_<xy> of module har_data_write_<xy>, named label in
// its stops, storing each value through conv.
#define HAR_DATA_COPY_MEMBER(xy, module, label, in_type, out_type, conv)                       \
    namespace module {                                                                          \
    void copy_header_##xy(HAR_DATA_COPY_ARGS(in_type, out_type))                                \
    {                                                                                           \
        copy_selection<in_type, out_type>(label, conv, HAR_DATA_COPY_FORWARD);                  \
    }                                                                                           \
    }

// Pairs with the same type on both sides store the value unchanged, logicals included; the others
// go through the conversion named last. The label appears in stops only and does not affect the
// copy.
HAR_DATA_COPY_MEMBER(r_r, har_data_write_r_r, "copy_Header_r_r", float, float, same)
HAR_DATA_COPY_MEMBER(r_d, har_data_write_r_d, "copy_Header_r_d", float, double, widen)
HAR_DATA_COPY_MEMBER(d_d, har_data_write_d_d, "copy_Header_d_d", double, double, same)
HAR_DATA_COPY_MEMBER(d_r, har_data_write_d_r, "copy_Header_d_r", double, float, double_to_real)
HAR_DATA_COPY_MEMBER(i_r, har_data_write_i_r, "copy_Header_i_r", std::int32_t, float, int_to_real)
HAR_DATA_COPY_MEMBER(i_d, har_data_write_i_d, "copy_Header_i_d", std::int32_t, double, widen)
HAR_DATA_COPY_MEMBER(i_i, har_data_write_i_i, "copy_Header_i_i", std::int32_t, std::int32_t, same)
HAR_DATA_COPY_MEMBER(r_i, har_data_write_r_i, "copy_Header_r_i", float, std::int32_t, real_to_int)
HAR_DATA_COPY_MEMBER(d_i, har_data_write_d_i, "copy_Header_d_i", double, std::int32_t, double_to_int)
HAR_DATA_COPY_MEMBER(l_l, har_data_write_l_l, "copy_Header_l_l", std::int32_t, std::int32_t, same)
HAR_DATA_COPY_MEMBER(q_q, har_data_write_q_q, "copy_Header_q_q", std::int64_t, std::int64_t, same)
HAR_DATA_COPY_MEMBER(c_c, har_data_write_c_c, "copy_Header_c_c", char, char, same)

namespace har_data_write_s_c {
// The strings of outarray are given up before the copy starts, those outside the selection
// included, and this also happens when the selection is empty. The input must therefore not share
// strings with the output.
void copy_header_s_s(HAR_DATA_COPY_ARGS(m_str::str, m_str::str))
{
    for (m_str::str& s : outarray) m_str::str_destroy(s);
    copy_selection<m_str::str, m_str::str>(
        "copy_Header_s_c", [](m_str::str& out, const m_str::str& in) { m_str::str_to_str(out, in); },
        HAR_DATA_COPY_FORWARD);
}
}  // namespace har_data_write_s_c
