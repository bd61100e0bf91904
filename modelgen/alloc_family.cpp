/*
 * Manages groups of arrays that share one capacity and are allocated, enlarged and released
 * together. A caller passes the group with an action word: "p" for a first allocation, "d" for
 * arrays that exist, and in grow also "dnc" to discard their contents. grow saves the front of the
 * arrays, releases them, allocates the new size and copies the front back, while the simpler
 * routines keep nothing. Failures end the process through the stop functions, using the caller
 * name and message in the member record. A module-wide counter can make chosen allocations fail on
 * purpose.
 */
#include "modelgen/alloc_family.h"

#include <climits>

#include "core/termination.h"
#include "platform/process_end.h"

using termination::internal_error;

namespace alloc_family {

namespace {

// A negative value means that no failure is planned.
std::int32_t successes_before_failure = -1;
std::int32_t failures_left = 0;

constexpr std::int32_t status_no_memory = 5014;
constexpr std::int32_t status_not_allocated = 1;

}  // namespace

// With (2, 1) the next two requests are granted, the third is refused and the fourth is granted
// again. A failures value of 0 or less still refuses one request, because the countdown is tested
// after the refusal is due.
void fail_allocation_after(std::int32_t successes, std::int32_t failures)
{
    successes_before_failure = successes;
    failures_left = failures;
}

bool allocation_permitted()
{
    if (successes_before_failure < 0) return true;
    if (successes_before_failure > 0) {
        --successes_before_failure;
        return true;
    }
    if (--failures_left <= 0) successes_before_failure = -1;
    return false;
}

// Gives 0 when a factor is not positive and -1 when the size exceeds max_array_bytes. With a limit
// of 100 and width 8 the quotient is 12, so n1 = 12 passes with 96 bytes and 13 is refused.
std::int64_t byte_count(std::int64_t n1, std::int64_t n2, std::int64_t width)
{
    // Each product is compared with the limit before it is formed, so none
    // leaves 64 bits.
    if (n1 <= 0 || n2 <= 0 || width <= 0) return 0;
    if (n1 > max_array_bytes / width) return -1;
    const std::int64_t bytes = n1 * width;
    if (bytes > max_array_bytes / n2) return -1;
    return bytes * n2;
}

bool text_array::allocate(std::int32_t n)
{
    // An array that is already allocated is refused, so it must be released before a new size is
    // set.
    if (chars_.allocated()) return false;
    // Entries x width characters in the first dimension, fitting 32 bits.
    const std::int64_t first = byte_count(n, width_, 1);
    if (first < 0 || first > INT32_MAX) return false;
    return chars_.allocate(static_cast<std::int32_t>(first), extent2_);
}

std::unique_ptr<slot> text_array::front_copy(std::int32_t n) const
{
    // Counts entries, then scales to characters in 64 bits. Asking for more than the array holds
    // copies what there is, and a negative n copies nothing.
    const std::int64_t chars = static_cast<std::int64_t>(std::min(n, size())) * width_;
    return chars_.front_copy(static_cast<std::int32_t>(chars > 0 ? chars : 0));
}

void text_array::restore_front(const slot& copy, std::int32_t n)
{
    // size() is now that of the new array, so a copy larger than the array is cut: 100 saved
    // entries of width 8 put back into 60 entries restore 480 characters.
    const std::int64_t chars = static_cast<std::int64_t>(std::min(n, size())) * width_;
    chars_.restore_front(copy, static_cast<std::int32_t>(chars > 0 ? chars : 0));
}

std::string_view text_array::operator()(std::int32_t i, std::int32_t j) const
{
    const auto all = chars_.values();
    // Entries of one column lie side by side and columns follow each other. With width 8 and 80
    // characters per column, entry (3, 2) starts at 16 + 80 = 96. The view points into the array
    // and must not outlive its release.
    const std::size_t start = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(chars_.size());
    return std::string_view(all.data() + start, static_cast<std::size_t>(width_));
}

void text_array::set(std::int32_t i, std::int32_t j, std::string_view text)
{
    const std::size_t w = static_cast<std::size_t>(width_);
    // A longer text is cut to the width and a shorter one is filled with blanks, so no remains of
    // the previous entry survive.
    const std::size_t n = std::min(text.size(), w);
    char* entry = &chars_((i - 1) * width_ + 1, j);
    std::copy_n(text.data(), n, entry);
    std::fill(entry + n, entry + w, ' ');
}

bool action_is(std::string_view action, std::string_view word)
{
    // Trailing blanks do not matter but case does: "d  " matches "d", "D" does not.
    return platform::ftext::trim_right(action) == word;
}

void stop_allocate(const member& m)
{
    // Callers have no path for going on after this; grow, for one, would use an empty copy.
    termination::error_stop(m.caller, m.errmes, termination::et_allocate, status_no_memory);
    platform::end_process(1);
}

void stop_deallocate(const member& m)
{
    termination::error_stop(m.caller, m.errmes, termination::et_deallocate, status_not_allocated);
    platform::end_process(1);
}

void stop_unexpected_action(const member& m) { internal_error(m.caller, "E-Unexpected ACTION"); }


void allocate_group(const member& m, group arrays, std::int32_t n)
{
    for (slot* a : arrays)
        if (!a->allocate(n)) stop_allocate(m);
}

void release_group(const member& m, group arrays)
{
    for (slot* a : arrays)
        if (!a->release()) stop_deallocate(m);
}

namespace {

// Allocates the group at n; on a failure releases what this attempt made.
bool try_allocate(group arrays, std::int32_t n)
{
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        if (arrays[k]->allocate(n)) continue;
        // Undoing the partial attempt lets grow try again with a smaller size, since an array that
        // is still allocated would refuse the second request.
        for (std::size_t made = 0; made < k; ++made) arrays[made]->release();
        return false;
    }
    return true;
}

}  // namespace

