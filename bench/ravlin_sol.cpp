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
// Counters: ravlin_over_telvorn (RAVLIN's .sol of "big" over telvorn's CSV
// of it); many_over_seven (RAVLIN's .sol of 9,999 variables over that of 7
// variables of the same values); over_copy (RAVLIN's .sol over reading and
// writing the solution file once); peak_over_values (RAVLIN's peak resident
// size over the chosen results as 4-byte reals); for -ss and -sse, RAVLIN's
// text over telvorn's CSV on its usual threads and on one thread; telvorn's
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
    std::vector<double> peaks;
    void add(const child_run& r)
    {
        seconds.push_back(r.seconds);
        peaks.push_back(r.peak_mb);
    }
    double time() const { return median(seconds); }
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
    return timed(state, {RAVLIN_BIN, name, "-alltsbt"}, "ravlin failed");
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
        const child_run run = timed(state, {TELVORN_BIN, "big.sol", "big.csv"}, "telvorn failed", threads);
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
        pair(TELVORN_BIN, many, seven);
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

// RAVLIN's spreadsheet text of the same values (-ss: values only, -sse: with
// set labels, -sss: the block writer, with a mapping file naming every
// variable), against telvorn's CSV of the .sol.
void ravlin_to_text(benchmark::State& state, std::vector<std::string> options)
{
    solution("big");
    std::vector<std::string> argv{RAVLIN_BIN, "big"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-alltsbt", "big-text.csv"});
    runs r;
    for (auto _ : state) {
        const child_run run = timed(state, argv, "ravlin failed");
        state.SetIterationTime(run.seconds);
        r.add(run);
    }
    state.counters["peak_MB"] = r.peak();
    state.counters["results_MB"] = megabytes(solution("big").result_values * 4);
    if (telvorn_seconds > 0) state.counters["ravlin_over_telvorn"] = r.time() / telvorn_seconds;
    if (telvorn_one_thread_seconds > 0) state.counters["ravlin_over_telvorn_1thread"] = r.time() / telvorn_one_thread_seconds;
}

void BM_RavlinToSs(benchmark::State& state) { ravlin_to_text(state, {"-ss"}); }
void BM_RavlinToSse(benchmark::State& state) { ravlin_to_text(state, {"-sse"}); }

void BM_RavlinToSssMapped(benchmark::State& state)
{
    std::FILE* map = std::fopen((work_dir() / "big.map").c_str(), "w");
    if (map == nullptr) std::abort();
    for (const sf::variable_desc& v : big_model().variables) std::fprintf(map, "%s\n", v.name.c_str());
    std::fclose(map);
    ravlin_to_text(state, {"-sss", "-map=big.map"});
}

}  // namespace

BENCHMARK(BM_RavlinToSol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsvOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinToSs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinToSse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinToSssMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinManyVariables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TelvornManyOverSeven)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_TelvornManyOverSevenOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_RavlinSevenToSol, 1M, "seven")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RavlinSevenToSol, 10M, "seven10")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
