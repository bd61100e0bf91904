/*
 * Writes and reads classic real arrays, converting between 4-byte reals on file and the array's
 * type in memory. write_v1 and read_v1 choose full or sparse storage, and in both forms
 * har_data_numeric::walk_runs delivers the selected elements as runs of neighbours, which are then
 * cut or gathered to fit the records. Each record carries the number of records still to come,
 * itself included, apart from the sparse count record. The indexer is used up by the walk and
 * restarted afterwards. Slice plans, message names and the record capacity are kept per thread
 * between calls.
 */
#include "hardata/har_data_v1_arrays.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "hardata/har_data_numeric.h"
#include "hardata/har_data_write_methods.h"

namespace har_data_v1_arrays {

namespace {

using har_data_numeric::begin_v1_record;
using read_write_error_handler::count_out_of_range;
using read_write_error_handler::length_mismatch;
using read_write_error_handler::refuse_record;

// The writer always puts seven sizes and seven start/end pairs, whatever the array's own dimension
// count; the reader also takes dimension records with fewer sizes.
constexpr std::int32_t max_dims = 7;

using seven = std::array<std::int64_t, max_dims>;

// Sizes of 1 leave the result alone, and a single 0 makes the whole array empty.
std::int64_t product(const seven& sizes)
{
    std::int64_t n = 1;
    for (const auto s : sizes) n *= s;
    return n;
}

// Fields are the record count, the number of dimensions and the seven sizes, each narrowed to 4
// bytes.
void put_dimension_record(har_records::record_buffer& rec, std::int32_t nrec, const seven& sizes)
{
    std::array<std::int32_t, 2 + max_dims> fields{nrec, max_dims};
    for (std::size_t k = 0; k < sizes.size(); ++k) fields[2 + k] = static_cast<std::int32_t>(sizes[k]);
    begin_v1_record(rec);
    rec.put_all<std::int32_t>(fields);
}

// pairs must point at 14 integers: first and last position for each of the seven dimensions.
void put_slice_record(har_records::record_buffer& rec, std::int32_t nrec, const std::int32_t* pairs)
{
    begin_v1_record(rec);
    rec.put_i32(nrec);
    rec.put_all(std::span<const std::int32_t>(pairs, 2 * max_dims));
}

// The words a record of reals holds. The constant is the same all the run:
// it is asked for once, and again for each array while calls are traced, so
// that the trace lists every call.
std::int64_t real_record_capacity()
{
    thread_local std::int64_t known = 0;
    if (known == 0 || zq_callinfo::tracing()) known = har_data_numeric::record_capacity("mmrlr");
    return known;
}

// The seven sizes of the indexer's dimensions (1 above its own).
seven seven_sizes(const indexing_types::indexer& ix, std::string_view caller)
{
    if (ix.ndim > max_dims) termination::internal_error(caller, "More than 7 dimensions");
    seven sizes;
    // A 3 by 4 array becomes 3, 4, 1, 1, 1, 1, 1 with product 12. Without any dimension the
    // product is 1, a single value.
    sizes.fill(1);
    for (std::int32_t k = 1; k <= ix.ndim; ++k) sizes[static_cast<std::size_t>(k - 1)] = ix.level(k).dim_size;
    return sizes;
}

// Names of one member: "write_header_r_r_v1" and its _full and _sparse forms.
struct member_names {
    // base labels the dimension record and the final totals; full and sparse label the records of
    // their storage form.
    std::string base;
    std::string full;
    std::string sparse;
};

// The names only label messages: each pair's are built once, not per header.
const member_names& writer_names(std::string_view pair)
{
    // The result refers into this vector, and adding a new pair can move its elements. A caller
    // may therefore use the reference during one write but must not keep it across a call with
    // another pair.
    thread_local std::vector<std::pair<std::string, member_names>> built;
    for (const auto& [known, names] : built)
        if (known == pair) return names;
    const std::string base = "write_header_" + std::string(pair) + "_v1";
    built.emplace_back(std::string(pair), member_names{base, base + "_full", base + "_sparse"});
    return built.back().second;
}

// The three records of an array without elements.
void write_empty_full(std::int32_t unit, const seven& sizes, std::string_view caller)
{
    // The counts 3, 2, 1 are fixed here, as there is just one slice and it has no values.
    har_records::record_buffer rec;
    put_dimension_record(rec, 3, sizes);
    har_records::write_record(unit, rec, caller, 1);
    // The first pair runs from 1 to 0, an extent of 0, so the data record that follows holds its
    // count and no values.
    const std::int32_t pairs[14] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    put_slice_record(rec, 2, pairs);
    har_records::write_record(unit, rec, caller, 2);
    begin_v1_record(rec);
    rec.put_i32(1);
    har_records::write_record(unit, rec, caller, 3);
}

// The records of a full array of seven sizes, each at most capacity values:
// the slices of compute_appropriate_slice. The headers of a file often have
// the same sizes, so the plan of the last sizes is kept.
struct slice_plan {
    // st_end_pos holds 14 integers per slice and nwrites the number of values in each. A capacity
    // of -1 marks a plan that can't be used.
    seven sizes{};
    std::int64_t capacity = -1;
    std::vector<std::int32_t> st_end_pos;
    std::vector<std::int32_t> nwrites;
    std::int32_t slices = 0;
};

const slice_plan& plan_slices(const seven& sizes, std::int64_t capacity)
{
    thread_local slice_plan last;
    if (last.capacity != capacity || last.sizes != sizes) {
        // The plan is marked unusable first: should the computation be left early, half-filled
        // vectors can't be taken for a match by the next call.
        last.capacity = -1;
        har_data_write_methods::compute_appropriate_slice(max_dims, sizes, capacity, last.st_end_pos, last.nwrites,
                                                          last.slices);
        last.sizes = sizes;
        last.capacity = capacity;
    }
    return last;
}

// Writes the dimension record, then a slice record and a data record for each slice. Values arrive
// in walk order and are cut at the slice sizes, so the plan and the walk must agree on that order.
template <class M>
void write_full(std::int32_t unit, std::span<const M> array, indexing_types::indexer& ix, std::string_view pair)
{
    const member_names& names = writer_names(pair);
    const seven sizes = seven_sizes(ix, names.base);
    const std::int64_t writesize = product(sizes);
    // An empty array gets its records without a plan or a walk.
    if (writesize == 0) return write_empty_full(unit, sizes, names.base);
    const std::int64_t full_capacity = real_record_capacity() - 4;
    const slice_plan& plan = plan_slices(sizes, std::min(full_capacity, writesize));
    const std::vector<std::int32_t>& st_end_pos = plan.st_end_pos;
    const std::vector<std::int32_t>& nwrites = plan.nwrites;
    const std::int32_t slices = plan.slices;
    har_records::record_buffer rec;
    // Three slices give 7 here, then 6 and 5, 4 and 3, 2 and 1 for the pairs, so nrec ends at 0
    // for the totals check.
    put_dimension_record(rec, 2 * slices + 1, sizes);
    har_records::write_record(unit, rec, names.base, 4);
    std::int32_t nrec = 2 * slices;
    std::vector<float> buffer;  // only for values that lie apart in memory or need conversion
    std::size_t slice = 0;
    std::int64_t written = 0;
    // Room left in the current slice; past the last slice (or past a slice's
    // size) values only gather for the end check.
    auto slice_size = [&] { return slice < nwrites.size() ? static_cast<std::size_t>(nwrites[slice]) : 0; };
    // Limits a step to what completes the current slice: with a slice of 10 and 7 values gathered,
    // a rest of 5 gives 3, and the other 2 start the next slice.
    auto room = [&](std::size_t rest) {
        if (buffer.size() >= slice_size()) return rest;
        return std::min(rest, slice_size() - buffer.size());
    };
    har_data_numeric::walk_runs(ix, array.size(), names.full, [&](std::size_t first, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = room(count - done);
            const std::span<const float> block =
                har_data_numeric::gather_block<float>(buffer, array.data() + first + done, n, slice_size());
            done += n;
            // A shorter block means that the slice isn't complete; its values stay in buffer and
            // are joined by the next run. With slices of 10, 10 and 5, one run of 25 values goes
            // out in three rounds.
            if (slice < nwrites.size() && block.size() == slice_size()) {
                put_slice_record(rec, nrec, &st_end_pos[slice * 14]);
                har_records::write_record(unit, rec, names.full, 1);
                begin_v1_record(rec);
                rec.put_i32(nrec - 1);
                har_records::write_record_with(unit, rec, block, names.full, 2);
                nrec -= 2;
                written += static_cast<std::int64_t>(block.size());
                slice += 1;
                // Must be emptied after every slice, since room and gather_block take its size as
                // the part already gathered.
                buffer.clear();
            }
        }
    });
    // Values left over belong to no slice written; counting them lets the totals check see a walk
    // that gave too many or too few.
    written += static_cast<std::int64_t>(buffer.size());
    har_data_numeric::check_write_totals(names.base, written, writesize, nrec);
}

// Writes a count record and then records of positions and values. nnon_zero must be the exact
// number of nonzero elements in the selection, because the record count is planned from it before
// the walk starts.
template <class M>
void write_sparse(std::int32_t unit, std::span<const M> array, indexing_types::indexer& ix, std::int64_t nnon_zero,
                  std::string_view pair)
{
    const member_names& names = writer_names(pair);
    // Every entry takes two words, a position and a value, so a record holds about half as many
    // entries as reals.
    const auto plan = har_data_numeric::plan_block(real_record_capacity() / 2 - 4, nnon_zero);
    std::int64_t nrec = plan.nrec;
    har_records::record_buffer rec;
    begin_v1_record(rec);
    rec.put_i32(static_cast<std::int32_t>(nnon_zero));
    rec.put_i32(4);
    rec.put_i32(4);
    rec.put_blanks(80);
    har_records::write_record(unit, rec, names.sparse, 1);
    std::vector<std::int32_t> positions;
    std::vector<float> values;
    std::int64_t written = 0;
    // Writes the gathered entries as one record, all positions before all values, and empties both
    // lists together so that they stay in step.
    auto flush = [&](std::int32_t line) {
        begin_v1_record(rec);
        rec.put_i32(static_cast<std::int32_t>(nrec));
        rec.put_i32(static_cast<std::int32_t>(nnon_zero));
        rec.put_i32(static_cast<std::int32_t>(values.size()));
        rec.put_all<std::int32_t>(positions);
        rec.put_all<float>(values);
        har_records::write_record(unit, rec, names.sparse, line);
        nrec -= 1;
        written += static_cast<std::int64_t>(values.size());
        positions.clear();
        values.clear();
    };
    // Positions count the selected elements from 1 in walk order, zeros included, and are not
    // places in memory. The values 0, 5, 0, 7 give positions 2 and 4 with values 5 and 7.
    std::int32_t ordinal = 0;
    har_data_numeric::walk_runs(ix, array.size(), names.sparse, [&](std::size_t first, std::size_t count) {
        for (std::size_t k = first; k < first + count; ++k) {
            ordinal += 1;
            if (!har_data_numeric::nonzero(array[k])) continue;
            positions.push_back(ordinal);
            values.push_back(har_data_numeric::convert<float>(array[k]));
            if (static_cast<std::int64_t>(values.size()) == plan.maxwrt) flush(2);
        }
    });
    // Without any nonzero value one record with no entries still goes out; read_sparse expects it
    // after the count record.
    if (!values.empty() || nnon_zero == 0) flush(3);
    har_data_numeric::check_write_totals(names.base, written, nnon_zero, nrec);
}

// Fills the selection in walk order from the slices on file. The sizes and slice bounds on file
// serve to check record lengths and counts; they don't decide where a value goes in memory.
template <class M>
void read_full(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, std::string_view pair)
{
    const std::string name = "read_header_" + std::string(pair) + "_full_v1";
    std::vector<std::byte> payload;
    auto in = har_data_numeric::read_v1_record(unit, name, 1, 12 + 4 * max_dims, payload);
    std::int32_t nrec = in.i32();
    const std::int32_t ndim = in.i32();
    if (payload.size() < 12 || ndim < 0 || ndim > max_dims) refuse_record(name, 1, count_out_of_range);
    // The record must be exactly as long as its own dimension count demands: 3 dimensions make 24
    // bytes, 7 make 40.
    if (12 + 4 * static_cast<std::size_t>(ndim) != payload.size()) refuse_record(name, 1, length_mismatch);
    std::int64_t size = 1;
    for (std::int32_t k = 0; k < ndim; ++k) {
        const std::int64_t dim = in.i32();
        // Refuses negative sizes and a product beyond 64 bits.
        if (dim < 0 || __builtin_mul_overflow(size, dim, &size)) refuse_record(name, 1, count_out_of_range);
    }
    if (ndim >= 1 && size == 0) return;
    // Slice records go to payload and values to data; values points into data and holds only until
    // the next data record is read.
    std::vector<std::byte> data;
    const std::byte* values = nullptr;
    std::int64_t ncont = 0;
    std::int64_t icont = 0;
    // Reads one slice record and its data record, and sets values, ncont and icont for the walk
    // below.
    auto next_slice = [&] {
        auto slice = har_data_numeric::read_v1_record(unit, name, 2, 64, payload);
        if (payload.size() != 64) refuse_record(name, 2, length_mismatch);
        slice.i32();
        std::int64_t count = 1;
        for (std::int32_t k = 0; k < max_dims; ++k) {
            const std::int64_t first = slice.i32(), last = slice.i32();
            // Positions 1 to 10 give 10 and 1 to 0 gives 0, an empty slice; anything lower is
            // refused.
            const std::int64_t extent = last - first + 1;
            if (extent < 0) refuse_record(name, 2, count_out_of_range);
            // Capping the extent just above the capacity keeps the product small enough to test,
            // while a slice that is too large still fails the next check. Pairs beyond ndim are
            // checked for order but don't count.
            if (k < ndim) count *= std::min(extent, har_data_numeric::full_read_capacity + 1);
            if (count > har_data_numeric::full_read_capacity) refuse_record(name, 2, count_out_of_range);
        }
        auto values_in = har_data_numeric::read_v1_record(unit, name, 3, 8 + 4 * count, data);
        if (8 + 4 * count != static_cast<std::int64_t>(data.size())) refuse_record(name, 3, length_mismatch);
        nrec = values_in.i32();
        values = values_in.raw(static_cast<std::size_t>(4 * count));
        ncont = count;
        icont = 0;
    };
    har_data_numeric::walk_runs(ix, array.size(), name, [&](std::size_t first, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            while (icont == ncont) next_slice();
            const std::size_t n = std::min(count - done, static_cast<std::size_t>(ncont - icont));
            har_data_numeric::take_converted<float>(array.data() + first + done, values + 4 * icont, n);
            icont += static_cast<std::int64_t>(n);
            done += n;
        }
    });
    // The final data record carries the count 1, so another value here means that the selection
    // was filled before the last slice was reached.
    if (nrec != 1)
        termination::internal_error("read_Header_" + std::string(pair) + "_v1", "Nrec /= 0 at end of write");
}

