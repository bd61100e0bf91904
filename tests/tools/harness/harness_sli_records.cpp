// Harness actions for the records of the Solution Information file:
//
// "enwcli FILE OUT [OPTION...]" reads the model description of the solution
// file FILE with the library's readers (and its exogenous components, OREX,
// with rptrd) and writes the records of enwcli to the new text file OUT.
// Options: "action=cli|svi|min"; "wrstat=y|n" (default y); "wrss=y|n"
// (default: the file has subset information); "eltun=NAME" the
// direct-access file of element names (records of 12 characters) that "min"
// reads; "mmnst=N", "mmel=N", "mmtvec=N", "dvcstn=N", "mmaxli=N", "mmnss=N"
// capacities passed instead of the tables' sizes. "min" is given the element
// status in upper case ("K") and every size as known ("f") but the negative
// ones.
//
// "zqdt4b ACTION DRT UNF [lldaf=N] [header=NAME] [totlin=N]" opens the two
// files as the action's letters say (d a direct-access file of records of
// lldaf characters, t a text file, 4b and ha binary files; "4bto4b" reads
// DRT and writes UNF) and runs zqdt4b on them. Sources are opened as the
// main program opens them ("old"); a text target is appended to, a binary or
// direct-access target is made anew ("ha" with the storage-form marker
// first). headfd starts true and totlin at -7 (or the value given), so that
// what the routine leaves unchanged shows ("headfd=F" starts it false). The
// results are printed as "=> headfd=T totlin=3".
//
// "ha-text FILE HEADER" prints what a character header of an "ha" file holds:
// "=> strings=3 length=3 lname=[...]" and each string between brackets.
#include <array>
#include <cctype>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "files/zq_close.h"
#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/close_new_files.h"
#include "har/har_classic_get.h"
#include "har/header_queries.h"
#include "har/marker_headers.h"
#include "harness.h"
#include "harness_units.h"
#include "platform/ftext.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "solution/sli/enwcli.h"
#include "solution/model/rptrd.h"
#include "solution/sli/zqdt4b.h"
#include "tools/solution_fixture/description_reading.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

ftext errmes(80);

void show(const std::string& text) { units::write_line(units::stdout_unit, "=> " + text); }

std::int32_t new_unit()
{
    std::int32_t unit = 0;
    zqunit("new", unit, errmes);
    return unit;
}

// "name=value" options after the positional arguments.
std::map<std::string, std::string> options_of(const words& args, std::size_t first)
{
    std::map<std::string, std::string> out;
    for (std::size_t k = first; k < args.size(); ++k) {
        const auto eq = args[k].find('=');
        if (eq == std::string::npos)
            out[args[k]] = "";
        else
            out[args[k].substr(0, eq)] = args[k].substr(eq + 1);
    }
    return out;
}

std::int32_t number_or(const std::map<std::string, std::string>& o, const std::string& name, std::int64_t fallback)
{
    const auto found = o.find(name);
    return static_cast<std::int32_t>(found == o.end() ? fallback : std::stoll(found->second));
}

// A unit of the unit table opened on a file directly.
std::int32_t open_unit(const std::string& name, units::file_status status, units::file_access access,
                       units::file_form form, std::int64_t recl = 0,
                       units::file_position position = units::file_position::asis)
{
    const std::int32_t unit = new_unit();
    harness::take_unit(unit, name);
    const units::open_spec spec{.name = name, .status = status, .access = access, .form = form,
                                .position = position, .recl = recl};
    if (units::open(unit, spec) != units::ios_ok) {
        std::cerr << "harness: cannot open " << name << ": " << units::iomsg() << '\n';
        platform::end_process(2);
    }
    return unit;
}

// A binary file opened as the main program opens a solution file.
std::int32_t open_binary(const std::string& name)
{
    const std::int32_t unit = new_unit();
    bool openok = false;
    opflpn(unit, name, "old", "unformatted", openok, errmes);
    if (!openok) platform::end_process(2);
    return unit;
}

// ---- enwcli ----

std::vector<ftext> texts(const std::vector<std::string>& values, std::size_t length)
{
    std::vector<ftext> out;
    for (const std::string& v : values) out.emplace_back(length, v);
    return out;
}

struct exogenous {
    std::vector<std::int32_t> numcom, list;
};

