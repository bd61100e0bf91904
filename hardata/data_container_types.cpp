/*
 * Ties a typed array to a shape and an indexer, and measures how much of the selection is zero.
 * set_data first settles the shape and the indexer, then attaches the array as an untyped pointer
 * whose letter is the only record of its type. compute_data_sparsity is a separate step to run
 * after set_data, since filling a container does not update its counts. copy_data_if_possible
 * packs the selected elements into storage of their own and passes them through both steps.
 * Indexers of small shapes are shared between the containers of a thread, so a walk must be left
 * restarted.
 */
#include "hardata/data_container_types.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/termination.h"
#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_d.h"
#include "hardata/har_data_write_i_i.h"
#include "hardata/har_data_write_l_l.h"
#include "hardata/har_data_write_q_q.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"

namespace data_container_types {

namespace {

// The member pointer picks the one span to fill; the others stay empty, so letter and field must
// name the same type.
template <class T>
data_array make(char letter, std::span<T> a, std::shared_ptr<void> owner, std::span<T> data_array::*field)
{
    data_array out;
    out.letter = letter;
    out.*field = a;
    out.owner = std::move(owner);
    return out;
}

// Callers return by themselves after this, so that no later step of set_data runs on a refused
// argument.
void stop(std::string_view message) { termination::error_stop("set_header_data", message, termination::et_internal); }

// A walk over a whole array of a small shape, one for every container of
// that shape: the names, labels and element lists of the headers of a file
// have a few shapes between them, and one walk per shape spares each
// sub-header an indexer of its own. Sharing is safe because every reader,
// writer and counter restarts a walk when it has walked it, and nothing
// walks two containers at once; a walk is restarted when handed out, too.
indexing_types::indexer_ptr whole_walk(std::span<const std::int32_t> dims)
{
    constexpr std::size_t kept_shapes = 16;
    thread_local std::array<std::pair<std::vector<std::int32_t>, indexing_types::indexer_ptr>, kept_shapes> shapes;
    thread_local std::size_t next = 0;
    for (auto& [shape, walk] : shapes) {
        // The test for a null walk is needed besides the comparison: an untouched slot has an
        // empty shape, which would match a request with no dimensions.
        if (!walk || !std::ranges::equal(shape, dims)) continue;
        indexing_types::indexer_restart(*walk);
        return walk;
    }
    auto walk = indexing_types::whole_array_indexer(dims);
    shapes[next] = {std::vector<std::int32_t>(dims.begin(), dims.end()), walk};
    // The slots are refilled in rotation: the seventeenth different shape takes the place of the
    // first.
    next = (next + 1) % kept_shapes;
    return walk;
}

// The walk of a whole array of shape dims, with the string length first for
// characters: shared for small shapes (the shape then takes no heap table).
indexing_types::indexer_ptr walk_for(std::span<const std::int32_t> dims, bool is_chars, std::int32_t c_len)
{
    constexpr std::size_t small_rank = 3;
    std::array<std::int32_t, small_rank> small{};
    // The string length counts as a dimension. Five strings of length 12 give rank 2 and the walk
    // {12, 5}; characters with three further dimensions reach rank 4 and get an indexer of their
    // own.
    const std::size_t rank = dims.size() + (is_chars ? 1 : 0);
    if (rank <= small_rank) {
        std::size_t k = 0;
        if (is_chars) small[k++] = c_len;
        for (const std::int32_t d : dims) small[k++] = d;
        // Only the first rank entries are passed on, since the unused zeros of small would
        // otherwise count as dimensions.
        return whole_walk(std::span<const std::int32_t>(small).first(rank));
    }
    std::vector<std::int32_t> all;
    all.reserve(rank);
    if (is_chars) all.push_back(c_len);
    all.insert(all.end(), dims.begin(), dims.end());
    return indexing_types::whole_array_indexer(all);
}

// Shape and indexer of set_data (step 3); false after a stop.
bool attach_shape(data_container& c, set_data_args& a, bool is_chars)
{
    if (a.index && a.data_dim) {
        stop("index and data_dim mutally exclusive");
        return false;
    }
    if (a.index) {
        c.index = a.index;
        const auto& ix = *a.index;
        shape dims;
        // Levels count from 1, and for characters level 1 is the string length. Levels {12, 5}
        // therefore give c_len 12 and shape {5}, while a numeric array would get the shape {12,
        // 5}.
        for (std::int32_t k = (is_chars ? 2 : 1); k <= ix.ndim; ++k)
            dims.push_back(static_cast<std::int32_t>(ix.level(k).dim_size));
        if (is_chars && ix.ndim >= 1) c.c_len = static_cast<std::int32_t>(ix.level(1).dim_size);
        c.data_dim = std::move(dims);
        return true;
    }
    if (a.data_dim) {
        c.data_dim = std::move(a.data_dim);
        if (is_chars) c.c_len = a.c_len.value_or(0);
        // The shape is read from the container because the argument has just been moved from.
        // c_len must be set before this line, as it becomes the first extent of the walk.
        c.index = walk_for(*c.data_dim, is_chars, c.c_len);
        return true;
    }
    stop("Need either index or data_dim");
    return false;
}

void attach_array(data_container& c, const data_array& a)
{
    c.thisdata = a.letter;
    // The element type is dropped here; the accessors of the container cast the pointer back by
    // the letter in thisdata.
    const auto hold = [&c](auto values) {
        c.array_data = values.data();
        c.array_size = values.size();
    };
    switch (a.letter) {
    case 'r': hold(a.r); break;
    case 'd': hold(a.d); break;
    case 'i': hold(a.i); break;
    case 'q': hold(a.q); break;
    case 'l': hold(a.l); break;
    case 'c': hold(a.c); break;
    case 's': hold(a.s); break;
    // A letter without an array, such as v, leaves a null pointer and size 0.
    default: hold(std::span<char>{}); break;
    }
    c.owner = a.owner;
}

// Copies the selected elements of src, in walking order, into a new vector.
template <class T>
std::vector<T> packed_copy(std::span<const T> src, indexing_types::indexer& ix)
{
    std::vector<T> out;
    // The walk may be shared with other containers of the same shape, so it is restarted before
    // use and again afterwards.
    indexing_types::indexer_restart(ix);
    indexing_types::for_each_run(ix, [&](std::int64_t p, std::int64_t n) {
        const auto first = static_cast<std::size_t>(p - 1);
        // p counts from 1: a run at p = 5 of n = 3 takes indexes 4 to 6 and needs at least 7
        // elements. A run that does not lie wholly inside src is skipped as a whole.
        if (p < 1 || first + static_cast<std::size_t>(n) > src.size()) return;
        out.insert(out.end(), src.begin() + static_cast<std::ptrdiff_t>(first),
                   src.begin() + static_cast<std::ptrdiff_t>(first + static_cast<std::size_t>(n)));
    });
    indexing_types::indexer_restart(ix);
    return out;
}

template <class T>
void attach_copy(data_container& out, const data_container& in, std::span<T> src, char letter,
                 std::span<T> data_array::*field)
{
    auto [span, owner] = shared_storage(packed_copy<T>(src, *in.index));
    set_data_args args;
    // The packed elements lie end to end, so the copy is given the shape alone and gets a
    // whole-array walk instead of the indexer of in.
    args.array = make<T>(letter, span, owner, field);
    args.should_release = true;
    args.data_dim = in.data_dim.value_or(shape{});
    // set_data stops on characters that come with a shape but no length.
    if (letter == 'c') args.c_len = in.c_len;
    set_data(out, std::move(args));
}

}  // namespace

data_array data_array::real4(std::span<float> a, std::shared_ptr<void> o) { return make('r', a, std::move(o), &data_array::r); }
data_array data_array::real8(std::span<double> a, std::shared_ptr<void> o) { return make('d', a, std::move(o), &data_array::d); }
data_array data_array::int4(std::span<std::int32_t> a, std::shared_ptr<void> o) { return make('i', a, std::move(o), &data_array::i); }
data_array data_array::int8(std::span<std::int64_t> a, std::shared_ptr<void> o) { return make('q', a, std::move(o), &data_array::q); }
data_array data_array::logical(std::span<std::int32_t> a, std::shared_ptr<void> o) { return make('l', a, std::move(o), &data_array::l); }
data_array data_array::chars(std::span<char> a, std::shared_ptr<void> o) { return make('c', a, std::move(o), &data_array::c); }
data_array data_array::strings(std::span<m_str::str> a, std::shared_ptr<void> o) { return make('s', a, std::move(o), &data_array::s); }

std::int64_t shape_size(const std::optional<shape>& dims)
{
    std::int64_t n = 1;
    if (dims)
        for (const auto d : *dims) n *= d;
    return n;
}

void set_data(data_container& in_data, set_data_args a)
{
    const bool is_chars = a.array.letter == 'c';
    // This is tested before the container is touched, so a stop here leaves its old contents in
    // place.
    if (is_chars && a.data_dim && !a.c_len) {
        stop("Character data needs character length as additional input");
        return;
    }
    if (in_data.index || in_data.data_dim) data_container_destroy(in_data);
    if (a.should_release) in_data.should_release = *a.should_release;
    // Assigned even when the caller gave no count, so that a count of earlier data is not taken
    // for the new array.
    in_data.counted_nonzero = a.nnon_zero;
    if (!attach_shape(in_data, a, is_chars)) return;
    // A refill passes, because data_container_destroy has blanked the letter. The stop is for a
    // container that carries a letter while it had neither indexer nor shape.
    if (in_data.thisdata != ' ') {
        stop("Multiple Data not allowed");
        return;
    }
    attach_array(in_data, a.array);
}

namespace {

// Counts the non-zero elements of the selection into c.nnon_zero.
void count_selection(data_container& c, indexing_types::indexer& ix)
{
    switch (c.thisdata) {
    case 'c': har_data_write_c_c::compute_sparsity_c(c.c_dat(), ix, c.nnon_zero); break;
    case 'd': har_data_write_d_d::compute_sparsity_d(c.d_dat(), ix, c.nnon_zero); break;
    case 'i': har_data_write_i_i::compute_sparsity_i(c.i_dat(), ix, c.nnon_zero); break;
    case 'l': har_data_write_l_l::compute_sparsity_l(c.l_dat(), ix, c.nnon_zero); break;
    case 'q': har_data_write_q_q::compute_sparsity_q(c.q_dat(), ix, c.nnon_zero); break;
    case 'r': har_data_write_r_r::compute_sparsity_r(c.r_dat(), ix, c.nnon_zero); break;
    case 's': har_data_write_s_c::compute_sparsity_s(c.str_dat(), ix, c.nnon_zero, c.c_len); break;
    default: break;
    }
}

}  // namespace

void compute_data_sparsity(data_container& c)
{
    if (c.index) {
        auto& ix = *c.index;
        // A count given by the caller replaces the scan, so it must refer to the same selection as
        // the indexer.
        if (c.counted_nonzero) c.nnon_zero = *c.counted_nonzero;
        else count_selection(c, ix);
        if (c.thisdata == 'c' && ix.ndim >= 1) c.c_len = static_cast<std::int32_t>(ix.level(1).dim_size);
    }
    // Without an indexer nnon_zero keeps its former value. The divisor is the element count of the
    // shape, which for characters means whole strings.
    c.sparsity = sparsity_of(c.nnon_zero, shape_size(c.data_dim));
}

float sparsity_of(std::int64_t nnon_zero, std::int64_t size)
{
    // With 3 non-zero elements of 12 the result is 0.75; the test for 0 avoids a division by zero.
    return size == 0 ? 0.0f : 1.0f - static_cast<float>(nnon_zero) / static_cast<float>(size);
}

void copy_data_if_possible(data_container& datain, data_container& dataout)
{
    if (!datain.index) return;
    switch (datain.thisdata) {
    case 'r': attach_copy(dataout, datain, datain.r_dat(), 'r', &data_array::r); break;
    case 'd': attach_copy(dataout, datain, datain.d_dat(), 'd', &data_array::d); break;
    case 'i': attach_copy(dataout, datain, datain.i_dat(), 'i', &data_array::i); break;
    case 'q': attach_copy(dataout, datain, datain.q_dat(), 'q', &data_array::q); break;
    case 'l': attach_copy(dataout, datain, datain.l_dat(), 'l', &data_array::l); break;
    case 'c': attach_copy(dataout, datain, datain.c_dat(), 'c', &data_array::c); break;
    case 's': attach_copy(dataout, datain, datain.str_dat(), 's', &data_array::s); break;
    default: return;
    }
    compute_data_sparsity(dataout);
    // attach_copy passes the length on for characters only, so string values get theirs here,
    // after the count.
    if (datain.thisdata == 'c' || datain.thisdata == 's') dataout.c_len = datain.c_len;
}

void data_container_destroy(data_container& dat)
{
    attach_array(dat, data_array{});
    // Attaching the empty array has set the letter to v; set_data accepts a refill only when it is
    // blank.
    dat.thisdata = ' ';
    dat.index.reset();
    dat.data_dim.reset();
}

}  // namespace data_container_types
