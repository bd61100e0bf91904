// Harness actions for the line reader, the number lists, the prompts and the
// file prompt. "input STEP STEP ..." runs its steps in order; each step is
// one word, its name and arguments separated by ':' ("sti:a:run.sti",
// "ints:3:1:1:3"). Answers read are printed as "=> [answer]" lines between
// the terminal text of the library.
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/zq_output.h"
#include "files/opsfl.h"
#include "harness.h"
#include "harness_steps.h"
#include "harness_units.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqinput.h"
#include "runctl/zqnumlist.h"
#include "runctl/zq_time.h"
#include "runctl/zqprompt.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using words = std::vector<std::string>;

// Turns each step word into one call of the input, prompt or file routines and prints what came
// back. The table in steps links a step name to a function, which receives the remaining words as
// its arguments and converts them itself. Steps share the unit numbers below, the answer length
// and the run control state of the library, so their order matters: a text file has to be opened
// before lines are read from it. The clock is fixed before the first step runs.
constexpr std::int32_t sti_unit = 61;
constexpr std::int32_t sif_unit = 62;
constexpr std::int32_t log_unit = 63;
constexpr std::int32_t text_unit = 64;
// Shared by append and the three file prompt steps; each closes it before it ends, so the next one
// can use it again.
constexpr std::int32_t open_unit = 65;

// Width of the answer buffer for inc2, incf and incs. A len step changes it for the steps that
// follow; ansck keeps its own width of 1.
std::size_t answer_length = 20;

// Throws when the word does not start with a number, while text after the digits is ignored: "12x"
// gives 12.
std::int32_t number(const std::string& word) { return static_cast<std::int32_t>(std::stol(word)); }
// Exactly "y" counts as yes; "Y", "yes" and an empty word all give false.
bool yes(const std::string& word) { return word == "y"; }

void show(const std::string& text) { units::write_line(units::stdout_unit, text); }
void show_errmes(const ftext& errmes)
{
    if (!errmes.is_blank()) show("errmes=[" + errmes.str() + "]");
}

// A failed open is only reported in the output. The function returns nothing, so the calling step
// still goes on to its library routine.
void open_file(std::int32_t unit, const std::string& name, units::file_status status, units::file_action action)
{
    harness::take_unit(unit);
    units::open_spec spec{.name = name, .status = status, .action = action};
    if (units::open(unit, spec) != units::ios_ok) show("harness: cannot open " + name);
}

// --- run control ------------------------------------------------------------

void batch(const words&)
{
    ftext errmes(80);
    zqsrec(false, errmes);
}

void stored_input(const words& w)
{
    ftext errmes(80);
    // With "a" the stored input file is opened for writing as well as reading; any other word
    // opens it for reading only. The word itself is passed on to zqssti unchanged.
    const bool add = w.at(0) == "a";
    open_file(sti_unit, w.at(1), units::file_status::old, add ? units::file_action::readwrite : units::file_action::read);
    zqssti(w.at(0), sti_unit, errmes);
}

void recording(const words& w)
{
    ftext errmes(80);
    open_file(sif_unit, w.at(0), units::file_status::replace, units::file_action::readwrite);
    zqssif(true, sif_unit, errmes);
}

void logging(const words& w)
{
    ftext errmes(80);
    open_file(log_unit, w.at(0), units::file_status::replace, units::file_action::readwrite);
    zqslog(true, log_unit, w.at(1), errmes);
}

// --- lines --------------------------------------------------------------------

void read_lines(std::int32_t unit, std::int32_t count)
{
    ftext errmes(80);
    for (std::int32_t i = 0; i < count; ++i) {
        // A new buffer and flag for each line, so nothing of the previous answer can show in this
        // one. The loop does not stop when doneok stays false, so count lines are printed in any
        // case.
        ftext answer(answer_length);
        bool doneok = false;
        zqinc2(unit, answer, doneok, errmes);
        show("=> [" + std::string(answer.full()) + "]" + (doneok ? "" : " doneok=F"));
    }
    // One errmes serves all the reads, so it is shown once, after the last line.
    show_errmes(errmes);
}

void prompt(const words& w) { zq_output::zq_to_out_1("t", 0, m_str::str(w.at(0))); }

