// Number lists read from a text unit: the first byte picks the element type,
// the count and the style ("zq" items with repeat counts, or one free-form
// read); the rest is the file.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqnumlist.h"

namespace {

void read_lists(const std::string& path, std::uint8_t choice)
{
    constexpr std::int32_t text_unit = 64;
    if (!fuzz_support::open_text_input(text_unit, path)) return;
    const int kind = choice % 3;
    const std::string_view style = (choice & 4) != 0 ? "ft" : "zq";
    const std::int64_t number = 1 + (choice >> 3);
    const std::int64_t dim = 2 * number;
    std::vector<float> r(static_cast<std::size_t>(kind == 0 ? dim : 0));
    std::vector<double> d(static_cast<std::size_t>(kind == 1 ? dim : 0));
    std::vector<std::int32_t> i(static_cast<std::size_t>(kind == 2 ? dim : 0));
    for (int list = 0; list < 4; ++list) {
        platform::ftext errmes(80);
        bool doneok = false;
        zqinrdia(text_unit, style, kind == 0, static_cast<std::int64_t>(r.size()), r, kind == 1,
                 static_cast<std::int64_t>(d.size()), d, kind == 2, static_cast<std::int64_t>(i.size()), i, 1, number,
                 2, doneok, errmes);
        if (!doneok || errmes.is_error()) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::start_library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const auto path = fuzz_support::write_input(data + 1, size - 1, "input.txt");
    fuzz_support::run_library([&] { read_lists(path.string(), data[0]); });
    return 0;
}
