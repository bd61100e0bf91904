// Speed of telvorn's substring search and text loading. The search (the
// fast routine that scans six candidate positions per step) runs against
// the standard library's search on a 1 MB text with many near-matches; text
// loading (detection and decoding of an 8 MB UTF-8 text in memory) runs
// against copying its bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/CommonFunc.h"
#include "runtime/zqSysUtils.h"

namespace {

std::string search_text()
{
    std::string s;
    while (s.size() < (1u << 20)) s += "abcabdabcabeabcab";
    return s + "abcabcabf";
}

void BM_PosExAnsi(benchmark::State& state)
{
    const std::string s = search_text();
    for (auto _ : state) benchmark::DoNotOptimize(telvorn::PosExAnsi("abcabcabf", s, 1));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_PlainFind(benchmark::State& state)
{
    const std::string s = search_text();
    for (auto _ : state) benchmark::DoNotOptimize(std::string_view(s).find("abcabcabf"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

std::vector<uint8_t> utf8_text()
{
    std::string s;
    while (s.size() < (8u << 20)) s += "Caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9 line of text, 12345\r\n";
    return {s.begin(), s.end()};
}

void BM_LoadTextFromStream(benchmark::State& state)
{
    telvorn::TBytesStream stream(utf8_text());
    for (auto _ : state) {
        telvorn::TResult r;
        telvorn::LoadTextFromStream(&stream, nullptr, 2147483647, r, 0);
        benchmark::DoNotOptimize(r.Msg.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.Size()));
}

void BM_CopyBytes(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = utf8_text();
    for (auto _ : state) {
        std::string copy(bytes.size(), '\0');
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_PosExAnsi);
BENCHMARK(BM_PlainFind);
BENCHMARK(BM_LoadTextFromStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
