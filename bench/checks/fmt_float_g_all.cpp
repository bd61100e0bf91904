// Every float against the general path of G editing: for each of the 2^32
// bit patterns, the float widened to double is written through edit_g (with
// its fast paths), through put_g and put_g_row (the fields composed in
// place, one at a time and as a row) and through edit_g_general, and the
// texts must agree.
// Run by hand, never by CTest: it takes minutes on all cores.
//
//   fmt_float_g_all              the descriptors of the spreadsheet outputs
//   fmt_float_g_all W D E K ...  kPGw.dEe for each group of four numbers
//
// Prints each descriptor's count of patterns and of mismatches (the first
// few shown) and ends with exit code 1 when any text differs.
#include <omp.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmt.h"
#include "platform/fmt_engine.h"

namespace {

struct descriptor {
    int w, d, e, k;
};

// The mismatches of one descriptor over all patterns.
std::uint64_t mismatches(const descriptor& g)
{
    std::uint64_t bad = 0;
    constexpr std::int64_t patterns = std::int64_t{1} << 32;
#pragma omp parallel reduction(+ : bad)
    {
        std::string fast;
        std::string general;
        char placed[64 + 16];
        char row[64 + 1 + 16];
#pragma omp for schedule(dynamic, 1 << 20)
        for (std::int64_t i = 0; i < patterns; ++i) {
            const double v = std::bit_cast<float>(static_cast<std::uint32_t>(i));
            fast.clear();
            general.clear();
            platform::fmt::edit_g(fast, v, g.w, g.d, g.e, g.k);
            platform::fmt::edit_g_general(general, v, g.w, g.d, g.e, g.k);
            const char* end = platform::fmt::put_g(placed, v, g.w, g.d, g.e, g.k);
            const float one = std::bit_cast<float>(static_cast<std::uint32_t>(i));
            const char* row_end = platform::fmt::put_g_row(row, &one, 1, 1, ',', g.w, g.d, g.e, g.k);
            if (fast == general && std::string_view(placed, static_cast<std::size_t>(end - placed)) == general &&
                std::string_view(row, static_cast<std::size_t>(row_end - row)) == general + ",")
                continue;
            if (++bad <= 5) {
#pragma omp critical
                std::printf("  0x%08llx: \"%s\" against \"%s\"\n", static_cast<unsigned long long>(i), fast.c_str(),
                            general.c_str());
            }
        }
    }
    return bad;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<descriptor> list;
    for (int i = 1; i + 3 < argc; i += 4)
        list.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3])});
    if (list.empty()) list = {{15, 8, 2, 1}, {16, 9, 2, 1}};
    std::uint64_t total = 0;
    for (const descriptor& g : list) {
        const double start = omp_get_wtime();
        const std::uint64_t bad = mismatches(g);
        std::printf("%dPG%d.%dE%d: 4294967296 patterns, %llu mismatches, %.1f s on %d threads\n", g.k, g.w, g.d, g.e,
                    static_cast<unsigned long long>(bad), omp_get_wtime() - start, omp_get_max_threads());
        total += bad;
    }
    return total == 0 ? 0 : 1;
}
