// Harness action for the labelled real-array output: one labelled header
// written to a new header-array file.
#include <array>
#include <string>
#include <vector>

#include "har/har_files.h"
#include "har/header_info_types.h"
#include "har/putheaders.h"
#include "harness.h"
#include "platform/units.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqrcon.h"

namespace {

constexpr std::int32_t unit = 31;

bool open_new(const std::string& path)
{
    platform::units::open_spec spec;
    spec.name = path;
    spec.status = platform::units::file_status::replace;
    spec.access = platform::units::file_access::stream;
    spec.form = platform::units::file_form::unformatted;
    return platform::units::open(unit, spec) == 0;
}

// "put7re FILE OPTIONS": writes the 2 x 1 x 2 coefficient "coef" over the
// sets COM (known: c1, c2), REG (fixed to its element r2) and INT (no names)
// as header ABCD of FILE. OPTIONS letters: r report (echo on), a every header
// version 3, b the first element position 0, u arguments unknown.
harness::registrar put7re_action("put7re", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2 || !open_new(args[0])) return 2;
    const std::string& opts = args[1];
    const auto has = [&](char c) { return opts.find(c) != std::string::npos; };
    zqrcon::reset();
    platform::ftext errmes(80);
    zqseha(has('r') ? "on" : "off", errmes);
    if (has('a')) zqbas1_variables::writehav3char = 'a';
    har_files::ensure_har_file_index(unit);
    std::vector<float> arr{1, 2, 3, 4};
    const std::array<std::int64_t, 7> dims{2, 1, 2, 1, 1, 1, 1};
    const std::array<std::int64_t, 7> starts{1, 1, 1, 1, 1, 1, 1};
    const std::vector<platform::ftext> stname{platform::ftext(12, "COM"), platform::ftext(12, "REG"),
                                              platform::ftext(12, "INT")};
    std::vector<platform::ftext> stel;
    for (const char* n : {"c1", "c2", "r1", "r2"}) stel.emplace_back(12, n);
    const std::vector<std::int32_t> elno{0, 2, 0, 0, 0, 0, 0};
    const std::vector<std::int32_t> elad{has('b') ? 0 : 1, 4, 0, 0, 0, 0, 0};
    putheaders::classic_arguments a;
    a.writse = true;
    a.acdim = 3;
    a.csname = "coef";
    a.stknow = !has('u');
    a.ddset = 7;
    a.stname = stname;
    a.stelst = "keu";
    a.elno = elno;
    a.elad = elad;
    a.mmel = 4;
    a.stel = stel;
    putheaders::put7re(unit, "ABCD", arr, dims, starts, dims, a, "Labelled coefficient", has('r'), errmes);
    har_files::remove_har_file_index(unit);
    platform::units::close(unit);
    return 0;
});

}  // namespace
