/*
 * Reads memory figures from the kernel's text files and process limits, turns them into whole
 * megabytes and derives a budget from them. Both GetMemStatus and ProcessWorkingSetMB first look
 * at a shared override, and while it is set they return its figures without reading the system.
 * The total and the budget are built on GetMemStatus, so they follow the override too.
 */
#include "memstat.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "rtl.h"

namespace telvorn {

namespace {

std::optional<TMemFigures>& figures_override()
{
    static std::optional<TMemFigures> figures;
    return figures;
}

// The user part of the address space of an x86-64 process: 128 TB.
constexpr uint64_t user_address_space = uint64_t{1} << 47;

// Byte counts of /proc/meminfo ("MemTotal:  16384 kB").
std::map<std::string, uint64_t> read_meminfo()
{
    std::map<std::string, uint64_t> values;
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    // Stops at the first line that is not a word and a number. The getline takes the rest of the
    // line, so a missing unit does not shift the next key.
    while (in >> key >> kb) {
        std::getline(in, unit);
        if (!key.empty() && key.back() == ':') key.pop_back();
        values[key] = kb * 1024;
    }
    return values;
}

// Pages of the process's address space and resident set (/proc/self/statm).
std::pair<uint64_t, uint64_t> read_statm()
{
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    in >> size >> resident;
    const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    return {size * page, resident * page};
}

uint64_t address_space_limit()
{
    // A limit that is absent, unreadable or above the user address space gives way to the
    // constant.
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < user_address_space)
        return lim.rlim_cur;
    return user_address_space;
}

}  // namespace

uint32_t BytesToMB(uint64_t ABytes)
{
    // 128 TB is 134217728 MB and fits; 4294967296 MB would throw.
    const uint64_t mb = ABytes / 1048576;
    if (mb > std::numeric_limits<uint32_t>::max()) throw ERangeError();
    return static_cast<uint32_t>(mb);
}

void GetMemStatus(TMemStatusMB& AStatus)
{
    AStatus = TMemStatusMB{};
    if (figures_override()) {
        AStatus = figures_override()->Status;
        return;
    }
    auto info = read_meminfo();
    const uint64_t total = info["MemTotal"];
    // Falls back to MemFree where MemAvailable is absent. A key that was not read yields 0 through
    // operator[].
    const uint64_t avail = info.count("MemAvailable") ? info["MemAvailable"] : info["MemFree"];
    const uint64_t virt_total = address_space_limit();
    const uint64_t virt_used = read_statm().first;
    // With 16000 in total and 4000 available, the load is 12000 * 100 / 16000 = 75. The min keeps
    // the unsigned difference from wrapping.
    AStatus.MemoryLoad = total == 0 ? 0 : static_cast<uint32_t>((total - std::min(avail, total)) * 100 / total);
    AStatus.TotalPhys = BytesToMB(total);
    AStatus.AvailPhys = BytesToMB(avail);
    AStatus.TotalPageFile = BytesToMB(total + info["SwapTotal"]);
    AStatus.AvailPageFile = BytesToMB(avail + info["SwapFree"]);
    AStatus.TotalVirtual = BytesToMB(virt_total);
    AStatus.AvailVirtual = BytesToMB(virt_total - std::min(virt_used, virt_total));
}

uint32_t ProcessWorkingSetMB()
{
    if (figures_override()) return figures_override()->WorkingSetMB;
    return static_cast<uint32_t>(read_statm().second >> 20);
}

uint32_t TotalPhysMB()
{
    TMemStatusMB status;
    GetMemStatus(status);
    return status.TotalPhys;
}

uint32_t MemBudgetFromStatus(const TMemStatusMB& AStatus)
{
    const uint32_t base = AStatus.AvailVirtual < AStatus.TotalPhys ? AStatus.AvailVirtual : AStatus.TotalPhys;
    // Tested before the subtraction, which would wrap in unsigned arithmetic. A base of 50 gives
    // 0.
    if (base < 50) throw EIntOverflow();
    return base - 50;
}

uint32_t AvailMemBudgetMB()
{
    TMemStatusMB status;
    GetMemStatus(status);
    return MemBudgetFromStatus(status);
}

void SetMemFiguresOverride(const std::optional<TMemFigures>& AFigures)
{
    figures_override() = AFigures;
}

}  // namespace telvorn
