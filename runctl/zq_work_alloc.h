// Allocation and freeing of the library's work arrays, with the error stop of
// a failed allocation or of freeing an array that is not allocated.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/termination.h"
#include "platform/ftext.h"

namespace zq_work_alloc {

inline constexpr std::int32_t allocation_status = 5014;
inline constexpr std::int32_t not_allocated_status = 1;

// Allocates array with n entries of value (none when n <= 0); an array still
// allocated or a failed allocation stops the run with kind et_allocate.
template <typename T>
void allocate(std::string_view caller, std::optional<std::vector<T>>& array, std::int32_t n, const T& value,
              platform::ftext& errmes)
{
    bool failed = array.has_value();
    if (!failed) {
        try {
            array.emplace(static_cast<std::size_t>(n > 0 ? n : 0), value);
        } catch (const std::bad_alloc&) {
            failed = true;
        } catch (const std::length_error&) {
            failed = true;
        }
    }
    if (failed) termination::error_stop(caller, errmes.full(), termination::et_allocate, allocation_status);
}

// Frees array; one that is not allocated stops the run with kind et_deallocate.
template <typename T>
void free_array(std::string_view caller, std::optional<std::vector<T>>& array, platform::ftext& errmes)
{
    if (!array) {
        termination::error_stop(caller, errmes.full(), termination::et_deallocate, not_allocated_status);
        return;
    }
    array.reset();
}

}  // namespace zq_work_alloc
