// Speed and memory of the solution-column readers on a large solution file,
// in both storage forms, against a plain loop that reads as many bytes of the
// same file and copies the values into an array of the same size.
//
// The file holds 4 million cumulatively retained components (one variable),
// 10 subtotals (4 per header array in "ha"), 20 individual columns of 1
// million values (5 per header array) and the levels of the 4 million.
// rdssl4 reads the individual columns, the subtotals and the cumulative
// column; rdlsl4 "Lbac" the linear, pre, post and change columns. Each run
// is a child process, so that its peak resident size is its own; the time is
// that of the reading alone, the file opened and the arrays made before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/zq_callinfo.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/marker_headers.h"
#include "platform/ftext.h"
#include "runctl/zqrcon.h"
#include "solution/model/rdlsl4.h"
#include "solution/model/rdssl4.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"
#include "tools/solution_fixture/solution_fixture.h"

namespace {

namespace sf = solution_fixture;
using platform::ftext;
using ivec = std::vector<std::int32_t>;

constexpr std::int32_t Cumulative = 4'000'000;
constexpr std::int32_t Individual = 1'000'000;
constexpr std::int32_t Columns = 20;
constexpr std::int32_t Subtotals = 10;
constexpr std::int32_t Ncol = Cumulative + Individual + Columns;

std::vector<std::int32_t> one_to(std::int32_t n)
{
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = k + 1;
    return v;
}

sf::model big_model()
{
    sf::model m;
    m.sets = {{"BIG", Cumulative, "Four million", 'u', 'n', {}},
              {"IND", Individual, "One million", 'u', 'n', {}},
              {"EXO", Columns, "Twenty", 'u', 'n', {}}};
    m.variables = {{"big", {1}, "Cumulatively retained", 'n', 'p', 'p', 'y'},
                   {"ind", {2}, "Individually retained", 'n', 'p', 'p', 'n'},
                   {"exo", {3}, "Shocked", 'x', 'p', 'p', 'n'}};
    m.orex = {{}, {}, one_to(Columns)};
    m.ornd = {one_to(Cumulative), one_to(Individual), {}};
    m.shck = m.orex;
    m.cmnd = {one_to(Cumulative), {}, {}};
    m.inex = m.orex;
    m.innd = {{}, one_to(Individual), {}};
    m.cina = "by";
    m.levels = true;
    for (std::int32_t k = 1; k <= Subtotals; ++k) m.subtotals.push_back({"Subtotal " + std::to_string(k), m.shck, {}});
    sf::fill_results(m, 2026);
    return m;
}

// The directory of the two files, made on first use and removed at exit.
// Its path is never destroyed: a static path object would be destroyed
// before a clean-up registered while it was being made, which would then
// find no path and leave the files behind.
const std::filesystem::path& work_dir()
{
    static const std::filesystem::path* const dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "solution-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        const auto* d = new std::filesystem::path(pattern);
        const sf::model m = big_model();
        for (const std::string form : {"ha", "4b"}) {
            sf::options o;
            o.form = form;
            o.nsub1 = 4;
            o.nper = 5;
            sf::write_solution(m, o, *d / (form + ".sl4"));
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(work_dir(), ec);
        });
        return d;
    }();
    return *dir;
}

struct opened {
    std::int32_t unit = 0;
    sl4_file::handle file;
    ftext errmes{80};
};

opened open_solution(const std::string& form)
{
    zq_callinfo::init_callinfo(0, false, 0, {});
    zqrcon::reset();
    opened f;
    zqunit("begin", f.unit, f.errmes);
    zqunit("new", f.unit, f.errmes);
    bool openok = false;
    opflpn(f.unit, (work_dir() / (form + ".sl4")).string(), "old", "unformatted", openok, f.errmes);
    if (!openok) std::abort();
    ftext found(2);
    zqflwt("rd", f.unit, found, f.errmes);
    f.file = sl4_file::with_form(f.unit, found.full());
    return f;
}

const ivec vectle{Cumulative, Individual, Columns};
const std::vector<char> vctp{'p', 'p', 'p'};
const std::vector<char> vclvc1{'y', 'n', 'n'};

const platform::raw_table<std::int32_t> list(1, 0);

// The three variables of the generated file as both readers take them: the
// cumulatively retained components are those of the first, the shocked ones
// those of the third, every list whole.
sl4_model::model three_variables()
{
    sl4_model::model m;
    m.nvar = 3;
    m.vectle = vectle;
    m.vctp = vctp;
    m.vclvc1 = vclvc1;
    m.mmaxli = 1;
    m.shck = {{0, 0, Columns}, 0, list};
    m.cmnd = {{Cumulative, 0, 0}, 0, list};
    m.ncol = Ncol;
    m.tlval = Cumulative;
    return m;
}

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point start) { return std::chrono::duration<double>(clock_type::now() - start).count(); }

