// Text arrays of 10 million 4-byte reals written and read back by the text
// array transfer, in "col" order with labels and in "sso" order with ",",
// against a plain baseline in the same run: the same values formatted into
// fields of the same width with std::to_chars and parsed back with
// std::from_chars. Peak memory is reported by the operating system's tools
// (the transfer keeps only a line at a time besides the caller's vector).
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "hartext/rwr7txs.h"
#include "platform/ftext.h"
#include "platform/units.h"

namespace {

namespace units = platform::units;
using platform::ftext;

constexpr int unit = 41;
constexpr std::int32_t rows = 1000;
constexpr std::int32_t columns = 10000;
// Widened to 64 bits before the multiplication, so larger dimensions would not overflow a 32-bit
// product.
constexpr std::int64_t count = std::int64_t{rows} * columns;

// The names of both sets lie in one list, and elad holds the 1-based start of each set in it: rows
// are entries 1 to 1000 (E0 to E999), columns are entries 1001 to 11000 (E1000 to E10999). A
// change of rows moves the second start with it.
struct fixture {
    std::vector<float> values;
    std::vector<ftext> stnm{ftext(12, "ROW"), ftext(12, "COL")};
    std::vector<char> stelst{'k', 'k'};
    std::vector<std::int32_t> elad{1, rows + 1};
    std::vector<ftext> stel;
    std::string path = (std::filesystem::temp_directory_path() / "hartext_text_arrays_bench.txt").string();

