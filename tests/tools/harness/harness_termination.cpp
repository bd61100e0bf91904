// Harness actions for the call-information stack, the registered files, the
// error stop, the end of the run and the error reports. Each action runs its
// arguments as a small script of steps, so that one process can set up a
// state and then end the run.
#include <cfenv>
#include <fstream>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/termination_mslave.h"
#include "core/termination_reports.h"
#include "core/termination_seams.h"
#include "core/termination_testit.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "core/zqbas1_variables.h"
#include "harness.h"
#include "harness_units.h"
#include "modelgen/krgdum.h"
#include "platform/clock.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"

namespace {

using args_t = std::vector<std::string>;

// Steps of a script: each takes its fixed number of words.
struct step {
    std::size_t words;
    std::function<void(const args_t&)> run;
};

int run_script(const std::map<std::string, step>& steps, const args_t& args)
{
    for (std::size_t k = 0; k < args.size();) {
        const auto found = steps.find(args[k]);
        if (found == steps.end()) {
            std::cerr << "harness: unknown step " << args[k] << '\n';
            return 2;
        }
        if (k + 1 + found->second.words > args.size()) {
            std::cerr << "harness: step " << args[k] << " needs " << found->second.words << " words\n";
            return 2;
        }
        found->second.run(args_t(args.begin() + static_cast<long>(k) + 1,
                                 args.begin() + static_cast<long>(k + 1 + found->second.words)));
        k += 1 + found->second.words;
    }
    return 0;
}

// The main program's end with its error text of 70 characters.
[[noreturn]] void end_run(const std::string& text)
{
    platform::ftext errmes(70, text);
    termination::zqstop(errmes);
}

void show_errmes(const platform::ftext& errmes) { std::cout << "errmes=[" << errmes.full() << "]\n"; }

// --- call-information stack -------------------------------------------

std::list<std::string> pushed_names;  // the name objects on the stack, top last
// A CPU clock that moves on by a fixed step at each reading.
struct stepping_clock : platform::clock::manual_source {
    float seconds = 0.0F;
    float step = 0.0F;
    double cpu_seconds() override
    {
        const float now = seconds;
        seconds += step;
        return now;
    }
} fake_clock;

const std::map<std::string, step>& callinfo_steps()
{
    static const std::map<std::string, step> steps{
        {"init", {1, [](const args_t& a) { zq_callinfo::init_callinfo(0.1F, false, 5, {a[0]}); }}},
        {"init-none", {0, [](const args_t&) { zq_callinfo::init_callinfo(0.1F, false, 5, {}); }}},
        {"clock-ms", {1, [](const args_t& a) {
             fake_clock.step = std::stof(a[0]) / 1000.0F;
             platform::clock::use_source(&fake_clock);
         }}},
        {"push", {2, [](const args_t& a) {
             pushed_names.push_back(a[0]);
             zq_callinfo::callinfo_push(pushed_names.back(), std::stoi(a[1]));
         }}},
        {"pop", {1, [](const args_t& a) {
             zq_callinfo::callinfo_pop(pushed_names.back(), std::stoi(a[0]));
             pushed_names.pop_back();
         }}},
        {"pop-copy", {1, [](const args_t& a) {
             const std::string copy = pushed_names.back();
             zq_callinfo::callinfo_pop(copy, std::stoi(a[0]));
         }}},
        {"callstack", {1, [](const args_t& a) { zq_callinfo::print_callstack(a[0]); }}},
        {"summary", {0, [](const args_t&) { zq_callinfo::print_time_summary(); }}},
        {"depth", {0, [](const args_t&) { std::cout << "depth=" << zq_callinfo::depth() << '\n'; }}},
        {"end", {1, [](const args_t& a) { end_run(a[0]); }}},
    };
    return steps;
}

harness::registrar callinfo_action("callinfo", [](const args_t& args) { return run_script(callinfo_steps(), args); });

// --- registered files, error stop and end of run ----------------------

std::int32_t to_int(const std::string& s) { return static_cast<std::int32_t>(std::stol(s)); }

const std::map<std::string, std::int32_t>& error_types()
{
    static const std::map<std::string, std::int32_t> types{
        {"internal", termination::et_internal},
        {"message", termination::et_message},
        {"batch_input", termination::et_batch_input},
        {"internal_write", termination::et_internal_write},
        {"end_of_file", termination::et_end_of_file},
        {"write", termination::et_write},
        {"read", termination::et_read},
        {"allocate", termination::et_allocate},
        {"deallocate", termination::et_deallocate},
        {"none", 0},
    };
    return types;
}

// Opens a new file on the unit and registers it with "keep", as the opener does.
void open_new(std::int32_t unit, const std::string& name)
{
    harness::take_unit(unit);
    platform::units::open_spec spec;
    spec.name = name;
    spec.status = platform::units::file_status::new_file;
    platform::units::open(unit, spec);
    platform::units::write_line(unit, "contents");
    termination_types::add_file_handle(unit, "created", "keep", name);
}

void delete_on_outcome(std::string_view action, const args_t& a)
{
    open_new(to_int(a[0]), a[1]);
    bool dfro = true;
    std::int32_t unit = to_int(a[0]);
    platform::ftext name(512, a[1]);
    platform::ftext e(80);
    zqdfro(action, dfro, unit, name, e);
}

void raise_overflow()
{
    volatile double big = 1e308;
    volatile double product = big * 10.0;
    (void)product;
}

const std::map<std::string, step>& termination_steps()
{
    static const std::map<std::string, step> steps{
        // file UNIT ACTION NAME: opens a new file on the unit and registers it with ACTION.
        {"file", {3, [](const args_t& a) {
             open_new(to_int(a[0]), a[2]);
             termination_types::set_file_handle(to_int(a[0]), "created", a[1]);
         }}},
        // foreign UNIT NAME: a file opened and registered on a unit that the unit
        // table never handed out.
        {"foreign", {2, [](const args_t& a) {
             platform::units::open_spec spec;
             spec.name = a[1];
             spec.status = platform::units::file_status::new_file;
             platform::units::open(to_int(a[0]), spec);
             termination_types::add_file_handle(to_int(a[0]), "created", "keep", a[1]);
         }}},
        // action UNIT ACTION: changes the registered action of the unit.
        {"action", {2, [](const args_t& a) { termination_types::set_file_handle(to_int(a[0]), "created", a[1]); }}},
        {"batch", {0, [](const args_t&) {
             platform::ftext e(80);
             zqsrec(false, e);
         }}},
        // delete-on-outcome UNIT NAME, "so" (after success) or "se" (after an error).
        {"dro", {2, [](const args_t& a) { delete_on_outcome("so", a); }}},
        {"dre", {2, [](const args_t& a) { delete_on_outcome("se", a); }}},
        {"report", {2, [](const args_t& a) {
             open_new(to_int(a[0]), a[1]);
             platform::ftext e(80);
             zqsrpt(true, to_int(a[0]), e);
         }}},
        // log UNIT NAME CHANNEL
        {"log", {3, [](const args_t& a) {
             open_new(to_int(a[0]), a[1]);
             platform::ftext e(80);
             zqslog(true, to_int(a[0]), a[2], e);
         }}},
        {"close", {1, [](const args_t& a) { platform::units::close(to_int(a[0])); }}},
        {"marker", {1, [](const args_t& a) { termination_types::activate_error_handling(a[0]); }}},
        {"zqwrn", {2, [](const args_t& a) { termination::zqwrn(a[0], to_int(a[1])); }}},
        // nonfatal N: floating-point problems are warnings; N counted problems.
        {"nonfatal", {1, [](const args_t& a) {
             zqbas1_variables::arithmeticproblemfatal = false;
             zqbas1_variables::numberarithmeticproblemsfound = to_int(a[0]);
         }}},
        // servant FINISHED STOPFILE: the run is a servant with these two files.
        {"servant", {2, [](const args_t& a) {
             mslave::isslave = true;
             mslave::thisslavefinishedfile = a[0];
             mslave::thisslave_masterstopfile = a[1];
         }}},
        {"overflow", {0, [](const args_t&) { raise_overflow(); }}},
        {"invalid", {0, [](const args_t&) { std::feraiseexcept(FE_INVALID); }}},
        {"echo", {1, [](const args_t& a) { std::cout << a[0] << '\n'; }}},
        {"stopping", {0, [](const args_t&) {
             std::cout << "stop-in-progress=" << (termination_seams::zqistp() ? 'y' : 'n') << '\n';
         }}},
        // stop CALLER TEXT TYPE IOSTATUS UNIT
        {"stop", {5, [](const args_t& a) {
             termination::error_stop(a[0], a[1], error_types().at(a[2]), to_int(a[3]), to_int(a[4]));
             std::cout << "error_stop returned\n";
         }}},
        // end TEXT: the main program's end with its error text of 70.
        {"end", {1, [](const args_t& a) { end_run(a[0]); }}},
    };
    return steps;
}

// The run starts at a fixed moment of a fixed wall clock, so that the
// elapsed time at the end is always 0.
void start_fixed_clock()
{
    static platform::clock::manual_source fixed;
    fixed.time = {2026, 12, 18, 10, 30, 0, 0};
    platform::clock::use_source(&fixed);
    platform::ftext e(80);
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno, e);
}

