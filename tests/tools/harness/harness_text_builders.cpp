// Harness actions for the argument-list parser and the component arguments,
// over a small model held in memory:
//   sets     1 REG (NSW, VIC), 2 COM (AGRI, FOOD, MANU), 3 SUBCOM (MANU, AGRI)
//            a subset of COM, 4 IND (3 elements, names unknown), 5 SUBIND
//            (type "i", 2 elements) a subset of IND from its 2nd element,
//            6 TINY (MANU) a subset of SUBCOM, 7 BADSUB (X) whose map leads
//            outside COM;
//   variables X(REG,COM), Y, Z(IND), W(COM).
//
// "clas FLAGS MMARG ACTION LINE [ACTION LINE ...]": FLAGS holds "e" for
// element arguments allowed and "c" for the colon form ("-" for neither);
// the results are printed after each line as a "=>" line.
// "clcmpa MODE [ROOM] VNAME ARGS": MODE "rec" or "batch"; ARGS parsed by clas
// (action "w") or "-" for no arguments; ROOM the component array's length.
// "read_values MODE ORDER N1 N2 [STI]": an N1 x N2 array read from the
// terminal (or replayed from the Stored-input file STI) in ORDER.
// "write_array FILE ORDER SEP MCPROW FLAGS N1 [N2 ..]": the values 1, 2, ...
// of an array of those sizes written to FILE by the text array transfer;
// FLAGS: "u" set and element labels (size 2: REG, 3: COM, 1: COM's element
// FOOD, else IND), FILE "-" the terminal; "c" the sizes are arguments of X, "f" fixdim, "n" no
// label lines, "s" solutions, "h" a header and long name, "-" none.
// "read_array MODE FILE ORDER [N1 ..]": an array read back from FILE (its
// sizes found on the file when none are given) or, FILE "-", from the terminal.
// "hmd MODE TYPE FILE [cf]": the "how much data" statements of FILE, one
// after another up to the end of the file or a refusal; TYPE "-" lets the
// reader find the type, else the type expected; "cf" checks coefficients
// against the model's sets.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "harness.h"
#include "harness_units.h"
#include "hartext/r7rvtx.h"
#include "hartext/rwr7txs.h"
#include "hartext/txhmdf.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"
#include "hartext/clas.h"
#include "solution/choice/clcmpa.h"

namespace {

using platform::ftext;
using words = std::vector<std::string>;

std::vector<ftext> names(std::size_t length, std::initializer_list<const char*> values)
{
    std::vector<ftext> v;
    for (const char* s : values) v.emplace_back(length, s);
    return v;
}

struct harness_model {
    std::vector<ftext> stnam = names(12, {"REG", "COM", "SUBCOM", "IND", "SUBIND", "TINY", "BADSUB"});
    std::vector<std::int32_t> ssz{2, 3, 2, 3, 2, 1, 1};
    std::vector<char> stelst{'k', 'k', 'k', 'u', 'u', 'k', 'k'};
    std::vector<char> sttp{'n', 'n', 'n', 'n', 'i', 'n', 'n'};
    std::vector<std::int32_t> elad{1, 3, 6, 0, 0, 8, 9};
    std::vector<ftext> stel = names(12, {"NSW", "VIC", "AGRI", "FOOD", "MANU", "MANU", "AGRI", "MANU", "X"});
    // Records: SUBCOM in COM, SUBIND in IND, TINY in SUBCOM, BADSUB in COM.
    std::vector<std::int32_t> ssltsn{3, 5, 6, 7};
    std::vector<std::int32_t> ssbgsn{2, 4, 3, 2};
    std::vector<std::int32_t> ssios{0, 1, 0, 0};
    std::vector<std::int32_t> ssmpst{1, 0, 3, 4};
    std::vector<std::int32_t> ssmp{3, 1, 1, 9};
    std::vector<ftext> vcnam = names(15, {"X", "Y", "Z", "W"});
    std::vector<std::int32_t> vcnind{2, 0, 1, 1};
    std::vector<std::int32_t> vcstn{1, 2, 4, 2};
};

std::string flag(bool b) { return b ? "T" : "F"; }

void show(const std::string& text) { platform::units::write_line(platform::units::stdout_unit, text); }

struct parsed {
    std::int32_t narg = 0;
    std::vector<std::int32_t> arg = std::vector<std::int32_t>(15, 0);
    std::vector<ftext> arge = std::vector<ftext>(15, ftext(12));
    bool syntok = false, argok = false, fndend = false;
    std::int32_t endpos = 0;
};

// A clock that stands still, so that the end of a run reports no time.
platform::clock::manual_source still_clock;

void start(bool recovery)
{
    platform::clock::use_source(&still_clock);
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
    ftext errmes(80);
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno,
             errmes);
    zqsrec(recovery, errmes);
}