// "append:FILE:TYPE": opens the file for writing, moves to its end with
// endseq and appends a line, a record or one byte, by the type.
void append(const words& w)
{
    const std::string& type = w.at(1);
    units::open_spec spec{.name = w.at(0), .status = units::file_status::old, .action = units::file_action::readwrite};
    // Three ways to open: "formatted" keeps the default form, "unformatted" changes the form
    // alone, and "header" also takes stream access, which the single byte written below needs.
    // Another word opens the file as unformatted but writes nothing.
    if (type != "formatted") spec.form = units::file_form::unformatted;
    if (type == "header") spec.access = units::file_access::stream;
    harness::take_unit(open_unit);
    if (units::open(open_unit, spec) != units::ios_ok) show("harness: cannot open " + w.at(0));
    ftext errmes(80);
    bool endok = false;
    // Has to come between the open and the write, since it moves to the end of the file. The write
    // follows whatever endok says; the flag is only printed.
    endseq(open_unit, type, endok, errmes);
    if (type == "formatted") units::write_line(open_unit, "appended");
    if (type == "unformatted") units::write_record(open_unit, "appended", 8);
    if (type == "header") units::write_bytes(open_unit, "X", 1);
    units::close(open_unit);
    show(std::string("endok=") + (endok ? "T" : "F"));
}

void toac(const words& w)
{
    const std::int32_t dim = number(w.at(2));
    std::vector<ftext> lines;
    for (std::int32_t i = 1; i <= dim; ++i) lines.emplace_back(12, " line " + std::to_string(i));
    ftext errmes(80);
    zqtoac("t", 0, dim, lines, number(w.at(0)), number(w.at(1)), errmes);
}

// --- numbers ------------------------------------------------------------------

template <class T>
void show_values(const std::vector<T>& values)
{
    std::ostringstream out;
    out << "=>";
    for (const T& v : values) out << ' ' << v;
    show(out.str());
}

// "ints|reals|doubles:NUMBER:ST:JUMP:DIM[:STYLE[:UNIT]]": a list from the
// input, or with a style from the text unit (or the unit given).
void number_list(const std::string& kind, const words& w)
{
    const std::int64_t n = number(w.at(0));
    const std::int64_t st = number(w.at(1));
    const std::int64_t jump = number(w.at(2));
    const std::int64_t dim = number(w.at(3));
    // The number of words picks the source: four read from unit 0, a fifth (the style) switches to
    // the text unit, and a sixth names the unit. So "3:1:1:3" reads three numbers from the input
    // with style "zq".
    const std::int32_t unit = w.size() > 5 ? number(w[5]) : w.size() > 4 ? text_unit : 0;
    const std::string style = w.size() > 4 ? w[4] : "zq";
    // The routine takes all three arrays at once, so the two kinds not asked for get a single
    // unused element. For "ints" with a dim of 3 the sizes are 1, 1 and 3. The dim must not be
    // negative, as it is cast to an unsigned size. Elements start at zero, so those the routine
    // does not fill print as 0.
    std::vector<float> singles(kind == "reals" ? static_cast<std::size_t>(dim) : 1);
    std::vector<double> doubles(kind == "doubles" ? static_cast<std::size_t>(dim) : 1);
    std::vector<std::int32_t> ints(kind == "ints" ? static_cast<std::size_t>(dim) : 1);
    bool doneok = false;
    ftext errmes(80);
    // The start goes before the number here, the reverse of their order in the step word.
    zqinrdia(unit, style, kind == "reals", static_cast<std::int64_t>(singles.size()), singles, kind == "doubles",
             static_cast<std::int64_t>(doubles.size()), doubles, kind == "ints", dim, ints, st, n, jump, doneok,
             errmes);
    show(std::string("doneok=") + (doneok ? "T" : "F"));
    if (kind == "reals") show_values(singles);
    if (kind == "doubles") show_values(doubles);
    if (kind == "ints") show_values(ints);
}

// --- prompts ------------------------------------------------------------------

void bet(const words& w)
{
    // Printed even if the routine reports an error, in which case a 0 may just be this starting
    // value.
    std::int32_t value = 0;
    ftext errmes(80);
    zqbet(number(w.at(0)), number(w.at(1)), value, errmes);
    show("=> " + std::to_string(value));
}

void choice(const words& w)
{
    ftext answer(1);
    ftext errmes(80);
    ansck(answer, w.at(0), errmes);
    show("=> [" + std::string(answer.full()) + "]");
}

void incs(const words&)
{
    ftext answer(answer_length);
    ftext errmes(80);
    zqincs(answer, errmes);
    show("=> [" + std::string(answer.full()) + "]");
}

void innt(const words&)
{
    std::int32_t value = 0;
    ftext errmes(80);
    zqinnt(value, errmes);
    show("=> " + std::to_string(value));
}

