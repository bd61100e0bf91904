#include "solution/lists/component_lists.h"

namespace component_lists {

bool increasing_within(const std::int32_t* entries, std::size_t k, std::int32_t n)
{
    if (k == 0) return true;
    if (entries[0] < 1 || entries[k - 1] > n) return false;
    // -O2 vectorises a loop only when its trip count is known: fixed blocks.
    constexpr std::size_t block = 64;
    std::size_t i = 1;
    for (; i + block <= k; i += block) {
        int out_of_order = 0;
        for (std::size_t j = 0; j < block; ++j) out_of_order |= entries[i + j] <= entries[i + j - 1] ? 1 : 0;
        if (out_of_order != 0) return false;
    }
    for (; i < k; ++i)
        if (entries[i] <= entries[i - 1]) return false;
    return true;
}

}  // namespace component_lists