// The exogenous components (none without variables).
exogenous read_orex(const std::string& file, const solution_fixture::expected_tables& t)
{
    exogenous x;
    x.numcom.assign(static_cast<std::size_t>(std::max(t.nvar, 1)), 0);
    if (t.nvar < 1) return x;
    const std::int32_t unit = open_binary(file);
    ftext form(2);
    zqflwt("rd", unit, form, errmes);
    std::int64_t total = 0;
    for (const std::int32_t n : t.vectle) total += n;
    x.list.assign(static_cast<std::size_t>(std::max<std::int64_t>(total, 1)), 0);
    std::int32_t totlis = 0;
    rptrd(sl4_file::with_form(unit, form.full()), "OREX", t.nvar, t.vectle, x.numcom, totlis,
          static_cast<std::int32_t>(x.list.size()), "MMAXLI", x.list, errmes);
    x.list.resize(static_cast<std::size_t>(std::max(totlis, 1)));
    clseq(unit, "keep", errmes);
    return x;
}

harness::registrar enwcli_action("enwcli", [](const words& args) -> int {
    if (args.size() < 2) {
        std::cerr << "usage: harness enwcli FILE OUT [action=...] [wrstat=y|n] [wrss=y|n] [eltun=NAME] [mmel=N] ...\n";
        return 2;
    }
    harness::fixed_clock_start();
    std::int32_t first = 0;
    zqunit("begin", first, errmes);
    const auto o = options_of(args, 2);
    const std::string action = o.contains("action") ? o.at("action") : "cli";
    const solution_fixture::expected_tables t = solution_fixture::read_description(args[0]);
    const exogenous x = read_orex(args[0], t);

    std::string stelst = t.stelst;
    std::string stszst = t.stelst;
    std::int32_t eltun = 0;
    if (action == "min") {
        for (std::size_t k = 0; k < stelst.size(); ++k) {
            stelst[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(stelst[k])));
            stszst[k] = t.ssz[k] >= 0 ? 'f' : 'u';
        }
        if (o.contains("eltun"))
            eltun = open_unit(o.at("eltun"), units::file_status::old, units::file_access::direct,
                              units::file_form::unformatted, 12);
    }
    std::vector<ftext> stel = texts(t.stel, 12);
    if (stel.empty()) stel.emplace_back(12);
    const std::vector<ftext> stnam = texts(t.stnam, 12), stlb = texts(t.stlb, 80);
    const std::vector<ftext> vcnam = texts(t.var, 15), vclb = texts(t.vclb, 80);
    const auto size = [](const auto& v) { return static_cast<std::int64_t>(v.size()); };

    const std::int32_t out = open_unit(args[1], units::file_status::unknown, units::file_access::sequential,
                                       units::file_form::formatted);
    const bool wrstat = !o.contains("wrstat") || o.at("wrstat") == "y";
    const bool wrss = o.contains("wrss") ? o.at("wrss") == "y" : t.ssinav;
    const sli_records::sets sets{{stnam, number_or(o, "mmnst", t.numst), "MMNST"},
                                 t.numst,
                                 t.ssz,
                                 stlb,
                                 stelst,
                                 t.elad,
                                 stszst,
                                 {stel, number_or(o, "mmel", size(stel)), "MMEL"},
                                 eltun};
    const sli_records::variables vars{{vcnam, number_or(o, "mmtvec", t.nvar), "MMTVEC"}, t.nvar, t.vcnind,
                                      vclb, t.vectle, {t.vcstn, number_or(o, "dvcstn", size(t.vcstn)), "DVCSTN"}};
    const sli_records::closure closure{x.numcom, {x.list, number_or(o, "mmaxli", size(x.list)), "MMAXLI"}, wrstat,
                                       t.vcstat, t.vctp};
    const sli_records::subsets subsets{wrss, number_or(o, "mmnss", size(t.ssltsn)), t.numss, t.ssltsn, t.ssbgsn};
    enwcli(action, out, sets, vars, closure, subsets, errmes);
    units::close(out);
    if (eltun != 0) units::close(eltun);
    show("errmes=[" + errmes.str() + "]");
    return 0;
});

// ---- zqdt4b ----

struct opened {
    std::int32_t unit = 0;
    bool new_ha = false;
};

std::string_view letters_from(std::string_view action) { return action.substr(0, action.find("to")); }
std::string_view letters_to(std::string_view action) { return action.substr(action.find("to") + 2); }

// A unit of the table that is left unopened, for an action zqdt4b refuses.
bool known_kind(std::string_view kind) { return kind == "d" || kind == "t" || kind == "4b" || kind == "ha"; }

