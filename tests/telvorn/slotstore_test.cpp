// The slot store under the headers: slots of the asked size, aligned, apart
// from one another across blocks, and a slot given back is taken again.
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "harmodel/harfile.h"
#include "runtime/slotstore.h"

namespace {

using namespace telvorn;

// Enough slots to fill the small first block and reach into two large ones.
constexpr int Slots = 2000;

TEST(TelvornSlotStore, slots_are_aligned_apart_and_keep_what_is_written_across_blocks)
{
    TSlotStore store(2472);
    EXPECT_EQ(store.SlotSize(), 2480u);
    std::vector<unsigned char*> taken;
    for (int i = 0; i < Slots; ++i) {
        auto* p = static_cast<unsigned char*>(store.Take());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << i;
        std::memset(p, i % 251, store.SlotSize());
        taken.push_back(p);
    }
    std::set<unsigned char*> sorted(taken.begin(), taken.end());
    ASSERT_EQ(sorted.size(), taken.size());
    for (auto it = sorted.begin(); std::next(it) != sorted.end(); ++it)
        EXPECT_GE(static_cast<std::size_t>(*std::next(it) - *it), store.SlotSize());
    for (int i = 0; i < Slots; ++i) {
        const unsigned char* p = taken[static_cast<std::size_t>(i)];
        EXPECT_EQ(p[0], i % 251) << i;
        EXPECT_EQ(p[store.SlotSize() - 1], i % 251) << i;
    }
    for (auto* p : taken) store.Give(p);
}

TEST(TelvornSlotStore, a_slot_given_back_is_taken_again_and_headers_live_in_slots)
{
    TSlotStore store(8);
    void* a = store.Take();
    store.Give(a);
    void* b = store.Take();
    if (!AddressSanitizerOn) {
        EXPECT_EQ(a, b);
    }
    store.Give(b);

    // Headers made and freed through the store keep their fields.
    std::vector<PZQHeader> heads;
    for (int i = 0; i < Slots; ++i) heads.push_back(std::make_unique<TZQHeader>("H" + std::to_string(i), "long"));
    for (int i = 0; i < Slots; ++i) EXPECT_EQ(heads[static_cast<std::size_t>(i)]->Header, "H" + std::to_string(i));
    heads.clear();
}

}  // namespace
