/*
 * Walks a selection of a multi-dimensional array as a chain of loop levels that all move one
 * shared 1-based offset. A level that has run through its positions steps its parent, goes back to
 * its start and carries on, like the wheels of a counter; an extra level above the last dimension
 * sets at_end instead. Set-up works out each level's steps and how many leading dimensions form
 * one run in memory, which lets a caller step a higher level directly. An indexer is set up once
 * and can then be restarted for further walks.
 */
#include "hardata/indexing_types.h"

#include <array>

#include "platform/process_end.h"

namespace indexing_types {

std::int64_t indexer::selected_count() const
{
    std::int64_t n = 1;
    // Mapped levels count the length of their map. With no dimensions the product stays 1, a
    // single element.
    for (std::int32_t i = 1; i <= ndim; ++i) n *= level(i).dim_size;
    return n;
}

namespace {

// Sets up loop level i for dimension r (1-based); returns whether the
// dimensions so far are still contiguous in memory.
bool init_level(indexer& d, std::int32_t i, std::int32_t r, std::int32_t offset_r,
                std::int32_t ntodo_r, const mappings* map, bool contiguous)
{
    index_sub& l = d.level(i);
    // The starting offset already stands on position 1, so the next one to take is 2.
    l.pos = 2;
    l.increment = d.increments[static_cast<std::size_t>(r - 1)];
    l.do_reset = reset;
    if (map != nullptr && map->map.has_value()) {
        const auto& m = *map->map;
        const auto size = static_cast<std::int64_t>(m.size());
        l.dim_size = size;
        l.it_map.assign(m.size(), 0);
        // Steps are differences between neighbouring map values, so a map may jump either way. For
        // map {2, 5, 4} and an increment of 10, the steps are 0, 30 and -10, the start adds 10,
        // and the way back from last to first is 20.
        for (std::size_t j = 1; j < m.size(); ++j) l.it_map[j] = (m[j] - m[j - 1]) * l.increment;
        l.full_decrement = size > 0 ? (m.back() - m.front()) * l.increment : 0;
        if (size > 0) d.offset += (m.front() - 1) * l.increment;
        l.do_increment = increment_map;
        // A mapped dimension ends the run in memory, and no later dimension can join it.
        return false;
    }
    contiguous = contiguous && r == i;
    // A dimension joins the run only when it is looped in its own place and taken whole. For dims
    // 4 x 5 x 6 with 4 x 5 x 2 taken, two dimensions join, giving runs of 20 elements and two
    // steps of the third level.
    if (contiguous && ntodo_r == d.dims[static_cast<std::size_t>(r - 1)]) {
        d.nmemcontdim += 1;
        d.nmemcontel *= ntodo_r;
    } else {
        contiguous = false;
    }
    l.dim_size = ntodo_r;
    // One increment more than the distance from last to first, because increment adds a step right
    // after the reset. A mapped level needs no such extra, as its first step is 0.
    l.full_decrement = static_cast<std::int64_t>(ntodo_r) * l.increment;
    d.offset += static_cast<std::int64_t>(offset_r - 1) * l.increment;
    l.do_increment = increment;
    return contiguous;
}

}  // namespace

void indexer_init(indexer_ptr& d, std::span<const std::int32_t> dims,
                  std::span<const std::int32_t> offset, std::span<const std::int32_t> ntodo,
                  const std::vector<mappings>* maps_in, std::span<const std::int32_t> loop_order_in,
                  std::optional<std::int32_t> vec_offset)
{
    if (!d) d = std::make_shared<indexer>();
    if (d->initialized) platform::immediate_stop("indexer_init: indexer already initialized");
    indexer& x = *d;
    const auto n = static_cast<std::int32_t>(dims.size());
    x.initialized = true;
    x.ndim = n;
    x.at_end = false;
    x.dims.assign(dims.begin(), dims.end());
    x.increments.assign(static_cast<std::size_t>(n), 1);
    x.nitertot = 1;
    for (std::int32_t k = 0; k < n; ++k) {
        x.nitertot *= ntodo[static_cast<std::size_t>(k)];
        if (k > 0) x.increments[static_cast<std::size_t>(k)] =
            x.increments[static_cast<std::size_t>(k - 1)] * x.dims[static_cast<std::size_t>(k - 1)];
    }
    x.inds.assign(static_cast<std::size_t>(n) + 1, index_sub{});
    for (std::int32_t i = 1; i <= n + 1; ++i) {
        index_sub& l = x.level(i);
        // Levels point into this indexer and at each other, so the object must stay where it is
        // and inds must not be resized after this loop.
        l.offset = &x.offset;
        l.at_end = &x.at_end;
        l.parent = i <= n ? &x.level(i + 1) : nullptr;
    }
    x.level(n + 1).do_increment = finalize;
    x.offset = 1;
    x.nmemcontdim = 0;
    x.nmemcontel = 1;
    bool contiguous = true;
    const bool ordered = loop_order_in.size() >= static_cast<std::size_t>(n) && !loop_order_in.empty();
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t r = ordered ? loop_order_in[static_cast<std::size_t>(i - 1)] : i;
        const auto ri = static_cast<std::size_t>(r - 1);
        const mappings* map = maps_in != nullptr && maps_in->size() > ri ? &(*maps_in)[ri] : nullptr;
        contiguous = init_level(x, i, r, offset[ri], ntodo[ri], map, contiguous);
    }
    if (vec_offset) x.offset += *vec_offset - 1;
    // Kept after all start shifts, including vec_offset, so that a restart needs no new set-up.
    x.initial_offset = static_cast<std::int32_t>(x.offset);
    if (x.nitertot == 0) x.at_end = true;
}

