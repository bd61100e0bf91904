#include "memstat.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "rtl.h"

namespace telvorn {

namespace {

std::optional<TMemSystemAnswer>& fake_answer()
{
    static std::optional<TMemSystemAnswer> answer;
    return answer;
}

TMemSystemQuery& query_in_place()
{
    static TMemSystemQuery query = nullptr;
    return query;
}

// The user part of the address space of an x86-64 process: 128 TB.
constexpr uint64_t user_address_space = uint64_t{1} << 47;
// What the process maps at most without an address-space limit: half the
// user address space, 64 TB (the sanitizers' shadow reservations, the
// largest mappings this program ever has, are a few tens of TB). With no
// limit and no more physical memory than this, the free address space is
// always the larger and the budget is the physical memory's.
constexpr uint64_t largest_mapping_without_limit = user_address_space / 2;

uint64_t address_space_limit()
{
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < user_address_space)
        return lim.rlim_cur;
    return user_address_space;
}

// /proc/self/statm, opened once and read from its start on every call: each
// read from the start gives the kernel's figures of that moment, for one
// system call. The file stands for the process that opened it, so a child
// made by fork lets go of the inherited one (at the fork, not by asking for
// the process id on every call) and opens its own.
int& statm_fd()
{
    static int fd = -1;
    return fd;
}

void forget_statm_in_child()
{
    int& fd = statm_fd();
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int statm_file()
{
    static const bool watched = ::pthread_atfork(nullptr, nullptr, forget_statm_in_child) == 0;
    int& fd = statm_fd();
    if (fd < 0 || !watched) {
        if (fd >= 0) ::close(fd);
        fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    }
    return fd;
}

// Sizes of the process's address space and resident set in bytes, from the
// first two page counts of /proc/self/statm ("size resident shared ...").
void read_statm(TMemSystemAnswer& AAnswer)
{
    static const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    char text[128];
    const int fd = statm_file();
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text, sizeof text, 0);
    if (n <= 0) return;
    const char* end = text + n;
    uint64_t size = 0, resident = 0;
    const char* p = std::from_chars(text, end, size).ptr;
    if (p < end) std::from_chars(p + 1, end, resident);
    AAnswer.MappedBytes = size * page;
    AAnswer.ResidentBytes = resident * page;
}


// Physical memory, swap and the address-space limit: what every figure but
// the process's own sizes comes from.
TMemSystemAnswer ask_system_but_process()
{
    TMemSystemAnswer a;
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
        a.TotalRam = info.totalram * unit;
        a.FreeRam = (info.freeram + info.bufferram) * unit;
        a.TotalSwap = info.totalswap * unit;
        a.FreeSwap = info.freeswap * unit;
    }
    a.AddressLimit = address_space_limit();
    return a;
}

// The figures a hold keeps for the budget on its thread (see
// TMemBudgetFiguresHeld): asked on the hold's first call, then kept.
struct held_figures {
    int holds = 0;
    std::optional<TMemSystemAnswer> answer;
};

thread_local held_figures held;

TMemSystemAnswer system_but_process_for_budget()
{
    if (held.holds == 0) return ask_system_but_process();
    if (!held.answer) held.answer = ask_system_but_process();
    return *held.answer;
}

}  // namespace

TMemBudgetFiguresHeld::TMemBudgetFiguresHeld()
{
    ++held.holds;
}

TMemBudgetFiguresHeld::~TMemBudgetFiguresHeld()
{
    if (--held.holds == 0) held.answer.reset();
}

TMemSystemAnswer AskSystemMemory()
{
    if (fake_answer()) return *fake_answer();
    if (query_in_place() != nullptr) return query_in_place()();
    TMemSystemAnswer a = ask_system_but_process();
    read_statm(a);
    return a;
}

bool MappedSizeCanChangeBudget(const TMemSystemAnswer& AAnswer)
{
    return AAnswer.AddressLimit < user_address_space || AAnswer.TotalRam > largest_mapping_without_limit;
}

TMemSystemAnswer AskSystemMemoryForBudget()
{
    if (fake_answer()) return *fake_answer();
    if (query_in_place() != nullptr) return query_in_place()();
    TMemSystemAnswer a = system_but_process_for_budget();
    if (MappedSizeCanChangeBudget(a)) read_statm(a);
    return a;
}

uint32_t BytesToMB(uint64_t ABytes)
{
    const uint64_t mb = ABytes / 1048576;
    if (mb > std::numeric_limits<uint32_t>::max()) throw ERangeError();
    return static_cast<uint32_t>(mb);
}

TMemStatusMB MemStatusFromAnswer(const TMemSystemAnswer& AAnswer)
{
    TMemStatusMB s;
    const uint64_t total = AAnswer.TotalRam;
    const uint64_t avail = std::min(AAnswer.FreeRam, total);
    s.MemoryLoad = total == 0 ? 0 : static_cast<uint32_t>((total - avail) * 100 / total);
    s.TotalPhys = BytesToMB(total);
    s.AvailPhys = BytesToMB(avail);
    s.TotalPageFile = BytesToMB(total + AAnswer.TotalSwap);
    s.AvailPageFile = BytesToMB(avail + AAnswer.FreeSwap);
    s.TotalVirtual = BytesToMB(AAnswer.AddressLimit);
    s.AvailVirtual = BytesToMB(AAnswer.AddressLimit - std::min(AAnswer.MappedBytes, AAnswer.AddressLimit));
    return s;
}

void GetMemStatus(TMemStatusMB& AStatus)
{
    AStatus = MemStatusFromAnswer(AskSystemMemory());
}

uint32_t ProcessWorkingSetMB()
{
    return static_cast<uint32_t>(AskSystemMemory().ResidentBytes >> 20);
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
    if (base < 50) throw EIntOverflow();
    return base - 50;
}

uint32_t AvailMemBudgetMB()
{
    return MemBudgetFromStatus(MemStatusFromAnswer(AskSystemMemoryForBudget()));
}

void SetMemSystemAnswer(const std::optional<TMemSystemAnswer>& AAnswer)
{
    fake_answer() = AAnswer;
}

void SetMemSystemQuery(TMemSystemQuery AQuery)
{
    query_in_place() = AQuery;
}

}  // namespace telvorn
