/*
 * Moves character arrays between memory and version-3 records, one fixed-length string at a time.
 * walk_strings gives the start of each selected string; the writer passes its text to a
 * char_block_writer, while the reader takes texts from a char_block_reader and stores them padded
 * with blanks. In sparse storage strings of written length 0 are left out, and compute_sparsity_c
 * supplies the count that write_header_c_c then needs. Each public function restarts the indexer
 * at its end, so the same one can serve count and write in turn.
 */
#include "hardata/har_data_write_c_c.h"

#include <algorithm>

#include "core/termination.h"
#include "hardata/har_data_chars.h"

namespace har_data_write_c_c {

namespace {

// This is the declared first dimension, the length a string takes up in memory.
std::size_t string_length(const indexing_types::indexer& ix)
{
    return ix.ndim >= 1 ? static_cast<std::size_t>(ix.dims[0]) : 0;
}

// Calls f(string) for each string of the walk, after a bounds check; f
// returns false to end the walk early.
template <class F>
void walk_strings(indexing_types::indexer& ix, std::span<const char> array, std::string_view caller, F&& f)
{
    // Dimension 1 runs over the characters within a string, so the walk steps at level 2, from
    // string to string.
    const std::size_t len = string_length(ix);
    indexing_types::index_sub& s = ix.level(ix.ndim >= 1 ? 2 : 1);
    while (!ix.at_end) {
        // Offsets count from 1. With strings of 12 in an array of 36 characters, offset 25 just
        // fits, as 24 + 12 = 36, and offset 26 stops.
        if (ix.offset < 1 || static_cast<std::uint64_t>(ix.offset - 1) + len > array.size())
            termination::internal_error(caller, "Indexer position outside the array");
        if (!f(static_cast<std::size_t>(ix.offset - 1))) return;
        s.do_increment(s);
    }
}

// Stores text into the len characters from first on: padded or cut.
void store(std::span<char> array, std::size_t first, std::size_t len, std::string_view text)
{
    // With len 5, "ab" is stored with three blanks after it and "abcdefg" as "abcde"; an empty
    // text blanks the whole string.
    const std::size_t n = std::min(len, text.size());
    std::copy_n(text.data(), n, array.data() + first);
    std::fill_n(array.data() + first + n, len - n, ' ');
}

// Counts whole strings, leaving out dimension 1; one dimension or none gives 1.
std::int64_t string_count(const indexing_types::indexer& ix)
{
    std::int64_t n = 1;
    for (std::int32_t k = 2; k <= ix.ndim; ++k) n *= ix.level(k).dim_size;
    return n;
}

}  // namespace

void write_header_c_c(std::int32_t unitnr, std::span<const char> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    const std::string name = issparse ? "write_header_c_c_cparse" : "write_header_c_c_full";
    const std::int64_t str_len = index.ndim >= 1 ? index.level(1).dim_size : 0;
    const std::int64_t expected = issparse ? nnon_zero : string_count(index);
    // Each string is reckoned with 12 extra bytes in sparse storage and 4 in full: for length 12
    // the capacity is divided by 24 or by 16.
    const auto plan = har_data_numeric::plan_block(
        har_data_chars::char_capacity / (str_len + (issparse ? 12 : 4)), expected);
    har_data_chars::char_block_writer out(unitnr, name, issparse, plan.maxwrt, plan.nrec);
    const std::size_t len = string_length(index);
    std::int64_t ordinal = 0;
    walk_strings(index, array, name, [&](std::size_t first) {
        // Counts skipped strings too, so that a sparse entry keeps its place in the walk.
        ordinal += 1;
        const std::string_view text(array.data() + first, len);
        const std::size_t n = har_data_chars::written_length(text);
        if (!issparse || n > 0) out.add(text.substr(0, n), ordinal);
        return true;
    });
    out.finish(expected);
    indexing_types::indexer_restart(index);
}

void read_header_c_c(std::int32_t unitnr, std::span<char> array, indexing_types::indexer& index, bool issparse,
                     std::int32_t max_len)
{
    const bool empty = index.selected_count() == 0;
    const std::size_t len = string_length(index);
    const std::int64_t selected = string_count(index);
    if (issparse) {
        har_data_chars::char_block_reader in(unitnr, "read_header_c_c_Sparse",
                                             har_data_chars::reader_slots(32000, max_len), max_len, selected);
        if (empty) in.read_empty(true);
        std::int64_t ipos = 0;
        walk_strings(index, array, "read_header_c_c_Sparse", [&](std::size_t first) {
            // A string without an entry on file comes back as no value and is stored as blanks, so
            // old contents don't remain.
            store(array, first, len, in.next_sparse(++ipos).value_or(std::string_view()));
            return true;
        });
        in.finish_sparse("read_header_c_c_Sparse");
    } else {
        har_data_chars::char_block_reader in(unitnr, "read_header_c_c_full",
                                             har_data_chars::reader_slots(36000, max_len), max_len, selected);
        if (empty) in.read_empty(false);
        walk_strings(index, array, "read_header_c_c_full", [&](std::size_t first) {
            const auto text = in.next_full();
            // When the reader has no further text the walk ends early, and the strings not reached
            // keep what they held.
            if (!text) return false;
            store(array, first, len, *text);
            return true;
        });
        in.finish_full("read_Header_c_c");
    }
    indexing_types::indexer_restart(index);
}

void compute_sparsity_c(std::span<const char> array, indexing_types::indexer& index, std::int64_t& nnon_zero)
{
    const std::size_t len = string_length(index);
    nnon_zero = 0;
    walk_strings(index, array, "compute_sparsity_c", [&](std::size_t first) {
        // Uses the same length test as the writer; if the two differed, nnon_zero would not match
        // the strings added.
        if (har_data_chars::written_length(std::string_view(array.data() + first, len)) > 0) nnon_zero += 1;
        return true;
    });
    indexing_types::indexer_restart(index);
}

}  // namespace har_data_write_c_c
