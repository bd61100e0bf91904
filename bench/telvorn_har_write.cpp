// Speed of telvorn's header-array writer and reader on one RE header of
// 12 million 4-byte reals (3000 x 4000, labelled), in full and in sparse
// storage, against writing and reading the same number of bytes plainly in
// records of 28,000 bytes, measured after each iteration under the same load.
// A second baseline does the same plain writes and reads through the values
// in memory: written from the model's cells and read into a new store of the
// header's size, the least that any writer and reader holding the values
// must do (the first baseline writes from and reads into one 28,000-byte
// buffer that stays in the cache, and allocates nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "harmodel/harfile.h"
#include "runtime/memstat.h"

namespace {

constexpr int32_t Rows = 3000;
constexpr int32_t Cols = 4000;

std::vector<std::string> names(const char* stem, int32_t n)
{
    std::vector<std::string> v{""};
    for (int32_t i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

// The model: every cell non-zero (full), or three of four cells zero (sparse).
telvorn::THarData& model(bool sparse)
{
    static telvorn::THarData full_model;
    static telvorn::THarData sparse_model;
    telvorn::THarData& d = sparse ? sparse_model : full_model;
    if (d.HeadCount() > 0) return d;
    telvorn::TMemSystemAnswer a;
    a.TotalRam = a.AddressLimit = uint64_t{65536} << 20;
    telvorn::SetMemSystemAnswer(a);
    auto h = std::make_unique<telvorn::TZQHeader>("BIG", "Twelve million values");
    h->FHeadTypeCode = h->OrgHeadType = "RE";
    h->StoreMethod = "FULL";
    h->IsRealType = true;
    telvorn::SetDimsToOne(h->OrigDims);
    h->OrigNDim = 2;
    h->OrigDims[7] = Rows;
    h->OrigDims[6] = Cols;
    h->redetails.AcDim = 2;
    h->redetails.AcDmKn = h->redetails.stknow = true;
    h->redetails.csname = "big";
    h->redetails.StName = {"", "COM", "REG"};
    h->redetails.RDelst = {' ', 'k', 'k'};
    h->SetNames[7] = "COM";
    h->SetNames[6] = "REG";
    h->SetElements[7] = names("c", Rows);
    h->SetElements[6] = names("reg", Cols);
    if (!h->RealMat.AllocMat(h->OrigDims).OK) std::abort();
    std::span<float> cells = h->RealMat.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = sparse && i % 4 != 0 ? 0.0f : static_cast<float>((i % 9973 + 1) * 0.37);
    d.AddItem(std::move(h));
    return d;
}

std::string path_of(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int64_t minor_faults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

constexpr int64_t PlainRecord = 28000;

// Writes Bytes bytes in records of 28,000 bytes, one system call each, taken
// in turn from the FromBytes bytes at From (at least one record).
void plain_write(const std::string& path, int64_t bytes, const char* From, int64_t FromBytes)
{
    const int64_t starts = FromBytes - PlainRecord + 1;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int64_t done = 0; done < bytes; done += PlainRecord)
        if (::write(fd, From + done % starts, PlainRecord) < 0) std::abort();
    ::close(fd);
}

// Reads the file 28,000 bytes a call into the IntoBytes bytes at Into (at
// least one record); once they are full, over their last 28,000 bytes.
void plain_read(const std::string& path, char* Into, int64_t IntoBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    for (int64_t done = 0;;) {
        const ssize_t n = ::read(fd, Into + std::min(done, IntoBytes - PlainRecord), PlainRecord);
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
}

// The first baseline: one 28,000-byte buffer, in the cache, is the source
// and the destination.
void plain_through_buffer(const std::string& path, int64_t bytes)
{
    std::vector<char> buf(PlainRecord, 'x');
    plain_write(path, bytes, buf.data(), PlainRecord);
    plain_read(path, buf.data(), PlainRecord);
}

// The second: written from the cells of H, read into a new store of H's size.
void plain_through_store(const std::string& path, int64_t bytes, const telvorn::TZQHeader& H)
{
    const std::span<const float> cells = H.RealMat.Cells();
    const auto store_bytes = static_cast<int64_t>(cells.size() * sizeof(float));
    plain_write(path, bytes, reinterpret_cast<const char*>(cells.data()), store_bytes);
    telvorn::TZQMatBase<float> store;
    if (!store.AllocMat(H.OrigDims).OK) std::abort();
    plain_read(path, reinterpret_cast<char*>(store.Cells().data()), store_bytes);
}

// telvorn's writer and reader on the model; each iteration is followed by
// writing and reading the same number of bytes plainly, so that the ratio
// of the two (counter "ratio") is taken under the same load of the machine;
// so is the ratio to the plain bytes through the store ("store_ratio").
// The iteration time is telvorn's; "faults" are the page faults of one
// telvorn write and read, a figure that does not depend on the load (pages
// the kernel fills in advance for a large store count among them).
void BM_WriteAndRead(benchmark::State& state)
{
    const bool sparse = state.range(0) != 0;
    telvorn::THarData& data = model(sparse);
    const std::string path = path_of(sparse ? "telvorn-bench-sparse.har" : "telvorn-bench-full.har");
    const std::string plain = path_of("telvorn-bench-plain.bin");
    std::streambuf* saved = std::cout.rdbuf(nullptr);  // the reader's progress lines
    double telvorn_ms = 0;
    double plain_ms = 0;
    double store_ms = 0;
    double write_ms = 0;
    int64_t faults = 0;
    for (auto _ : state) {
        const int64_t faults_before = minor_faults();
        const auto start = std::chrono::steady_clock::now();
        std::string lost;
        std::string emes;
        if (!data.WriteHarFile(path, "bench", "now", lost, emes)) std::abort();
        write_ms += ms_since(start);
        {
            telvorn::PHarData back;
            bool bad = false;
            if (!telvorn::ReadHarFile(path, back, false, false, bad, emes)) std::abort();
        }
        const double t = ms_since(start);
        faults += minor_faults() - faults_before;
        state.SetIterationTime(t / 1000);
        telvorn_ms += t;
        const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
        const auto plain_start = std::chrono::steady_clock::now();
        plain_through_buffer(plain, bytes);
        plain_ms += ms_since(plain_start);
        const auto store_start = std::chrono::steady_clock::now();
        plain_through_store(plain, bytes, *data.GetHeadItem(data.HeadCount()));
        store_ms += ms_since(store_start);
    }
    std::cout.rdbuf(saved);
    const auto n = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    state.counters["plain_ms"] = plain_ms / n;
    state.counters["write_ms"] = write_ms / n;
    state.counters["store_ms"] = store_ms / n;
    state.counters["ratio"] = telvorn_ms / plain_ms;
    state.counters["store_ratio"] = telvorn_ms / store_ms;
    state.counters["faults"] = static_cast<double>(faults) / n;
    std::filesystem::remove(path);
    std::filesystem::remove(plain);
}

// The bytes of the full-storage file's values alone, written and read plainly.
void BM_PlainBytes(benchmark::State& state)
{
    const std::string path = path_of("telvorn-bench-plain.bin");
    for (auto _ : state) plain_through_buffer(path, int64_t{Rows} * Cols * 4);
    std::filesystem::remove(path);
}

BENCHMARK(BM_WriteAndRead)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
