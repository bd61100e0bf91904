// Benchmarks of the text value, the message writer, lists and dictionaries:
// equality and hash per character, appends and inserts per entry, and a
// message with many markers (which must not cost quadratic copying).
#include <benchmark/benchmark.h>

#include <string>

#include "core/m_str.h"
#include "core/zq_dict_str_int.h"
#include "core/zq_list_str.h"
#include "core/zq_output.h"
#include "platform/units.h"

namespace {

// Both texts hold the same characters, so no comparison of characters can stop early at a
// difference. The byte rate counts the length of one text, not of both.
void equality_of_equal_texts(benchmark::State& state)
{
    const m_str::str a(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    const m_str::str b(a);
    for (auto _ : state) benchmark::DoNotOptimize(m_str::equals(a, b));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(equality_of_equal_texts)->Arg(8)->Arg(4096);

void hash_of_a_key(benchmark::State& state)
{
    const m_str::str key(std::string(static_cast<std::size_t>(state.range(0)), 'K'));
    for (auto _ : state) benchmark::DoNotOptimize(m_str::joaat_hash_str(key));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(hash_of_a_key)->Arg(8)->Arg(4096);

void list_appends(benchmark::State& state)
{
    const m_str::str value("entry");
    for (auto _ : state) {
        // A new list for each pass, so every pass starts empty and any growth of the list falls
        // inside the measured time.
        auto list = zq_list_str::create_list_str();
        for (std::int64_t i = 0; i < state.range(0); ++i) zq_list_str::list_str_append(list, value);
        benchmark::DoNotOptimize(list.list_size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(list_appends)->Arg(1000)->Arg(100000);

void dictionary_inserts(benchmark::State& state)
{
    // The keys are made before the timed loop, which keeps number formatting out of the result.
    // They are distinct (key0, key1, ...), so within a pass no insert meets a key already set.
    std::vector<m_str::str> keys;
    for (std::int64_t i = 0; i < state.range(0); ++i) keys.push_back(m_str::str("key" + std::to_string(i)));
    for (auto _ : state) {
        auto dict = zq_dict_str_int::create_dict();
        for (const auto& key : keys) zq_dict_str_int::dict_str_int_set(dict, key, 1);
        benchmark::DoNotOptimize(dict.dict_size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(dictionary_inserts)->Arg(1000)->Arg(100000);

void message_with_many_markers(benchmark::State& state)
{
    std::string text;
    // After C++ escaping, each marker in the text is two backslashes and a letter. One repetition
    // is 19 characters with two markers, so argument 100 gives 1900 characters and 200 markers.
    for (std::int64_t i = 0; i < state.range(0); ++i) text += "word\\\\tword\\\\bword ";
    const m_str::str message(text);
    // The unit is opened once, outside the timed loop, and on the null device, so disk speed does
    // not enter the result. Status old fits because the device already exists.
    platform::units::open(70, {.name = "/dev/null", .status = platform::units::file_status::old});
    for (auto _ : state) zq_output::zq_to_out_1("f", 70, message);
    platform::units::close(70);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(message_with_many_markers)->Arg(100)->Arg(10000);

}  // namespace
