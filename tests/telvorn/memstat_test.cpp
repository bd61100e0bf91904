// The memory status and budget made from what the system answers, through a
// fixed answer in place of the system's.
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/memstat.h"
#include "runtime/rtl.h"
#include "harmodel/zqdyndim.h"

#include "model_support.h"

namespace {

using namespace telvorn;

constexpr uint64_t MB = uint64_t{1} << 20;

// A fixed system answer until the end of the scope.
struct fake_answer {
    explicit fake_answer(const TMemSystemAnswer& a) { SetMemSystemAnswer(a); }
    ~fake_answer() { SetMemSystemAnswer(std::nullopt); }
    fake_answer(const fake_answer&) = delete;
    fake_answer& operator=(const fake_answer&) = delete;
};

TMemSystemAnswer answer(uint64_t ram, uint64_t limit, uint64_t mapped)
{
    TMemSystemAnswer a;
    a.TotalRam = ram;
    a.AddressLimit = limit;
    a.MappedBytes = mapped;
    return a;
}

TEST(MemStatus, BudgetFromTheSystemAnswer)
{
    struct Case {
        const char* what;
        TMemSystemAnswer answer;
        uint32_t total_virtual, avail_virtual, budget;
    };
    const Case cases[] = {
        {"the address space is the smaller", answer(16384 * MB, 4000 * MB, 100 * MB), 4000, 3900, 3850},
        {"physical memory is the smaller", answer(2048 * MB, 4000 * MB, 100 * MB), 4000, 3900, 1998},
        {"both equal", answer(3900 * MB, 4000 * MB, 100 * MB), 4000, 3900, 3850},
        {"no limit: the user address space", answer(2048 * MB, uint64_t{1} << 47, 100 * MB), 134217728,
         134217628, 1998},
        {"a byte short of a megabyte counts as none", answer(60 * MB - 1, 4000 * MB, 0), 4000, 4000, 9},
        {"a part of a megabyte mapped takes a whole one", answer(16384 * MB, 4000 * MB, 1), 4000, 3999, 3949},
    };
    for (const auto& c : cases) {
        const TMemStatusMB s = MemStatusFromAnswer(c.answer);
        EXPECT_EQ(s.TotalVirtual, c.total_virtual) << c.what;
        EXPECT_EQ(s.AvailVirtual, c.avail_virtual) << c.what;
        EXPECT_EQ(MemBudgetFromStatus(s), c.budget) << c.what;
        const fake_answer fake(c.answer);
        EXPECT_EQ(AvailMemBudgetMB(), c.budget) << c.what;
        EXPECT_EQ(TotalPhysMB(), c.answer.TotalRam / MB) << c.what;
    }
    // More mapped than the limit leaves no free address space: below the reserve.
    const fake_answer fake(answer(16384 * MB, 4000 * MB, 4001 * MB));
    TMemStatusMB s;
    GetMemStatus(s);
    EXPECT_EQ(s.AvailVirtual, 0u);
    EXPECT_THROW(AvailMemBudgetMB(), EIntOverflow);
}

TEST(MemStatus, LoadSwapAndWorkingSet)
{
    TMemSystemAnswer a = answer(1000 * MB, 4000 * MB, 0);
    a.FreeRam = 250 * MB;
    a.TotalSwap = 500 * MB;
    a.FreeSwap = 100 * MB;
    a.ResidentBytes = 12 * MB + MB / 2;
    const fake_answer fake(a);
    TMemStatusMB s;
    GetMemStatus(s);
    EXPECT_EQ(s.MemoryLoad, 75u);
    EXPECT_EQ(s.TotalPhys, 1000u);
    EXPECT_EQ(s.AvailPhys, 250u);
    EXPECT_EQ(s.TotalPageFile, 1500u);
    EXPECT_EQ(s.AvailPageFile, 350u);
    EXPECT_EQ(ProcessWorkingSetMB(), 12u);
    // More free than there is: all of it free, none of it loaded.
    a.FreeRam = 2000 * MB;
    const TMemStatusMB all_free = MemStatusFromAnswer(a);
    EXPECT_EQ(all_free.MemoryLoad, 0u);
    EXPECT_EQ(all_free.AvailPhys, 1000u);
}

// Each call asks afresh: the process mapping more moves the decision on the
// next array at once.
TEST(MemStatus, EveryCallAsksAfresh)
{
    TMemSystemAnswer a = answer(16384 * MB, 1000 * MB, 100 * MB);
    const fake_answer fake(a);
    const TDims array_of_500_mb = modelsupport::dims({1, 1, 1, 1, 1, 1000, 131072});
    std::string msg;
    EXPECT_TRUE(CheckArrayMem(array_of_500_mb, msg)) << msg;
    EXPECT_TRUE(TZQMatBase<Single>::EnoughMem(array_of_500_mb).OK);
    a.MappedBytes = 500 * MB;
    SetMemSystemAnswer(a);
    EXPECT_FALSE(CheckArrayMem(array_of_500_mb, msg));
    EXPECT_NE(msg.find("Available: 450 MB."), std::string::npos) << msg;
    EXPECT_FALSE(TZQMatBase<Single>::EnoughMem(array_of_500_mb).OK);
}

// The budget reads the process's sizes only where they can move it: with no
// address-space limit (the user address space) and physical memory no larger
// than half of it, the budget of an answer without them is the full rule's
// for every mapped size up to the largest the process can have.
TEST(MemStatus, BudgetWithoutTheProcessSizes)
{
    const uint64_t user_space = uint64_t{1} << 47;
    const uint64_t rams[] = {60 * MB - 1, 2048 * MB, 16384 * MB, 3900 * MB, uint64_t{1} << 46};
    const uint64_t limits[] = {1000 * MB, 4000 * MB, 16384 * MB, user_space - MB, user_space, user_space * 2};
    const uint64_t mappeds[] = {0, 1, 100 * MB, 3900 * MB, 4001 * MB, uint64_t{1} << 40, uint64_t{1} << 46};
    const auto budget = [](const TMemSystemAnswer& a) -> int64_t {
        try {
            return MemBudgetFromStatus(MemStatusFromAnswer(a));
        } catch (const EIntOverflow&) {
            return -1;
        }
    };
    int skipped = 0;
    for (const uint64_t ram : rams)
        for (const uint64_t limit : limits)
            for (const uint64_t mapped : mappeds) {
                const TMemSystemAnswer full = answer(ram, limit, mapped);
                const bool needed = MappedSizeCanChangeBudget(full);
                EXPECT_EQ(needed, limit < user_space) << ram << " " << limit;
                if (needed) continue;
                ++skipped;
                TMemSystemAnswer without = full;
                without.MappedBytes = 0;
                without.ResidentBytes = 0;
                EXPECT_EQ(budget(without), budget(full)) << ram << " " << limit << " " << mapped;
                EXPECT_EQ(budget(full), int64_t{BytesToMB(ram)} - 50) << ram << " " << limit << " " << mapped;
            }
    EXPECT_GT(skipped, 0);
    // Physical memory beyond what the process can map: the sizes are read.
    EXPECT_TRUE(MappedSizeCanChangeBudget(answer((uint64_t{1} << 46) + 1, user_space, 0)));
    // A fixed answer comes whole, the process's sizes with it.
    const fake_answer fake(answer(16384 * MB, 1000 * MB, 600 * MB));
    EXPECT_EQ(AskSystemMemoryForBudget().MappedBytes, 600 * MB);
    EXPECT_EQ(AvailMemBudgetMB(), 350u);
}

// The system's own answer: physical memory as the kernel counts it, and the
// process's own mapping within its address space.
TEST(MemStatus, TheSystemsAnswer)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    meminfo >> key >> kb;
    ASSERT_EQ(key, "MemTotal:");
    const TMemSystemAnswer a = AskSystemMemory();
    EXPECT_EQ(a.TotalRam, kb * 1024);
    EXPECT_LE(a.FreeRam, a.TotalRam);
    EXPECT_GT(a.MappedBytes, 0u);
    EXPECT_GT(a.ResidentBytes, 0u);
    EXPECT_LE(a.ResidentBytes, a.MappedBytes);
    EXPECT_LE(a.MappedBytes, a.AddressLimit);
    // Without a limit the budget is the physical memory's, read as the full rule.
    if (!MappedSizeCanChangeBudget(a)) {
        EXPECT_EQ(AskSystemMemoryForBudget().MappedBytes, 0u);
        EXPECT_EQ(AvailMemBudgetMB(), BytesToMB(a.TotalRam) - 50);
    }
}

// A hold keeps the machine's figures for the budget on its thread: an
// address-space limit set while it lives is not seen by the budget on that
// thread until the last hold ends; another thread, and every call once the
// hold is over, asks the system afresh. Run in a child, whose limit goes
// with it.
TEST(MemStatus, AHoldKeepsTheMachinesFiguresForItsThread)
{
    const TMemSystemAnswer before = AskSystemMemory();
    if (MappedSizeCanChangeBudget(before)) GTEST_SKIP() << "the process runs under an address-space limit";
    const uint32_t unlimited = BytesToMB(before.TotalRam) - 50;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int failures = 0;
        uint32_t on_other_thread = 0;
        {
            const TMemBudgetFiguresHeld outer;
            failures += AvailMemBudgetMB() != unlimited;
            const struct rlimit lim {AskSystemMemory().MappedBytes + 1024 * MB, RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(100);
            {
                const TMemBudgetFiguresHeld inner;
                failures += AvailMemBudgetMB() != unlimited;
            }
            failures += AvailMemBudgetMB() != unlimited;
            std::thread([&] { on_other_thread = AvailMemBudgetMB(); }).join();
        }
        failures += on_other_thread > 1024;
        failures += AvailMemBudgetMB() > 1024;
        _exit(failures);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
