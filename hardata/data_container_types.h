// The in-memory data of one sub-header: one typed array, its shape, the
// indexer that walks it in file order, and its count of non-zero elements.
//
// The container never copies on set_data: it refers to the caller's array.
// The array stays alive as long as the container refers to it when the
// caller hands over shared ownership (`owner`); a caller that passes no owner
// must keep the array alive until the container is destroyed or refilled.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/m_str.h"
#include "hardata/array_shape.h"
#include "hardata/indexing_types.h"

namespace data_container_types {

using array_shape::shape;

// One typed array handed to set_data, with the owner that keeps it alive.
// Memory letters: r 4-byte real, d 8-byte real, i 4-byte integer, q 8-byte
// integer, l 4-byte logical, c single characters (all strings end to end),
// s `str` values; v no array.
struct data_array {
    char letter = 'v';
    std::span<float> r;
    std::span<double> d;
    std::span<std::int32_t> i;
    std::span<std::int64_t> q;
    std::span<std::int32_t> l;
    std::span<char> c;
    std::span<m_str::str> s;
    std::shared_ptr<void> owner;

    static data_array real4(std::span<float> a, std::shared_ptr<void> owner = {});
    static data_array real8(std::span<double> a, std::shared_ptr<void> owner = {});
    static data_array int4(std::span<std::int32_t> a, std::shared_ptr<void> owner = {});
    static data_array int8(std::span<std::int64_t> a, std::shared_ptr<void> owner = {});
    static data_array logical(std::span<std::int32_t> a, std::shared_ptr<void> owner = {});
    static data_array chars(std::span<char> a, std::shared_ptr<void> owner = {});
    static data_array strings(std::span<m_str::str> a, std::shared_ptr<void> owner = {});
};

// Moves a vector into shared storage: the span and its owner.
template <class T>
std::pair<std::span<T>, std::shared_ptr<void>> shared_storage(std::vector<T>&& v)
{
    auto holder = std::make_shared<std::vector<T>>(std::move(v));
    return {std::span<T>(*holder), holder};
}

struct data_container {
    char thisdata = ' ';
    bool should_release = false;
    // The array, of the type of thisdata's letter: each accessor gives it
    // when the letter is its own and nothing otherwise.
    std::span<float> r_dat() const { return typed<float>('r'); }
    std::span<double> d_dat() const { return typed<double>('d'); }
    std::span<std::int32_t> i_dat() const { return typed<std::int32_t>('i'); }
    std::span<std::int64_t> q_dat() const { return typed<std::int64_t>('q'); }
    std::span<std::int32_t> l_dat() const { return typed<std::int32_t>('l'); }
    std::span<char> c_dat() const { return typed<char>('c'); }
    std::span<m_str::str> str_dat() const { return typed<m_str::str>('s'); }
    void* array_data = nullptr;  // the first element (one array of any type)
    std::size_t array_size = 0;  // its number of elements
    std::shared_ptr<void> owner;                     // keeps the array alive
    std::optional<shape> data_dim;  // shape (strings only for c)
    std::int32_t c_len = 0;
    indexing_types::indexer_ptr index;
    std::int64_t nnon_zero = 0;
    float sparsity = 0.0f;
    // The non-zero elements of the selection as the caller counted them
    // (set_data_args::nnon_zero): taken by compute_data_sparsity instead of
    // a scan of the array.
    std::optional<std::int64_t> counted_nonzero;

private:
    template <class T>
    std::span<T> typed(char letter) const
    {
        return thisdata == letter ? std::span<T>(static_cast<T*>(array_data), array_size) : std::span<T>{};
    }
};

// The optional arguments of set_data.
struct set_data_args {
    data_array array;                                 // letter v: no array
    std::optional<bool> should_release;
    std::optional<shape> data_dim;
    indexing_types::indexer_ptr index;
    std::optional<std::int32_t> c_len;
    // The elements of the selection unequal to zero, when the caller has
    // counted them already (a NaN counts, -0.0 does not).
    std::optional<std::int64_t> nnon_zero;
};

// Fills a container (steps and stops under "set_header_data"). The
// arguments are taken by value: a caller that moves them in hands its shape
// over instead of having it copied.
void set_data(data_container& in_data, set_data_args args);

// Counts the non-zero elements and sets nnon_zero and sparsity.
void compute_data_sparsity(data_container& in_data);
// The share of zeros of a selection of size elements, nnon_zero of them
// unequal to zero (0 for an empty selection): the container's sparsity.
float sparsity_of(std::int64_t nnon_zero, std::int64_t size);

// Gives dataout its own packed copy of the elements that datain's indexer
// selects, in walking order.
void copy_data_if_possible(data_container& datain, data_container& dataout);

// Empties a container; should_release, c_len, nnon_zero and sparsity stay.
void data_container_destroy(data_container& dat);

// Number of elements of a shape: the product, 1 for no dimensions.
std::int64_t shape_size(const std::optional<shape>& dims);

}  // namespace data_container_types
