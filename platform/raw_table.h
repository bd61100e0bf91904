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

// An allocator whose new elements are left as they come: its value-
// initialising construct default-initialises, which for the trivial types of
// the tables leaves the memory as it is.
template <class T>
struct left_unset : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = left_unset<U>;
    };
    left_unset() noexcept = default;
    template <class U>
    left_unset(const left_unset<U>&) noexcept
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
using raw_table = std::vector<T, left_unset<T>>;

}  // namespace platform