indexer_ptr whole_array_indexer(std::span<const std::int32_t> dims)
{
    indexer_ptr d;
    // Every walk starts at position 1; the usual few dimensions take their
    // table of ones from here instead of the heap.
    static constexpr auto few_ones = [] {
        std::array<std::int32_t, 16> a{};
        a.fill(1);
        return a;
    }();
    // Taking each dimension whole from position 1 makes the entire array one run.
    if (dims.size() <= few_ones.size()) {
        indexer_init(d, dims, std::span<const std::int32_t>(few_ones).first(dims.size()), dims);
        return d;
    }
    const std::vector<std::int32_t> ones(dims.size(), 1);
    indexer_init(d, dims, ones, dims);
    return d;
}

void indexer_restart(indexer& d)
{
    d.offset = d.initial_offset;
    // An empty selection has to be at its end again at once, or a walk would visit an element.
    d.at_end = d.nitertot == 0;
    for (std::int32_t i = 1; i <= d.ndim; ++i) d.level(i).pos = 2;
}

void indexer_retain(indexer_ptr& d_out, const indexer_ptr& d_in) { d_out = d_in; }

void indexer_release(indexer_ptr& d) { d.reset(); }

void increment(index_sub& l)
{
    // With 2 of 4 rows taken in 3 columns, the offsets are 1, 2, 5, 6, 9, 10: after 2, the parent
    // adds 4, the reset takes 2 and the step adds 1, giving 5. At the very end the same steps
    // still run after at_end is set and bring the offset back to 1, so at_end must be tested
    // before the offset is used.
    if (l.pos > l.dim_size) {
        l.parent->do_increment(*l.parent);
        l.do_reset(l);
    }
    *l.offset += l.increment;
    l.pos += 1;
}

void increment_map(index_sub& l)
{
    if (l.pos > l.dim_size) {
        l.parent->do_increment(*l.parent);
        l.do_reset(l);
    }
    *l.offset += l.it_map[static_cast<std::size_t>(l.pos - 1)];
    l.pos += 1;
}

void reset(index_sub& l)
{
    *l.offset -= l.full_decrement;
    l.pos = 1;
}

void finalize(index_sub& l) { *l.at_end = true; }

void process_mapping(std::int32_t acdim, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int32_t> ssmp,
                     std::span<const std::int32_t> ssmpst, std::span<const std::int32_t> ssios,
                     std::span<const std::int32_t> stposarray,
                     std::span<const std::int32_t> numtousearray, std::vector<mappings>& mapping,
                     std::vector<std::int64_t>& offset)
{
    const auto n = static_cast<std::size_t>(acdim);
    offset.assign(stposarray.begin(), stposarray.begin() + static_cast<std::ptrdiff_t>(n));
    mapping.assign(n, mappings{});
    std::size_t s = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t c = nssmap[k];
        if (c > 0) {
            std::vector<std::int64_t> map(static_cast<std::size_t>(numtousearray[k]));
            for (std::size_t j = 0; j < map.size(); ++j) {
                std::int64_t p = stposarray[k] + static_cast<std::int64_t>(j);
                for (std::int32_t q = 0; q < c; ++q) {
                    const std::int32_t r = ssdecn[s + static_cast<std::size_t>(q)];
                    // Maps lie one after another in ssmp, with 1-based starts in ssmpst and a
                    // 1-based p: a start of 5 and p of 3 read index 6. Each map is applied to the
                    // result of the one before.
                    p = ssmp[static_cast<std::size_t>(ssmpst[static_cast<std::size_t>(r - 1)] + p - 2)];
                }
                map[j] = p;
            }
            // The map already includes the start position, and init_level takes a mapped level's
            // start from the map, not from an offset.
            mapping[k].map = std::move(map);
        } else if (c < 0) {
            for (std::int32_t q = 0; q < -c; ++q)
                offset[k] += ssios[static_cast<std::size_t>(ssdecn[s + static_cast<std::size_t>(q)] - 1)];
        }
        // Entries of ssdecn are used up dimension by dimension, whichever sign the count has.
        s += static_cast<std::size_t>(c < 0 ? -c : c);
    }
}

}  // namespace indexing_types
