// The N-dimensional indexer: walks a rectangular block of a column-major
// array (each dimension possibly through a list of positions) and yields the
// 1-based flat position of the current element, in runs of contiguous
// elements where the leading dimensions are visited whole.
//
// Walking protocol used by every reader, writer and counter:
//     for_each_run(ix, [&](int64_t first_pos, int64_t count) { ... });
// or by hand: with S = level(nmemcontdim + 1), while !at_end handle the run of
// nmemcontel elements starting at offset, then S.do_increment(S).
// Fixed-length character data step by strings instead: for_each_string.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace indexing_types {

// One loop level of an indexer (innermost first), or the terminal record.
struct index_sub {
    std::int64_t* offset = nullptr;      // the indexer's current position
    std::int64_t increment = 0;          // memory stride of this level's dimension
    std::int64_t full_decrement = 0;     // distance taken back when the level starts over
    std::vector<std::int64_t> it_map;    // mapped level: step on arriving at each position
    std::int64_t pos = 2;                // one more than the element the level is at
    std::int64_t dim_size = 0;           // number of positions the level visits
    bool* at_end = nullptr;              // the indexer's end flag
    index_sub* parent = nullptr;         // next outer level (none for the terminal record)
    void (*do_increment)(index_sub&) = nullptr;
    void (*do_reset)(index_sub&) = nullptr;
};

// The positions (1-based) that one dimension visits; an absent map means the
// dimension is not mapped.
struct mappings {
    std::optional<std::vector<std::int64_t>> map;
};

class indexer {
public:
    indexer() = default;
    indexer(const indexer&) = delete;
    indexer& operator=(const indexer&) = delete;

    std::int32_t ndim = 0;
    std::int32_t initial_offset = 1;
    std::int32_t nmemcontdim = 0;
    std::int32_t nmemcontel = 1;
    std::int64_t nitertot = 0;
    std::vector<std::int64_t> dims;
    std::vector<std::int64_t> increments;
    std::int64_t offset = 1;   // current flat position, shared by every level
    bool at_end = false;       // the walk is over, shared by every level
    bool initialized = false;

    // inds[0..ndim-1] are the loop levels, inds[ndim] the terminal record.
    std::vector<index_sub> inds;

    // Level i, 1-based: 1..ndim are the loop levels, ndim+1 the terminal record.
    index_sub& level(std::int32_t i) { return inds[static_cast<std::size_t>(i - 1)]; }
    const index_sub& level(std::int32_t i) const { return inds[static_cast<std::size_t>(i - 1)]; }

    // Product of the dim_size of levels 1..ndim (1 without dimensions): the
    // number of elements the walk selects.
    std::int64_t selected_count() const;
};

using indexer_ptr = std::shared_ptr<indexer>;

// Builds d over an array of extents dims, visiting ntodo(k) positions from
// offset(k) in dimension k. maps_in (n entries) maps dimensions, loop_order_in
// (n dimension numbers, fastest first) changes the loop order, vec_offset puts
// the array at that position of a larger vector. d must be null or never
// initialized; the block must lie inside the array (callers check).
void indexer_init(indexer_ptr& d, std::span<const std::int32_t> dims,
                  std::span<const std::int32_t> offset, std::span<const std::int32_t> ntodo,
                  const std::vector<mappings>* maps_in = nullptr,
                  std::span<const std::int32_t> loop_order_in = {},
                  std::optional<std::int32_t> vec_offset = std::nullopt);

// An indexer over a whole array in natural order.
indexer_ptr whole_array_indexer(std::span<const std::int32_t> dims);

// Back to the first element.
void indexer_restart(indexer& d);

// d_out shares d_in (or becomes null).
void indexer_retain(indexer_ptr& d_out, const indexer_ptr& d_in);
// Drops one share; d is null afterwards.
void indexer_release(indexer_ptr& d);

// Level procedures, reached through do_increment and do_reset.
void increment(index_sub& l);
void increment_map(index_sub& l);
void reset(index_sub& l);
void finalize(index_sub& l);

// Builds per-dimension start positions (offset) and mappings from subset
// tables; all tables are 1-based in meaning, 0-based in storage.
void process_mapping(std::int32_t acdim, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int32_t> ssmp,
                     std::span<const std::int32_t> ssmpst, std::span<const std::int32_t> ssios,
                     std::span<const std::int32_t> stposarray,
                     std::span<const std::int32_t> numtousearray, std::vector<mappings>& mapping,
                     std::vector<std::int64_t>& offset);

// Walks every run of contiguous elements: f(first_position, count), positions
// 1-based. Leaves the indexer at its end (walked-through state).
template <class F>
void for_each_run(indexer& ix, F&& f)
{
    index_sub& s = ix.level(ix.nmemcontdim + 1);
    const std::int64_t run = ix.nmemcontdim > 0 ? ix.nmemcontel : 1;
    while (!ix.at_end) {
        f(ix.offset, run);
        s.do_increment(s);
    }
}

// Walks strings of fixed-length character data: level 2 steps one string at a
// time; f(first_character_position) with the string's characters being the
// dims[0] elements from there.
template <class F>
void for_each_string(indexer& ix, F&& f)
{
    index_sub& s = ix.level(ix.ndim >= 1 ? 2 : 1);
    while (!ix.at_end) {
        f(ix.offset);
        s.do_increment(s);
    }
}

}  // namespace indexing_types