int clas_action(const words& args)
{
    if (args.size() < 4 || args.size() % 2 != 0) return 2;
    start(true);
    const harness_model m;
    const bool argeok = args[0].find('e') != std::string::npos;
    const bool cfchk = args[0].find('c') != std::string::npos;
    const auto mmarg = static_cast<std::int32_t>(std::stol(args[1]));
    parsed p;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        ftext errmes(80);
        clas(args[i], args[i + 1], {m.stnam, 7, "MMNST"}, 7, argeok, p.narg, {p.arg, mmarg, "MMARG"}, p.arge,
             {p.syntok, p.argok, p.fndend, p.endpos}, cfchk, errmes);
        std::string line = "=> narg=" + std::to_string(p.narg) + " arg=(";
        std::string elements;
        for (std::int32_t k = 0; k < std::min(p.narg, mmarg); ++k) {
            line += (k ? "," : "") + std::to_string(p.arg[static_cast<std::size_t>(k)]);
            elements += (k ? "," : "") + p.arge[static_cast<std::size_t>(k)].str();
        }
        show(line + ") arge=(" + elements + ") syntok=" + flag(p.syntok) + " argok=" + flag(p.argok) +
             " fndend=" + flag(p.fndend) + (p.fndend ? " endpos=" + std::to_string(p.endpos) : ""));
    }
    return 0;
}

int clcmpa_action(const words& args)
{
    if (args.size() != 3 && args.size() != 4) return 2;
    start(args[0] == "rec");
    const harness_model m;
    const std::size_t room = args.size() == 4 ? std::stoul(args[1]) : 20;
    const std::string& vname = args[args.size() - 2];
    const std::string& list = args.back();
    parsed p;
    ftext errmes(80);
    if (list != "-") {
        clas("w", list, {m.stnam, 7, "MMNST"}, 7, true, p.narg, {p.arg, 7, "MMARG"}, p.arge,
             {p.syntok, p.argok, p.fndend, p.endpos}, false, errmes);
        if (!p.syntok || !p.argok || !p.fndend) return show("=> argument list refused"), 0;
    }
    std::vector<std::int32_t> comps(room, 0);
    std::int32_t ncmp = 0;
    bool argok = false, isinc = false;
    const choice_support::set_tables sets{true,     {m.stnam, 8, "MMNST"}, 7,        {m.vcnind, 4, "DVCNIN"},
                                          {m.vcstn, 4, "DVCSTN"},          true,     m.ssz,
                                          m.stelst, m.sttp,                m.elad,   {m.stel, 9, "MMEL"},
                                          4,        4,                     m.ssltsn, m.ssbgsn,
                                          m.ssios,  m.ssmpst,              {m.ssmp, 4, "DSSMP"}, 4};
    clcmpa(vname, {{p.arg, 7, "MMARG"}, p.narg, p.arge}, sets, {4, m.vcnam, false, m.vcnam},
           {comps, static_cast<std::int32_t>(room), "MMNCPS"}, 0, {ncmp, argok, isinc}, errmes);
    std::string line = "=> argok=" + flag(argok);
    if (argok) {
        line += " isinc=" + flag(isinc) + " comps=";
        for (std::int32_t k = 0; k < ncmp; ++k) line += (k ? " " : "") + std::to_string(comps[static_cast<std::size_t>(k)]);
    }
    show(line);
    return 0;
}

