// Text arrays: the "how much data" statement and the values that follow, read
// by the text array transfer with the sizes taken from the statement.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "hartext/rwr7txs.h"
#include "platform/ftext.h"
#include "platform/units.h"

namespace {

using platform::ftext;

std::vector<ftext> names(std::int32_t length, std::initializer_list<const char*> texts)
{
    std::vector<ftext> out;
    for (const char* t : texts) out.emplace_back(length, t);
    return out;
}

// A small model whose sets the statements may name.
struct sets {
    std::vector<ftext> stnam = names(12, {"REG", "COM", "IND"});
    std::vector<char> stelst{'k', 'k', 'u'};
    std::vector<std::int32_t> elad{1, 3, 0};
    std::vector<ftext> stel = names(12, {"NSW", "VIC", "AGRI", "FOOD", "MANU"});
};

void read_arrays(const std::string& path)
{
    constexpr std::int32_t text_unit = 64;
    if (!fuzz_support::open_text_input(text_unit, path)) return;
    const sets m;
    std::vector<float> vect(4096, 0.0f), arr(1);
    const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    const r7txs_options how{.acttp = "r", .actun = text_unit, .avch = "v", .knosz = false, .fixdim = false,
                            .csdim = 0, .datsep = " ", .solnfl = false, .mcprow = 0, .neltx = true, .usesei = false,
                            .csname = "X", .report = false, .wrhdln = false, .wrhead = " ", .wrlnm = " "};
    // Arrays follow one another until one is refused or the file ends.
    for (int array = 0; array < 8; ++array) {
        std::array<std::int32_t, 7> n{1, 1, 1, 1, 1, 1, 1};
        ftext dftopt(3, "row"), errmes(80);
        bool doneok = false;
        rwr7txs(how, ones, arr, ones, {vect, static_cast<std::int32_t>(vect.size()), "DVCTOR"}, 1, n, dftopt, {}, {},
                {3, m.stnam, m.stelst, m.elad, 5, m.stel}, doneok, errmes);
        if (!doneok) return;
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
    const auto path = fuzz_support::write_input(data, size, "input.txt");
    fuzz_support::run_library([&] { read_arrays(path.string()); });
    return 0;
}
