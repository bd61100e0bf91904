// Header mapping files: the count and check passes as the main program runs
// them on an existing mapping file, then the lookup of every variable of the
// model (and of a name the file cannot hold) in the conversion loop's order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz_model.h"
#include "fuzz_support.h"
#include "platform/ftext.h"
#include "ravlin/readmp.h"

namespace {

using platform::ftext;

constexpr std::int32_t map_unit = 62;
constexpr std::int32_t maxdim = 7;

std::vector<ftext> heads(std::int32_t n)
{
    return std::vector<ftext>(static_cast<std::size_t>(std::max(n, 1)), ftext(4));
}

void read_mapping(const std::string& path)
{
    if (!fuzz_support::open_text_input(map_unit, path)) return;
    const fuzz_model::tables& t = fuzz_model::sim();
    ftext header(4), errmes(80);
    std::int32_t nodims = 0, mmhead = t.mmtvec, tmhead = mmhead;
    std::array<std::int32_t, maxdim> dims{};
    bool vfound = false;
    std::vector<ftext> head = heads(mmhead);
    const mapping_entry found{header, nodims, {dims, maxdim, "MAXDIM"}, vfound};
    readmp(map_unit, 0, "", 0, found, head, tmhead, "MMHEAD", t.var, t.nvar, errmes);
    if (errmes.is_error()) return;
    if (tmhead > mmhead) {
        mmhead = tmhead;
        head = heads(mmhead);
    }
    readmp(map_unit, 1, "", 0, found, head, mmhead, "MMHEAD", t.var, t.nvar, errmes);
    if (errmes.is_error()) return;
    std::vector<ftext> names(t.var.begin(), t.var.begin() + t.nvar);
    names.emplace_back(15, "notavariable");
    for (const ftext& name : names) {
        std::int32_t unused = 0;
        readmp(map_unit, 2, name.full(), std::max<std::int32_t>(name.len_trim(), 1), found, {}, unused, "MMHEAD", t.var,
               t.nvar, errmes);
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
    const auto path = fuzz_support::write_input(data, size, "input.map");
    fuzz_support::run_library([&] { read_mapping(path.string()); });
    return 0;
}
