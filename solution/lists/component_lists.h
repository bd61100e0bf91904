// A component list as one argument: the form in which the file holds it and
// the readers, the list routines and the choice pass it on.
#pragma once

#include <cstdint>
#include <span>

namespace component_lists {

// A component list as the file holds it: counts(v) components of variable v,
// the numbers of the variables with only some components chosen in
// list(1..total), variable by variable.
struct list_view {
    std::span<const std::int32_t> counts;
    std::int32_t total;
    std::span<const std::int32_t> list;
};

}  // namespace component_lists
