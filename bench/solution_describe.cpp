// Reading a solution file's model description and what results it holds, as
// the main program reads it, on a model with 100 million result values (one
// variable of 1000 x 1000 components, all retained: its cumulative totals
// and 99 subtotals) written by the fixture builder in both storage forms,
// next to one plain buffered pass over the "4b" file. The "4b" reading
// searches its headers sequentially; what the first search learns of the
// records (16 bytes a record) spares the later ones another pass. Counters
// give the time as a share of the plain pass (with and without opening the
// file, which on "ha" builds the header index) and the resident memory the
// reading added. The files go to a new directory in BENCH_DIR (default: the
// current directory), removed at exit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "platform/ftext.h"
#include "runctl/zqrcon.h"
#include "tools/solution_fixture/description_reading.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;

constexpr std::int32_t side = 1000;
constexpr std::int32_t subtotals = 99;

// The directory of the files, made on first use and removed at exit (the
// name lives at namespace scope, so that it outlives the exit handler).
std::string work_dir_name;

std::string bench_file(const std::string& name)
{
    static const std::string dir = [] {
        const char* base = std::getenv("BENCH_DIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : ".") + "/describe-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        work_dir_name = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(work_dir_name, ec);
        });
        return pattern;
    }();
    return dir + "/" + name;
}

sf::model big_model()
{
    sf::model m;
    sf::set_desc a;
    a.name = "A";
    a.size = side;
    a.label = "First argument";
    sf::set_desc b = a;
    b.name = "B";
    b.label = "Second argument";
    m.sets = {a, b};
    m.variables = {{"big", {1, 2}, "One large variable", 'n', 'p', 'p', 'n'}};
    std::vector<std::int32_t> all(static_cast<std::size_t>(side) * side);
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<std::int32_t>(k + 1);
    m.orex = m.shck = m.inex = m.innd = sf::members(1);
    m.ornd = m.cmnd = sf::members{all};
    m.cina = "bn";
    m.subtotals.resize(subtotals);
    for (std::int32_t k = 0; k < subtotals; ++k) m.subtotals[static_cast<std::size_t>(k)].description = "Part " + std::to_string(k + 1);
    sf::fill_results(m, 100);
    return m;
}

// The two files, written once.
const std::string& file_of(const std::string& form)
{
    static const std::string ha = bench_file("describe_ha.sl4");
    static const std::string b4 = bench_file("describe_4b.sl4");
    static const bool written = [] {
        const sf::model m = big_model();
        sf::options o;
        sf::write_solution(m, o, ha);
        o.form = "4b";
        sf::write_solution(m, o, b4);
        return true;
    }();
    (void)written;
    return form == "ha" ? ha : b4;
}

double resident_mb()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * 4096.0 / (1024.0 * 1024.0);
}

// One plain buffered pass over a file, in megabyte reads: the bytes read.
std::size_t read_plainly(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f)) total += got;
    std::fclose(f);
    return total;
}

// The plain pass over the "4b" file, timed once for the shares.
double plain_pass_seconds()
{
    static const double seconds = [] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read_plainly(file_of("4b")));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    return seconds;
}

void plain_pass(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(read_plainly(file_of("4b")));
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file_of("4b"))) / (1024.0 * 1024.0);
}

// Opening the file as the main program does, and closing it: on "ha" the
// header index is built here, by walking the heads of every record.
double open_seconds(const std::string& path)
{
    platform::ftext errmes(80);
    std::int32_t unit = 0;
    zqunit("new", unit, errmes);
    bool openok = false;
    const auto start = std::chrono::steady_clock::now();
    opflpn(unit, path, "old", "unformatted", openok, errmes);
    clseq(unit, "keep", errmes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void describe(benchmark::State& state, const std::string& form)
{
    const std::string& path = file_of(form);
    platform::ftext errmes(80);
    zqseha("off", errmes);
    const double baseline = plain_pass_seconds();
    const double before = resident_mb();
    double seconds = 0;
    double opening = 0;
    for (auto _ : state) {
        opening += open_seconds(path);
        const auto start = std::chrono::steady_clock::now();
        const sf::expected_tables t = sf::read_description(path);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(t.nsubto);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["share_of_plain_pass"] = seconds / n / baseline;
    state.counters["readers_share_without_open"] = (seconds - opening) / n / baseline;
    state.counters["resident_MB_added"] = resident_mb() - before;
}

void describe_ha(benchmark::State& state) { describe(state, "ha"); }
void describe_4b(benchmark::State& state) { describe(state, "4b"); }

}  // namespace

BENCHMARK(plain_pass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(describe_4b)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(describe_ha)->Unit(benchmark::kMillisecond)->Iterations(3);
