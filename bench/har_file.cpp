// A header-array file of 100 million 4-byte reals in one header (a classic
// real array of 1000 x 1000 x 100, argument 1; or version 3, argument 3) and
// 200 small headers, written through the
// header builder and writer, then indexed and read back through the parser,
// next to a plain buffered write and read of the same 400 MB. Counters give
// the peak resident memory above the data. Files go to BENCH_DIR (default:
// the current directory) and are removed at exit, whichever benchmarks ran.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "har/create_header_methods.h"
#include "har/har_data_write.h"
#include "har/har_files.h"
#include "har/read_header_methods.h"
#include "platform/units.h"
#include "runctl/zqbasopt.h"

namespace {

namespace units = platform::units;

constexpr std::int32_t unit = 30;
// Must equal the product of big_dims (1000 x 1000 x 100), since the same vector is handed over
// with those dimensions. At 4 bytes a value this is 400,000,000 bytes.
constexpr std::size_t value_count = 100'000'000;
constexpr std::int32_t small_headers = 200;
const std::vector<std::int32_t> big_dims{1000, 1000, 100};

// An unset and an empty BENCH_DIR both give the current directory. The variable is read at each
// call, also from the exit handler, so it must keep its value during the run for the handler to
// find the files.
std::string bench_file(const char* name)
{
    const char* dir = std::getenv("BENCH_DIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : ".") + "/" + name;
}

// Registered before the first file is written.
const bool files_removed_at_exit = [] {
    // The lambda captures nothing, as atexit takes a plain function pointer. Removing a file that
    // was not written merely fails, and the result is ignored.
    std::atexit([] {
        for (const char* name : {"bench_har.har", "bench_plain.bin"}) std::remove(bench_file(name).c_str());
    });
    return true;
}();

// Built at the first call and kept until exit, so callers that measure call it once beforehand.
// Every value is a whole number below 1000 plus a quarter, which a float holds exactly: k = 1234
// gives 234.25. The read-back check can therefore compare for equality.
std::vector<float>& values()
{
    static std::vector<float> v = [] {
        std::vector<float> out(value_count);
        for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<float>(k % 1000) + 0.25f;
        return out;
    }();
    return v;
}

// On Linux ru_maxrss is in KiB, so the division gives MiB. It is a high-water mark of the whole
// process and does not fall: a benchmark that needs less than an earlier one did reports no
// growth.
double peak_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void open_unit(const std::string& name, units::file_status status)
{
    units::open_spec s;
    s.name = name;
    s.access = units::file_access::stream;
    s.form = units::file_form::unformatted;
    s.status = status;
    units::open(unit, s);
}

// The empty shared_ptr passed to make carries no owner, so the memory behind the span stays the
// caller's and has to live as long as the header refers to it.
template <class T>
data_container_types::set_data_args args_of(std::span<T> a, std::vector<std::int32_t> dims,
                                            data_container_types::data_array (*make)(std::span<T>, std::shared_ptr<void>))
{
    data_container_types::set_data_args args;
    args.array = make(a, {});
    args.data_dim = std::move(dims);
    return args;
}

void write_file(const std::string& name, bool version_3)
{
    // This is a global setting that the writer's callers share, so the function puts 'y' back at
    // its end; otherwise a version 3 run would leave 'a' behind for the next one.
    zqbas1_variables::writehav3char = version_3 ? 'a' : 'y';
    open_unit(name, units::file_status::replace);
    // The index of the unit comes before the first header is set, and it is removed before the
    // unit is closed, so the next open of the same unit number starts afresh.
    har_files::ensure_har_file_index(unit);
    create_header_methods::set_header_data_obj(unit, "BIG", 'r', std::nullopt,
                                               args_of<float>(values(), big_dims, &data_container_types::data_array::real4));
    har_data_write::write_header_to_file(unit, "BIG");
    // One element per small header. For k = 5 the header is S5, with a 1 x 1 view of element 5,
    // which holds 5. Being static, the elements outlive the call.
    static std::vector<std::int32_t> small(small_headers);
    for (std::int32_t k = 0; k < small_headers; ++k) {
        small[static_cast<std::size_t>(k)] = k;
        const std::string header = "S" + std::to_string(k);
        create_header_methods::set_header_data_obj(
            unit, header, 'i', std::nullopt,
            args_of<std::int32_t>(std::span(small).subspan(static_cast<std::size_t>(k), 1), {1, 1},
                                  &data_container_types::data_array::int4));
        har_data_write::write_header_to_file(unit, header);
    }
    har_files::remove_har_file_index(unit);
    units::close(unit);
    zqbas1_variables::writehav3char = 'y';
}

// The order matters: the index is made from the opened file, then back is registered as the place
// for the data of BIG, and then the data are read. back must already have value_count elements, as
// big_dims describes that many.
void read_file(const std::string& name, std::vector<float>& back)
{
    open_unit(name, units::file_status::old);
    read_header_methods::create_har_file_index(unit);
    create_header_methods::register_header_data_obj(unit, "BIG", std::nullopt,
                                                    args_of<float>(back, big_dims, &data_container_types::data_array::real4));
    read_header_methods::read_header_data(unit, "BIG");
    har_files::remove_har_file_index(unit);
    units::close(unit);
}

void report(benchmark::State& state, double before)
{
    // Counts the big array alone; the 200 small headers are written within the timed loop but add
    // nothing to the byte rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * sizeof(float)));
    state.counters["peak_MB_above_data"] = peak_mb() - before;
}

void har_write(benchmark::State& state)
{
    // Makes the 400 MB of values before the first peak is taken, so that they count as data and
    // not as memory used by the writer.
    values();
    const double before = peak_mb();
    for (auto _ : state) write_file(bench_file("bench_har.har"), state.range(0) == 3);
    report(state, before);
}

void har_read(benchmark::State& state)
{
    // Writes its own input in the version under test, outside the timed loop, so this benchmark
    // does not depend on har_write having run.
    write_file(bench_file("bench_har.har"), state.range(0) == 3);
    // Allocated and zeroed before the peak is taken, so it is not charged to the reader. It is
    // static and shared by the runs for both versions.
    static std::vector<float> back(value_count);
    const double before = peak_mb();
    for (auto _ : state) {
        read_file(bench_file("bench_har.har"), back);
        benchmark::DoNotOptimize(back.data());
    }
    // Compared once after the timed loop, so the check covers the result of the last pass and
    // costs no measured time.
    if (back != values()) state.SkipWithError("read back differs");
    report(state, before);
    std::remove(bench_file("bench_har.har").c_str());
}

// Pieces of 1 MiB. The 400,000,000 bytes make 381 full pieces and a last one of 492,544 bytes,
// which is why the length is the smaller of the piece and what remains.
constexpr std::size_t chunk = std::size_t{1} << 20;

void plain_write(benchmark::State& state)
{
    values();
    const double before = peak_mb();
    for (auto _ : state) {
        std::FILE* f = std::fopen(bench_file("bench_plain.bin").c_str(), "wb");
        const auto* p = reinterpret_cast<const char*>(values().data());
        const std::size_t total = value_count * sizeof(float);
        for (std::size_t at = 0; at < total; at += chunk) std::fwrite(p + at, 1, std::min(chunk, total - at), f);
        std::fclose(f);
    }
    report(state, before);
}

void plain_read(benchmark::State& state)
{
    static std::vector<float> back(value_count);
    const double before = peak_mb();
    for (auto _ : state) {
        std::FILE* f = std::fopen(bench_file("bench_plain.bin").c_str(), "rb");
        auto* p = reinterpret_cast<char*>(back.data());
        const std::size_t total = value_count * sizeof(float);
        for (std::size_t at = 0; at < total; at += chunk) {
            if (std::fread(p + at, 1, std::min(chunk, total - at), f) == 0) break;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(back.data());
    }
    report(state, before);
    std::remove(bench_file("bench_plain.bin").c_str());
}

}  // namespace

// The order of registration counts: plain_read opens the file that plain_write leaves behind and
// removes it afterwards.
BENCHMARK(plain_write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(plain_read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(har_write)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(3);
BENCHMARK(har_read)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(3);
