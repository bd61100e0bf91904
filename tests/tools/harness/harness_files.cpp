// Harness actions for the file routines. "files STEP STEP ..." runs its steps
// in order; each step is one word, its name and arguments separated by '|'
// ("open|51|run.txt|old|formatted", "join|unix|/work|../a.txt"). Results are
// printed as "=> ..." lines between the terminal text of the library.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/termination.h"
#include "files/zq_binary.h"
#include "files/zq_close.h"
#include "files/zq_creation.h"
#include "files/zq_file_names.h"
#include "files/zq_open.h"
#include "files/zq_report_lines.h"
#include "files/zq_unit_table.h"
#include "harness.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/nd_random_number.h"
#include "runctl/zq_system.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

// Shared by the start-up calls and the steps. echo_step and suffix_step do not print it, so a
// message they leave appears with the next step that calls show_errmes.
ftext errmes(70);

std::int32_t number(const std::string& word) { return static_cast<std::int32_t>(std::stol(word)); }
void show(const std::string& text) { units::write_line(units::stdout_unit, "=> " + text); }
void show_errmes()
{
    if (!errmes.is_blank()) show("errmes=[" + errmes.str() + "]");
    // Without this, a message would be printed again by later steps that had no error.
    errmes.blank();
}

// Takes units from the table until the given one is handed out.
std::int32_t unit_of(const std::string& word)
{
    const std::int32_t wanted = number(word);
    // Index of the unit in unitalloc: the first unit after the offset has slot 0. A number at or
    // below the offset turns into a huge unsigned value, so the loop is skipped and the number is
    // returned unchanged.
    const auto slot = static_cast<std::size_t>(wanted - zqbas1_variables::first_unit_offset - 1);
    // A separate text keeps messages from taking units out of the open step's result.
    ftext own(70);
    // A unit already handed out ends the loop at once, so opening the same unit again takes no new
    // one.
    while (slot < zqbas1_variables::unitalloc.size() && !zqbas1_variables::unitalloc[slot]) {
        std::int32_t u = 0;
        zqunit("new", u, own);
    }
    return wanted;
}

void open_step(const words& w)
{
    const std::int32_t unit = unit_of(w.at(0));
    std::int32_t acrecl = 0;
    bool openok = false;
    // The fifth word is optional and counts as 0 when absent.
    opsfpn(unit, w.at(1), w.at(2), w.at(3), w.size() > 4 ? number(w[4]) : 0, acrecl, openok, errmes);
    show(std::string("openok=") + (openok ? "T" : "F") + " acrecl=" + std::to_string(acrecl));
    show_errmes();
}

void close_step(const words& w)
{
    clseq(number(w.at(0)), w.at(1), errmes);
    show_errmes();
}

void echo_step(const words& w)
{
    // Only "y" switches a setting on; any other word switches it off. Both words are required.
    zqsefo(w.at(0) == "y", errmes);
    zqseci(w.at(1) == "y", errmes);
}

void creation_step(const words& w)
{
    wrcref(number(w.at(0)), w.at(1), w.at(2), errmes);
    show_errmes();
}

void show_creation_step(const words& w)
{
    rwcre2(number(w.at(0)), 0, w.at(1), errmes);
    show_errmes();
}

// Only the first piece after the unit is written, because a bar in the text splits it:
// "write|51|a|b" writes a.
void write_step(const words& w) { units::write_line(number(w.at(0)), w.at(1)); }

void read_step(const words& w)
{
    std::string line;
    const int ios = units::read_line(number(w.at(0)), line);
    // The status is printed rather than acted on, so reading past the end is an ordinary result
    // line and the run goes on.
    show("read ios=" + std::to_string(ios) + " [" + line + "]");
}

void suffix_step(const words& w)
{
    ftext suffix(number(w.at(1)));
    std::int32_t lsuf = 0;
    zqsuf(w.at(0), suffix, lsuf, errmes);
    show("[" + std::string(suffix.full()) + "] " + std::to_string(lsuf));
}

void join_step(const words& w)
{
    // The system word has to be in place before zqflpn joins the names.
    set_zqwopsys_word(w.at(0));
    ftext full(512);
    zqflpn(w.at(1), w.size() > 2 ? w[2] : "", full, errmes);
    show("[" + full.str() + "]");
    show_errmes();
}

void list_step(const words& w)
{
    std::vector<std::string> names;
    // Looks at one level only and counts subdirectories as entries too. A missing directory makes
    // the iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(w.at(0)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    show("files in " + w.at(0) + ": " + std::to_string(names.size()));
}

void end_step(const words&)
{
    ftext blank(70);
    termination::zqstop(blank);
}

std::map<std::string, std::function<void(const words&)>>& steps()
{
    static std::map<std::string, std::function<void(const words&)>> table{
        {"open", open_step},   {"close", close_step},   {"echo", echo_step},     {"wrcref", creation_step},
        {"rwcre2", show_creation_step}, {"write", write_step}, {"read", read_step}, {"suffix", suffix_step},
        {"join", join_step},   {"ls", list_step},       {"end", end_step},
    };
    return table;
}

words split_step(const std::string& word)
{
    words parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = word.find('|', start);
        // At the last piece bar is npos, and the huge count makes substr take the rest. Empty
        // pieces are kept, so "join|unix||a" has an empty third part, and even an empty word
        // yields one part for the lookup by parts[0].
        parts.push_back(word.substr(start, bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

// A clock that stands still and waits that cost nothing.
platform::clock::manual_source still_clock;

harness::registrar files_action("files", [](const words& args) -> int {
    // The fixed clock must be in use before zqielaps records the start of the run, or that start
    // would come from another clock.
    platform::clock::use_source(&still_clock);
    nd_random_number::seed_random();
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno,
             errmes);
    std::int32_t unit = 0;
    // The unit table must be started before a step asks it for units through unit_of.
    zqunit("begin", unit, errmes);
    for (const std::string& word : args) {
        const words parts = split_step(word);
        const auto found = steps().find(parts[0]);
        if (found == steps().end()) {
            std::cerr << "harness: unknown files step " << parts[0] << '\n';
            // Ends the run at the first unknown name; earlier steps have already taken effect.
            return 2;
        }
        found->second(words(parts.begin() + 1, parts.end()));
    }
    return 0;
});

}  // namespace
