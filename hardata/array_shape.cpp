/*
 * Keeps a list of dimension sizes in seven slots inside the object or, once it is longer, in a
 * heap table whose address and capacity overlay those slots. Only size_ tells which form is in
 * force, so clear() must run while size_ still describes the old contents, and the new size is set
 * after it.
 */
#include "hardata/array_shape.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace array_shape {

static_assert(sizeof(std::int32_t*) <= 2 * sizeof(std::int32_t), "a heap address fits the first two slots");

std::int32_t* shape::heap() const
{
    std::int32_t* table = nullptr;
    std::memcpy(&table, held_.data(), sizeof table);
    return table;
}

void shape::hold_heap(std::int32_t* table, std::size_t capacity)
{
    std::memcpy(held_.data(), &table, sizeof table);
    held_[capacity_slot] = static_cast<std::int32_t>(capacity);
}

// Both objects hold the same bits for a moment; size 0 turns other into an empty inline shape, so
// its destructor frees nothing.
shape::shape(shape&& other) noexcept : size_(other.size_), held_(other.held_) { other.size_ = 0; }

shape& shape::operator=(const shape& other)
{
    if (this != &other) assign(other);
    return *this;
}

shape& shape::operator=(shape&& other) noexcept
{
    if (this == &other) return *this;
    clear();
    size_ = other.size_;
    held_ = other.held_;
    other.size_ = 0;
    return *this;
}

void shape::assign(std::span<const std::int32_t> sizes)
{
    // The sizes may be this shape's own: they are copied before the old
    // table goes.
    const std::size_t n = sizes.size();
    if (n <= inline_rank) {
        std::array<std::int32_t, inline_rank> copy{};
        std::copy(sizes.begin(), sizes.end(), copy.begin());
        clear();
        held_ = copy;
    } else if (on_heap() && heap_capacity() >= n) {
        // The new sizes may overlap this table, hence memmove. The capacity stays, so going from
        // 10 sizes to 8 takes no new block.
        std::memmove(heap(), sizes.data(), n * sizeof(std::int32_t));
    } else {
        auto table = std::make_unique<std::int32_t[]>(n);
        std::copy(sizes.begin(), sizes.end(), table.get());
        clear();
        hold_heap(table.release(), n);
    }
    size_ = static_cast<std::uint32_t>(n);
}

void shape::push_back(std::int32_t size)
{
    if (size_ < inline_rank) {
        held_[size_] = size;
    } else if (size_ == inline_rank || size_ == heap_capacity()) {
        const std::size_t capacity = 2 * static_cast<std::size_t>(size_);
        auto table = std::make_unique<std::int32_t[]>(capacity);
        std::copy(begin(), end(), table.get());
        const std::uint32_t n = size_;
        clear();
        hold_heap(table.release(), capacity);
        size_ = n;
        heap()[size_] = size;
    } else {
        heap()[size_] = size;
    }
    size_ += 1;
}

void shape::clear()
{
    if (on_heap()) delete[] heap();
    size_ = 0;
}

bool shape::equal(const shape& a, const std::int32_t* b, std::size_t n)
{
    return a.size() == n && std::equal(a.begin(), a.end(), b);
}

}  // namespace array_shape
