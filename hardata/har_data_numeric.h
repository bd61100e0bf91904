// The shared machinery of the typed numeric transfers: value conversions,
// the non-zero test, the walk over an array through its indexer with a
// bounds check per run, and the version-3 numeric block writer and reader
// that every har_data_write_<x>_<y> module instantiates with its own types.
#pragma once

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/termination.h"
#include "hardata/har_records.h"
#include "hardata/indexing_types.h"
#include "hardata/read_write_error_handler.h"

namespace har_data_numeric {

// ---- conversions ----
// Nearest integer, halves away from zero; outside the 4-byte range (or NaN)
// the invalid-operation flag is raised and the result is -2147483648, as the
// processor's conversion gives.
inline std::int32_t nearest_int(double x)
{
    const double r = std::round(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        std::feraiseexcept(FE_INVALID);
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(r);
}

// Conversion of a memory value M to a file value F (or back), by the member's rule.
template <class To, class From>
To convert(From v)
{
    if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
        return nearest_int(static_cast<double>(v));
    } else {
        return static_cast<To>(v);   // widening is exact; narrowing rounds to nearest, ties to even
    }
}

// A value a sparse write keeps: unequal to zero (a NaN is kept, -0.0 is not).
template <class T>
bool nonzero(T v)
{
    return v != T{};
}

// ---- bulk moves ----
// Appends n memory values to a block of file values of type F: one copy of
// the run when the types are the same, else one conversion loop.
template <class F, class M>
void append_converted(std::vector<F>& out, const M* from, std::size_t n)
{
    if constexpr (std::is_same_v<F, M>) {
        out.insert(out.end(), from, from + n);
    } else {
        const std::size_t at = out.size();
        out.resize(at + n);
        F* to = out.data() + at;
        for (std::size_t k = 0; k < n; ++k) to[k] = convert<F>(from[k]);
    }
}

// Adds n memory values to the block being gathered in `values` and gives the
// block so far. A piece that makes a whole block of `whole` values on its own
// and needs no conversion is given as it lies in memory, without a copy.
template <class F, class M>
std::span<const F> gather_block(std::vector<F>& values, const M* from, std::size_t n, std::size_t whole)
{
    if constexpr (std::is_same_v<F, M>) {
        if (values.empty() && n == whole) return {from, n};
    }
    append_converted<F>(values, from, n);
    return values;
}

// Fills n memory values from n little-endian file values of type F: one copy
// of the bytes when the types are the same on a little-endian machine, else
// one loop decoding and converting each value.
template <class F, class M>
void take_converted(M* to, const std::byte* in, std::size_t n)
{
    if constexpr (std::is_same_v<F, M> && std::endian::native == std::endian::little) {
        if (n > 0) std::memcpy(to, in, n * sizeof(F));
    } else {
        for (std::size_t k = 0; k < n; ++k) to[k] = convert<M>(har_records::get_le<F>(in + k * sizeof(F)));
    }
}

// Number of the n values from `from` on that pass the non-zero test. Blocks of
// a fixed length let the compiler turn the test into vector compares.
template <class T>
std::int64_t count_nonzero_run(const T* from, std::size_t n)
{
    constexpr std::size_t block = 16;
    std::int64_t total = 0;
    std::size_t k = 0;
    for (; k + block <= n; k += block) {
        std::int32_t in_block = 0;
        for (std::size_t j = 0; j < block; ++j) in_block += nonzero(from[k + j]) ? 1 : 0;
        total += in_block;
    }
    for (; k < n; ++k) total += nonzero(from[k]) ? 1 : 0;
    return total;
}

// ---- walking ----
// Calls f(first_index_0based, count) for each run of the indexer's walk, after
// checking that the run lies inside an array of `size` elements.
template <class F>
void walk_runs(indexing_types::indexer& ix, std::size_t size, std::string_view caller, F&& f)
{
    indexing_types::for_each_run(ix, [&](std::int64_t p, std::int64_t n) {
        if (p < 1 || static_cast<std::uint64_t>(p - 1 + n) > size)
            termination::internal_error(caller, "Indexer position outside the array");
        f(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
    });
}

// Number of elements of the selection that pass the non-zero test; restarts.
template <class M>
std::int64_t count_nonzero(std::span<const M> array, indexing_types::indexer& ix)
{
    std::int64_t n = 0;
    walk_runs(ix, array.size(), "compute_sparsity", [&](std::size_t first, std::size_t count) {
        n += count_nonzero_run(array.data() + first, count);
    });
    indexing_types::indexer_restart(ix);
    return n;
}

// ---- version-3 block layout ----
// Record capacity in four-byte words of the system constant key ("mmrlr",
// "mmrli": 8000), or in characters ("mmrlch": 30000).
std::int64_t record_capacity(std::string_view key);
// The key of a member by its file letter: "mmrlr" for r and d, else "mmrli".
inline std::string_view capacity_key(std::string_view pair) { return pair.back() == 'r' || pair.back() == 'd' ? "mmrlr" : "mmrli"; }
inline constexpr std::int64_t v3_head = 32;          // 8 blanks, records to come, count, first item
inline constexpr std::int64_t full_read_capacity = 10000;
inline constexpr std::int64_t sparse_read_capacity = 5000;

// Items per record and number of records of a block of `total` items.
struct block_plan {
    std::int64_t maxwrt = 1;
    std::int64_t nrec = 1;
};
block_plan plan_block(std::int64_t capacity, std::int64_t total);

// The 32-byte head of a version-3 data record.
void put_v3_head(har_records::record_buffer& rec, std::int64_t nrec, std::int64_t count, std::int64_t first);

// Head fields of a version-3 data record read back; counts are checked.
struct v3_head_fields {
    std::int64_t nrec = 0;
    std::int64_t count = 0;
};
v3_head_fields take_v3_head(har_records::record_reader& in, std::string_view caller, std::int32_t line,
                            std::int64_t max_count);

// End checks of every version-3 writer.
void check_write_totals(std::string_view caller, std::int64_t written, std::int64_t expected, std::int64_t nrec);

// Reads one numeric version-3 record of item width w (8 + w for sparse) and
// checks that its count fits the capacity and the length word.
v3_head_fields read_numeric_record(std::int32_t unit, std::string_view caller, std::int32_t line,
                                   std::int64_t item_width, std::int64_t capacity, std::vector<std::byte>& payload,
                                   har_records::record_reader& in);

// ---- version-1 records ----
// Reads one classic data record (4 blanks first) of at most max_payload
// bytes; the reader stands after the blanks.
har_records::record_reader read_v1_record(std::int32_t unit, std::string_view caller, std::int32_t line,
                                          std::int64_t max_payload, std::vector<std::byte>& payload);
// A classic record begun: the buffer emptied and the 4 blanks put.
inline void begin_v1_record(har_records::record_buffer& rec)
{
    rec.clear();
    rec.put_blanks(4);
}

// ---- version-3 numeric writer ----
// Writes the selection of array as a block of file type F, full or sparse.
// Logical: a sparse write stores 1 for every value kept.
template <class F, bool Logical = false, class M>
void write_v3(std::int32_t unit, std::span<const M> array, indexing_types::indexer& ix, std::int64_t nnon_zero,
              bool issparse, std::string_view pair)
{
    const std::string name = "write_header_" + std::string(pair) + (issparse ? "_sparse" : "_full");
    const std::int64_t expected = issparse ? nnon_zero : ix.selected_count();
    const std::int64_t words = record_capacity(capacity_key(pair));
    const block_plan plan = plan_block(issparse ? words / 2 - 4 : words - 4, expected);
    std::int64_t nrec = plan.nrec;
    std::int64_t total = 0;
    std::int64_t ordinal = 0;
    std::vector<F> values;
    std::vector<std::int64_t> positions;
    values.reserve(static_cast<std::size_t>(plan.maxwrt));
    if (issparse) positions.reserve(static_cast<std::size_t>(plan.maxwrt));
    har_records::record_buffer rec;
    auto flush = [&](std::int32_t line, std::span<const F> block) {
        rec.clear();
        put_v3_head(rec, nrec, static_cast<std::int64_t>(block.size()), total + 1);
        if (issparse) rec.put_all<std::int64_t>(positions);
        rec.put_all<F>(block);
        har_records::write_record(unit, rec, name, line);
        total += static_cast<std::int64_t>(block.size());
        nrec -= 1;
        values.clear();
        positions.clear();
    };
    const auto maxwrt = static_cast<std::size_t>(plan.maxwrt);
    walk_runs(ix, array.size(), name, [&](std::size_t first, std::size_t count) {
        if (!issparse) {
            // Whole pieces of the run, each filling the block up to a record.
            for (std::size_t done = 0; done < count;) {
                const std::size_t n = std::min(count - done, maxwrt - values.size());
                const std::span<const F> block = gather_block<F>(values, array.data() + first + done, n, maxwrt);
                done += n;
                if (block.size() == maxwrt) flush(1, block);
            }
            return;
        }
        for (std::size_t k = first; k < first + count; ++k) {
            ordinal += 1;
            if (!nonzero(array[k])) continue;
            positions.push_back(ordinal);
            values.push_back(Logical ? F{1} : convert<F>(array[k]));
            if (values.size() == maxwrt) flush(1, values);
        }
    });
    if (!values.empty() || expected == 0) flush(2, values);
    check_write_totals(name, total, expected, nrec);
    indexing_types::indexer_restart(ix);
}

// ---- version-3 numeric reader ----
// Fills the selection of array from a block of file type F; `end_name` is
// the name of the end check of a full read.
template <class F, class M>
void read_v3_full(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, std::string_view pair,
                  std::string_view end_name)
{
    const std::string name = "read_header_" + std::string(pair) + "_full";
    std::vector<std::byte> payload;
    har_records::record_reader in(payload);
    const std::byte* values = nullptr;
    std::int64_t ncont = 0;
    std::int64_t icont = 0;
    std::int64_t nrec = 0;
    indexing_types::index_sub& s = ix.level(ix.nmemcontdim + 1);
    const std::size_t run = ix.nmemcontdim > 0 ? static_cast<std::size_t>(ix.nmemcontel) : 1;
    // An empty selection visits no element, and its block is the one record
    // of no values the writers write for it: that record is read, so that
    // the unit stands after the block, and the end check applies.
    if (ix.selected_count() == 0)
        nrec = read_numeric_record(unit, name, 1, sizeof(F), full_read_capacity, payload, in).nrec;
    bool filling = true;
    while (filling && !ix.at_end) {
        if (ix.offset < 1 || static_cast<std::uint64_t>(ix.offset - 1) + run > array.size())
            termination::internal_error(name, "Indexer position outside the array");
        M* const to = array.data() + static_cast<std::size_t>(ix.offset - 1);
        for (std::size_t done = 0; done < run;) {
            if (icont == ncont) {
                const v3_head_fields h = read_numeric_record(unit, name, 1, sizeof(F), full_read_capacity, payload, in);
                nrec = h.nrec;
                ncont = h.count;
                values = in.raw(static_cast<std::size_t>(ncont) * sizeof(F));
                icont = 0;
                if (ncont == 0) {
                    filling = false;
                    break;
                }
            }
            const std::size_t n = std::min(run - done, static_cast<std::size_t>(ncont - icont));
            take_converted<F>(to + done, values + static_cast<std::size_t>(icont) * sizeof(F), n);
            icont += static_cast<std::int64_t>(n);
            done += n;
        }
        if (filling) s.do_increment(s);
    }
    if (nrec != 1) termination::internal_error(end_name, "Nrec /= 0 at end of write");
}

template <class F, class M>
void read_v3_sparse(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, std::string_view pair)
{
    const std::string name = "read_header_" + std::string(pair) + "_sparse";
    const std::int64_t selected = ix.selected_count();
    std::vector<std::byte> payload;
    har_records::record_reader in(payload);
    const std::byte* positions = nullptr;
    const std::byte* values = nullptr;
    std::int64_t ncont = 0;
    std::int64_t icont = 0;
    std::int64_t nrec = 0;
    std::int64_t ipos = 0;
    bool do_read = true;
    bool used_up = false;
    auto position_at = [&](std::int64_t i) {
        return har_records::get_le<std::int64_t>(positions + static_cast<std::size_t>(i) * 8);
    };
    auto read_next = [&] {
        const v3_head_fields h = read_numeric_record(unit, name, 1, 8 + sizeof(F), sparse_read_capacity, payload, in);
        nrec = h.nrec;
        ncont = h.count;
        positions = in.raw(static_cast<std::size_t>(ncont) * 8);
        values = in.raw(static_cast<std::size_t>(ncont) * sizeof(F));
        for (std::int64_t e = 0; e < ncont; ++e)
            if (position_at(e) < 1 || position_at(e) > selected)
                read_write_error_handler::refuse_record(name, 1, read_write_error_handler::count_out_of_range);
        icont = 0;
        used_up = ncont == 0;
        do_read = false;
    };
    // An empty selection: its one record of no entries is read, as the full
    // worker reads it (an entry would lie outside the selection).
    if (selected == 0) read_next();
    walk_runs(ix, array.size(), name, [&](std::size_t first, std::size_t count) {
        for (std::size_t k = first; k < first + count; ++k) {
            ipos += 1;
            if (do_read) read_next();
            if (!used_up && position_at(icont) == ipos) {
                array[k] = convert<M>(har_records::get_le<F>(values + static_cast<std::size_t>(icont) * sizeof(F)));
                if (icont + 1 < ncont) {
                    icont += 1;
                } else {
                    used_up = true;
                    do_read = nrec != 1;
                }
            } else {
                array[k] = M{};
            }
        }
    });
}

// Public reader body: the full or the sparse worker, then a restart of the
// indexer. An empty selection, too, reads its block: the one record the
// writers write for it.
template <class F, class M>
void read_v3(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, bool issparse,
             std::string_view pair, std::string_view end_name)
{
    if (issparse) {
        read_v3_sparse<F>(unit, array, ix, pair);
    } else {
        read_v3_full<F>(unit, array, ix, pair, end_name);
    }
    indexing_types::indexer_restart(ix);
}

}  // namespace har_data_numeric
