#include "hardata/array_shape.h"

#include <algorithm>
#include <utility>

namespace array_shape {

shape::shape(shape&& other) noexcept
    : size_(std::exchange(other.size_, 0)), held_(other.held_), heap_(std::move(other.heap_))
{
}

shape& shape::operator=(shape&& other) noexcept
{
    if (this == &other) return *this;
    size_ = std::exchange(other.size_, 0);
    held_ = other.held_;
    heap_ = std::move(other.heap_);
    other.heap_.clear();
    return *this;
}

void shape::assign(std::span<const std::int32_t> sizes)
{
    size_ = sizes.size();
    if (on_heap()) {
        heap_.assign(sizes.begin(), sizes.end());
    } else {
        heap_.clear();
        std::copy(sizes.begin(), sizes.end(), held_.begin());
    }
}

void shape::push_back(std::int32_t size)
{
    if (size_ < inline_rank) {
        held_[size_] = size;
    } else {
        if (size_ == inline_rank) heap_.assign(held_.begin(), held_.end());
        heap_.push_back(size);
    }
    size_ += 1;
}

void shape::clear()
{
    size_ = 0;
    heap_.clear();
}

bool shape::equal(const shape& a, const std::int32_t* b, std::size_t n)
{
    return a.size() == n && std::equal(a.begin(), a.end(), b);
}

}  // namespace array_shape
