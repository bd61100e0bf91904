// Allocatable arrays of the model tables and the four ways a group of them is
// allocated: growing (keeping or dropping contents, with a smaller capacity to
// fall back on), reallocating, one-size and front-end.
//
//     alloc_family::array<std::int32_t> a;        // unallocated
//     alloc_family::text_array names(12);          // 12 characters an entry
//     const alloc_family::member m{"KRALXX", errmes};
//     alloc_family::slot* group[] = {&a, &names};
//     alloc_family::grow(m, group, capacity, "d", 20, 10, alloc_family::plain);
//
// Arrays are 1-based, as the tables are numbered; a capacity of 0 or less
// gives an allocated, empty array. Entries nothing has written hold zero or
// blanks. Every failure stops the run through the error stop with the
// member's caller name; none returns.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ftext.h"
#include "platform/raw_table.h"

namespace alloc_family {

// Largest byte count of one array: a larger one fails like exhausted memory,
// before any memory is asked for.
inline constexpr std::int64_t max_array_bytes = std::int64_t{1} << 40;

// Test seam: after `successes` further array allocations succeed, the next
// `failures` fail, as if no memory were left. A negative value clears it.
void fail_allocation_after(std::int32_t successes, std::int32_t failures = 1);
// Whether the next allocation may go ahead (consumes the seam).
bool allocation_permitted();

// Byte count of n1 x n2 elements of `width` bytes, or -1 when it exceeds
// max_array_bytes. Non-positive extents count as 0.
std::int64_t byte_count(std::int64_t n1, std::int64_t n2, std::int64_t width);

// One allocatable array as the group operations see it.
class slot {
public:
    virtual ~slot() = default;
    virtual bool allocated() const = 0;
    // Allocates entries 1..n (zero- or blank-filled); false when the array is
    // still allocated, the byte count is too large or memory is lacking.
    virtual bool allocate(std::int32_t n) = 0;
    // False when the array is not allocated.
    virtual bool release() = 0;
    // A copy of entries 1..n (at most the allocated ones); null when memory is lacking.
    virtual std::unique_ptr<slot> front_copy(std::int32_t n) const = 0;
    // Puts entries 1..n of a copy made by front_copy back (within both arrays).
    virtual void restore_front(const slot& copy, std::int32_t n) = 0;
};

// Entries are zero, except characters, which are blanks.
template <class T>
constexpr T unset_value()
{
    if constexpr (std::is_same_v<T, char>) return ' ';
    else return T{};
}

// The allocator whose new elements are left as they come, for value vectors
// that their users always fill and that may be very long.
using platform::left_unset;

// An allocatable array of 1 to n entries, each with `extent2` elements in a
// second dimension of fixed extent (column-major: the entry index fastest).
// With the allocator left_unset, new entries are not filled.
template <class T, class Allocator = std::allocator<T>>
class array final : public slot {
public:
    array() = default;
    explicit array(std::int32_t extent2) : extent2_(extent2) {}

