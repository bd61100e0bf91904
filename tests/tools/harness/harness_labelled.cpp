// Harness action for the labelled real-array output: one labelled header
// written to a new header-array file.
#include <array>
#include <string>
#include <vector>

#include "core/zq_output.h"
#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "har/read_header_methods.h"
#include "har/putheaders.h"
#include "hardata/header_info_types.h"
#include "harness.h"
#include "../labelled_coefficient.h"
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

using coefficient = putheaders_tests::labelled_coefficient;

// "put7re FILE OPTIONS": writes the coefficient as header ABCD of FILE.
// OPTIONS letters: r report (echo on), a every header version 3, b the first
// element position 0, u arguments unknown.
harness::registrar put7re_action("put7re", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2 || !open_new(args[0])) return 2;
    const std::string& opts = args[1];
    const auto has = [&](char c) { return opts.find(c) != std::string::npos; };
    zqrcon::reset();
    platform::ftext errmes(80);
    zqseha(has('r') ? "on" : "off", errmes);
    if (has('a')) zqbas1_variables::writehav3char = 'a';
    har_files::ensure_har_file_index(unit);
    coefficient c;
    if (has('b')) c.elad[0] = 0;
    c.args.stknow = !has('u');
    c.put(unit, has('r'));
    har_files::remove_har_file_index(unit);
    platform::units::close(unit);
    return 0;
});

// "put7re_reopen FILE": opens FILE new as a header-array file, writes the
// coefficient, closes it, opens it again and prints the values read back.
harness::registrar put7re_reopen_action("put7re_reopen", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 1) return 2;
    zqrcon::reset();
    platform::ftext errmes(80);
    zqseha("off", errmes);
    std::int32_t u = 0;
    zqunit("begin", u, errmes);
    zqunit("new", u, errmes);
    bool openok = false;
    opflpn(u, args[0], "new", "header", openok, errmes);
    if (!openok) return 3;
    coefficient c;
    c.put(u, false);
    clseq(u, "keep", errmes);
    opflpn(u, args[0], "old", "header", openok, errmes);
    if (!openok) return 3;
    std::vector<float> back(4, 0.0f);
    data_container_types::set_data_args target;
    target.array = data_container_types::data_array::real4(back);
    target.data_dim = std::vector<std::int32_t>{2, 1, 2, 1, 1, 1, 1};
    create_header_methods::register_header_data_obj(u, "ABCD", std::nullopt, target);
    read_header_methods::read_header_data(u, "ABCD");
    std::string line = "values";
    for (const float v : back) line += " " + std::to_string(static_cast<int>(v));
    zq_output::zq_to_out_1("t", 0, m_str::str(line));
    clseq(u, "keep", errmes);
    return 0;
});

}  // namespace
