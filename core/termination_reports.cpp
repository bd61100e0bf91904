/*
 * Writes the explanation of a failure to the output and, for most kinds, leaves a short text in
 * errmes. The error stop picks a report by the error's type and passes its working text; the read,
 * write and memory reports replace that text, which the stop then prints and hands to zqstop.
 * zqpger and zqrpwe leave it as it came. The reports return to their caller, except that a memory
 * status meaning a wrong allocation state starts a second, internal error stop from within.
 */
#include "core/termination_reports.h"

#include <string>

#include "core/input_file_notes.h"
#include "core/termination.h"
#include "core/termination_seams.h"
#include "core/zq_callinfo.h"
#include "core/termination_text.h"
#include "core/zq_output.h"

namespace {

using termination_text::trim_right;

// Longest line peret and peretm print; a longer one is replaced by a fixed error line, not cut.
// The fixed parts leave room for a routine name of 48 characters and a message of 75.
constexpr std::size_t line_buffer = 79;

void write(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string return_line(std::string_view subnam)
{
    return "  (ERROR RETURN FROM ROUTINE: " + std::string(subnam) + ")";
}

// The IOSTAT line and the status report shared by the memory reports.
void write_status(std::int32_t astat)
{
    write(" (IOSTAT value is " + std::to_string(astat) + ".)");
    termination_seams::zqtios(astat);
}

// The statuses that mean "already allocated" and "not allocated" for the
// compiler the program was built with; 0 when the compiler has none.
struct memory_statuses {
    std::int32_t already_allocated = 0;
    std::int32_t not_allocated = 0;
};

// The name may carry trailing blanks, hence the trim. A 0 switches the special case off: under
// "GF64" no allocation status counts as already allocated, but a deallocation status of 1 counts
// as not allocated. An unknown name gives 0 for both.
memory_statuses statuses_of(std::string_view compiler)
{
    const std::string_view name = trim_right(compiler);
    if (name == "IF32" || name == "IF64") return {151, 153};
    if (name == "LF95") return {1001, 1003};
    if (name == "LF90") return {165, 166};
    if (name == "GF32" || name == "GF64") return {0, 1};
    return {};
}

memory_statuses current_statuses()
{
    platform::ftext local(70);
    return statuses_of(termination_seams::zqccmp(local));
}

}  // namespace

void peret(std::string_view subnam)
{
    const std::string line = return_line(subnam);
    write(line.size() > line_buffer ? std::string(" **ERROR during internal write in PERET.") : line);
}

// If the routine name makes its line too long, the message is not printed either; if only the
// message is too long, the routine line still appears. Trimming errmes first keeps the padding of
// a fixed-length text from counting toward the limit.
void peretm(std::string_view subnam, std::string_view errmes)
{
    const std::string line = return_line(subnam);
    if (line.size() > line_buffer) {
        write(" **ERROR during internal write in PERETM.");
        return;
    }
    write(" ");
    write(line);
    std::string_view message = trim_right(errmes);
    // A message with nothing left after trimming is shown as its first character, or as a blank
    // when errmes is empty, so the parentheses are not left empty.
    if (message.empty()) message = errmes.empty() ? std::string_view(" ") : errmes.substr(0, 1);
    const std::string message_line = "  (" + std::string(message) + ")";
    write(message_line.size() > line_buffer ? std::string(" **ERROR during internal write in PERETM.")
                                            : message_line);
}

namespace {

// A failed allocation or deallocation. The status that means "already
// allocated" / "not allocated" is an internal error and stops the run.
struct memory_report {
    std::string_view name;
    // The status that marks a wrong allocation state, or 0 for none.
    std::int32_t special_status;
    // The two lines are for the output; the two texts are for errmes, and the special one is also
    // the message of the internal error stop.
    std::string_view special_line;
    std::string_view special_text;
    std::string_view usual_line;
    std::string_view usual_text;
};

// Compares astat with the special status to choose the line and the text. With "LF95", an
// allocation status of 1001 is the internal error, while 1003 is reported as insufficient memory.
void report_memory(const memory_report& report, std::int32_t astat, platform::ftext& errmes)
{
    zq_callinfo::scope guard(report.name);
    const bool special = report.special_status != 0 && astat == report.special_status;
    write(std::string(special ? report.special_line : report.usual_line));
    write_status(astat);
    errmes = special ? report.special_text : report.usual_text;
    // This may run inside an error stop that called zqaerr or zqderr. The nested stop has the
    // internal type, which leads to zqpger and not back here, so the nesting ends. It can still
    // return for an ignorable-error marker, and errmes is already set by then.
    if (special) termination::error_stop(report.name, report.special_text, termination::et_internal);
}

}  // namespace

void zqaerr(std::int32_t astat, platform::ftext& errmes)
{
    report_memory({"ZQAERR", current_statuses().already_allocated,
                   "\\\\n %% Trying to allocate something already allocated.",
                   "E-Trying to allocate something already allocated", "\\\\n %% Unable to allocate sufficient memory.",
                   "E-Insufficient memory"},
                  astat, errmes);
}

void zqderr(std::int32_t astat, platform::ftext& errmes)
{
    report_memory({"ZQDERR", current_statuses().not_allocated,
                   "\\\\n %% Trying to deallocate something not allocated.",
                   "E-Trying to deallocate something not allocated", "\\\\n %% Error deallocating memory.",
                   "E-Deallocation error"},
                  astat, errmes);
}

void zqeofe(std::int32_t unit, platform::ftext& errmes)
{
    zq_callinfo::scope guard("ZQEOFE");
    // Comes before the STOP message, so whatever it writes stands ahead of it.
    input_file_notes::before_failure(unit);
    write("\\\\n  **STOP since end of file reached during\\\\n    a read statement from unit number " +
          std::to_string(unit) + ".");
    termination_seams::zqtun(unit);
    errmes = "E--END OF FILE DURING READ";
}

void zqrerr(std::int32_t unit, std::int32_t ios, platform::ftext& errmes)
{
    zq_callinfo::scope guard("ZQRERR");
    input_file_notes::before_failure(unit);
    write("\\\\n  **STOP since error during read from unit number " + std::to_string(unit) +
          ".\\\\n     (IOSTAT value is " + std::to_string(ios) + ".)");
    termination_seams::zqtun(unit);
    termination_seams::zqtios(ios);
    errmes = "E-Read error";
}

void zqwerr(std::int32_t unit, std::int32_t ios, platform::ftext& errmes)
{
    zq_callinfo::scope guard("ZQWERR");
    // Called ahead of this report's own output. It is also handed errmes, which is why the final
    // text is assigned only at the end.
    termination_seams::zqswer(true, errmes);
    write("\\\\n  ** ERROR during write to unit number " + std::to_string(unit) + ".\\\\n     (IOSTAT value is " +
          std::to_string(ios) + ".) \\\\n Is the disk full?\\\\n");
    termination_seams::zqtun(unit);
    termination_seams::zqtios(ios);
    errmes = "E-WRITE ERROR";
}

void zqiwer(std::int32_t ios, platform::ftext& errmes)
{
    zq_callinfo::scope guard("ZQIWER");
    write("\\\\n  ** ERROR during internal write.\\\\n     (IOSTAT value is " + std::to_string(ios) + ".)");
    termination_seams::zqtios(ios);
    errmes = "E-Internal write error";
}

// The error stop calls this after closing, with "delete", the unit whose write failed. errmes
// stays untouched, so the text set by zqwerr is still the one printed at the end.
void zqrpwe(platform::ftext&)
{
    zq_callinfo::scope guard("ZQRPWE");
    write(" ");
    write(" ** There has been a write error. Is the disk full?? **");
    write(" ");
}

void zqncal(std::string_view subr, platform::ftext& errmes)
{
    write("\\\\n Subroutine '" + std::string(trim_right(subr)) + "' should not be called in this setting.");
    // Set before peretm, which prints the text from errmes.
    errmes = "E-Routine should not be called";
    peretm("ZQNCAL", errmes.full());
}

// The error stop may call this twice, for unit 0 and then for an open information unit. errmes is
// not changed, so the caller's own message still appears in the stop's closing lines.
void zqpger(std::int32_t unit, platform::ftext&)
{
    zq_callinfo::scope guard("ZQPGER");
    // Set before the first line goes out, so the flag stands even if the writing fails.
    termination_seams::set_internal_error_occurred(true);
    const std::string percents = "  " + std::string(56, '%');
    const std::string lines[] = {
        " ",
        percents,
        "  A fatal error has occurred while running this program.",
        " This is probably the result of an internal program error.",
        " Please report this error to the suppliers of this program",
        " by e-mail, using the support address given in the",
        " documentation that came with it, and say what you were",
        " doing when the error occurred.",
        " Please keep a copy of all relevant files EXACTLY as they",
        "  are now in case they are needed to reproduce the error.",
        "  (Ideally ZIP them into a single ZIP file now",
        "   and attach that ZIP file to your email.)",
        percents,
        "  ",
    };
    for (const std::string& line : lines) zq_output::zq_to_out_1("u", unit, m_str::str(line));
}
