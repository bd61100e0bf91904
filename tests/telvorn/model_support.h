// Helpers of the tests of telvorn's matrices and header model: dimension
// vectors and fixed memory figures for the length of a test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/memstat.h"
#include "harmodel/zqdyndim.h"

namespace modelsupport {

inline telvorn::TDims dims(std::array<int32_t, 7> v)
{
    telvorn::TDims d;
    d.V = v;
    return d;
}

// Fixed memory figures (by default enough for the small matrices of the
// tests, whatever the machine) until the end of the scope.
struct fixed_memory {
    explicit fixed_memory(uint32_t total_phys_mb = 4096, uint32_t avail_virtual_mb = 4096,
                          uint32_t working_set_mb = 12)
    {
        telvorn::TMemSystemAnswer a;
        a.TotalRam = uint64_t{total_phys_mb} << 20;
        a.AddressLimit = uint64_t{avail_virtual_mb} << 20;
        a.ResidentBytes = uint64_t{working_set_mb} << 20;
        telvorn::SetMemSystemAnswer(a);
    }
    ~fixed_memory() { telvorn::SetMemSystemAnswer(std::nullopt); }
    fixed_memory(const fixed_memory&) = delete;
    fixed_memory& operator=(const fixed_memory&) = delete;
};

}  // namespace modelsupport
