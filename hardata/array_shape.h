// The shape of a sub-header's array: its dimension sizes in order. Shapes of
// up to seven dimensions (every classic array, every name, label and element
// list) are held inside the value, so that the many small sub-headers of a
// file take no heap block for their shapes; a longer shape keeps its sizes on
// the heap. Reads like a std::vector of the sizes (size, indexing, ranges,
// push_back) and compares equal to a vector of the same sizes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace array_shape {

class shape {
public:
    using value_type = std::int32_t;
    using iterator = std::int32_t*;
    using const_iterator = const std::int32_t*;
    static constexpr std::size_t inline_rank = 7;

    shape() = default;
    shape(std::initializer_list<std::int32_t> sizes) { assign(std::span<const std::int32_t>(sizes.begin(), sizes.size())); }
    shape(const std::vector<std::int32_t>& sizes) { assign(sizes); }
    explicit shape(std::span<const std::int32_t> sizes) { assign(sizes); }
    shape(const shape& other) { assign(other); }
    shape(shape&& other) noexcept;
    shape& operator=(const shape& other);
    shape& operator=(shape&& other) noexcept;
    ~shape() { clear(); }

    void assign(std::span<const std::int32_t> sizes);
    void push_back(std::int32_t size);
    void clear();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::int32_t* data() { return on_heap() ? heap() : held_.data(); }
    const std::int32_t* data() const { return on_heap() ? heap() : held_.data(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::int32_t& operator[](std::size_t k) { return data()[k]; }
    std::int32_t operator[](std::size_t k) const { return data()[k]; }
    std::int32_t front() const { return data()[0]; }
    std::int32_t back() const { return data()[size_ - 1]; }
    std::vector<std::int32_t> to_vector() const { return {begin(), end()}; }

    friend bool operator==(const shape& a, const shape& b) { return equal(a, b.begin(), b.size()); }
    friend bool operator==(const shape& a, const std::vector<std::int32_t>& b) { return equal(a, b.data(), b.size()); }

private:
    // A longer shape keeps, in place of its sizes, the address of its heap
    // table (in the first two slots) and the table's capacity (in the third).
    static constexpr std::size_t capacity_slot = 2;
    bool on_heap() const { return size_ > inline_rank; }
    std::int32_t* heap() const;
    void hold_heap(std::int32_t* table, std::size_t capacity);
    std::size_t heap_capacity() const { return static_cast<std::size_t>(held_[capacity_slot]); }
    static bool equal(const shape& a, const std::int32_t* b, std::size_t n);

    std::uint32_t size_ = 0;
    std::array<std::int32_t, inline_rank> held_{};
};

}  // namespace array_shape