    fixture()
    {
        values.resize(static_cast<std::size_t>(count));
        // The values run from -100000 upwards through zero to about 3.6 million, so both signs and
        // several magnitudes get formatted.
        for (std::int64_t k = 0; k < count; ++k) values[static_cast<std::size_t>(k)] = static_cast<float>(k) * 0.37f - 1.0e5f;
        for (std::int32_t k = 0; k < rows + columns; ++k) stel.emplace_back(12, "E" + std::to_string(k));
    }
    void open(units::file_status status, units::file_action action)
    {
        units::open(unit, {.name = path, .status = status, .action = action});
    }
};

// Built at the first call and shared by all the benchmarks here. They fetch it before their timed
// loops, so making 10 million values and 11000 names is not measured.
fixture& data()
{
    static fixture f;
    return f;
}

// Runs one transfer in either direction: with "w" vect is the source, with "r" the destination,
// and it must already have its full size. The caller opens the unit beforehand in the matching
// mode and closes it afterwards.
bool transfer(const char* act, const char* order, const char* sep, bool labels, std::vector<float>& vect)
{
    fixture& f = data();
    // A one-element placeholder for the array argument; the values themselves travel through vect.
    std::vector<float> arr(1);
    std::array<std::int32_t, 7> n{rows, columns, 1, 1, 1, 1, 1};
    const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    // Made anew for each call, like n, errmes and doneok, so nothing that one transfer leaves in
    // them reaches the next.
    ftext dftopt(3, order);
    ftext errmes(80);
    bool doneok = false;
    // The labels flag sets csdim and usesei together; the two must agree on whether labels are in
    // the file, and writing and reading must use the same flag.
    const r7txs_options how{.acttp = act, .actun = unit, .avch = "v", .knosz = true, .fixdim = false,
                            .csdim = labels ? 2 : 0, .datsep = sep, .solnfl = true, .mcprow = 0, .neltx = false,
                            .usesei = labels, .csname = "X", .report = false, .wrhdln = false, .wrhead = " ",
                            .wrlnm = " "};
    rwr7txs(how, ones, arr, ones, {vect, static_cast<std::int32_t>(vect.size()), "DVCTOR"}, 1, n, dftopt,
            {1, 2, 0, 0, 0, 0, 0}, {}, {2, f.stnm, f.stelst, f.elad, rows + columns, f.stel}, doneok, errmes);
    return doneok;
}

void write_array(benchmark::State& state, const char* order, const char* sep, bool labels)
{
    fixture& f = data();
    for (auto _ : state) {
        // Opening and closing belong to the measured time, here and in the baseline, so both sides
        // carry the same file costs. Status replace discards the text of an earlier pass.
        f.open(units::file_status::replace, units::file_action::write);
        benchmark::DoNotOptimize(transfer("w", order, sep, labels, f.values));
        units::close(unit);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void read_array(benchmark::State& state, const char* order, const char* sep, bool labels)
{
    fixture& f = data();
    // The input is written before the timed loop with the same order, separator and labels as the
    // reads use, so the read does not depend on which benchmark ran before it.
    f.open(units::file_status::replace, units::file_action::write);
    transfer("w", order, sep, labels, f.values);
    units::close(unit);
    std::vector<float> back(f.values.size());
    for (auto _ : state) {
        f.open(units::file_status::old, units::file_action::read);
        benchmark::DoNotOptimize(transfer("r", order, sep, labels, back));
        units::close(unit);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The baseline: one line per row of 15-character fields with a separator.
void plain_write(benchmark::State& state)
{
    fixture& f = data();
    std::string line;
    for (auto _ : state) {
        f.open(units::file_status::replace, units::file_action::write);
        for (std::int32_t r = 0; r < rows; ++r) {
            // Starts the line again with one blank but keeps the string's capacity, so the memory
            // for about 160,000 characters is not allocated anew for each row.
            line.assign(1, ' ');
            for (std::int32_t c = 0; c < columns; ++c) {
                char field[32];
                // Eight decimals in scientific form take 15 characters with a sign, as in
                // -1.00000000e+05, and 14 without. The index is by columns, with the row running
                // fastest: row 2 of column 3 is element 3002.
                const auto end = std::to_chars(field, field + sizeof field,
                                               f.values[static_cast<std::size_t>(r + std::int64_t{rows} * c)],
                                               std::chars_format::scientific, 8).ptr;
                // Pads on the left to 15 characters. The min keeps the count at zero for a longer
                // field; without it the negative difference would turn into a huge unsigned count.
                line.append(static_cast<std::size_t>(15 - std::min<std::ptrdiff_t>(end - field, 15)), ' ');
                line.append(field, end).append(1, ',');
            }
            units::write_line(unit, line);
        }
        units::close(unit);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void plain_read(benchmark::State& state)
{
    fixture& f = data();
    std::vector<float> back(f.values.size());
    std::string line;
    for (auto _ : state) {
        f.open(units::file_status::old, units::file_action::read);
        // Stops at the first line that cannot be read, where read_line returns something other
        // than 0.
        for (std::int32_t r = 0; r < rows && units::read_line(unit, line) == 0; ++r) {
            const char* p = line.data();
            const char* end = p + line.size();
            // from_chars does not skip leading blanks, so blanks and commas are passed over by
            // hand before each number.
            for (std::int32_t c = 0; c < columns && p < end; ++c) {
                while (p < end && (*p == ' ' || *p == ',')) ++p;
                // Set to zero first because from_chars leaves the variable untouched when it finds
                // no number.
                float v = 0;
                p = std::from_chars(p, end, v).ptr;
                back[static_cast<std::size_t>(r + std::int64_t{rows} * c)] = v;
            }
        }
        units::close(unit);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void cleanup(const benchmark::State&) { std::filesystem::remove(data().path); }

}  // namespace

// Registered before plain_read, which opens the file left by this benchmark with status old.
BENCHMARK(plain_write)->Unit(benchmark::kMillisecond)->Iterations(1);
// The file is removed only after the last benchmark, so that repetitions
// (--benchmark_repetitions) of the baseline read find the baseline's file.
BENCHMARK(plain_read)->Unit(benchmark::kMillisecond)->Iterations(1);
// All benchmarks here share one path, so this one replaces the baseline's file; the read
// benchmarks of the transfer write their own input first.
BENCHMARK_CAPTURE(write_array, col_labels, "col", " ", true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(read_array, col_labels, "col", " ", true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(write_array, sso_comma, "sso", ",", false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(read_array, sso_comma, "sso", ",", false)->Unit(benchmark::kMillisecond)->Iterations(1)->Teardown(cleanup);
