// Harness actions for the marker headers and the closing of new header-array
// files. "har4b STEP STEP ..." runs its steps in order; each step is one
// word, its name and arguments separated by '|' ("new|60|out.har",
// "close|60|keep"). Results are printed as "=> ..." lines between the
// terminal text of the library.
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/zq_open.h"
#include "files/zq_unit_table.h"
#include "har/close_new_files.h"
#include "har/har_classic_put.h"
#include "har/marker_headers.h"
#include "harness.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

ftext errmes(70);

void show(const std::string& text) { units::write_line(units::stdout_unit, "=> " + text); }
void show_errmes()
{
    if (!errmes.is_blank()) show("errmes=[" + errmes.str() + "]");
    errmes.blank();
}

// The next unit of the table.
std::int32_t new_unit()
{
    std::int32_t unit = 0;
    zqunit("new", unit, errmes);
    return unit;
}

// Opens a file through the opener on a new unit: name, status, type word.
void open_step(const words& w, std::int32_t& unit)
{
    unit = new_unit();
    std::int32_t acrecl = 0;
    bool openok = false;
    opsfpn(unit, w.at(0), w.at(1), w.at(2), 0, acrecl, openok, errmes);
    bool ishafile = false;
    zqbas1_procedures::getzqishafile(unit, ishafile, errmes);
    show(std::string("openok=") + (openok ? "T" : "F") + " header-array=" + (ishafile ? "T" : "F"));
    show_errmes();
}

void marker_step(const words& w, std::int32_t unit)
{
    ftext value(2, w.at(0));
    zqflwt("wr", unit, value, errmes);
    show_errmes();
}

void form_step(std::int32_t unit)
{
    ftext value(2);
    zqflwt("rd", unit, value, errmes);
    show("form=" + std::string(value.full()));
    show_errmes();
}

// A character header of one string.
void putcv_step(const words& w, std::int32_t unit)
{
    const std::vector<ftext> strings{ftext(w.at(1).size(), w.at(1))};
    putcv(unit, w.at(0), strings, 1, 1, 1, static_cast<std::int32_t>(w.at(1).size()), "A header", errmes);
    show_errmes();
}

// A sequential file of headers, each a name record and one integer array.
void write4b_step(const words& w)
{
    units::open_spec spec{.name = w.at(0),
                          .status = units::file_status::replace,
                          .access = units::file_access::sequential,
                          .form = units::file_form::unformatted};
    const std::int32_t unit = new_unit();
    units::open(unit, spec);
    for (std::size_t k = 1; k < w.size(); ++k) {
        units::write_record(unit, w[k].data(), w[k].size());
        const std::int32_t fields[4] = {1, 1, 1, static_cast<std::int32_t>(k)};
        units::write_record(unit, {{"    ", 4}, {fields, sizeof fields}});
    }
    units::close(unit);
}

void policy_step(const words& w)
{
    ftext dupfat(1, w.at(0));
    ftext dupocc(1, "n");
    zqdphs("s", dupfat, dupocc, 0, errmes);
    show_errmes();
}

void close_step(const words& w, std::int32_t unit)
{
    if (w.at(1) == "ha")
        clnwhf(unit, w.at(0), errmes);
    else
        clnw4bh4(unit, w.at(0), false, errmes);
    show_errmes();
}

words split_step(const std::string& word)
{
    words parts;
    std::istringstream in(word);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
    return parts;
}

harness::registrar har4b_action("har4b", [](const words& args) -> int {
    std::int32_t unit = 0;
    zqunit("begin", unit, errmes);
    const std::map<std::string, std::function<void(const words&)>> steps{
        {"open", [&](const words& w) { open_step(w, unit); }},
        {"marker", [&](const words& w) { marker_step(w, unit); }},
        {"form", [&](const words&) { form_step(unit); }},
        {"putcv", [&](const words& w) { putcv_step(w, unit); }},
        {"write4b", write4b_step},
        {"policy", policy_step},
        {"close", [&](const words& w) { close_step(w, unit); }},
    };
    for (const std::string& word : args) {
        const words parts = split_step(word);
        const auto found = steps.find(parts[0]);
        if (found == steps.end()) {
            std::cerr << "harness: unknown har4b step " << parts[0] << '\n';
            return 2;
        }
        found->second(words(parts.begin() + 1, parts.end()));
    }
    return 0;
});

}  // namespace
