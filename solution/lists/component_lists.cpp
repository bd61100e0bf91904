#include "solution/lists/component_lists.h"

namespace component_lists {

namespace {

// Whether entries[i..] rise in blocks of b while a block fits before k; i
// moves past the blocks checked.
template <std::size_t b>
bool rising(const std::int32_t* entries, std::size_t k, std::size_t& i)
{
    for (; i + b <= k; i += b) {
        int out_of_order = 0;
        for (std::size_t j = 0; j < b; ++j) out_of_order |= entries[i + j] <= entries[i + j - 1] ? 1 : 0;
        if (out_of_order != 0) return false;
    }
    return true;
}

}  // namespace

bool increasing_within(const std::int32_t* entries, std::size_t k, std::int32_t n)
{
    if (k == 0) return true;
    if (entries[0] < 1 || entries[k - 1] > n) return false;
    // -O2 vectorises a loop only when its trip count is known: fixed blocks,
    // then short ones for the rest (a list of a small variable is all rest).
    std::size_t i = 1;
    return rising<64>(entries, k, i) && rising<8>(entries, k, i) && rising<1>(entries, k, i);
}

}  // namespace component_lists
