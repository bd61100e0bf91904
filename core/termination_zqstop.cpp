// The end of the run, the warning counter and the master's stop-reason file.
#include "core/termination.h"

#include <string>

#include "core/termination_mslave.h"
#include "core/termination_seams.h"
#include "core/termination_testit.h"
#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "core/termination_text.h"
#include "core/zq_output.h"
#include "platform/process_end.h"

namespace termination {

// Warning counts by category. zqwrn creates the dictionary when it finds hash_entries empty, and
// zqstop destroys it once the summary has been written.
zq_dict_str_int::dict_str_int warning_count;

namespace {

// The letter by which the model compiler names itself as program abbreviation.
constexpr char model_compiler_letter = 'K';

// Sends a line out with mode "t" and unit 0; the log's last lines and the report use mode "f" with
// their own unit instead.
void write(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

void report_arithmetic_flags(platform::ftext& errmes)
{
    bool isprob = false;
    platform::ftext prbdsc(128);
    // The true argument also clears the flags, so a later reading shows only problems raised after
    // this one.
    zqaprb(true, isprob, prbdsc, errmes);
    if (!isprob) return;
    const bool fatal = termination_seams::arithmetic_problem_fatal();
    write(fatal ? "%% Have encountered the arithmetic problem:" : "%%WARNING. Have encountered the arithmetic problem:");
    write(prbdsc.trimmed());
    // An earlier error is kept, since it is the more useful cause, but an earlier warning or an
    // empty message is replaced. In the fatal case this turns a run that was fine so far into a
    // failed one.
    if (!errmes.is_error()) errmes = fatal ? "E-Arithmetic problem" : "W-Arithmetic problem";
}

void report_counted_problems(platform::ftext& errmes)
{
    const std::int32_t count = termination_seams::number_arithmetic_problems_found();
    // Counted problems are summarised only while they rank as warnings.
    if (termination_seams::arithmetic_problem_fatal() || count <= 0) return;
    write(" ");
    write(" %%WARNING. There have been " + std::to_string(count) + " arithmetic problems.");
    // The log is said to show at most 20 problems, so a count of 20 gets the short hint and 21
    // gets the one about the first 20.
    if (count < 21) {
        write(" Search for \"arithmetic problem\" in your LOG file to see them.");
    } else {
        write(" Search for \"arithmetic problem\" in your LOG file");
        write("  to see the first 20 of these.");
    }
    if (errmes.is_error()) return;
    // Adds one warning however many problems were counted, and does so before
    // write_warning_summary reads the totals. A run already in error skips this and keeps its
    // message.
    zqwrn("in", 1);
    errmes = "W-Have been arithmetic problems";
}

void close_input_files(platform::ftext& errmes)
{
    char issti = 'n';
    std::int32_t stiun = 0;
    termination_seams::zqsti(issti, stiun, errmes);
    if (issti != 'n') termination_seams::clseq(stiun, "keep", errmes);
    bool sif = false;
    std::int32_t sifun = 0;
    termination_seams::zqsif(sif, sifun, errmes);
    if (!sif) return;
    termination_seams::zqiefn(0, sifun, "Inputs are stored on file", errmes);
    termination_seams::clseq(sifun, "keep", errmes);
}

// The delete-on-outcome file of "?o" (deleted after success) or "?e"
// (deleted after an error).
void settle_outcome_file(std::string_view action, platform::ftext& errmes)
{
    bool dfro = false;
    std::int32_t unit = -1000;
    platform::ftext name(512);
    termination_seams::zqdfro(action, dfro, unit, name, errmes);
    if (!dfro) return;
    const bool on_error = action == "?e";
    // The file goes only when the outcome matches the action. For "?o" after a good run, false !=
    // false is false, so the code goes on to delete; for "?o" after an error, true != false keeps
    // the file. "?e" works the other way round.
    if (errmes.is_error() != on_error) {
        termination_seams::clseq(unit, "keep", errmes);
        return;
    }
    write(" ");
    write(on_error ? "(Ran with error so deleting specified file)" : "(Ran ok so deleting specified file)");
    write("(Specified file is " + std::string(name.trimmed()));
    termination_seams::clseq(unit, "delete", errmes);
}

void write_completion(const platform::ftext& errmes)
{
    char logch = 'n';
    std::int32_t logun = 0;
    // The queries below get a scratch message, so nothing they report can change the outcome that
    // is about to be printed.
    platform::ftext local(80);
    termination_seams::zqlog(logch, logun, local);
    bool silent = false;
    termination_seams::zqsil(silent, local);
    // Unless the run is silent, channel 'l' is changed to "b" before the closing lines are
    // written; close_log_file accepts either letter.
    if (!silent && logch == 'l') termination_seams::zqslog(true, logun, "b", local);
    write(" ");
    write(errmes.is_error() ? " (The program terminated with an error.)" : " (The program has completed without error.)");
}

void write_warning_summary(const platform::ftext& errmes)
{
    if (warning_count.hash_entries.empty()) return;
    std::vector<zq_dict_str_int::str_int_key_val> categories;
    zq_dict_str_int::dict_str_int_items(warning_count, categories);
    if (categories.empty()) return;
    // A single category at zero arises when a count was set with "st" and never raised. This
    // differs from an empty dictionary, which prints nothing at all.
    if (categories.size() == 1 && categories[0].val == 0) {
        write(" (The program has completed without warnings.)\\\\n");
        return;
    }
    for (const auto& category : categories) {
        if (category.val == 0) continue;
        const std::string number = std::to_string(category.val);
        const std::string name(category.key.view());
        write(category.val == 1 ? " (There was " + number + " " + name + " warning.)"
                                : " (There were " + number + " " + name + " warnings.)");
    }
    write(" (If you have a LOG file, search for '%%W' to see them.)");
    if (termination_seams::zqapn() == model_compiler_letter)
        write(" (Alternatively, search the Information file for '%%W'.)");
    if (errmes.first() != 'W') return;
    write(" (The last was:");
    const std::string_view text = errmes.trimmed();
    // Drops the two-character prefix, so "W-Have been arithmetic problems" is quoted from "Have"
    // on. The size test is needed because substr(2) throws on a text shorter than two characters.
    const std::string line = "  '" + std::string(text.size() > 2 ? text.substr(2) : std::string_view()) + "')";
    write(line.substr(0, 75));
}

void close_log_file(platform::ftext& errmes)
{
    char logch = 'n';
    std::int32_t logun = 0;
    termination_seams::zqlog(logch, logun, errmes);
    if (logch != 'l' && logch != 'b') return;
    bool silent = false;
    termination_seams::zqsil(silent, errmes);
    // Logging is switched off first, but the file stays open until clseq, so the last lines are
    // written straight to its unit.
    termination_seams::zqslog(false, logun, " ", errmes);
    if (!silent) termination_seams::zqiefn(0, logun, "Output has also been written to log file", errmes);
    zq_output::zq_to_out_1("f", logun, m_str::str(" "));
    const std::string ended = " This run ended " + termination_seams::zqtdc(errmes);
    zq_output::zq_to_out_1("f", logun, m_str::str(ended.substr(0, 75)));
    termination_seams::clseq(logun, "keep", errmes);
}

void write_report_file(platform::ftext& errmes)
{
    bool isrpt = false;
    std::int32_t rptun = 0;
    termination_seams::zqrpt(isrpt, rptun, errmes);
    if (!isrpt) return;
    const auto line = [&](const std::string& text) { zq_output::zq_to_out_1("f", rptun, m_str::str(text)); };
    std::string known;
    if (termination_seams::program_full_path(known)) {
        line("Full path name of EXE known = yes");
        line("Full path name of EXE = " + known);
    } else {
        line("Full path name of EXE known = no");
    }
    if (termination_seams::current_directory(known)) {
        line("Current directory known = yes");
        line("CurrentDirectory = " + known);
    } else {
        line("Current directory known = no");
    }
    line(termination_seams::internal_error_occurred() ? "Internal error = yes" : "Internal error = no");
    if (errmes.is_error()) {
        line("Status = error");
        line("Error = " + std::string(errmes.full()));
    } else {
        line("Status = ok");
    }
    termination_seams::clseq(rptun, "keep", errmes);
}

void close_remaining_files()
{
    // Uses a scratch message, so trouble in closing a leftover file cannot alter the exit code.
    platform::ftext local(80);
    auto& records = termination_types::file_terminations;
    for (auto record = records.begin(); record != records.end();) {
        // Steps on before closing, because the close may unregister the file and erase its record.
        // Erasing from a std::list invalidates only the iterator of the erased element, so record
        // stays usable.
        const auto current = record++;
        if (termination_seams::unit_is_open(current->unit_nr))
            termination_seams::clfile(current->unit_nr, "keep", local);
    }
}

void write_servant_finished(platform::ftext& errmes)
{
    if (!mslave::isslave) return;
    std::int32_t unit =
        termination_seams::open_new_formatted("SLFIN ", mslave::thisslavefinishedfile.trimmed(), errmes);
    // When the message already holds an error, the missing file is passed over so that the first
    // error stands.
    if (unit == 0) {
        if (!errmes.is_error())
            error_stop("WriteSlaveFinishFile", "E-Could not open Servant Finished file", et_message);
        return;
    }
    const std::int32_t ios = termination_seams::write_text_line(unit, "Finished");
    if (ios != 0) error_stop("WriteSlaveFinishFile", errmes.full(), et_write, ios, unit);
    termination_seams::clfile(unit, "keep", errmes);
    termination_seams::zqunit("end", unit, errmes);
}

// The first match wins: an internal error gives 4 whatever the message says, then a message
// starting "E2" gives 2, another error gives 1, and the rest, warnings included, give 0.
int exit_code(const platform::ftext& errmes)
{
    if (termination_seams::internal_error_occurred()) return 4;
    if (errmes.sub(1, 2) == "E2") return 2;
    return errmes.is_error() ? 1 : 0;
}

}  // namespace

// The order matters because errmes carries the outcome from step to step. The arithmetic reports
// come first since they can turn success into an error: with a fatal overflow in an otherwise good
// run, the "?o" file is kept, the "?e" file is deleted and the exit code is 1, barring an internal
// error. The exit code is worked out last, from the final message.
void zqstop(platform::ftext& errmes)
{
    termination_seams::zqdphs_end_note(errmes);
    report_arithmetic_flags(errmes);
    report_counted_problems(errmes);
    close_input_files(errmes);
    settle_outcome_file("?o", errmes);
    settle_outcome_file("?e", errmes);
    write_completion(errmes);
    write_warning_summary(errmes);
    if (!warning_count.hash_entries.empty()) zq_dict_str_int::dict_str_int_destroy(warning_count);
    for (const std::int32_t unit : termination_seams::temporary_copy_units())
        if (termination_seams::unit_is_open(unit)) termination_seams::clfile(unit, "delete", errmes);
    std::int32_t year = 0, dayno = 0, seconds = 0;
    termination_seams::run_start(year, dayno, seconds);
    // A program that never ran the start-up has no start time to count from.
    if (year >= 0) termination_seams::zqrelaps(" Total elapsed time is:", " ", " ", " ", year, dayno, seconds, errmes);
    // Comes after the elapsed time, which can then still reach the log. The report follows, so its
    // status includes errors set while closing the log, but not those from the servant's finished
    // file.
    close_log_file(errmes);
    write_report_file(errmes);
    close_remaining_files();
    write_servant_finished(errmes);
    platform::end_process(exit_code(errmes));
}

void zqwrn(std::string_view action, std::int32_t counter, std::string_view wtype)
{
    if (action != "in" && action != "st") {
        const std::string text = "Unknown argumnet in ZQWRN for action: " + std::string(action);
        write(text);
        // A wrong action ends the process here directly, without the closing steps of zqstop.
        platform::immediate_stop(text);
    }
    if (warning_count.hash_entries.empty()) warning_count = zq_dict_str_int::create_dict(20, "WARNINGS");
    const m_str::str category(wtype);
    // "in" adds to the present count, taking a missing category as 0, while "st" replaces it: "st"
    // with 0 and then "in" with 2 and 1 gives 3.
    const std::int32_t count =
        action == "in" ? zq_dict_str_int::dict_str_int_get(warning_count, category, 0) + counter : counter;
    zq_dict_str_int::dict_str_int_set(warning_count, category, count);
}

}  // namespace termination

// Leaves a one-line file that gives the reason for the stop: the message itself for "fatal", the
// bare word for "outrange". Another reason ends in an internal error stop, reached only once the
// file has been opened.
void kxcmsf(std::string_view stopreason, std::string_view errmes)
{
    static constexpr std::string_view name = "KXCMSF";
    zq_callinfo::scope guard(name);
    platform::ftext local(80);
    const std::int32_t unit =
        termination_seams::open_new_formatted("MASTSF", mslave::thisslave_masterstopfile.trimmed(), local);
    // A file that cannot be opened is passed over in silence, and the message in local is dropped.
    if (unit == 0) return;
    std::string line;
    if (stopreason == "fatal")
        line = std::string(errmes);
    else if (stopreason == "outrange")
        line = "outrange";
    else
        termination::error_stop(name, "E-Unexpected StopReason: " + std::string(stopreason), termination::et_internal);
    const std::int32_t ios = termination_seams::write_text_line(unit, line);
    // A failed write is not passed over: it goes to the error stop with the caller's message, the
    // I/O status and the unit.
    if (ios != 0) termination::error_stop(name, errmes, termination::et_write, ios, unit);
    termination_seams::clfile(unit, "keep", local);
}
