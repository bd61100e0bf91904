// The array values writer on its hot path: rows of an 8-column matrix
// written to a text file, without and with label lines, against a plain
// baseline that formats the same value lines with the edit descriptor and
// writes them to the same kind of unit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hartext/text_format.h"
#include "hartext/zqoare.h"
#include "platform/ftext.h"
#include "platform/units.h"

namespace {

namespace units = platform::units;
using platform::ftext;

constexpr int unit = 40;
constexpr std::int64_t rows = 20000;
// With at most five values on a line, eight columns give two lines per row, one of five values and
// one of three.
constexpr std::int64_t columns = 8;

struct fixture {
    std::vector<float> values;
    std::vector<char> stelst{'k', 'k'};
    // The 1-based starts of the two sets within stel: rows begin at entry 1, columns at entry
    // 20001, right after the 20000 row names.
    std::vector<std::int64_t> elad{1, rows + 1};
    std::vector<ftext> stel;
    std::string path = (std::filesystem::temp_directory_path() / "hartext_values_bench.txt").string();

    fixture()
    {
        for (std::int64_t k = 0; k < rows * columns; ++k) values.push_back(static_cast<float>(k) * 0.37f - 100.0f);
        for (std::int64_t k = 0; k < rows + columns; ++k) stel.emplace_back(12, "E" + std::to_string(k));
    }
    void open() { units::open(unit, {.name = path, .status = units::file_status::replace, .action = units::file_action::write}); }
    // Removes the file on closing, so each pass begins without one and nothing is left in the
    // temporary directory after the run.
    void close() { units::close(unit, units::close_status::remove); }
};

fixture& data()
{
    static fixture f;
    return f;
}

void plain_lines(benchmark::State& state)
{
    fixture& f = data();
    // Fetched once outside the timed loop, so the baseline measures writing with the format and
    // not obtaining it.
    const auto& format = text_format::real4_values();
    std::string line;
    for (auto _ : state) {
        f.open();
        for (std::int64_t r = 0; r < rows; ++r) {
            for (std::int64_t c = 0; c < columns; c += 5) {
                line.assign(1, ' ');
                // The values lie column by column, so stepping along a row jumps by rows: row 2 of
                // column 3 is element 60002.
                const auto at = [&](std::int64_t k) { return f.values[static_cast<std::size_t>(r + rows * k)]; };
                // At c = 0 five values fit; at c = 5 the remaining three (columns 5, 6 and 7) go
                // to the other branch. That branch is written for exactly three, so a change of
                // columns must change it too.
                if (c + 5 <= columns) format.write(line, {at(c), at(c + 1), at(c + 2), at(c + 3), at(c + 4)});
                else format.write(line, {at(c), at(c + 1), at(c + 2)});
                units::write_line(unit, line);
            }
        }
        f.close();
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}

void value_rows(benchmark::State& state)
{
    fixture& f = data();
    // Argument 1 asks for label lines; the flag also sets the label arguments of the call, so that
    // they change together.
    const bool labels = state.range(0) != 0;
    ftext errmes(80);
    for (auto _ : state) {
        f.open();
        // Rows are counted from 1 here, as the call expects, while the baseline counts its index
        // from 0.
        for (std::int64_t r = 1; r <= rows; ++r)
            zqoardie("f", unit, {true, rows * columns, f.values, false, 0, {}, false, 0, {}}, r, columns, rows,
                     {labels, true, true, "1", "2", labels ? 1 : 0, static_cast<std::int32_t>(r), labels ? 2 : 0},
                     {2, f.stelst, f.elad, rows + columns, f.stel}, errmes);
        f.close();
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}

}  // namespace

BENCHMARK(plain_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(value_rows)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
