// Speed and memory of RAVLIN converting a large solution file to a .sol and
// to spreadsheet text, against telvorn converting that .sol to CSV in the
// same run.
//
// The solution file (from the fixture builder) holds 200 variables of 10,000
// components each over two labelled sets of 100 elements, with cumulative
// totals and four subtotals: 10 million result values. `ravlin big -alltsbt`
// writes all five columns of every variable. Both programs run as child
// processes, so that each one's peak resident size is reported on its own;
// the counters give RAVLIN's time over telvorn's (target: at most 1.5) and
// RAVLIN's peak beside the size of the chosen results as 4-byte reals.
// RAVLIN's spreadsheet text (-ss, -sse) is timed against both telvorn runs:
// its usual several threads and one thread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/e2e/ravlin_models.h"

namespace {

namespace sf = solution_fixture;

constexpr std::int32_t set_size = 100;
constexpr std::int32_t variables = 200;
constexpr std::int32_t subtotals = 4;
constexpr double result_values = double(variables) * set_size * set_size * (subtotals + 1);

std::vector<std::string> elements(const std::string& stem)
{
    std::vector<std::string> out;
    for (std::int32_t k = 1; k <= set_size; ++k) out.push_back(stem + std::to_string(k));
    return out;
}

sf::model big_model()
{
    sf::model m;
    m.sets = {ravlin_models::known("A", elements("a")), ravlin_models::known("B", elements("b"))};
    for (std::int32_t v = 1; v <= variables; ++v)
        m.variables.push_back({"var" + std::to_string(v), {1, 2}, "Variable " + std::to_string(v), 'n', 'p', 'p', 'n'});
    // The first component of every variable exogenous and shocked.
    ravlin_models::close_all(m, sf::members(static_cast<std::size_t>(variables), std::vector<std::int32_t>{1}));
    m.cina = "bn";
    for (std::int32_t s = 1; s <= subtotals; ++s) m.subtotals.push_back({"Subtotal " + std::to_string(s), {}, {}});
    sf::fill_results(m, 42);
    return m;
}

struct child_run {
    double seconds = 0;
    double peak_mb = 0;
    int status = -1;
};

// Runs argv in dir with standard output and error thrown away; threads > 0
// limits the child's thread team (OMP_NUM_THREADS).
child_run run_child(const std::vector<std::string>& argv, const std::filesystem::path& dir, int threads = 0)
{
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

// The directory of the files; made once, removed at exit (the name lives at
// namespace scope, so that it outlives the exit handler).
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
        sf::write_solution(big_model(), sf::options{}, std::filesystem::path(pattern) / "big.sl4");
        return std::filesystem::path(pattern);
    }();
    return dir;
}

double last_ravlin_seconds = 0;
double last_telvorn_seconds = 0;

void BM_RavlinToSol(benchmark::State& state)
{
    child_run run;
    for (auto _ : state) {
        run = run_child({RAVLIN_BIN, "big", "-alltsbt"}, work_dir());
        if (run.status != 0) state.SkipWithError("ravlin failed");
        state.SetIterationTime(run.seconds);
    }
    last_ravlin_seconds = run.seconds;
    state.counters["peak_MB"] = run.peak_mb;
    state.counters["results_MB"] = result_values * 4 / (1024.0 * 1024.0);
    state.counters["sol_MB"] = static_cast<double>(std::filesystem::file_size(work_dir() / "big.sol")) / (1024.0 * 1024.0);
}

void BM_TelvornSolToCsv(benchmark::State& state)
{
    child_run run;
    for (auto _ : state) {
        run = run_child({TELVORN_BIN, "big.sol", "big.csv"}, work_dir());
        if (run.status != 0) state.SkipWithError("telvorn failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peak_mb;
    if (last_ravlin_seconds > 0) state.counters["ravlin_over_telvorn"] = last_ravlin_seconds / run.seconds;
    last_telvorn_seconds = run.seconds;
}

// telvorn writes its CSV rows on several threads, so its time depends on
// how busy the machine is; on one thread it is the plain baseline of a
// single-threaded writer of the same values.
double last_telvorn_one_thread_seconds = 0;

void BM_TelvornSolToCsvOneThread(benchmark::State& state)
{
    child_run run;
    for (auto _ : state) {
        run = run_child({TELVORN_BIN, "big.sol", "big.csv"}, work_dir(), 1);
        if (run.status != 0) state.SkipWithError("telvorn failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peak_mb;
    last_telvorn_one_thread_seconds = run.seconds;
}

// RAVLIN's spreadsheet text of the same values (-ss: values only, -sse: with
// set labels), against telvorn's CSV of the .sol (target: at most 2).
void ravlin_to_text(benchmark::State& state, const char* option)
{
    child_run run;
    for (auto _ : state) {
        run = run_child({RAVLIN_BIN, "big", option, "-alltsbt", "big-text.csv"}, work_dir());
        if (run.status != 0) state.SkipWithError("ravlin failed");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peak_mb;
    state.counters["results_MB"] = result_values * 4 / (1024.0 * 1024.0);
    if (last_telvorn_seconds > 0) state.counters["ravlin_over_telvorn"] = run.seconds / last_telvorn_seconds;
    if (last_telvorn_one_thread_seconds > 0)
        state.counters["ravlin_over_telvorn_1thread"] = run.seconds / last_telvorn_one_thread_seconds;
}

void BM_RavlinToSs(benchmark::State& state) { ravlin_to_text(state, "-ss"); }
void BM_RavlinToSse(benchmark::State& state) { ravlin_to_text(state, "-sse"); }

}  // namespace

BENCHMARK(BM_RavlinToSol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TelvornSolToCsvOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinToSs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RavlinToSse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
