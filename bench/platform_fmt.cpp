// Number-to-text through the edit descriptors: value lines of five reals as
// the text header-array writer makes them, and list-directed integers.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <string>

#include "platform/fmt.h"

namespace {

void g_value_lines(benchmark::State& state)
{
    // Built once before the timed loop, so only the writing is measured. The line has five fields
    // of 15 characters with a blank between them, 79 characters in all.
    const platform::fmt::format line("(1PG15.8E2,4(1X,1PG15.8E2))");
    std::string out;
    float v = 0.001f;
    for (auto _ : state) {
        out.clear();
        line.write(out, {v, v * 3.7f, v * 1234.5f, -v, v * 1.0e9f});
        // Moves on in each pass, so the same five numbers are not formatted over and over.
        v += 0.37f;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 5);
}

// One value per write, as the spreadsheet writers do: eighths (the F form) and
// values over many magnitudes (both forms).
void g_single_values(benchmark::State& state)
{
    const platform::fmt::format field("(1PG15.8E2)");
    std::string out;
    // A fixed start makes the sequence of bit patterns the same in every run, so results can be
    // compared.
    std::uint32_t bits = 0x3d4ccccdu;
    const bool wide_range = state.range(0) != 0;
    float eighths = -500.0f;
    for (auto _ : state) {
        out.clear();
        for (int k = 0; k < 16; ++k) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on; with a signed
            // type the overflow would be undefined.
            bits = bits * 1664525u + 1013904223u;
            const float v = wide_range ? std::bit_cast<float>((bits & 0x807fffffu) | (0x30000000u + (bits >> 9 & 0x0f800000u)))
                                       : (eighths += 0.125f);
            field.write(out, {v});
        }
        // Steps of 0.125 are exact in a float, and 16 of them add 2 per pass. The value reaches
        // 502 after 501 passes and then starts again from -500.
        if (eighths > 500.0f) eighths = -500.0f;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 16);
}

void f_values(benchmark::State& state)
{
    const platform::fmt::format f("(F13.3)");
    std::string out;
    double v = 0.016;
    for (auto _ : state) {
        out.clear();
        f.write(out, {v});
        v += 1.37;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void list_integers(benchmark::State& state)
{
    std::int32_t i = 0;
    for (auto _ : state) {
        // The text is returned as a new string each time, so making it is part of the measured
        // cost, unlike the other benchmarks, which reuse one string.
        std::string out = platform::fmt::list_write({i, i + 1, i * 7});
        ++i;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

}  // namespace

BENCHMARK(g_value_lines);
BENCHMARK(g_single_values)->Arg(0)->Arg(1);
BENCHMARK(f_values);
BENCHMARK(list_integers);

BENCHMARK_MAIN();