// Merges the walk with the entries on file: an element whose ordinal equals the next position
// takes that value, and the others become zero.
template <class M>
void read_sparse(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, std::string_view pair)
{
    const std::string name = "read_header_" + std::string(pair) + "_sparse_v1";
    const std::int64_t selected = ix.selected_count();
    std::vector<std::byte> payload;
    auto first_rec = har_data_numeric::read_v1_record(unit, name, 1, 96, payload);
    const std::int64_t nnon_zero = first_rec.i32();
    // There can't be more nonzero values than selected elements, so the selection bounds the
    // count.
    if (payload.size() < 8 || nnon_zero < 0 || nnon_zero > selected) refuse_record(name, 1, count_out_of_range);
    const std::int64_t capacity = std::min(nnon_zero, har_data_numeric::sparse_read_capacity);
    const std::byte* positions = nullptr;
    const std::byte* values = nullptr;
    std::int64_t ncont = 0;
    std::int64_t icont = 0;
    std::int64_t taken = 0;
    bool do_read = true;
    bool finished = false;
    // Loads the next record of entries. positions and values point into payload, so they are
    // replaced at each call.
    auto read_entries = [&] {
        auto in = har_data_numeric::read_v1_record(unit, name, 2, 16 + 8 * capacity, payload);
        in.i32();
        in.i32();
        ncont = in.i32();
        if (payload.size() < 16 || ncont < 0 || ncont > capacity) refuse_record(name, 2, count_out_of_range);
        if (16 + 8 * ncont != static_cast<std::int64_t>(payload.size())) refuse_record(name, 2, length_mismatch);
        positions = in.raw(static_cast<std::size_t>(4 * ncont));
        values = in.raw(static_cast<std::size_t>(4 * ncont));
        for (std::int64_t e = 0; e < ncont; ++e) {
            // Positions are checked against the selection before use. They must also rise, since
            // the merge looks at one entry at a time and never goes back.
            const auto p = har_records::get_le<std::int32_t>(positions + 4 * e);
            if (p < 1 || p > selected) refuse_record(name, 2, count_out_of_range);
        }
        icont = 0;
        // A record without entries ends the reading, and the remaining elements are set to zero.
        finished = ncont == 0;
        do_read = false;
    };
    std::int64_t ordinal = 0;
    har_data_numeric::walk_runs(ix, array.size(), name, [&](std::size_t first, std::size_t count) {
        for (std::size_t k = first; k < first + count; ++k) {
            ordinal += 1;
            // Reading waits until an element needs an entry, so the first record of entries is
            // read at ordinal 1.
            if (do_read && !finished) read_entries();
            if (!finished && har_records::get_le<std::int32_t>(positions + 4 * icont) == ordinal) {
                array[k] = har_data_numeric::convert<M>(har_records::get_le<float>(values + 4 * icont));
                taken += 1;
                if (++icont == ncont) {
                    // Once a record is used up another is read only while entries are still due;
                    // otherwise finished stops any further comparison with positions.
                    do_read = taken < nnon_zero;
                    finished = !do_read;
                }
            } else {
                // With positions 2 and 4 on file, elements 1 and 3 get here; the store is needed
                // because the array may hold old values.
                array[k] = M{};
            }
        }
    });
}

}  // namespace