// --- file prompts -------------------------------------------------------------

void show_opened(const ftext& name, std::int32_t length, bool openok)
{
    // The whole buffer is printed between the brackets, so the padding up to the length asked for
    // in the step is visible.
    show("=> openok=" + std::string(openok ? "T" : "F") + " [" + std::string(name.full()) + "] " +
         std::to_string(length));
    // Closed whether or not the open succeeded, which frees the unit for the next file step.
    units::close(open_unit);
}

// "opsfl:KNOWN:NAME:STATUS:TYPE:APPSUF:SUFFIX:OFFDEF:DEFNM:FTFAIL:USNAMLEN"
void prompt_file(const words& w)
{
    // The last word sets the size of the name buffer, so a script can try names that barely fit.
    // All ten words must be given, because at() throws on a missing one.
    ftext usnam(static_cast<std::size_t>(number(w.at(9))));
    std::int32_t lusnam = 0;
    std::int32_t acrecl = 0;
    bool openok = false;
    ftext errmes(80);
    harness::take_unit(open_unit);
    // Words 0, 4, 6 and 8 are y/n flags and the others are passed as text. The record length is
    // given as 0, and acrecl is received but not printed.
    opsfl(open_unit, yes(w.at(0)), w.at(1), w.at(2), w.at(3), yes(w.at(4)), w.at(5), yes(w.at(6)), w.at(7), 0, acrecl,
          usnam, lusnam, yes(w.at(8)), openok, errmes);
    show_opened(usnam, lusnam, openok);
}

void open_with_suffix(const words& w)
{
    ftext fname(static_cast<std::size_t>(number(w.at(3))));
    bool openok = false;
    ftext errmes(80);
    harness::take_unit(open_unit);
    opapps(open_unit, w.at(0), w.at(1), w.at(2), fname, openok, errmes);
    // Unlike opsfl, this routine returns no length, so it is taken from the name without its
    // trailing blanks.
    show_opened(fname, static_cast<std::int32_t>(fname.len_trim()), openok);
}

void open_full_name(const words& w)
{
    ftext fname(static_cast<std::size_t>(number(w.at(2))));
    bool openok = false;
    ftext errmes(80);
    harness::take_unit(open_unit);
    opfile(open_unit, w.at(0), w.at(1), fname, openok, errmes);
    show_opened(fname, static_cast<std::int32_t>(fname.len_trim()), openok);
}

const harness::step_table& steps()
{
    // Built on the first call and kept for the run. A new step needs an entry here, and its name
    // need not match the function: "ansck" runs choice.
    static const harness::step_table table{
        {"batch", batch},
        {"sti", stored_input},
        {"sif", recording},
        {"log", logging},
        {"len", [](const words& w) { answer_length = static_cast<std::size_t>(number(w.at(0))); }},
        {"inc2", [](const words& w) { read_lines(0, number(w.at(0))); }},
        {"text", [](const words& w) {
             // The file stays open after this step, so incf steps and number lists with a style
             // read on from where the last one stopped.
             open_file(text_unit, w.at(0), units::file_status::old, units::file_action::read);
         }},
        {"incf", [](const words& w) { read_lines(text_unit, number(w.at(0))); }},
        {"prompt", prompt},
        {"append", append},
        {"toac", toac},
        {"ints", [](const words& w) { number_list("ints", w); }},
        {"reals", [](const words& w) { number_list("reals", w); }},
        {"doubles", [](const words& w) { number_list("doubles", w); }},
        {"bet", bet},
        {"ansck", choice},
        {"incs", incs},
        {"innt", innt},
        {"opsfl", prompt_file},
        {"opapps", open_with_suffix},
        {"opfile", open_full_name},
    };
    return table;
}

harness::registrar input_action("input", [](const words& args) -> int {
    // Comes before the steps so that the start time and any time they ask for come from the same
    // fixed clock.
    harness::fixed_clock_start();
    return harness::run_steps(steps(), "input", args);
});

}  // namespace

namespace harness {

void fixed_clock_start()
{
    // Static because the clock is handed its address and goes on using it after this function
    // returns.
    static platform::clock::manual_source fixed;
    fixed.time = {2026, 12, 21, 9, 0, 0, 0};
    platform::clock::use_source(&fixed);
    ftext errmes(80);
    // Sets the start of the run from the current clock, so it must follow use_source; otherwise
    // the start would be real time while later readings are fixed.
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno,
             errmes);
}

}  // namespace harness