harness::registrar termination_action("termination", [](const args_t& args) {
    start_fixed_clock();
    return run_script(termination_steps(), args);
});

// --- error-return and report routines ---------------------------------

// A step that calls a report routine with an error text of the given
// length and shows the text it returns.
step with_errmes(std::size_t words, std::size_t length,
                 std::function<void(const args_t&, platform::ftext&)> body)
{
    return {words, [length, body](const args_t& a) {
                platform::ftext errmes(length);
                body(a, errmes);
                show_errmes(errmes);
            }};
}

const std::map<std::string, step>& report_steps()
{
    static const std::map<std::string, step> steps{
        {"peret", {1, [](const args_t& a) { peret(a[0]); }}},
        {"peretm", {2, [](const args_t& a) { peretm(a[0], a[1]); }}},
        {"zqaerr", with_errmes(1, 70, [](const args_t& a, platform::ftext& e) { zqaerr(to_int(a[0]), e); })},
        {"zqderr", with_errmes(1, 70, [](const args_t& a, platform::ftext& e) { zqderr(to_int(a[0]), e); })},
        {"zqeofe", with_errmes(1, 30, [](const args_t& a, platform::ftext& e) { zqeofe(to_int(a[0]), e); })},
        {"zqrerr",
         with_errmes(2, 20, [](const args_t& a, platform::ftext& e) { zqrerr(to_int(a[0]), to_int(a[1]), e); })},
        {"zqwerr",
         with_errmes(2, 20, [](const args_t& a, platform::ftext& e) { zqwerr(to_int(a[0]), to_int(a[1]), e); })},
        {"zqiwer", with_errmes(1, 30, [](const args_t& a, platform::ftext& e) { zqiwer(to_int(a[0]), e); })},
        {"zqrpwe", with_errmes(0, 10, [](const args_t&, platform::ftext& e) { zqrpwe(e); })},
        {"krcnsi", with_errmes(0, 70, [](const args_t&, platform::ftext& e) { krcnsi(e); })},
        {"zqpger", with_errmes(0, 10, [](const args_t&, platform::ftext& e) { zqpger(0, e); })},
    };
    return steps;
}

harness::registrar reports_action("reports", [](const args_t& args) { return run_script(report_steps(), args); });

}  // namespace
