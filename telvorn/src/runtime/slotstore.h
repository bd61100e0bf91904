// A store of equal slots for objects that a program makes by the thousand
// and keeps together, such as the headers of a file: the slots come from
// large blocks, so that the memory they take is faulted in a few large pages
// instead of one 4 KB page after the other (each page fault of the heap costs
// about as much as reading a small header).
//
//     static TSlotStore store(sizeof(THeader));
//     void* p = store.Take();   // a slot of at least that many bytes
//     store.Give(p);            // back to the store, for the next Take
//
// The first block is small (a file of few objects takes no more memory than
// before); later blocks are 2 MB, aligned and advised for transparent huge
// pages (on a system without them they are faulted as ordinary pages). Blocks
// stay with the store; a slot given back is taken again first. Slots are
// aligned to 16 bytes; Take and Give may be called on any thread. Under the
// address sanitizer every slot is an allocation of its own, so that the
// sanitizer watches it.
#pragma once

#include <cstddef>
#include <mutex>

namespace telvorn {

// Whether the address sanitizer watches this build: it sees only the
// blocks of its own allocator, so stores of memory of their own stand aside.
#if defined(__SANITIZE_ADDRESS__)
#define TELVORN_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELVORN_ASAN_BUILD 1
#endif
#endif
#ifdef TELVORN_ASAN_BUILD
constexpr bool AddressSanitizerOn = true;
#else
constexpr bool AddressSanitizerOn = false;
#endif

class TSlotStore {
public:
    explicit TSlotStore(std::size_t SlotSize);
    TSlotStore(const TSlotStore&) = delete;
    TSlotStore& operator=(const TSlotStore&) = delete;

    std::size_t SlotSize() const { return FSlotSize; }
    // A slot of SlotSize() bytes; std::bad_alloc when the system has no memory.
    void* Take();
    // Gives back a slot that Take gave.
    void Give(void* P) noexcept;

private:
    void NewBlock();

    std::mutex FLock;
    std::size_t FSlotSize;
    void* FFree = nullptr;    // the slots given back, each holding the next
    char* FNext = nullptr;    // the part of the newest block not yet taken
    char* FEnd = nullptr;
    std::size_t FBlocks = 0;
};

}  // namespace telvorn
