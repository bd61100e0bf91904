// Memory status of the machine and the process, in whole megabytes, and the
// memory budget that header data may plan to use.
//
// Every figure is asked of the system afresh on each call (but for the hold
// below), through calls that cost a microsecond or two: sysinfo(2) for
// physical memory and swap, the address-space limit of the process (at most
// the user part of an x86-64 address space) less its mapped size for its
// free virtual memory, and its resident size for its working set (both from
// /proc/self/statm). The budget asks only for what it depends on: without an
// address-space limit the free address space always exceeds the physical
// memory, so it reads no process sizes then.
//
//     TMemStatusMB s;
//     GetMemStatus(s);                     // s.TotalPhys, s.AvailVirtual, ...
//     uint32_t mb = AvailMemBudgetMB();    // what header data may plan to use
//
// A read of a whole file, which consults the budget for every header, holds
// the figures that do not move while it runs (TMemBudgetFiguresHeld): the
// physical memory and the address-space limit are asked once per hold, so a
// file of many small headers costs no system calls per header unless an
// address-space limit makes the process's mapped size part of the budget.
//
// Tests put a fixed system answer in place of the system's (SetMemSystemAnswer),
// or a function that answers for it (SetMemSystemQuery): the status, the
// budget and every decision taken on them follow from it.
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

// What the system answers, in bytes.
struct TMemSystemAnswer {
    uint64_t TotalRam = 0;      // physical memory
    uint64_t FreeRam = 0;       // free physical memory, with the buffers
    uint64_t TotalSwap = 0;
    uint64_t FreeSwap = 0;
    uint64_t AddressLimit = 0;  // the address space the process may use
    uint64_t MappedBytes = 0;   // the process's mapped size
    uint64_t ResidentBytes = 0; // its resident set
};

// The system's answer now.
TMemSystemAnswer AskSystemMemory();
// Whether the process's mapped size can move the budget of an answer: only
// under an address-space limit, or with more physical memory than the
// process can ever map without one. The budget asks the process's sizes of
// the system only then.
bool MappedSizeCanChangeBudget(const TMemSystemAnswer& AAnswer);
// The system's answer now, all of it that the budget depends on: the
// process's sizes are 0 unless MappedSizeCanChangeBudget (a fixed or
// substituted answer comes whole).
TMemSystemAnswer AskSystemMemoryForBudget();
// While one lives on a thread, the budget on that thread asks the system for
// physical memory, swap and the address-space limit on its first call only
// and keeps that answer until the last hold on the thread ends; the
// process's sizes are still asked afresh where they can move the budget.
// The other status calls, and other threads, ask the system as before.
class TMemBudgetFiguresHeld {
public:
    TMemBudgetFiguresHeld();
    ~TMemBudgetFiguresHeld();
    TMemBudgetFiguresHeld(const TMemBudgetFiguresHeld&) = delete;
    TMemBudgetFiguresHeld& operator=(const TMemBudgetFiguresHeld&) = delete;
};
// The status that an answer gives: physical memory and swap as counted by
// the system, the free address space the limit less what is mapped (none
// when more is mapped).
TMemStatusMB MemStatusFromAnswer(const TMemSystemAnswer& AAnswer);

// A fixed answer in place of the system's, for tests; nullopt returns to the
// system's.
void SetMemSystemAnswer(const std::optional<TMemSystemAnswer>& AAnswer);

// A function asked in place of the system on every call, for a harness that
// models a machine of its own (its answer may change from call to call);
// nullptr returns to the system's. A fixed answer, when set, comes first.
using TMemSystemQuery = TMemSystemAnswer (*)();
void SetMemSystemQuery(TMemSystemQuery AQuery);

}  // namespace telvorn
