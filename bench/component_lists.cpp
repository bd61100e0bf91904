// Component-number lists as a mapping file gives them: n unsorted numbers in
// lines of 100, read with duplicates allowed (which needs no duplicate
// search, so the time per number stays flat from 10^4 to 10^6 numbers), next
// to a plain baseline that only converts the same lines with from_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ftext.h"
#include "solution/choice/clcmp.h"

namespace {

// Lines of 100 numbers in a scrambled order, the last ending with ";".
std::vector<std::string> list_lines(std::int64_t n)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::int64_t i = 0; i < n; ++i) {
        line += std::to_string((i * 7919) % n + 1);
        line += ' ';
        if ((i + 1) % 100 == 0 || i + 1 == n) {
            if (i + 1 == n) line += ';';
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

void list_with_duplicates_allowed(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    const auto lines = list_lines(n);
    std::vector<std::int32_t> comp(static_cast<std::size_t>(n));
    for (auto _ : state) {
        std::int32_t nsofar = 0;
        bool ok = false, isinc = false, fndend = false;
        std::int32_t endpos = 0;
        platform::ftext errmes(80);
        for (std::size_t k = 0; k < lines.size(); ++k)
            clcmp(k == 0 ? "s" : "c", lines[k], {{comp, static_cast<std::int32_t>(n), "MMNCPS"}, 0, 0},
                  {false, true, true}, {nsofar, ok, isinc, fndend, endpos}, errmes);
        benchmark::DoNotOptimize(nsofar);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(list_with_duplicates_allowed)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void baseline_from_chars(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    const auto lines = list_lines(n);
    std::vector<std::int32_t> comp(static_cast<std::size_t>(n));
    for (auto _ : state) {
        std::size_t count = 0;
        for (const std::string& line : lines) {
            const char* p = line.data();
            const char* end = p + line.size();
            while (p < end) {
                while (p < end && (*p == ' ' || *p == ';')) ++p;
                if (p == end) break;
                std::int32_t value = 0;
                p = std::from_chars(p, end, value).ptr;
                comp[count++] = value;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(baseline_from_chars)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