growth_result grow(const member& m, group arrays, std::int32_t& capacity, std::string_view action,
                   std::int32_t desval, std::int32_t minval, growth_rules rules)
{
    const bool keep = action_is(action, "d");
    const bool drop = action_is(action, "dnc");
    // A first allocation is exempt, because its arrays do not exist yet whatever capacity says.
    // For other actions a sufficient capacity leaves arrays and contents untouched.
    if (rules.early_return && !action_is(action, "p") && desval <= capacity) return {};
    growth_result result{true, 0};
    std::vector<std::unique_ptr<slot>> copies;
    if (keep || drop) {
        // Nothing is copied or released unless the whole group is there.
        for (slot* a : arrays)
            if (!a->allocated()) stop_deallocate(m);
    }
    if (keep) {
        result.oldval = capacity;
        // With an old capacity of 0 no copies are made, and the restoring loop at the end then has
        // nothing to do.
        if (result.oldval > 0) {
            for (slot* a : arrays) {
                copies.push_back(a->front_copy(result.oldval));
                if (!copies.back()) stop_allocate(m);
            }
        }
    }
    if (keep || drop)
        release_group(m, arrays);
    else if (!action_is(action, "p"))
        stop_unexpected_action(m);
    capacity = desval;
    if (!try_allocate(arrays, capacity)) {
        // The smaller size is tried just for arrays that existed before, and if the rules allow
        // it. capacity then tells the caller which size was obtained: with desval 150 and minval
        // 110 it ends as 150 or 110.
        if (!rules.fallback || !(keep || drop)) stop_allocate(m);
        capacity = minval;
        if (!try_allocate(arrays, capacity)) stop_allocate(m);
    }
    for (std::size_t k = 0; k < copies.size(); ++k) arrays[k]->restore_front(*copies[k], result.oldval);
    return result;
}

// Contents are lost. An action other than "d" is taken as a first allocation without being
// checked.
void reallocate(const member& m, group arrays, std::int32_t& capacity, std::string_view action,
                std::int32_t desval)
{
    if (action_is(action, "d")) release_group(m, arrays);
    capacity = desval;
    allocate_group(m, arrays, capacity);
}

void allocate_once(const member& m, group arrays, std::int32_t& capacity, std::int32_t n1)
{
    capacity = n1;
    allocate_group(m, arrays, capacity);
}

// Follows a capacity that has been settled elsewhere and does not change it. An unknown action
// ends the run here, whereas remake_second_level goes straight to the allocation.
void remake_own(const member& m, group arrays, std::string_view action, std::int32_t capacity)
{
    if (action_is(action, "d"))
        release_group(m, arrays);
    else if (!action_is(action, "p"))
        stop_unexpected_action(m);
    allocate_group(m, arrays, capacity);
}

void remake_second_level(const member& m, group arrays, std::string_view action, std::int32_t capacity)
{
    if (action_is(action, "d")) release_group(m, arrays);
    allocate_group(m, arrays, capacity);
}

}  // namespace alloc_family
