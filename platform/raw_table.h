// raw_table<T>: a std::vector of numbers or characters whose new entries are
// left as the allocator gives them, not filled with zeros.
//
// A table sized to the whole model (a value per component, a flag per
// component and column) may be written only in part, or only later: a
// filled table puts every page of it in resident memory at once, a raw one
// only the pages that are written. Use it where no entry is read before it
// is written, and fill on the spot where one is:
//
//   platform::raw_table<float> values(n);   // n entries, none touched
//   values.resize(m);                       // grows without filling too
//   std::fill_n(values.begin(), k, 0.0F);   // what is read first
//
// Copies and explicit values (`raw_table<char>(n, 'n')`, assign) behave as
// for any vector.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

// An allocator whose value-initialising construct default-initialises: for
// the trivial types of the tables, it leaves the memory as it is.
template <class T>
struct default_init_allocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = default_init_allocator<U>;
    };
    default_init_allocator() noexcept = default;
    template <class U>
    default_init_allocator(const default_init_allocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};

template <class T>
using raw_table = std::vector<T, default_init_allocator<T>>;

}  // namespace platform
