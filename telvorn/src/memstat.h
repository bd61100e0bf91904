// Memory status of the machine and the process, in whole megabytes, and the
// memory budget that header data may plan to use. The figures come from
// Linux: /proc/meminfo for physical memory and swap, the address-space limit
// of the process for its virtual memory, and the resident size of the
// process for its working set.
#pragma once

#include <cstdint>
#include <optional>

namespace telvorn {

struct TMemStatusMB {
    uint32_t MemoryLoad = 0;  // percent
    uint32_t TotalPhys = 0;
    uint32_t AvailPhys = 0;
    uint32_t TotalPageFile = 0;
    uint32_t AvailPageFile = 0;
    uint32_t TotalVirtual = 0;
    uint32_t AvailVirtual = 0;
};

void GetMemStatus(TMemStatusMB& AStatus);
uint32_t ProcessWorkingSetMB();
uint32_t TotalPhysMB();
// The smaller of total physical memory and free address space, less 50 MB;
// below 50 MB is an integer overflow (EIntOverflow).
uint32_t AvailMemBudgetMB();
uint32_t MemBudgetFromStatus(const TMemStatusMB& AStatus);

// Whole megabytes of a byte count, truncated; a count that does not fit
// 32 bits is a range error (ERangeError).
uint32_t BytesToMB(uint64_t ABytes);

// Fixed figures in place of the system's, for tests of the messages that
// show them; nullopt returns to the system's figures.
struct TMemFigures {
    TMemStatusMB Status;
    uint32_t WorkingSetMB = 0;
};
void SetMemFiguresOverride(const std::optional<TMemFigures>& AFigures);

}  // namespace telvorn