// The seconds of the reading itself: the file is opened and the caller's
// arrays are made (and their pages touched) before the clock starts.
double read_columns(const std::string& form)
{
    opened f = open_solution(form);
    const ivec iendco{0, Individual, 0}, iexkpc{0, 0, Columns};
    sl4_model::model m = three_variables();
    m.mmtvec = 3;
    m.mmaxle = Cumulative;
    m.innd = {iendco, 0, list};
    m.cumans = "b";
    m.iexkp = {iexkpc, 0, list};
    m.indkp = {iendco, 0, list};
    m.cndkp = m.cmnd;
    m.mmsol = Columns * Individual + (Subtotals + 1) * Cumulative;
    m.allsol.assign(static_cast<std::size_t>(m.mmsol), 0.0F);
    m.mmst = Subtotals;
    m.sbtdes.assign(Subtotals, ftext(77));
    m.nsubtoonfile = Subtotals;
    m.sbtset.assign(static_cast<std::size_t>(Subtotals) * Ncol, '\0');
    m.mmsbts = static_cast<std::int32_t>(m.sbtset.size());
    m.sbtcom.assign(3, 0);
    m.sbtlis.assign(1, 0);
    m.mmaxav = Cumulative;
    m.endkee.assign(Cumulative, 0);
    m.work.assign(Cumulative, 0);
    m.tiexke = Columns;
    m.tindke = Individual;
    m.tcndke = Cumulative;
    m.tindre = Individual;
    m.lvhead0 = "STLS";
    const auto start = clock_type::now();
    rdssl4(f.file, {"a", "b", false, false}, m, f.errmes);
    const double seconds = since(start);
    benchmark::DoNotOptimize(m.allsol.data());
    return seconds;
}

double read_levels(const std::string& form)
{
    opened f = open_solution(form);
    sl4_model::model m = three_variables();
    m.ornd = {{Cumulative, Individual, 0}, 0, list};
    m.mmaxsh = Columns;
    m.tshock = Columns;
    m.shock.assign(Columns, 1.0F);
    const std::int32_t dim = Ncol + 3 * Cumulative;
    std::vector<float> array(static_cast<std::size_t>(dim));
    const auto start = clock_type::now();
    rdlsl4(f.file, {"Lbac", false}, m, {array, dim, 1}, f.errmes);
    const double seconds = since(start);
    benchmark::DoNotOptimize(array.data());
    return seconds;
}

// Reads n values' bytes of the file in large blocks and copies them into an
// array of n values.
double plain_loop(const std::string& form, std::int64_t n)
{
    std::vector<float> out(static_cast<std::size_t>(n));
    std::vector<char> block(1 << 20);
    const auto start = clock_type::now();
    std::FILE* in = std::fopen((work_dir() / (form + ".sl4")).c_str(), "rb");
    std::int64_t done = 0;
    while (done < n) {
        const std::size_t want = std::min<std::size_t>(block.size(), static_cast<std::size_t>(n - done) * 4);
        const std::size_t got = std::fread(block.data(), 1, want, in);
        if (got == 0) break;
        std::memcpy(out.data() + done, block.data(), got / 4 * 4);
        done += static_cast<std::int64_t>(got / 4);
    }
    std::fclose(in);
    const double seconds = since(start);
    benchmark::DoNotOptimize(out.data());
    return seconds;
}

struct child_run {
    double seconds = 0;
    double peak_mb = 0;
};

// Runs body in a child process: the seconds it reports and the child's peak
// resident size.
template <class F>
child_run in_child(F body)
{
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(2);
        const double seconds = body();
        if (write(fds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    child_run r;
    if (read(fds[0], &r.seconds, sizeof r.seconds) != sizeof r.seconds) r.seconds = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.seconds = -1;
    return r;
}

template <class F>
void timed(benchmark::State& state, F body, double values)
{
    child_run run;
    for (auto _ : state) {
        run = in_child(body);
        if (run.seconds < 0) state.SkipWithError("the reader stopped");
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peak_mb;
    state.counters["values_MB"] = values * 4 / (1024.0 * 1024.0);
}

const std::string form_of(const benchmark::State& state) { return state.range(0) == 0 ? "ha" : "4b"; }

constexpr double ColumnValues = double{Columns} * Individual + double{Subtotals + 1} * Cumulative;
constexpr double LevelsValues = double{Ncol} + 2.0 * Cumulative;

void BM_rdssl4(benchmark::State& state)
{
    work_dir();
    const std::string form = form_of(state);
    timed(state, [&] { return read_columns(form); }, ColumnValues);
}

void BM_PlainColumns(benchmark::State& state)
{
    work_dir();
    const std::string form = form_of(state);
    timed(state, [&] { return plain_loop(form, static_cast<std::int64_t>(ColumnValues)); }, ColumnValues);
}

void BM_rdlsl4_Lbac(benchmark::State& state)
{
    work_dir();
    const std::string form = form_of(state);
    timed(state, [&] { return read_levels(form); }, LevelsValues);
}

void BM_PlainLevels(benchmark::State& state)
{
    work_dir();
    const std::string form = form_of(state);
    timed(state, [&] { return plain_loop(form, static_cast<std::int64_t>(LevelsValues) + 3 * std::int64_t{Cumulative}); },
          LevelsValues);
}

}  // namespace

BENCHMARK(BM_rdssl4)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainColumns)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rdlsl4_Lbac)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLevels)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
