// Speed of telvorn's header-array writer and reader on one RE header of
// 12 million 4-byte reals (3000 x 4000, labelled), in full and in sparse
// storage, against writing and reading the same number of bytes plainly in
// records of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "harfile.h"
#include "memstat.h"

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
    telvorn::TMemFigures f;
    f.Status.TotalPhys = 65536;
    f.Status.AvailVirtual = 65536;
    telvorn::SetMemFiguresOverride(f);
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

void BM_WriteAndRead(benchmark::State& state)
{
    const bool sparse = state.range(0) != 0;
    telvorn::THarData& data = model(sparse);
    const std::string path = path_of(sparse ? "telvorn-bench-sparse.har" : "telvorn-bench-full.har");
    std::streambuf* saved = std::cout.rdbuf(nullptr);  // the reader's progress lines
    for (auto _ : state) {
        std::string lost;
        std::string emes;
        if (!data.WriteHarFile(path, "bench", "now", lost, emes)) std::abort();
        telvorn::PHarData back;
        bool bad = false;
        if (!telvorn::ReadHarFile(path, back, false, false, bad, emes)) std::abort();
    }
    std::cout.rdbuf(saved);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
}

// The same bytes as the full-storage file, written and read in records of
// 28,000 bytes with one system call each.
void BM_PlainBytes(benchmark::State& state)
{
    const std::string path = path_of("telvorn-bench-plain.bin");
    const int64_t total = int64_t{Rows} * Cols * 4;
    std::vector<char> buf(28000, 'x');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int64_t done = 0; done < total; done += static_cast<int64_t>(buf.size()))
            if (::write(fd, buf.data(), buf.size()) < 0) std::abort();
        ::close(fd);
        fd = ::open(path.c_str(), O_RDONLY);
        while (::read(fd, buf.data(), buf.size()) > 0) {
        }
        ::close(fd);
    }
    std::filesystem::remove(path);
}

BENCHMARK(BM_WriteAndRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