// Direct-access files are opened with records of at least one character, so
// that zqdt4b itself meets an lldaf below 1.
opened open_source(std::string_view kind, const std::string& name, std::int32_t lldaf)
{
    if (!known_kind(kind)) return {new_unit()};
    if (kind == "d")
        return {open_unit(name, units::file_status::old, units::file_access::direct, units::file_form::unformatted,
                          std::max(lldaf, 1))};
    if (kind == "t")
        return {open_unit(name, units::file_status::old, units::file_access::sequential,
                          units::file_form::formatted)};
    return {open_binary(name)};
}

opened open_target(std::string_view kind, const std::string& name, std::int32_t lldaf)
{
    if (!known_kind(kind)) return {new_unit()};
    if (kind == "d")
        return {open_unit(name, units::file_status::replace, units::file_access::direct,
                          units::file_form::unformatted, std::max(lldaf, 1))};
    if (kind == "t")
        return {open_unit(name, units::file_status::unknown, units::file_access::sequential,
                          units::file_form::formatted, 0, units::file_position::append)};
    if (kind == "4b")
        return {open_unit(name, units::file_status::replace, units::file_access::sequential,
                          units::file_form::unformatted)};
    opened ha{new_unit(), true};
    std::int32_t acrecl = 0;
    bool openok = false;
    opsfpn(ha.unit, name, "new", "header", 0, acrecl, openok, errmes);
    if (!openok) platform::end_process(2);
    ftext form(2, "ha");
    zqflwt("wr", ha.unit, form, errmes);
    return ha;
}

void close_opened(const opened& o)
{
    if (o.new_ha)
        clnwhf(o.unit, "keep", errmes);
    else
        units::close(o.unit);
}

harness::registrar zqdt4b_action("zqdt4b", [](const words& args) -> int {
    if (args.size() < 3) {
        std::cerr << "usage: harness zqdt4b ACTION DRT UNF [lldaf=N] [header=NAME] [totlin=N]\n";
        return 2;
    }
    harness::fixed_clock_start();
    std::int32_t first = 0;
    zqunit("begin", first, errmes);
    const auto o = options_of(args, 3);
    const std::string& action = args[0];
    const std::int32_t lldaf = number_or(o, "lldaf", 0);
    const std::string header = o.contains("header") ? o.at("header") : "NCVR";
    bool headfd = !o.contains("headfd") || o.at("headfd") == "T";
    std::int32_t totlin = number_or(o, "totlin", -7);
    opened drt, unf;
    if (action.find("to") == std::string::npos) {
        drt.unit = new_unit();
        unf.unit = new_unit();
    } else if (letters_to(action) == "4b" || letters_to(action) == "ha") {
        drt = open_source(letters_from(action), args[1], lldaf);
        unf = open_target(letters_to(action), args[2], lldaf);
    } else {
        unf = open_source(letters_from(action), args[2], lldaf);
        drt = open_target(letters_to(action), args[1], lldaf);
    }
    zqdt4b(action, drt.unit, unf.unit, lldaf, header, headfd, totlin, errmes);
    show(std::string("headfd=") + (headfd ? "T" : "F") + " totlin=" + std::to_string(totlin) + " errmes=[" +
         errmes.str() + "]");
    close_opened(drt);
    close_opened(unf);
    return 0;
});

// ---- a character header of an "ha" file ----

harness::registrar ha_text_action("ha-text", [](const words& args) -> int {
    if (args.size() != 2) {
        std::cerr << "usage: harness ha-text FILE HEADER\n";
        return 2;
    }
    std::int32_t first = 0;
    zqunit("begin", first, errmes);
    const std::int32_t unit = open_binary(args[0]);
    char type = ' ';
    std::int32_t numdim = 0;
    std::array<std::int64_t, max_query_dims> dims{};
    std::int64_t total = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t length = 0;
    hahmdv3(unit, args[1], false, false, false, ' ', type, numdim, dims, total, basic, length, errmes);
    std::vector<ftext> strings(static_cast<std::size_t>(std::max<std::int64_t>(total, 1)),
                               ftext(static_cast<std::size_t>(std::max(length, 1))));
    ftext lname(70);
    std::int32_t nsread = 0, chl = 0;
    if (total > 0)
        getcvn(unit, args[1], strings, static_cast<std::int32_t>(strings.size()), 1, nsread, chl, lname, errmes);
    show("type=" + std::string(1, type) + " strings=" + std::to_string(total) + " length=" + std::to_string(length) +
         " lname=[" + std::string(basic.longname.trimmed()) + "]");
    for (std::int64_t k = 0; k < nsread; ++k) show("[" + std::string(strings[static_cast<std::size_t>(k)].full()) + "]");
    clseq(unit, "keep", errmes);
    return 0;
});

}  // namespace
