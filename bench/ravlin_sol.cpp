// Speed and memory of RAVLIN converting large solution files to a .sol and
// to spreadsheet text, against telvorn converting that .sol to CSV and
// against copying the solution file, in the same run.
//
// The solution files come from the fixture builder, each written on first
// use into one directory that is removed at exit:
//   big    200 variables of 10,000 components over two labelled sets of 100
//          elements, cumulative totals and four subtotals: 10 million values;
//   many   9,999 variables of 25 components over one labelled set,
//          cumulative totals and three subtotals: 999,900 values;
//   seven  7 variables of up to 3 arguments with as many components as
//          "many" (cumulative totals and three subtotals: the same 999,900
//          values), and seven10 the same model at 9,996,300 values.
// `ravlin NAME -alltsbt` writes all the columns of every variable. Both
// programs run as child processes, so that each one's peak resident size is
// reported on its own. Every figure is the median of the iterations; where
// two programs are compared in one benchmark, each iteration runs them one
// after the other, so that both see the same load.
//
//   blocks a variable of four arguments (320 components) with 130
//          individual columns, a subtotal and the totals, for the %set
//          layout's many small blocks.
// Counters: ravlin_over_telvorn (RAVLIN's .sol of "big" over telvorn's CSV
// of it); many_over_seven (RAVLIN's .sol of 9,999 variables over that of 7
// variables of the same values); over_copy (RAVLIN's .sol over reading and
// writing the solution file once); peak_over_values (RAVLIN's peak resident
// size over the chosen results as 4-byte reals); for -ss, -sss, -sse and
// -ses of "big" and "seven10", RAVLIN's text over telvorn's CSV on one
// thread (over_telvorn, and per byte written); for the %set blocks, their
// time per byte over that of whole blocks of the same variable; telvorn's
// CSV of the .sol of 9,999 variables over that of the .sol of 7 variables,
// on its usual threads and on one thread, optionally against a baseline
// telvorn binary (TELVORN_BASELINE).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tests/e2e/ravlin_models.h"

