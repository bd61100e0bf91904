/*
 * Hands out equal slots from two sources under one lock: first the list of returned slots, then
 * the untouched rest of the newest mapped block. The list needs no memory of its own, since each
 * free slot holds the link to the next in its first bytes. A new block is mapped only when both
 * sources fail.
 */
#include "slotstore.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace telvorn {

namespace {

constexpr std::size_t slot_alignment = 16;
constexpr std::size_t first_block_bytes = std::size_t{64} << 10;
constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;

void* map_bytes(std::size_t N)
{
    void* p = ::mmap(nullptr, N, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

// A block of one huge page, aligned to its size: twice as much is mapped and
// what lies outside the aligned part is unmapped again.
char* map_huge_page_block()
{
    char* const p = static_cast<char*>(map_bytes(2 * huge_page_bytes));
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    // If p lies 1.5 MB past a 2 MB boundary, the block starts 0.5 MB further on, and 0.5 MB before
    // it and 1.5 MB after it are unmapped. The outer remainder gives 0 when p is already aligned.
    char* const block = p + ((huge_page_bytes - at % huge_page_bytes) % huge_page_bytes);
    if (block > p) ::munmap(p, static_cast<std::size_t>(block - p));
    char* const tail = block + huge_page_bytes;
    if (tail < p + 2 * huge_page_bytes) ::munmap(tail, static_cast<std::size_t>(p + 2 * huge_page_bytes - tail));
    // Only advice: without huge pages the block is faulted in ordinary pages.
    ::madvise(block, huge_page_bytes, MADV_HUGEPAGE);
    return block;
}

}  // namespace

// A slot must at least hold the free list's pointer; the size is then rounded up to a multiple of
// 16, so 20 becomes 32.
TSlotStore::TSlotStore(std::size_t SlotSize)
    : FSlotSize((std::max(SlotSize, sizeof(void*)) + slot_alignment - 1) / slot_alignment * slot_alignment)
{
}

// The caller holds FLock. If mapping throws, FNext, FEnd and FBlocks are unchanged.
void TSlotStore::NewBlock()
{
    const bool first = FBlocks == 0;
    const std::size_t bytes = first ? first_block_bytes : huge_page_bytes;
    FNext = first ? static_cast<char*>(map_bytes(bytes)) : map_huge_page_block();
    FEnd = FNext + bytes;
    ++FBlocks;
}

void* TSlotStore::Take()
{
    if constexpr (AddressSanitizerOn) return ::operator new(FSlotSize);
    const std::lock_guard<std::mutex> hold(FLock);
    if (FFree != nullptr) {
        void* p = FFree;
        FFree = *static_cast<void**>(p);
        return p;
    }
    // Before the first block both pointers are null and the difference is 0, so the first Take
    // maps one.
    if (static_cast<std::size_t>(FEnd - FNext) < FSlotSize) NewBlock();
    void* p = FNext;
    FNext += FSlotSize;
    return p;
}

void TSlotStore::Give(void* P) noexcept
{
    if (P == nullptr) return;
    if constexpr (AddressSanitizerOn) {
        ::operator delete(P);
        return;
    }
    const std::lock_guard<std::mutex> hold(FLock);
    *static_cast<void**>(P) = FFree;
    // The slot given back last is taken first; its first bytes now hold the link.
    FFree = P;
}

}  // namespace telvorn
