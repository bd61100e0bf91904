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
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/zq_callinfo.h"
#include "harness.h"
#include "harness_units.h"
#include "hartext/r7rvtx.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"
#include "solution/clas.h"
#include "solution/clcmpa.h"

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
        clas(args[i], args[i + 1], 7, 7, m.stnam, argeok, mmarg, p.narg, p.arg, p.arge, p.syntok, p.argok, p.fndend,
             p.endpos, cfchk, errmes);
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
        clas("w", list, 7, 7, m.stnam, true, 7, p.narg, p.arg, p.arge, p.syntok, p.argok, p.fndend, p.endpos, false,
             errmes);
        if (!p.syntok || !p.argok || !p.fndend) return show("=> argument list refused"), 0;
    }
    std::vector<std::int32_t> comps(room, 0);
    std::int32_t ncmp = 0;
    bool argok = false, isinc = false;
    clcmpa(vname, 7, p.narg, p.arg, p.arge, 8, 7, m.stnam, m.ssz, m.stelst, m.sttp, m.elad, 4, m.vcnam, m.vcnind,
           4, m.vcstn, 9, m.stel, 4, 4, m.ssltsn, m.ssbgsn, m.ssios, m.ssmpst, 4, 4, m.ssmp,
           static_cast<std::int32_t>(room), "MMNCPS", 0, comps, ncmp, false, m.vcnam, argok, isinc, errmes);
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

harness::registrar clas_reg("clas", clas_action);
harness::registrar read_values_reg("read_values", read_values_action);
harness::registrar clcmpa_reg("clcmpa", clcmpa_action);

}  // namespace