template <class M>
void write_v1(std::int32_t unit, std::span<const M> array, indexing_types::indexer& ix, std::int64_t nnon_zero,
              bool issparse, std::string_view pair)
{
    if (issparse) {
        write_sparse(unit, array, ix, nnon_zero, pair);
    } else {
        write_full(unit, array, ix, pair);
    }
    indexing_types::indexer_restart(ix);
}

template <class M>
void read_v1(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, bool issparse,
             std::string_view pair)
{
    // Returns before any record is read, so the unit stays at the first data record; no walk took
    // place and the indexer needs no restart.
    if (ix.selected_count() == 0) return;
    if (issparse) {
        read_sparse(unit, array, ix, pair);
    } else {
        read_full(unit, array, ix, pair);
    }
    indexing_types::indexer_restart(ix);
}

// The templates are defined in this source file, so other files can link only against the types
// listed here; a further memory type needs its own pair of lines.
template void write_v1<float>(std::int32_t, std::span<const float>, indexing_types::indexer&, std::int64_t, bool,
                              std::string_view);
template void write_v1<std::int32_t>(std::int32_t, std::span<const std::int32_t>, indexing_types::indexer&,
                                     std::int64_t, bool, std::string_view);
template void write_v1<double>(std::int32_t, std::span<const double>, indexing_types::indexer&, std::int64_t, bool,
                               std::string_view);
template void read_v1<float>(std::int32_t, std::span<float>, indexing_types::indexer&, bool, std::string_view);
template void read_v1<double>(std::int32_t, std::span<double>, indexing_types::indexer&, bool, std::string_view);
template void read_v1<std::int32_t>(std::int32_t, std::span<std::int32_t>, indexing_types::indexer&, bool,
                                    std::string_view);

}  // namespace har_data_v1_arrays
