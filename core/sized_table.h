// A table handed to a routine together with its declared capacity and the
// name under which a check of that capacity reports it.
//
// The classic routines take each array as three arguments: the array, its
// declared size (MMAXLI, DCOMP, ...) and the size's name that a parameter
// check prints. sized_table carries the three as one value, so that a call
// cannot pass one table's capacity with another's values:
//
//   std::vector<std::int32_t> list(mmaxli);
//   sized_table<std::int32_t> kept(list, mmaxli, "MMAXLI");
//   kept.require(total, errmes);     // incpar(total, mmaxli, "MMAXLI", errmes)
//   kept(1) = 7;                     // element 1, as the classic code counts
//
// The capacity is what the routine's checks compare with; the values span
// is the storage behind it and may be longer (a caller's table made larger
// than declared) but, where a routine writes up to the capacity, not shorter.
// A sized_table views storage it does not own, like std::span.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/zq_checks.h"
#include "platform/ftext.h"

template <class T>
class sized_table {
public:
    constexpr sized_table() = default;
    constexpr sized_table(std::span<T> values, std::int32_t capacity, std::string_view name)
        : values_(values), capacity_(capacity), name_(name)
    {
    }
    // A read-only view of a writable table keeps its capacity and name.
    template <class U>
        requires(std::same_as<T, const U>)
    constexpr sized_table(const sized_table<U>& other)
        : values_(other.values()), capacity_(other.capacity()), name_(other.name())
    {
    }

    constexpr std::span<T> values() const { return values_; }
    constexpr std::int32_t capacity() const { return capacity_; }
    // The capacity's name as the checks print it (blanks after it included).
    constexpr std::string_view name() const { return name_; }

    // Element i, counted from 1.
    constexpr T& operator()(std::int32_t i) const { return values_[static_cast<std::size_t>(i - 1)]; }

    // The parameter check: stops the run, naming the capacity, when needed
    // exceeds it.
    void require(std::int32_t needed, platform::ftext& errmes) const { incpar(needed, capacity_, name_, errmes); }

private:
    std::span<T> values_;
    std::int32_t capacity_ = 0;
    std::string_view name_;
};
