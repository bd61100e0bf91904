// The error stop: report, close the registered files by their actions, and
// hand over to the end of the run.
#include "core/termination.h"

#include <string>

#include "core/termination_reports.h"
#include "core/termination_seams.h"
#include "core/termination_types.h"
#include "core/termination_text.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "platform/process_end.h"

namespace termination {

namespace {

using termination_text::trim_right;

void write(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// The text with its leading blanks moved to the end.
std::string adjust_left(std::string_view s)
{
    const auto pos = s.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::string(s.size(), ' ');
    return std::string(s.substr(pos)) + std::string(pos, ' ');
}

// The working text: caller's length plus 6, beginning with "E".
platform::ftext working_text(std::string_view errmes)
{
    platform::ftext working(errmes.size() + 6);
    if (!errmes.empty() && errmes[0] == 'E')
        working = adjust_left(errmes);
    else
        working = "E-" + adjust_left(errmes);
    return working;
}

// The three error-return lines of the error stop.
void print_original_err_format(std::string_view caller, const platform::ftext& errmes)
{
    write(" ");
    write("(ERROR RETURN FROM ROUTINE:" + std::string(caller) + ")");
    const std::string text(errmes.full());
    const auto first = text.find_first_not_of(' ');
    write("(" + (first == std::string::npos ? std::string() : std::string(trim_right(text.substr(first)))) + ")");
}

// The model compiler's notice goes to its Information file, when it has one.
void condensation_notice(platform::ftext&)
{
    static constexpr std::string_view lines[] = {
        " ",
        "    KORVA exited due to a serious error",
        "    -----------------------------------",
        "The following summaries only indicate the true state",
        "of the condensed system just before the error occurred.",
        "In particular, the last condensation action may not",
        "have been completed successfully.",
        " ",
    };
    const std::int32_t infun = termination_seams::information_unit();
    if (infun != 0)
        for (const std::string_view line : lines) zq_output::zq_to_out_1("f", infun, m_str::str(line));
    platform::ftext stub_errmes(70);
    termination_seams::krcnsi(stub_errmes);
}

// Acts on the extra error-handling markers, last first; true when one of
// them declares the error ignorable.
bool apply_markers(platform::ftext& working)
{
    if (!termination_types::extra_output) return false;
    const std::vector<std::string> markers = *termination_types::extra_output;
    bool ignored = false;
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
        const std::string_view name = trim_right(std::string_view(*marker).substr(0, 30));
        if (name == "IsSlave") {
            kxcmsf("fatal", working.trimmed());
        } else if (name == "krcnmc") {
            condensation_notice(working);
        } else if (name == "kxgsen1clos") {
            write("\\\\n %% Since you have \"simulation = closure-only ;\" in your Command file,\\\\n"
                  "   will ignore the above errors and continue to write\\\\n"
                  " out SLC and Solution files you can load into VANTRIS..");
            ignored = true;
        } else if (name == "kxgseqb1_sing" && working.full().find("LHS") != std::string_view::npos) {
            print_original_err_format("KXSIM", working);
            ignored = true;
        }
    }
    return ignored;
}

// The report of the error's kind; false when the error stop is to return
// (unexpected input in recovery mode).
bool report_by_type(std::int32_t error_type, std::int32_t iostatus, std::int32_t unit_nr,
                    platform::ftext& working)
{
    switch (error_type) {
    case et_internal:
        zqpger(0, working);
        if (const std::int32_t infun = termination_seams::information_unit();
            infun != 0 && termination_seams::unit_is_open(infun))
            zqpger(infun, working);
        break;
    case et_message: write(working.trimmed()); break;
    case et_batch_input: {
        bool isrec = false;
        termination_seams::zqrec(isrec, working);
        if (isrec) return false;
        working = "E-Unexpected input in non-recovery mode";
        break;
    }
    case et_internal_write: zqiwer(iostatus, working); break;
    case et_end_of_file: zqeofe(unit_nr, working); break;
    case et_write: zqwerr(unit_nr, iostatus, working); break;
    case et_read: zqrerr(unit_nr, iostatus, working); break;
    case et_allocate: zqaerr(iostatus, working); break;
    case et_deallocate: zqderr(iostatus, working); break;
    default: break;
    }
    return true;
}

// Drops the records of the files that the end of the run closes itself.
void unregister_end_of_run_files(platform::ftext& working)
{
    std::int32_t unit = -1;
    char issti = 'n';
    termination_seams::zqsti(issti, unit, working);
    termination_types::delete_file_handle(unit);
    bool dfro = false;
    platform::ftext name(512);
    termination_seams::zqdfro("?o", dfro, unit, name, working);
    termination_types::delete_file_handle(unit);
    termination_seams::zqdfro("?e", dfro, unit, name, working);
    termination_types::delete_file_handle(unit);
    char logch = 'n';
    termination_seams::zqlog(logch, unit, working);
    termination_types::delete_file_handle(unit);
    bool isrpt = false;
    termination_seams::zqrpt(isrpt, unit, working);
    termination_types::delete_file_handle(unit);
}

// Closes every registered file by its action. Each record leaves the list
// before its file is closed: a failure inside that close that stops the run
// again then finds only the files still to do, instead of closing the same
// file, failing and stopping again without end.
void close_registered_files(std::int32_t error_type, std::int32_t unit_nr, platform::ftext& working)
{
    auto& records = termination_types::file_terminations;
    while (!records.empty()) {
        const std::int32_t unit = records.front().unit_nr;
        const std::string action(records.front().faction.trimmed());
        records.pop_front();
        if (action == "keep") {
            termination_seams::clfile(unit, "keep", working);
        } else if (action == "delete") {
            termination_seams::clfile(unit, "delete", working);
        } else if (action == "werr") {
            if (error_type == et_write && unit == unit_nr) {
                termination_seams::clfile(unit, "delete", working);
                zqrpwe(working);
            } else {
                termination_seams::clfile(unit, "keep", working);
            }
        }
    }
}

}  // namespace

void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type, std::int32_t iostatus,
                std::int32_t unit_nr)
{
    const bool was_stopping = termination_seams::zqistp();
    termination_seams::zqsstp(true);
    // A text taken from a damaged file may hold control bytes: the report
    // shows them escaped, so that they cannot break its lines.
    platform::ftext working = working_text(shown_text(errmes));
    if (apply_markers(working) || !report_by_type(error_type, iostatus, unit_nr, working)) {
        termination_seams::zqsstp(was_stopping);
        return;
    }
    unregister_end_of_run_files(working);
    close_registered_files(error_type, unit_nr, working);
    print_original_err_format(caller, working);
    zqstop(working);
}

void error_stop_and_end(std::string_view caller, std::string_view message, std::int32_t error_type,
                        std::int32_t iostatus, std::int32_t unit_nr)
{
    error_stop(caller, message, error_type, iostatus, unit_nr);
    platform::end_process(error_type == et_internal ? 4 : 1);
}

void internal_error(std::string_view caller, std::string_view message)
{
    error_stop_and_end(caller, message, et_internal);
}

void message_error(std::string_view caller, std::string_view message)
{
    error_stop_and_end(caller, message, et_message);
}

void stop_with_text(std::string_view caller, std::string_view text, std::int32_t error_type, platform::ftext& errmes)
{
    errmes = text;
    error_stop(caller, errmes.full(), error_type);
}

}  // namespace termination