int read_values_action(const words& args)
{
    if (args.size() != 4 && args.size() != 5) return 2;
    start(args[0] == "rec");
    ftext errmes(80);
    if (args.size() == 5) {
        constexpr std::int32_t sti_unit = 61;
        harness::take_unit(sti_unit);
        namespace units = platform::units;
        if (units::open(sti_unit, {.name = args[4], .status = units::file_status::old,
                                   .action = units::file_action::read}) != units::ios_ok)
            return show("harness: cannot open " + args[4]), 2;
        zqssti("u", sti_unit, errmes);
    }
    const std::array<std::int32_t, 7> size{static_cast<std::int32_t>(std::stol(args[2])),
                                           static_cast<std::int32_t>(std::stol(args[3])), 1, 1, 1, 1, 1};
    std::vector<float> work(static_cast<std::size_t>(size[0] * size[1]), 0.0f);
    bool doneok = false;
    r7rvtx(0, args[1], size, 2, work, static_cast<std::int32_t>(work.size()), 1, doneok, errmes);
    std::string line = "=> doneok=" + flag(doneok) + " values=";
    for (const float v : work) {
        char text[32];
        std::snprintf(text, sizeof text, " %g", static_cast<double>(v));
        line += text;
    }
    show(line);
    return 0;
}

std::string joined(std::span<const std::int32_t> values, std::int32_t n)
{
    std::string s;
    for (std::int32_t k = 0; k < n; ++k) s += (k ? " " : "") + std::to_string(values[static_cast<std::size_t>(k)]);
    return s;
}

int hmd_action(const words& args)
{
    if (args.size() != 3 && args.size() != 4) return 2;
    start(args[0] == "rec");
    const harness_model m;
    const bool cfchk = args.size() == 4 && args[3] == "cf";
    constexpr std::int32_t text_unit = 64;
    namespace units = platform::units;
    harness::take_unit(text_unit);
    if (units::open(text_unit, {.name = args[2], .status = units::file_status::old, .action = units::file_action::read}) !=
        units::ios_ok)
        return show("harness: cannot open " + args[2]), 2;
    const std::vector<std::int64_t> set_sizes(m.ssz.begin(), m.ssz.end());
    for (int statement = 0; statement < 20; ++statement) {
        std::vector<std::int32_t> dimsz(15, 0);
        std::int32_t numdim = 0, lengthstrings = 0, narg = 0;
        ftext dattp(1, args[1] == "-" ? " " : args[1]);
        ftext dftopt(3), header(4), lname(70), csname(12), argstring(40), errmes(80);
        bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false, argfound = false,
             argok = false;
        parsed p;
        txhmdf2(text_unit, args[1] != "-",
                {dimsz, numdim, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd, lname, cffnd, csname},
                {cfchk, {m.stnam, 7, "MDSTNM"}, 7, set_sizes}, {argfound, argok, narg, p.arg, p.arge, argstring},
                errmes);
        if (imeof && isok) return show("=> end of the statements"), 0;
        std::string line = "=> isok=" + flag(isok) + " sizes=(" + joined(dimsz, numdim) + ") type=" + dattp.str() +
                           " order=" + dftopt.str();
        if (lengthstrings != 0) line += " length=" + std::to_string(lengthstrings);
        if (hdfnd) line += " header=[" + std::string(header.full()) + "]";
        if (lnfnd) line += " longname=[" + lname.str() + "]";
        if (cffnd) line += " coefficient=" + csname.str();
        if (argfound) line += " args=" + argstring.str() + " arg=(" + joined(p.arg, narg) + ") argok=" + flag(argok);
        if (!errmes.is_blank()) line += " errmes=[" + errmes.str() + "]";
        show(line);
        if (!isok) return 0;
    }
    return 0;
}

bool has(const std::string& flags, char c) { return flags.find(c) != std::string::npos; }

