// Bulk transfer through the unit layer: 1 GiB in records of 30 000 bytes,
// written and then read back through the unformatted sequential and the
// stream forms, next to a plain buffered stdio write and read of the same
// bytes (with stdio's own buffer and with a buffer of 1 MiB). The files go to the directory in BENCH_DIR (default: the current one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/units.h"

namespace {

namespace units = platform::units;

constexpr std::size_t record_size = 30000;
constexpr std::size_t total_bytes = std::size_t{1} << 30;
// The division rounds down: 35791 records make 1,073,730,000 bytes, 11,824 short of 1 GiB. Every
// benchmark here moves this same amount.
constexpr std::size_t record_count = total_bytes / record_size;

std::string bench_file(const char* name)
{
    const char* dir = std::getenv("BENCH_DIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : ".") + "/" + name;
}

std::vector<char> record_bytes()
{
    std::vector<char> rec(record_size);
    // A fixed pattern that repeats after 256 bytes, as 31 is odd and the result is cut to one
    // byte: the first bytes are 7, 38 and 69.
    for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<char>(i * 31 + 7);
    return rec;
}

void report(benchmark::State& state)
{
    // Multiplies the records by their size instead of taking total_bytes, so the rounding in
    // record_count does not inflate the rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record_count * record_size));
}

// The sequential and the stream benchmarks share this specification and differ in the access
// alone, so that the comparison between them is of the access form.
units::open_spec spec_of(const std::string& name, units::file_access access, units::file_status status)
{
    units::open_spec s;
    s.name = name;
    s.access = access;
    s.form = units::file_form::unformatted;
    s.status = status;
    return s;
}

void check(benchmark::State& state, int ios)
{
    // Status 0 means success. Otherwise the benchmark is marked as failed with the unit layer's
    // message, but control returns to the caller, which goes on with its remaining calls.
    if (ios != 0) state.SkipWithError(units::iomsg().c_str());
}

// stdio with its own buffer (buffer_size 0) or with one as large as the unit layer's.
std::FILE* open_plain(const std::string& name, const char* mode, std::vector<char>& buffer, std::size_t buffer_size)
{
    std::FILE* f = std::fopen(name.c_str(), mode);
    // setvbuf has to come before the first transfer on the stream, and the buffer must live until
    // fclose. It is therefore the caller's vector, which is declared outside the timed loop. A
    // failed open is returned as null without touching the buffer.
    if (f != nullptr && buffer_size > 0) {
        buffer.resize(buffer_size);
        std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
    }
    return f;
}

void plain_write(benchmark::State& state)
{
    const auto rec = record_bytes();
    const std::string name = bench_file("bench_plain.bin");
    std::vector<char> buffer;
    for (auto _ : state) {
        std::FILE* f = open_plain(name, "wb", buffer, static_cast<std::size_t>(state.range(0)));
        for (std::size_t i = 0; i < record_count; ++i) std::fwrite(rec.data(), 1, rec.size(), f);
        // Closing is inside the timed loop because it hands the last buffered bytes to the system;
        // without it part of the writing would go unmeasured.
        std::fclose(f);
    }
    report(state);
}

void plain_read(benchmark::State& state)
{
    std::vector<char> rec(record_size);
    const std::string name = bench_file("bench_plain.bin");
    std::vector<char> buffer;
    for (auto _ : state) {
        std::FILE* f = open_plain(name, "rb", buffer, static_cast<std::size_t>(state.range(0)));
        for (std::size_t i = 0; i < record_count; ++i)
            if (std::fread(rec.data(), 1, rec.size(), f) != rec.size()) state.SkipWithError("short plain read");
        std::fclose(f);
        benchmark::DoNotOptimize(rec.data());
    }
    report(state);
}

void unformatted_write(benchmark::State& state)
{
    const auto rec = record_bytes();
    const std::string name = bench_file("bench_unformatted.bin");
    for (auto _ : state) {
        // Status replace lets each pass write the file from its beginning. The open and close are
        // timed too, as in the stdio baseline.
        check(state, units::open(20, spec_of(name, units::file_access::sequential, units::file_status::replace)));
        for (std::size_t i = 0; i < record_count; ++i) check(state, units::write_record(20, rec.data(), rec.size()));
        check(state, units::close(20));
    }
    report(state);
}

void unformatted_read(benchmark::State& state)
{
    std::vector<char> rec(record_size);
    const std::string name = bench_file("bench_unformatted.bin");
    for (auto _ : state) {
        // Reads the file that unformatted_write left, so that benchmark must have run before.
        // Records are asked for with the size they were written with.
        check(state, units::open(21, spec_of(name, units::file_access::sequential, units::file_status::old)));
        for (std::size_t i = 0; i < record_count; ++i) check(state, units::read_record(21, rec.data(), rec.size()));
        check(state, units::close(21));
        benchmark::DoNotOptimize(rec.data());
    }
    report(state);
}

void stream_write(benchmark::State& state)
{
    const auto rec = record_bytes();
    const std::string name = bench_file("bench_stream.bin");
    for (auto _ : state) {
        check(state, units::open(22, spec_of(name, units::file_access::stream, units::file_status::replace)));
        // Successive writes without a position, each following the one before, so record i begins
        // at byte i * 30000 + 1 counted from 1.
        for (std::size_t i = 0; i < record_count; ++i) check(state, units::write_bytes(22, rec.data(), rec.size()));
        check(state, units::close(22));
    }
    report(state);
}

// Reads at explicit positions, as the header-array reader does.
void stream_read(benchmark::State& state)
{
    std::vector<char> rec(record_size);
    const std::string name = bench_file("bench_stream.bin");
    for (auto _ : state) {
        check(state, units::open(23, spec_of(name, units::file_access::stream, units::file_status::old)));
        // Positions count from 1: record 0 is at 1, record 1 at 30001, and the last, record 35790,
        // at 1,073,700,001. Without the added 1 each read would begin one byte early.
        for (std::size_t i = 0; i < record_count; ++i)
            check(state, units::read_at(23, static_cast<std::int64_t>(i * record_size) + 1, rec.data(), rec.size()));
        check(state, units::close(23));
        benchmark::DoNotOptimize(rec.data());
    }
    report(state);
}

}  // namespace

// Argument 0 leaves stdio its own buffer, and 1 << 20 gives it one of 1 MiB. Each write benchmark
// is registered before the read that uses its file.
BENCHMARK(plain_write)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(plain_read)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(unformatted_write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(unformatted_read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(stream_write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(stream_read)->Unit(benchmark::kMillisecond)->Iterations(3);

// Written out instead of using BENCHMARK_MAIN so that the files can be removed once all benchmarks
// have finished; the reads need them until then. Names not written in this run simply fail to be
// removed.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name : {"bench_plain.bin", "bench_unformatted.bin", "bench_stream.bin"})
        std::remove(bench_file(name).c_str());
    return 0;
}
