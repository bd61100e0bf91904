/*
 * Moves strings between an indexer's selection and character blocks on a unit. Both transfers and
 * the counter go through one walk, which takes the selection in runs of adjacent elements and
 * checks each run against the array's bounds. Writing walks twice, first to find the longest
 * string and then to store, so the indexer is restarted in between as well as at the end. A sparse
 * write relies on a count that agrees with its non-empty strings, as compute_sparsity_s gives it.
 */
#include "hardata/har_data_write_s_c.h"

#include <algorithm>

#include "core/termination.h"
#include "hardata/har_data_chars.h"

namespace har_data_write_s_c {

namespace {

// Calls f(element) for each element of the walk; f returns false to end the
// walk early.
template <class T, class F>
void walk_elements(indexing_types::indexer& ix, std::span<T> array, std::string_view caller, F&& f)
{
    // Levels up to nmemcontdim are covered by the run, so the walk steps the first level above
    // them. When the run covers every dimension, that level is the closing one, and its step ends
    // the walk after one pass.
    indexing_types::index_sub& s = ix.level(ix.nmemcontdim + 1);
    const std::size_t run = ix.nmemcontdim > 0 ? static_cast<std::size_t>(ix.nmemcontel) : 1;
    while (!ix.at_end) {
        if (ix.offset < 1 || static_cast<std::uint64_t>(ix.offset - 1) + run > array.size())
            termination::internal_error(caller, "Indexer position outside the array");
        const auto first = static_cast<std::size_t>(ix.offset - 1);
        for (std::size_t k = first; k < first + run; ++k)
            if (!f(array[k])) return;
        s.do_increment(s);
    }
}

}  // namespace

void write_header_s_c(std::int32_t unitnr, std::span<const m_str::str> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse, std::int32_t max_len)
{
    const std::string name = issparse ? "write_header_s_c_sparse" : "write_header_s_c_full";
    std::int64_t longest = max_len;
    walk_elements(index, array, name, [&](const m_str::str& s) {
        longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(s.view().size()));
        return true;
    });
    indexing_types::indexer_restart(index);
    const std::int64_t expected = issparse ? nnon_zero : index.selected_count();
    // Each element is budgeted at the greatest length plus 12 bytes (sparse) or 4 (full): with a
    // longest string of 20, the capacity less 4 is divided by 32 or 24.
    const auto plan = har_data_numeric::plan_block(
        (har_data_numeric::record_capacity("mmrlch") - 4) / (longest + (issparse ? 12 : 4)), expected);
    har_data_chars::char_block_writer out(unitnr, name, issparse, plan.maxwrt, plan.nrec);
    std::int64_t ordinal = 0;
    walk_elements(index, array, name, [&](const m_str::str& s) {
        // Empty strings count too, so ordinals stay positions in the selection: of "a", "", "bc",
        // the sparse form stores 1 and 3.
        ordinal += 1;
        if (!issparse || !s.view().empty()) out.add(s.view(), ordinal);
        return true;
    });
    out.finish(expected);
    indexing_types::indexer_restart(index);
}

void read_header_c_s(std::int32_t unitnr, std::span<m_str::str> array, indexing_types::indexer& index,
                     bool issparse, std::int32_t max_len)
{
    const std::int64_t selected = index.selected_count();
    const std::string name = issparse ? "read_header_c_s_Sparse" : "read_header_c_s_full";
    har_data_chars::char_block_reader in(unitnr, name, har_data_chars::reader_slots(32000, max_len), max_len,
                                         selected);
    if (selected == 0) in.read_empty(issparse);
    std::int64_t ipos = 0;
    walk_elements(index, array, name, [&](m_str::str& target) {
        const auto text = issparse ? in.next_sparse(++ipos) : in.next_full();
        // Missing text ends the walk only in the full form; in the sparse form it is a gap, and
        // the walk goes on.
        if (!issparse && !text) return false;
        target = m_str::str(text.value_or(std::string_view()));
        return true;
    });
    if (issparse) {
        in.finish_sparse(name);
    } else {
        in.finish_full(name);
    }
    indexing_types::indexer_restart(index);
}

void compute_sparsity_s(std::span<const m_str::str> array, indexing_types::indexer& index, std::int64_t& nnon_zero,
                        std::int32_t& max_len)
{
    nnon_zero = 0;
    max_len = 0;
    walk_elements(index, array, "compute_sparsity_s", [&](const m_str::str& s) {
        const auto n = static_cast<std::int32_t>(s.view().size());
        if (n > 0) {
            nnon_zero += 1;
            if (n > max_len) max_len = n;
        }
        return true;
    });
    indexing_types::indexer_restart(index);
}

}  // namespace har_data_write_s_c