    bool allocated() const override { return allocated_; }
    bool allocate(std::int32_t n) override { return allocate(n, extent2_); }
    // Allocates n1 x n2 (for arrays whose users choose both extents).
    bool allocate(std::int32_t n1, std::int32_t n2)
    {
        if (allocated_) return false;
        const std::int64_t bytes = byte_count(n1, n2, sizeof(T));
        if (bytes < 0 || !allocation_permitted()) return false;
        try {
            const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(T);
            if constexpr (std::is_same_v<Allocator, std::allocator<T>>)
                data_.assign(count, unset_value<T>());
            else
                data_.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        n1_ = n1 > 0 ? n1 : 0;
        n2_ = n2 > 0 ? n2 : 0;
        allocated_ = true;
        return true;
    }
    bool release() override
    {
        if (!allocated_) return false;
        std::vector<T, Allocator>().swap(data_);
        allocated_ = false;
        n1_ = n2_ = 0;
        return true;
    }
    std::unique_ptr<slot> front_copy(std::int32_t n) const override
    {
        const std::int32_t rows = n < n1_ ? n : n1_;
        try {
            auto copy = std::make_unique<array>(extent2_);
            copy->data_.reserve(static_cast<std::size_t>(rows > 0 ? rows : 0) * static_cast<std::size_t>(n2_));
            for (std::int32_t j = 0; j < n2_; ++j)
                for (std::int32_t i = 0; i < rows; ++i) copy->data_.push_back(data_[index0(i, j)]);
            copy->n1_ = rows > 0 ? rows : 0;
            copy->n2_ = n2_;
            copy->allocated_ = true;
            return copy;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    void restore_front(const slot& copy, std::int32_t n) override
    {
        const auto& from = static_cast<const array&>(copy);
        const std::int32_t rows = std::min({n, n1_, from.n1_});
        const std::int32_t cols = std::min(n2_, from.n2_);
        for (std::int32_t j = 0; j < cols; ++j)
            for (std::int32_t i = 0; i < rows; ++i) data_[index0(i, j)] = from.data_[from.index0(i, j)];
    }

    // Entry i (1-based), of column j (1-based) in the second dimension.
    T& operator()(std::int32_t i, std::int32_t j = 1) { return data_[index0(i - 1, j - 1)]; }
    const T& operator()(std::int32_t i, std::int32_t j = 1) const { return data_[index0(i - 1, j - 1)]; }
    // Number of entries (first extent); 0 when unallocated.
    std::int32_t size() const { return n1_; }
    std::int32_t extent2() const { return n2_; }
    std::span<T> values() { return data_; }
    std::span<const T> values() const { return data_; }

private:
    std::size_t index0(std::int32_t i, std::int32_t j) const
    {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n1_);
    }

    std::vector<T, Allocator> data_;
    std::int32_t extent2_ = 1;
    std::int32_t n1_ = 0, n2_ = 0;
    bool allocated_ = false;
};

// An allocatable array of fixed-width texts, `width` characters an entry, all
// held in one block; blank after allocation.
class text_array final : public slot {
public:
    explicit text_array(std::int32_t width, std::int32_t extent2 = 1) : width_(width), extent2_(extent2) {}

    bool allocated() const override { return chars_.allocated(); }
    bool allocate(std::int32_t n) override;
    bool release() override { return chars_.release(); }
    std::unique_ptr<slot> front_copy(std::int32_t n) const override;
    void restore_front(const slot& copy, std::int32_t n) override;

    // Entry i (1-based) of column j, blank-padded to the width.
    std::string_view operator()(std::int32_t i, std::int32_t j = 1) const;
    // Writes entry i of column j: a shorter text is padded, a longer one cut.
    void set(std::int32_t i, std::string_view text) { set(i, 1, text); }
    void set(std::int32_t i, std::int32_t j, std::string_view text);
    std::int32_t size() const { return width_ > 0 ? chars_.size() / width_ : 0; }
    std::int32_t width() const { return width_; }

private:
    // Characters of entry i: column (j - 1) * width + k of a character array.
    array<char> chars_;
    std::int32_t width_;
    std::int32_t extent2_;
};

// A table array that callers elsewhere use as a plain vector (empty until
// allocated); `blank` is the value of a new entry.
template <class T>
class vector_slot final : public slot {
public:
    vector_slot(std::vector<T>& values, T blank) : values_(values), blank_(std::move(blank)) {}

    // Filled by another user counts as allocated too.
    bool allocated() const override { return allocated_ || !values_.empty(); }
    bool allocate(std::int32_t n) override
    {
        if (allocated()) return false;
        const std::int64_t bytes = byte_count(n, 1, sizeof(T));
        if (bytes < 0 || !allocation_permitted()) return false;
        try {
            values_.assign(static_cast<std::size_t>(n > 0 ? n : 0), blank_);
        } catch (const std::bad_alloc&) {
            return false;
        }
        allocated_ = true;
        return true;
    }
    bool release() override
    {
        if (!allocated()) return false;
        std::vector<T>().swap(values_);
        allocated_ = false;
        return true;
    }
    std::unique_ptr<slot> front_copy(std::int32_t n) const override
    {
        try {
            auto copy = std::make_unique<kept>();
            const std::size_t rows = std::min(static_cast<std::size_t>(n > 0 ? n : 0), values_.size());
            copy->values.assign(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(rows));
            return copy;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    void restore_front(const slot& copy, std::int32_t n) override
    {
        const auto& from = static_cast<const kept&>(copy).values;
        const std::size_t rows = std::min({static_cast<std::size_t>(n > 0 ? n : 0), from.size(), values_.size()});
        for (std::size_t i = 0; i < rows; ++i) values_[i] = from[i];
    }

private:
    struct kept final : slot {
        std::vector<T> values;
        bool allocated() const override { return true; }
        bool allocate(std::int32_t) override { return false; }
        bool release() override { return false; }
        std::unique_ptr<slot> front_copy(std::int32_t) const override { return nullptr; }
        void restore_front(const slot&, std::int32_t) override {}
    };

    std::vector<T>& values_;
    T blank_;
    bool allocated_ = false;
};

// An array with one entry more than its table: allocate(n) gives 1..n + 1.
class one_more final : public slot {
public:
    explicit one_more(slot& array) : array_(array) {}
    bool allocated() const override { return array_.allocated(); }
    bool allocate(std::int32_t n) override { return n < INT32_MAX && array_.allocate(n + 1); }
    bool release() override { return array_.release(); }
    std::unique_ptr<slot> front_copy(std::int32_t n) const override { return array_.front_copy(n); }
    void restore_front(const slot& copy, std::int32_t n) override { array_.restore_front(copy, n); }

private:
    slot& array_;
};

// Who allocates: the caller name given to the error stop and the error text
// passed on unchanged as its message.
struct member {
    std::string_view caller;
    std::string_view errmes;
};

using group = std::span<slot* const>;

// Whether the action word is `word` (trailing blanks ignored, case counts).
bool action_is(std::string_view action, std::string_view word);

// The stops of the family; none returns.
[[noreturn]] void stop_allocate(const member& m);
[[noreturn]] void stop_deallocate(const member& m);
[[noreturn]] void stop_unexpected_action(const member& m);

// Allocates every array at 1..n in order; stops (5014) at the first failure.
void allocate_group(const member& m, group arrays, std::int32_t n);
// Releases every array in order; stops (status 1) at the first unallocated one.
void release_group(const member& m, group arrays);

// Where the members of the growing form differ.
struct growth_rules {
    bool early_return;  // return at once when not "p" and desval <= capacity
    bool fallback;      // on failure with "d" or "dnc", try minval
};
inline constexpr growth_rules plain{false, true};
inline constexpr growth_rules with_early_return{true, true};
inline constexpr growth_rules without_fallback{false, false};

// What a growth did, for the member's initial values.
struct growth_result {
    bool changed = false;        // false after an early return
    std::int32_t oldval = 0;     // entries kept from before ("d"), else 0
};

// The growing form: "p" allocates, "d" grows keeping entries 1..old capacity,
// "dnc" grows dropping them; `capacity` is set before each attempt.
growth_result grow(const member& m, group arrays, std::int32_t& capacity, std::string_view action,
                   std::int32_t desval, std::int32_t minval, growth_rules rules);

// The reallocating form: "d" releases first; any action then allocates at desval.
void reallocate(const member& m, group arrays, std::int32_t& capacity, std::string_view action,
                std::int32_t desval);

// The one-size form: capacity = n1, then the arrays are allocated at n1.
void allocate_once(const member& m, group arrays, std::int32_t& capacity, std::int32_t n1);

// A front end's own arrays after its growing member ran: "d" releases them,
// another word than "p" stops; then they are allocated at `capacity`.
void remake_own(const member& m, group arrays, std::string_view action, std::int32_t capacity);

// The second level of a two-level member: its own arrays at the capacity the
// shared member has just set, released first on "d" (no other word checked).
void remake_second_level(const member& m, group arrays, std::string_view action, std::int32_t capacity);

// The capacity a front end asks its growing member for: n1, at least 1.
inline std::int32_t front_end_size(std::int32_t n1) { return n1 > 0 ? n1 : 1; }

}  // namespace alloc_family
