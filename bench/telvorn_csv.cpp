// Speed and memory of telvorn's conversion of a large header-array file to
// CSV, against a plain loop that formats the same values with std::to_chars
// at the same precision into the same amount of text.
//
// The file holds one labelled RE header of 3000 x 4000 non-zero 4-byte reals
// (12 million values) and 1000 small headers. The conversion runs in a child
// process so that its peak resident size can be reported on its own.
//
// The many-headers case times the conversion of a file laid out like a .sol
// of 9,999 variables (9,999 labelled headers of 25 components by 4 solution
// columns) against one of 7 variables holding the same 999,900 values in the
// same order; the counter "ratio" is the median of the pairs' ratios, each
// pair run back to back under the same load. Run it on one thread
// (OMP_NUM_THREADS=1) to compare the per-header work alone; the counter
// "threads" shows the setting it ran under (0: the default).
//
// Everything is written to one temporary folder, removed at exit.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <algorithm>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "program/harcsv.h"
#include "harmodel/harfile.h"
#include "telvorn_csv_fixture.h"

namespace {

constexpr int32_t Rows = 3000;
constexpr int32_t Cols = 4000;
constexpr int SmallHeaders = 1000;

float value_at(int64_t i)
{
    return static_cast<float>((i % 9973 + 1) * 0.37);
}

std::vector<std::string> names(const char* stem, int32_t n)
{
    std::vector<std::string> v;
    for (int32_t i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

// Writes the file record by record, so that the values are never all in memory.
void write_big_file(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    harfix::file_writer w(false);
    auto flush = [&] {
        std::fwrite(w.out.data(), 1, w.out.size(), f);
        w.out.clear();
    };
    harfix::real_header big;
    big.name = "BIG";
    big.long_name = "Twelve million values";
    big.coeff = "big";
    big.dims = {{Rows, "COM", names("c", Rows), 'k'}, {Cols, "REG", names("reg", Cols), 'k'}};
    w.record(harfix::rec().text("BIG", 4));
    w.record(harfix::desc_record("RE", "FULL", big.long_name, {7, Rows, Cols, 1, 1, 1, 1, 1}));
    harfix::write_set_record(w, big);
    w.record(harfix::rec().blank4().i32(2 * Cols + 1).i32(7).i32(Rows).i32(Cols).i32(1).i32(1).i32(1).i32(1).i32(1));
    for (int32_t c = 1; c <= Cols; ++c) {
        harfix::rec s;
        s.blank4().i32(2 * (Cols - c + 1)).i32(1).i32(Rows).i32(c).i32(c);
        for (int k = 0; k < 5; ++k) s.i32(1).i32(1);
        w.record(s);
        harfix::rec v;
        v.blank4().i32(2 * (Cols - c + 1) - 1);
        for (int32_t r = 0; r < Rows; ++r) v.f32(value_at(static_cast<int64_t>(c - 1) * Rows + r));
        w.record(v);
        flush();
    }
    for (int k = 0; k < SmallHeaders; ++k) {
        harfix::real_header h = harfix::abcd_header();
        h.name = "S" + std::to_string(k);
        harfix::write_real(w, h);
        flush();
    }
    std::fclose(f);
}

// The decimals of the fixed notation for a magnitude from 0.01 to 1e8.
int decimals_of(double a)
{
    int d = 12;
    for (double limit = 0.1; d > 3 && a >= limit; limit *= 10) --d;
    return d;
}

// The same values, formatted by std::to_chars at the same precision, with
// the same labels and line ends, written through a buffer of the same size.
int64_t plain_loop(const std::string& path)
{
    const std::vector<std::string> com = names("c", Rows);
    const std::vector<std::string> reg = names("reg", Cols);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buf(120002);
    std::size_t used = 0;
    int64_t total = 0;
    for (int32_t c = 0; c < Cols; ++c) {
        for (int32_t r = 0; r < Rows; ++r) {
            if (buf.size() - used < 128) {
                total += ::write(fd, buf.data(), used);
                used = 0;
            }
            char* p = buf.data() + used;
            std::memcpy(p, com[static_cast<std::size_t>(r)].data(), com[static_cast<std::size_t>(r)].size());
            p += com[static_cast<std::size_t>(r)].size();
            *p++ = ',';
            std::memcpy(p, reg[static_cast<std::size_t>(c)].data(), reg[static_cast<std::size_t>(c)].size());
            p += reg[static_cast<std::size_t>(c)].size();
            *p++ = ',';
            const double v = value_at(static_cast<int64_t>(c) * Rows + r);
            p = std::to_chars(p, p + 64, v, std::chars_format::fixed, decimals_of(std::fabs(v))).ptr;
            *p++ = '\r';
            *p++ = '\n';
            used = static_cast<std::size_t>(p - buf.data());
        }
    }
    total += ::write(fd, buf.data(), used);
    ::close(fd);
    return total;
}

// telvorn's conversion: read the whole file, write every real header.
void convert(const std::string& in, const std::string& out)
{
    std::streambuf* saved = std::cout.rdbuf(nullptr);  // the progress lines are not timed output
    telvorn::PHarData data;
    bool bad = false;
    std::string emes;
    if (!telvorn::ReadHarFile(in, data, false, false, bad, emes)) std::abort();
    std::string usage;
    telvorn::MarkNamedHeaders(*data, {}, usage);
    telvorn::WriteHarDataAsCsv(data, out, false, telvorn::TCsvOptions{});
    std::cout.rdbuf(saved);
}

struct child_run {
    double seconds = 0;
    double peak_mb = 0;
};

// Runs the conversion in a child process; its time and peak resident size.
child_run convert_in_child(const std::string& in, const std::string& out)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        convert(in, out);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child_run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return r;
}

// A temporary folder, removed with everything in it when the program ends.
class scratch_dir {
public:
    scratch_dir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "telvorn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~scratch_dir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& scratch()
{
    static const scratch_dir dir;
    return dir.path();
}

const std::filesystem::path& work_dir()
{
    static const bool written = [] {
        write_big_file((scratch() / "big.har").string());
        return true;
    }();
    (void)written;
    return scratch();
}

void BM_TelvornConversion(benchmark::State& state)
{
    const std::string in = (work_dir() / "big.har").string();
    const std::string out = (work_dir() / "big.csv").string();
    child_run run;
    for (auto _ : state) {
        run = convert_in_child(in, out);
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peak_mb;
    state.counters["values_MB"] = static_cast<double>(Rows) * Cols * 4 / (1024.0 * 1024.0);
    state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
}

void BM_PlainToChars(benchmark::State& state)
{
    const std::string out = (work_dir() / "plain.csv").string();
    int64_t bytes = 0;
    for (auto _ : state) bytes = plain_loop(out);
    state.counters["csv_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// ---- Many headers against few, the same values ----

constexpr int32_t Columns = 4;  // the cumulative total and three subtotals
constexpr int32_t ManyHeaders = 9999;
constexpr int32_t ManyComponents = 25;
constexpr int32_t FewHeaders = 7;

// The components of each header of a file: 9,999 variables of 25, or 7
// variables over two sets holding as many components in all.
std::vector<std::vector<int32_t>> shapes(bool many)
{
    if (many) return std::vector<std::vector<int32_t>>(ManyHeaders, {ManyComponents});
    constexpr int32_t all = ManyHeaders * ManyComponents;
    constexpr int32_t regions = all / (FewHeaders * ManyComponents);
    std::vector<std::vector<int32_t>> v(FewHeaders, {ManyComponents, regions});
    v.back()[1] += (all - FewHeaders * ManyComponents * regions) / ManyComponents;
    return v;
}


// A variable's header: its components by the four solution columns, the
// values taken on from the First-th of the sequence. The second set is named
// by its size, so that a set name always means the same elements.
harfix::real_header variable_header(int32_t number, const std::vector<int32_t>& components, int64_t first)
{
    harfix::real_header h;
    const std::string digits = std::to_string(number);
    h.name = std::string(4 - digits.size(), '0') + digits;
    h.long_name = "Variable " + digits;
    h.coeff = "var" + digits;
    h.dims.push_back({components[0], "COM", names("c", components[0]), 'k'});
    if (components.size() > 1)
        h.dims.push_back({components[1], "R" + std::to_string(components[1]), names("r", components[1]), 'k'});
    h.dims.push_back({Columns, "COLS", {"TOTAL", "SUB1", "SUB2", "SUB3"}, 'k'});
    int64_t n = Columns;
    for (int32_t c : components) n *= c;
    for (int64_t i = 0; i < n; ++i) h.values.push_back(value_at(first + i));
    return h;
}

// A file laid out like a .sol: the storage-form marker, then one header per
// variable, written header by header.
void write_sol_like(const std::string& path, bool many)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    harfix::file_writer w(false);
    harfix::write_strings_header(w, "XXWT", "Storage form", {"ha"}, 2);
    int64_t first = 0;
    int32_t number = 0;
    for (const auto& components : shapes(many)) {
        const harfix::real_header h = variable_header(++number, components, first);
        first += static_cast<int64_t>(h.values.size());
        harfix::write_real(w, h);
        std::fwrite(w.out.data(), 1, w.out.size(), f);
        w.out.clear();
    }
    std::fclose(f);
}

const std::filesystem::path& sol_like_dir()
{
    static const bool written = [] {
        write_sol_like((scratch() / "many.har").string(), true);
        write_sol_like((scratch() / "few.har").string(), false);
        return true;
    }();
    (void)written;
    return scratch();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_ManyHeadersOverFew(benchmark::State& state)
{
    const std::filesystem::path dir = sol_like_dir();
    std::vector<double> ratios;
    child_run many, few;
    for (auto _ : state) {
        few = convert_in_child((dir / "few.har").string(), (dir / "few.csv").string());
        many = convert_in_child((dir / "many.har").string(), (dir / "many.csv").string());
        state.SetIterationTime(many.seconds);
        ratios.push_back(many.seconds / few.seconds);
    }
    const char* threads = std::getenv("OMP_NUM_THREADS");
    state.counters["ratio"] = median(ratios);
    state.counters["few_ms"] = few.seconds * 1000;
    state.counters["many_peak_MB"] = many.peak_mb;
    state.counters["few_peak_MB"] = few.peak_mb;
    state.counters["threads"] = threads == nullptr ? 0 : std::atof(threads);
}

BENCHMARK(BM_TelvornConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainToChars)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyHeadersOverFew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
