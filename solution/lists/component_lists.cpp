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

bool increasing_blocks(const std::int32_t* entries, std::size_t k)
{
    // -O2 vectorises a loop only when its trip count is known: fixed blocks,
    // then short ones for the rest.
    std::size_t i = 1;
    if (!(rising<64>(entries, k, i) && rising<8>(entries, k, i))) return false;
    if (i == k || k < 9) return rising<1>(entries, k, i);
    // The rest as one more block of eight that ends with the list: its first
    // entries, checked already, pass again, and a short list of a small
    // variable spends no step per entry on its rest.
    i = k - 8;
    return rising<8>(entries, k, i);
}

}  // namespace component_lists