namespace {

namespace sf = solution_fixture;

// The programs run: those of this build, or those named by the environment
// variables RAVLIN_BIN and TELVORN_BIN (another build's, for a before-and-
// after run of the same benchmarks).
std::string program(const char* variable, const char* built)
{
    const char* given = std::getenv(variable);
    return given != nullptr && *given != '\0' ? given : built;
}

const std::string ravlin_bin = program("RAVLIN_BIN", RAVLIN_BIN);
const std::string telvorn_bin = program("TELVORN_BIN", TELVORN_BIN);

std::vector<std::string> elements(const std::string& stem, std::int32_t n)
{
    std::vector<std::string> out;
    for (std::int32_t k = 1; k <= n; ++k) out.push_back(stem + std::to_string(k));
    return out;
}

sf::variable_desc variable(std::int32_t number, std::vector<std::int32_t> args)
{
    return {"var" + std::to_string(number), std::move(args), "Variable " + std::to_string(number), 'n', 'p', 'p', 'n'};
}

// The first component of every variable exogenous and shocked, the others
// cumulatively retained, with the given number of subtotals (results are
// drawn only where the file is written).
void close(sf::model& m, std::int32_t subtotals)
{
    ravlin_models::close_all(m, sf::members(m.variables.size(), std::vector<std::int32_t>{1}));
    m.cina = "bn";
    for (std::int32_t s = 1; s <= subtotals; ++s) m.subtotals.push_back({"Subtotal " + std::to_string(s), {}, {}});
}

sf::model big_model()
{
    sf::model m;
    m.sets = {ravlin_models::known("A", elements("a", 100)), ravlin_models::known("B", elements("b", 100))};
    for (std::int32_t v = 1; v <= 200; ++v) m.variables.push_back(variable(v, {1, 2}));
    close(m, 4);
    return m;
}

constexpr std::int32_t many_variables = 9999;
constexpr std::int32_t small_size = 25;

sf::model many_model()
{
    sf::model m;
    m.sets = {ravlin_models::known("A", elements("a", small_size))};
    for (std::int32_t v = 1; v <= many_variables; ++v) m.variables.push_back(variable(v, {1}));
    close(m, 3);
    return m;
}

// Six variables over A x B x C and one over A x D: 6 * 25 * b * 2 + 25 * 3
// components; b = 833 gives the 249,975 components of the many-variables
// model, b = 8,330 ten times as many less 675.
sf::model seven_model(std::int32_t b)
{
    sf::model m;
    m.sets = {ravlin_models::known("A", elements("a", small_size)), ravlin_models::known("B", elements("b", b)),
              ravlin_models::known("C", elements("c", 2)), ravlin_models::known("D", elements("d", 3))};
    for (std::int32_t v = 1; v <= 6; ++v) m.variables.push_back(variable(v, {1, 2, 3}));
    m.variables.push_back(variable(7, {1, 4}));
    close(m, 3);
    return m;
}

struct model_entry {
    sf::model (*make)();
    std::int32_t columns;  // cumulative totals and subtotals
};

const std::map<std::string, model_entry>& models()
{
    static const std::map<std::string, model_entry> all{
        {"big", {&big_model, 5}},
        {"many", {&many_model, 4}},
        {"seven", {[] { return seven_model(833); }, 4}},
        {"seven10", {[] { return seven_model(8330); }, 4}},
    };
    return all;
}

// The directory of the files, made on first use and removed at exit (the
// name lives at namespace scope, so that it outlives the exit handler).
std::string work_dir_name;

const std::filesystem::path& work_dir()
{
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravlin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        work_dir_name = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(work_dir_name, ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

struct solution_file {
    std::filesystem::path path;
    double result_values = 0;  // the columns -alltsbt writes, over all components
};

// Writes the named model's solution file in a child process: the results
// are never resident in this process, whose size every child it forks for a
// timed run starts with (and so counts in the child's peak).
void write_in_child(const std::string& name, const std::filesystem::path& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            sf::model m = models().at(name).make();
            sf::fill_results(m, 42);
            sf::write_solution(m, sf::options{}, path);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    if (status != 0) std::abort();
}

// The named model's solution file, written on first use.
const solution_file& solution(const std::string& name)
{
    static std::map<std::string, solution_file> written;
    auto at = written.find(name);
    if (at != written.end()) return at->second;
    const model_entry& entry = models().at(name);
    solution_file f{work_dir() / (name + ".sl4"), 0};
    for (const std::int32_t n : sf::vectles(entry.make())) f.result_values += double(n) * entry.columns;
    write_in_child(name, f.path);
    return written.emplace(name, f).first->second;
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

struct child_run {
    double seconds = 0;
    double cpu_seconds = 0;  // user and system time
    double peak_mb = 0;
    int status = -1;
};

// Runs argv in the work directory with standard output and error thrown
// away; threads > 0 limits the child's thread team (OMP_NUM_THREADS).
child_run run_child(const std::vector<std::string>& argv, int threads = 0)
{
    const std::filesystem::path& dir = work_dir();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        // Logs that the programs keep under TEMP stay in the work directory.
        setenv("TEMP", dir.c_str(), 1);
        if (threads > 0) setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    child_run r;
    rusage usage{};
    wait4(pid, &r.status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto seconds_of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    r.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The runs of one program in one benchmark: their medians.
struct runs {
    std::vector<double> seconds;
    std::vector<double> cpu_seconds;
    std::vector<double> peaks;
    void add(const child_run& r)
    {
        seconds.push_back(r.seconds);
        cpu_seconds.push_back(r.cpu_seconds);
        peaks.push_back(r.peak_mb);
    }
    double time() const { return median(seconds); }
    double cpu_time() const { return median(cpu_seconds); }
    double peak() const { return median(peaks); }
};

// One run of the program, skipped with an error when it fails.
child_run timed(benchmark::State& state, const std::vector<std::string>& argv, const char* what, int threads = 0)
{
    const child_run r = run_child(argv, threads);
    if (r.status != 0) state.SkipWithError(what);
    return r;
}

child_run ravlin_sol(benchmark::State& state, const std::string& name)
{
    solution(name);
    return timed(state, {ravlin_bin, name, "-alltsbt"}, "ravlin failed");
}

// The time of reading the file and writing its bytes to another, in
// megabyte blocks (the copy is removed at once).
double copy_seconds(const std::filesystem::path& from)
{
    const std::filesystem::path to = from.string() + ".copy";
    const auto start = std::chrono::steady_clock::now();
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (in == nullptr || out == nullptr) std::abort();
    std::vector<char> buffer(1 << 20);
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in)) std::fwrite(buffer.data(), 1, got, out);
    std::fclose(in);
    std::fclose(out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(to);
    return seconds;
}

void sol_counters(benchmark::State& state, const std::string& name, const runs& r)
{
    const solution_file& f = solution(name);
    state.counters["peak_MB"] = r.peak();
    state.counters["results_MB"] = megabytes(f.result_values * 4);
    state.counters["peak_over_values"] = r.peak() / megabytes(f.result_values * 4);
    state.counters["sol_MB"] = megabytes(static_cast<double>(std::filesystem::file_size(work_dir() / (name + ".sol"))));
}

double big_sol_seconds = 0;
double telvorn_seconds = 0;
double telvorn_one_thread_seconds = 0;

void BM_RavlinToSol(benchmark::State& state)
{
    runs r;
    for (auto _ : state) {
        const child_run run = ravlin_sol(state, "big");
        state.SetIterationTime(run.seconds);
        r.add(run);
    }
    big_sol_seconds = r.time();
    sol_counters(state, "big", r);
}

// RAVLIN's .sol of the 7-variable model against copying its solution file
// once, each iteration both.
void BM_RavlinSevenToSol(benchmark::State& state, const char* name)
{
    runs r;
    std::vector<double> copies;
    for (auto _ : state) {
        const child_run run = ravlin_sol(state, name);
        state.SetIterationTime(run.seconds);
        r.add(run);
        copies.push_back(copy_seconds(solution(name).path));
    }
    sol_counters(state, name, r);
    state.counters["over_copy"] = r.time() / median(copies);
}

// RAVLIN's .sol of 9,999 variables against that of 7 variables of the same
// values, each iteration both. Both runs take tens of milliseconds, so the
// ratio is the median of more iterations than the longer cases use.
void BM_RavlinManyVariables(benchmark::State& state)
{
    runs many;
    runs seven;
    for (auto _ : state) {
        const child_run run = ravlin_sol(state, "many");
        state.SetIterationTime(run.seconds);
        many.add(run);
        seven.add(ravlin_sol(state, "seven"));
    }
    sol_counters(state, "many", many);
    state.counters["seven_ms"] = seven.time() * 1000;
    state.counters["many_over_seven"] = many.time() / seven.time();
}

// telvorn writes its CSV rows on several threads, so its time depends on
// how busy the machine is; on one thread it is the plain baseline of a
// single-threaded writer of the same values.
void telvorn_csv(benchmark::State& state, int threads, double& seconds)
{
    if (!std::filesystem::exists(work_dir() / "big.sol")) ravlin_sol(state, "big");
    runs r;
    for (auto _ : state) {
        const child_run run = timed(state, {telvorn_bin, "big.sol", "big.csv"}, "telvorn failed", threads);
        state.SetIterationTime(run.seconds);
        r.add(run);
    }
    seconds = r.time();
    state.counters["peak_MB"] = r.peak();
    if (big_sol_seconds > 0) state.counters["ravlin_over_telvorn"] = big_sol_seconds / seconds;
}

void BM_TelvornSolToCsv(benchmark::State& state) { telvorn_csv(state, 0, telvorn_seconds); }
void BM_TelvornSolToCsvOneThread(benchmark::State& state) { telvorn_csv(state, 1, telvorn_one_thread_seconds); }

// telvorn's CSV of RAVLIN's .sol of the 9,999 variables against its CSV of
// the .sol of the 7 variables of the same values, each iteration both
// (counter many_over_seven, the median of the pairs' ratios). With
// TELVORN_BASELINE naming another telvorn binary (e.g. one built from an
// earlier commit), each iteration runs it on both files too, alternately
// with this one: base_many_over_seven, and each file's time over the
// baseline's (many_over_base, seven_over_base).
void telvorn_many_over_seven(benchmark::State& state, int threads)
{
    for (const char* name : {"many", "seven"})
        if (!std::filesystem::exists(work_dir() / (std::string(name) + ".sol"))) ravlin_sol(state, name);
    const char* baseline = std::getenv("TELVORN_BASELINE");
    const auto pair = [&](const char* bin, std::vector<double>& many, std::vector<double>& seven) {
        seven.push_back(timed(state, {bin, "seven.sol", "seven.csv"}, "telvorn failed", threads).seconds);
        many.push_back(timed(state, {bin, "many.sol", "many.csv"}, "telvorn failed", threads).seconds);
    };
    std::vector<double> many, seven, base_many, base_seven, ratios, base_ratios;
    for (auto _ : state) {
        if (baseline != nullptr) {
            pair(baseline, base_many, base_seven);
            base_ratios.push_back(base_many.back() / base_seven.back());
        }
        pair(telvorn_bin.c_str(), many, seven);
        ratios.push_back(many.back() / seven.back());
        state.SetIterationTime(many.back());
    }
    state.counters["many_over_seven"] = median(ratios);
    state.counters["seven_ms"] = median(seven) * 1000;
    if (baseline == nullptr) return;
    state.counters["base_many_over_seven"] = median(base_ratios);
    state.counters["many_over_base"] = median(many) / median(base_many);
    state.counters["seven_over_base"] = median(seven) / median(base_seven);
}

void BM_TelvornManyOverSeven(benchmark::State& state) { telvorn_many_over_seven(state, 0); }
void BM_TelvornManyOverSevenOneThread(benchmark::State& state) { telvorn_many_over_seven(state, 1); }

// RAVLIN's spreadsheet text (-ss: values only, -sse and -ses: with set
// labels, -sss: the block writer, with a mapping file naming every variable)
// of a model's 10 million values against telvorn on one thread converting
// RAVLIN's .sol of the same file to CSV, each iteration both. Counters:
// over_telvorn (the medians' ratio), over_telvorn_cpu (the same of user and
// system time, steadier on a busy machine), the bytes each writes and
// over_telvorn_per_byte (seconds per byte over telvorn's seconds per byte).
void ravlin_to_text(benchmark::State& state, const std::string& name, std::vector<std::string> options)
{
    solution(name);
    if (!std::filesystem::exists(work_dir() / (name + ".sol"))) ravlin_sol(state, name);
    if (std::find(options.begin(), options.end(), "-map=" + name + ".map") != options.end()) {
        std::FILE* map = std::fopen((work_dir() / (name + ".map")).c_str(), "w");
        if (map == nullptr) std::abort();
        for (const sf::variable_desc& v : models().at(name).make().variables) std::fprintf(map, "%s\n", v.name.c_str());
        std::fclose(map);
    }
    const std::string output = name + "-text.csv";
    std::vector<std::string> argv{ravlin_bin, name};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-alltsbt", output});
    const std::filesystem::path written = work_dir() / output;
    runs r;
    runs telvorn;
    for (auto _ : state) {
        const child_run run = timed(state, argv, "ravlin failed");
        state.SetIterationTime(run.seconds);
        r.add(run);
        telvorn.add(timed(state, {telvorn_bin, name + ".sol", name + ".csv"}, "telvorn failed", 1));
    }
    const double ravlin_bytes = std::filesystem::exists(written) ? static_cast<double>(std::filesystem::file_size(written)) : 0;
    const double telvorn_bytes = static_cast<double>(std::filesystem::file_size(work_dir() / (name + ".csv")));
    state.counters["peak_MB"] = r.peak();
    state.counters["text_MB"] = megabytes(ravlin_bytes);
    state.counters["telvorn_MB"] = megabytes(telvorn_bytes);
    state.counters["telvorn_ms"] = telvorn.time() * 1000;
    state.counters["over_telvorn"] = r.time() / telvorn.time();
    state.counters["over_telvorn_cpu"] = r.cpu_time() / telvorn.cpu_time();
    if (ravlin_bytes > 0) state.counters["over_telvorn_per_byte"] = (r.time() / ravlin_bytes) / (telvorn.time() / telvorn_bytes);
}

void BM_RavlinToText(benchmark::State& state, const char* name, const char* option)
{
    std::vector<std::string> options{option};
    if (std::string(option) == "-sss") options.push_back("-map=" + std::string(name) + ".map");
    ravlin_to_text(state, name, options);
}

// Many small blocks: a variable v1 over S1SUB x S1 x S1SUB x S1SUB (4, 5, 4
// and 4 elements, S1SUB a subset of S1: 320 components), every component
// retained individually and cumulatively, 130 individual columns (one per
// shocked component of a variable over a set of 130), one subtotal and the
// totals: each block of v1 has 132 columns.
sf::model blocks_model()
{
    sf::model m;
    m.sets = {ravlin_models::known("S1", elements("s", 5)), ravlin_models::known("S1SUB", elements("s", 4)),
              ravlin_models::known("EXO", elements("x", 130))};
    m.subsets = {{2, 1, 0, {1, 2, 3, 4}}};
    m.variables = {{"v1", {2, 1, 2, 2}, "Many blocks", 'n', 'p', 'p', 'n'}, {"shk", {3}, "Shocked", 'x', 'p', 'p', 'n'}};
    std::vector<std::int32_t> all_v1, all_shk;
    for (std::int32_t k = 1; k <= 320; ++k) all_v1.push_back(k);
    for (std::int32_t k = 1; k <= 130; ++k) all_shk.push_back(k);
    m.orex = {{}, all_shk};
    m.ornd = {all_v1, {}};
    m.shck = m.orex;
    m.cmnd = m.ornd;
    m.inex = m.orex;
    m.innd = m.ornd;
    m.cina = "by";
    m.subtotals.push_back({"Subtotal 1", {}, {}});
    return m;
}

// -ses with 500 lines v1(%S1SUB,S1,S1SUB,S1SUB) (80 blocks of 4 x 132 each:
// 40,000 blocks) against -ses with 500 lines v1 (500 blocks of 320 x 132),
// each iteration both. Counter: slices_over_whole_per_byte (seconds per
// byte of the first over those of the second; _cpu: of user and system time).
void BM_RavlinSetSlices(benchmark::State& state)
{
    const std::filesystem::path sl4 = work_dir() / "blocks.sl4";
    if (!std::filesystem::exists(sl4)) {
        sf::model m = blocks_model();
        sf::fill_results(m, 56);
        sf::write_solution(m, sf::options{}, sl4);
    }
    for (const auto& [file, line] : {std::pair{"slices.map", "v1(%S1SUB,S1,S1SUB,S1SUB)"}, std::pair{"whole.map", "v1"}}) {
        std::FILE* map = std::fopen((work_dir() / file).c_str(), "w");
        if (map == nullptr) std::abort();
        for (int k = 0; k < 500; ++k) std::fprintf(map, "%s\n", line);
        std::fclose(map);
    }
    runs slices;
    runs whole;
    for (auto _ : state) {
        const child_run run = timed(state, {ravlin_bin, "blocks", "-ses", "-map=slices.map", "slices.csv"}, "ravlin failed");
        state.SetIterationTime(run.seconds);
        slices.add(run);
        whole.add(timed(state, {ravlin_bin, "blocks", "-ses", "-map=whole.map", "whole.csv"}, "ravlin failed"));
    }
    const double slice_bytes = static_cast<double>(std::filesystem::file_size(work_dir() / "slices.csv"));
    const double whole_bytes = static_cast<double>(std::filesystem::file_size(work_dir() / "whole.csv"));
    state.counters["peak_MB"] = slices.peak();
    state.counters["slices_MB"] = megabytes(slice_bytes);
    state.counters["whole_MB"] = megabytes(whole_bytes);
    state.counters["whole_ms"] = whole.time() * 1000;
    state.counters["slices_over_whole_per_byte"] = (slices.time() / slice_bytes) / (whole.time() / whole_bytes);
    state.counters["slices_over_whole_per_byte_cpu"] = (slices.cpu_time() / slice_bytes) / (whole.cpu_time() / whole_bytes);
}

}  // namespace

BENCHMARK(BM_RavlinToSol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsvOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RavlinToText, big_ss, "big", "-ss")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, big_sss, "big", "-sss")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, big_sse, "big", "-sse")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, big_ses, "big", "-ses")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, seven10_ss, "seven10", "-ss")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, seven10_sss, "seven10", "-sss")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, seven10_sse, "seven10", "-sse")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RavlinToText, seven10_ses, "seven10", "-ses")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RavlinSetSlices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RavlinManyVariables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TelvornManyOverSeven)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TelvornManyOverSevenOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_RavlinSevenToSol, 1M, "seven")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RavlinSevenToSol, 10M, "seven10")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