int write_array_action(const words& args)
{
    if (args.size() < 6) return 2;
    start(true);
    const harness_model m;
    const std::string& flags = args[4];
    std::array<std::int32_t, 7> n{1, 1, 1, 1, 1, 1, 1}, stn{}, eln{};
    for (std::size_t k = 5; k < args.size() && k < 12; ++k) n[k - 5] = static_cast<std::int32_t>(std::stol(args[k]));
    for (std::size_t k = 0; k < 7; ++k) {
        stn[k] = n[k] == 2 ? 1 : n[k] == 3 || n[k] == 1 ? 2 : 4;
        eln[k] = n[k] == 1 ? 2 : 0;
    }
    std::int64_t count = 1;
    for (const auto v : n) count *= v;
    std::vector<float> vect(static_cast<std::size_t>(std::max<std::int64_t>(count, 1)));
    for (std::size_t k = 0; k < vect.size(); ++k) vect[k] = static_cast<float>(k + 1);
    std::vector<float> arr(1);
    // FILE "-" is the terminal.
    const std::int32_t text_unit = args[0] == "-" ? 0 : 64;
    namespace units = platform::units;
    if (text_unit != 0) {
        harness::take_unit(text_unit);
        if (units::open(text_unit, {.name = args[0], .status = units::file_status::replace}) != units::ios_ok) return 2;
    }
    ftext dftopt(3, args[1]);
    ftext errmes(80);
    bool doneok = false;
    const auto csdim = has(flags, 'c') ? static_cast<std::int32_t>(args.size() - 5) : 0;
    const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    const std::string_view datsep = args[2] == "tab" ? std::string_view("\t") : std::string_view(args[2]);
    const r7txs_options how{.acttp = "w", .actun = text_unit, .avch = "v", .knosz = true, .fixdim = has(flags, 'f'),
                            .csdim = csdim, .datsep = datsep, .solnfl = has(flags, 's'),
                            .mcprow = static_cast<std::int32_t>(std::stol(args[3])), .neltx = has(flags, 'n'),
                            .usesei = has(flags, 'u'), .csname = "X", .report = true, .wrhdln = has(flags, 'h'),
                            .wrhead = "ABCD", .wrlnm = "Some long name"};
    rwr7txs(how, ones, arr, ones, {vect, static_cast<std::int32_t>(vect.size()), "DVCTOR"}, 1, n, dftopt, stn, eln,
            {7, m.stnam, m.stelst, m.elad, 9, m.stel}, doneok, errmes);
    if (text_unit != 0) units::close(text_unit);
    show("=> doneok=" + flag(doneok));
    return 0;
}

int read_array_action(const words& args)
{
    if (args.size() < 3) return 2;
    start(args[0] == "rec");
    const harness_model m;
    const bool known = args.size() > 3;
    std::array<std::int32_t, 7> n{1, 1, 1, 1, 1, 1, 1};
    for (std::size_t k = 3; k < args.size() && k < 10; ++k) n[k - 3] = static_cast<std::int32_t>(std::stol(args[k]));
    constexpr std::int32_t text_unit = 64;
    std::int32_t unit = 0;
    namespace units = platform::units;
    if (args[1] != "-") {
        unit = text_unit;
        harness::take_unit(text_unit);
        if (units::open(text_unit, {.name = args[1], .status = units::file_status::old, .action = units::file_action::read}) != units::ios_ok)
            return 2;
    }
    std::vector<float> vect(64, 0.0f), arr(1);
    ftext dftopt(3, args[2]);
    ftext errmes(80);
    bool doneok = false;
    const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    const r7txs_options how{.acttp = "r", .actun = unit, .avch = "v", .knosz = known, .fixdim = false, .csdim = 0,
                            .datsep = " ", .solnfl = false, .mcprow = 0, .neltx = true, .usesei = false,
                            .csname = "X", .report = true, .wrhdln = false, .wrhead = " ", .wrlnm = " "};
    rwr7txs(how, ones, arr, ones, {vect, 64, "DVCTOR"}, 1, n, dftopt, {}, {}, {7, m.stnam, m.stelst, m.elad, 9, m.stel},
            doneok, errmes);
    std::string line = "=> doneok=" + flag(doneok) + " order=" + dftopt.str() + " sizes=" + joined(n, 7) + " values=";
    std::int64_t count = 1;
    for (const auto v : n) count *= v;
    for (std::int64_t k = 0; doneok && k < count && k < 64; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, " %g", static_cast<double>(vect[static_cast<std::size_t>(k)]));
        line += text;
    }
    show(line);
    return 0;
}

harness::registrar write_array_reg("write_array", write_array_action);
harness::registrar read_array_reg("read_array", read_array_action);
harness::registrar clas_reg("clas", clas_action);
harness::registrar hmd_reg("hmd", hmd_action);
harness::registrar read_values_reg("read_values", read_values_action);
harness::registrar clcmpa_reg("clcmpa", clcmpa_action);

}  // namespace
