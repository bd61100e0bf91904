/*
 * Supplies the program with its answers, one line at a time, from the terminal, a Stored-input
 * file or a file unit. For the first two, read_answer reads a line from the source zqsti names,
 * checks it for control characters, echoes and records it, and only then cuts its comment; a line
 * that starts with a comment is passed over. Line counts and a remembered Control-Z live in
 * line_slots, reached through zqstil. When an incomplete Stored-input file runs out, the terminal
 * takes over and endseq places the file for the answers to come.
 */
#include "runctl/zqinput.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "platform/units.h"
#include "runctl/runctl_services.h"
#include "runctl/zq_system.h"
#include "runctl/zqrcon.h"

namespace {

namespace units = platform::units;
using platform::ftext;
using termination::error_stop;

// Longer than the accepted 500, so that an answer that is too long can be recognised. A record of
// 600 characters is cut to 512, which is why the refusal speaks of "at least" so many.
constexpr std::size_t line_buffer_length = 512;
constexpr std::int32_t accepted_answer_length = 500;

// The bookkeeping of one kind of input.
struct line_slot {
    std::int32_t count = 0;
    // A Control-Z found at the end of a line, with its line and column below; blank while none has
    // been met.
    char remembered = ' ';
    std::int32_t line = 0;
    std::int32_t column = 0;
};
std::array<line_slot, 2> line_slots;

// Element 0 is for mode 'n', the terminal; 'u' and 'a' share element 1, so they also share one
// line count.
line_slot& slot_of(std::string_view issti) { return line_slots[!issti.empty() && issti[0] == 'n' ? 0 : 1]; }

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string decimal(std::int64_t value) { return std::to_string(value); }

// Position of the last non-blank character, at least 1.
std::int32_t used_length(std::string_view line)
{
    const auto last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 1 : static_cast<std::int32_t>(last + 1);
}

// The record as a blank-padded buffer of the given length (longer records cut).
void fill_buffer(ftext& buffer, const std::string& record) { buffer = std::string_view(record); }

std::int32_t system_constant(std::string_view key)
{
    std::int32_t value = 0;
    ftext errmes(80);
    runctl_services::zqbnf1(key, value, errmes);
    return value;
}

// The system constants of the line reader, fixed for the run: looked up once.
struct line_constants {
    char tab;
    char ctrlz;
    std::size_t read_length;   // a record from a file is cut to this
};

const line_constants& constants()
{
    // Looked up on the first call and kept. The read length is held between 1 and 512: a constant
    // of 0 gives 1, one of 2000 gives 512.
    static const line_constants c{
        static_cast<char>(system_constant("tab")), static_cast<char>(system_constant("ctrlz")),
        std::min<std::size_t>(static_cast<std::size_t>(std::max(system_constant("max read length"), 1)),
                              line_buffer_length)};
    return c;
}

bool is_stored_input(char mode) { return mode == 'u' || mode == 'a'; }

}  // namespace

// The action must be exactly one character: "b" clears both slots, "i" counts a line and returns
// its number, "s" remembers a character with its line and column, "?" returns the whole slot and
// "L" only the count. Arguments an action has no use for are left alone.
void zqstil(std::string_view action, std::string_view issti, ftext& errch, std::int32_t& errlno, std::int32_t& errcno,
            std::int32_t& curlno, ftext& errmes)
{
    zq_callinfo::scope guard("ZQSTIL");
    const char act = action.size() == 1 ? action[0] : '\0';
    line_slot& slot = slot_of(issti);
    switch (act) {
    case 'b': line_slots = {}; return;
    case 'i': curlno = ++slot.count; return;
    case 's':
        slot.remembered = errch.len() == 0 ? ' ' : errch.first();
        slot.line = errlno;
        slot.column = errcno;
        return;
    case '?':
        errch = std::string_view(&slot.remembered, 1);
        errlno = slot.line;
        errcno = slot.column;
        curlno = slot.count;
        return;
    case 'L': curlno = slot.count; return;
    default:
        errmes = "E-Unexpected ACTION=" + std::string(action);
        error_stop("ZQSTIL", errmes.full(), termination::et_internal);
    }
}

// Works in place. A single "!" starts a comment, a pair "!!" stands for one "!" of text. For
// "a!!b!c" the pair is closed up, giving "a!b!c " and newlen 5; then the "!" in position 4 starts
// the comment, leaving "a!b" and newlen 3. Without any "!" newlen is the full length, trailing
// blanks included.
void zqisex(ftext& line, std::int32_t& newlen, ftext&)
{
    zq_callinfo::scope guard("ZQISEX");
    const std::size_t n = line.len();
    newlen = static_cast<std::int32_t>(n);
    std::size_t search = 0;  // 0-based
    while (true) {
        const std::size_t p = line.full().find('!', search);
        if (p == std::string_view::npos) return;
        // A "!" in the last position can only be met before a pair was closed up, since closing up
        // leaves a blank there; so n - 1 needs no correction. The same holds for a pair at the
        // very end.
        if (p + 1 == n) {
            line[p] = ' ';
            newlen = static_cast<std::int32_t>(n) - 1;
            return;
        }
        if (line[p + 1] != '!') {
            for (std::size_t i = p; i < n; ++i) line[i] = ' ';
            newlen = static_cast<std::int32_t>(p);
            return;
        }
        if (p + 2 == n) {
            line[p + 1] = ' ';
            newlen = static_cast<std::int32_t>(n) - 1;
            return;
        }
        // The copy is needed because the text moves left within the buffer it is read from.
        const std::string rest(line.full().substr(p + 2));
        line.set_sub(p + 2, rest);
        line[n - 1] = ' ';
        newlen -= 1;
        // Steps over the "!" just kept, so that it is not taken for a comment: "!!!" gives "!"
        // followed by an empty comment.
        search = p + 1;
    }
}

// A character in spstr becomes a blank and is not counted; a control code (0 to 31 or 127) that is
// not in igstr becomes repchar and is counted; the rest stay as they are. spstr is looked at
// first, so a tab listed there is not reported. fstpos counts from 1 and is 0 when nothing was
// found.
void zqrmcc2(std::string_view instr, std::string_view spstr, std::string_view igstr, char repchar,
             bool makeoutputstring, ftext& outstr, bool& anycc, std::int32_t& fstpos, std::int32_t& numcc,
             ftext& errmes)
{
    zq_callinfo::scope guard("ZQRMCC2");
    anycc = false;
    numcc = 0;
    fstpos = 0;
    if (makeoutputstring) {
        outstr.blank();
        if (outstr.len() < instr.size()) {
            errmes = "E-OUTSTR not long enough";
            error_stop("ZQRMCC2", errmes.full(), termination::et_internal);
            return;
        }
    }
    for (std::size_t i = 0; i < instr.size(); ++i) {
        char c = instr[i];
        // Bytes from 128 up would be negative in a signed char and pass for control codes.
        const auto code = static_cast<unsigned char>(c);
        if (spstr.find(c) != std::string_view::npos) {
            c = ' ';
        } else if ((code <= 31 || code == 127) && igstr.find(c) == std::string_view::npos) {
            c = repchar;
            if (++numcc == 1) {
                anycc = true;
                fstpos = static_cast<std::int32_t>(i + 1);
            }
        }
        if (makeoutputstring) outstr[i] = c;
    }
}

void zqrmcc(std::string_view instr, std::string_view spstr, std::string_view igstr, ftext& outstr, bool& anycc,
            std::int32_t& fstpos, ftext& errmes)
{
    zq_callinfo::scope guard("ZQRMCC");
    std::int32_t numcc = 0;
    zqrmcc2(instr, spstr, igstr, ' ', true, outstr, anycc, fstpos, numcc, errmes);
}

namespace {

// Reads records to the end of a sequential unit; stops on a read error.
std::int64_t count_records(std::int32_t unit, bool formatted, std::int64_t limit, ftext& errmes)
{
    std::string line;
    std::vector<std::uint8_t> record;
    std::int64_t count = 0;
    while (limit < 0 || count < limit) {
        const int ios = formatted ? units::read_line(unit, line) : units::read_record(unit, record);
        if (ios == units::ios_end_of_file) break;
        if (ios != units::ios_ok) {
            errmes = "E-Read error";
            error_stop("ENDSEQ", errmes.full(), termination::et_read, ios, unit);
            return count;
        }
        ++count;
    }
    return count;
}

void end_of_stream(std::int32_t unit, ftext& errmes)
{
    units::unit_info info;
    units::inquire(unit, info);
    if (info.size <= 1) return;
    unsigned char last[4];
    const int ios = units::read_at(unit, info.size - 3, last, 4);
    if (ios != units::ios_ok) {
        errmes = "E-Read error";
        error_stop("ENDSEQ", errmes.full(), termination::et_read, ios, unit);
    }
}

void end_of_records(std::int32_t unit, bool formatted, ftext& errmes)
{
    // The first pass reads until the end of the file to learn the count; after a rewind the second
    // reads just that many. With 3 records the first makes 4 reads and the second 3, so the unit
    // stands behind the last record without having met the end again.
    const std::int64_t count = count_records(unit, formatted, -1, errmes);
    runctl_services::zqrew(unit, errmes);
    if (count == 0) return;
    if (count_records(unit, formatted, count, errmes) < count) {
        write_t("\\\\n Premature end-of-file on second pass");
        errmes = "E-Premature end-of-file";
        error_stop("ENDSEQ", errmes.full(), termination::et_end_of_file, units::ios_end_of_file, unit);
    }
}

}  // namespace

// The unit may stand anywhere on entry, since it is rewound before the search for its end.
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, ftext& errmes)
{
    endok = false;
    bool header = false;
    bool formatted = false;
    bool unformatted = false;
    iccheq(ftype, "header", header, errmes);
    iccheq(ftype, "formatted", formatted, errmes);
    iccheq(ftype, "unformatted", unformatted, errmes);
    if (!header && !formatted && !unformatted) {
        errmes = "E-UNEXPECTED FILE TYPE";
        error_stop("ENDSEQ", errmes.full(), termination::et_message);
        return;
    }
    runctl_services::zqrew(unit, errmes);
    if (header) end_of_stream(unit, errmes);
    else end_of_records(unit, formatted, errmes);
    endok = true;
}

void zqcpmt(ftext& errmes)
{
    zq_callinfo::scope guard("zqcpmt");
    ftext opsystem(20);
    zqwopsys(opsystem, errmes);
    if (opsystem == "windows") write_t("\\\\n ");
}

void zqtoac(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const ftext> array,
            std::int32_t start, std::int32_t number, ftext& errmes)
{
    zq_callinfo::scope guard("ZQTOAC");
    const auto check = [&](std::int32_t n1, std::int32_t n2, std::string_view code) {
        tstlei(n1, n2, code, errmes);
        if (errmes.is_error()) error_stop("ZQTOAC", errmes.full(), termination::et_message);
    };
    check(0, number, "E 1 110");
    check(1, start, "E 1 120");
    check(start + number - 1, std::min<std::int64_t>(dim, static_cast<std::int64_t>(array.size())), "E 1 130");
    for (std::int32_t i = start; i < start + number; ++i)
        zq_output::zq_to_out_1(act, unit, m_str::str(array[static_cast<std::size_t>(i - 1)].full()));
}

// ---- the line reader ---------------------------------------------------------

namespace {

// What one read of the input found.
enum class input_read { line, again };

struct reader {
    std::int32_t readun;
    char tab;
    char ctrlz;
    // False means that a read error stops the run instead of asking again.
    bool isrec;
    ftext buffer{line_buffer_length};
    std::int32_t length = 1;
    char mode = 'n';           // the Stored-input mode of the last input line
    std::int32_t line_no = 0;  // its number within its kind of input
};

std::string kind_of_input(char mode) { return is_stored_input(mode) ? "Stored-input file" : "terminal data (or input file)"; }

// Reports a refused control character and stops the run.
void refuse_control(const std::string& report, const std::string& note, ftext& errmes)
{
    write_t(report);
    write_t(note);
    errmes = "E-Control character in Stored-input file/terminal input";
    error_stop("ZQINC2", errmes.full(), termination::et_message);
}

const std::string confusing_note =
    "[Having such a character before the end of the file will  confuse some compilers and editors.]\\\\n";
const std::string remove_note = "\\\\n   Please remove this character and try again.\\\\n";

std::string position_text(const std::string& head, char mode, std::int32_t column, std::int32_t line)
{
    return head + kind_of_input(mode) + "\\\\n   at character position " + decimal(column) + " in line " + decimal(line);
}

void check_remembered_ctrlz(const reader& r, std::string_view issti, ftext& errmes)
{
    ftext errch(1);
    std::int32_t errlno = 0;
    std::int32_t errcno = 0;
    std::int32_t curlno = 0;
    zqstil("?", issti, errch, errlno, errcno, curlno, errmes);
    if (errch.first() != r.ctrlz || r.buffer.sub(1, static_cast<std::size_t>(r.length)).find_first_not_of(' ') ==
                                        std::string_view::npos)
        return;
    refuse_control(position_text("\\\\n %% Found a Control-Z character in the ", r.mode, errcno, errlno) + "." +
                       remove_note,
                   confusing_note, errmes);
}

void check_control_characters(reader& r, ftext& errmes)
{
    const std::string issti(1, r.mode);
    check_remembered_ctrlz(r, issti, errmes);
    ftext copy(line_buffer_length);
    bool anycc = false;
    std::int32_t fstpos = 0;
    zqrmcc(r.buffer.sub(1, static_cast<std::size_t>(r.length)), std::string(1, r.tab), " ", copy, anycc, fstpos,
           errmes);
    if (anycc) {
        const char found = r.buffer[static_cast<std::size_t>(fstpos - 1)];
        // fstpos is the first control character, so when it is also the last character there is no
        // other. It is only remembered here, for check_remembered_ctrlz to judge at the next line.
        if (found == r.ctrlz && fstpos == r.length) {
            ftext errch(1, std::string_view(&found, 1));
            std::int32_t curlno = 0;
            zqstil("s", issti, errch, r.line_no, fstpos, curlno, errmes);
        } else if (found == r.ctrlz) {
            refuse_control(position_text("\\\\n %% Found a Control-Z character in the ", r.mode, fstpos, r.line_no) +
                               " \\\\n" + copy.str() + remove_note,
                           confusing_note, errmes);
        } else {
            refuse_control(position_text("\\\\n %% Found a Control Character in the ", r.mode, fstpos, r.line_no) +
                               "\\\\n" + copy.str() + remove_note,
                           "   [The offending character has ICHAR value " +
                               decimal(static_cast<unsigned char>(found)) + ".]\\\\n",
                           errmes);
        }
    }
    // From here on the line has blanks for tabs and for a final Control-Z, so neither reaches the
    // echo, the Stored-input file or the program.
    r.buffer = copy.full();
}

// The end of an incomplete Stored-input file: the terminal takes over and
// the file records the answers that follow.
void switch_to_terminal(std::int32_t stiun, ftext& errmes)
{
    zqssti("n", stiun, errmes);
    zqssif(true, stiun, errmes);
    ftext logch(1);
    std::int32_t logun = 0;
    zqlog(logch, logun, errmes);
    if (logch.first() != 'n') zqslog(true, logun, "b", errmes);
    bool endok = false;
    // The read before this ran into the end of the file; endseq puts the unit behind the last
    // record, so that new answers follow the old ones.
    endseq(stiun, "formatted", endok, errmes);
    runctl_services::zqiefn(0, stiun, "Finished reading incomplete Stored-input file", errmes);
    write_t("\\\\n  Please respond to the previous prompt and to all that follow.\\\\n  Your answers will be added to "
            "this Stored-input file.");
}

// The line before the report of a Stored-input file that ends too early:
// which file, and after how many of its lines (the read that found its end
// was the count's next).
void say_stored_input_ends(std::int32_t stiun, std::int32_t line_no)
{
    const std::string name = "\"" + shown_text(units::file_name(stiun)) + "\"";
    const std::int32_t lines = line_no - 1;
    write_t("The Stored-input file " + name +
            (lines > 0 ? " ends after line " + decimal(lines) + "," : " is empty, so it ends") +
            " before the dialogue does: it has no answer for the question above.");
}

// Only mode 'a' goes on: after the switch, input_read::again makes read_answer repeat the read,
// now from the terminal. The other modes stop the run.
input_read end_of_input(char mode, std::int32_t stiun, std::int32_t line_no, ftext& errmes)
{
    if (mode == 'n') {
        write_t("\\\\n  **STOP since end of file reached during\\\\n    a read statement from default input unit *.");
        errmes = "E--END OF FILE DURING READ";
        error_stop("ZQINC2", errmes.full(), termination::et_message);
    } else if (mode == 'u') {
        say_stored_input_ends(stiun, line_no);
        errmes = "E--END OF FILE DURING READ";
        error_stop("ZQINC2", errmes.full(), termination::et_end_of_file, units::ios_end_of_file, stiun);
    } else if (mode == 'a') {
        switch_to_terminal(stiun, errmes);
        return input_read::again;
    } else {
        errmes = "E-Unexpected ISSTI";
        error_stop("ZQINC2", errmes.full(), termination::et_internal);
    }
    return input_read::again;
}

input_read read_input_line(reader& r, ftext& errmes)
{
    ftext issti(1);
    std::int32_t stiun = 0;
    // The source is asked for at each read, because switch_to_terminal can change it between two
    // reads.
    zqsti(issti, stiun, errmes);
    r.mode = issti.first();
    ftext errch(1);
    std::int32_t errlno = 0;
    std::int32_t errcno = 0;
    zqstil("i", issti.full(), errch, errlno, errcno, r.line_no, errmes);
    std::string record;
    const int ios = units::read_line(r.mode == 'n' ? units::stdin_unit : stiun, record);
    if (ios == units::ios_end_of_file) return end_of_input(r.mode, stiun, r.line_no, errmes);
    if (ios != units::ios_ok) {
        write_t("\\\\n Error reading your input.");
        if (!r.isrec) error_stop("ZQINC2", errmes.full(), termination::et_batch_input);
        write_t("\\\\n Please input it again.");
        return input_read::again;
    }
    fill_buffer(r.buffer, record);
    r.length = used_length(r.buffer.full());
    return input_read::line;
}

// File mode: the record cut to the read length; false after a failed read.
bool read_unit_line(std::int32_t readun, bool isrec, std::string& line, ftext& errmes)
{
    // Any result but success counts as an error here, the end of the file too. With isrec set the
    // caller gets false and decides.
    if (units::read_line(readun, line) != units::ios_ok) {
        write_t("\\\\n Error reading from file.");
        if (!isrec) error_stop("ZQINC2", errmes.full(), termination::et_batch_input);
        return false;
    }
    if (line.size() > constants().read_length) line.resize(constants().read_length);
    return true;
}

// Cuts line after its last non-blank (a blank line keeps one blank) and
// drops its comment; false when nothing stands before the comment.
bool cut_comment(std::string& line, ftext& errmes)
{
    const auto last = line.find_last_not_of(' ');
    if (last == std::string::npos) line.assign(1, ' ');
    else line.resize(last + 1);
    const std::size_t p = line.find('!');
    if (p == std::string::npos) return true;
    // A single "!" comes first, so no pair before it needs closing up. "5 ! size" leaves "5 " and
    // gives true; "! note" leaves nothing and gives false; "  ! note" leaves two blanks and gives
    // true, so it counts as a blank answer.
    if (p + 1 == line.size() || line[p + 1] != '!') {
        line.resize(p);
        return p > 0;
    }
    // "!!" stands for "!": the general cut.
    ftext used(line.size(), line);
    std::int32_t newlen = 0;
    zqisex(used, newlen, errmes);
    if (newlen == 0) return false;
    line.assign(used.sub(1, static_cast<std::size_t>(newlen)));
    return true;
}

void echo_and_record(const reader& r, ftext& errmes)
{
    // The line still has its comment here, so comments appear on the screen and are kept on the
    // Stored-input file, even those of a line that is then passed over.
    const m_str::str echo(ftext::trim_right(r.buffer.sub(1, static_cast<std::size_t>(r.length))));
    zq_output::zq_to_out_1("t", 0, echo);
    bool sif = false;
    std::int32_t sifun = 0;
    zqsif(sif, sifun, errmes);
    if (sif) zq_output::zq_to_out_1("f", sifun, echo);
}

void refuse_long_answer(std::int32_t newlen, ftext& errmes)
{
    write_t("\\\\n %% Problem reading input from terminal (or STI file).\\\\n  Maximum number of characters accepted is " +
            decimal(accepted_answer_length) + " but\\\\n   input line has at least " + decimal(newlen) +
            " non-comment characters.\\\\n");
    errmes = "E-Terminal input too long";
    error_stop("ZQINC2", errmes.full(), termination::et_message);
}


// The line reader's work after the recovery mode is known.
bool read_answer(std::int32_t readun, bool isrec, std::string& line, ftext& errmes)
{
    // A unit number other than 0 means file mode: the line is not checked for control characters,
    // not echoed and not held to the 500 characters.
    if (readun != 0) {
        do {
            if (!read_unit_line(readun, isrec, line, errmes)) return false;
        } while (!cut_comment(line, errmes));
        return true;
    }
    reader r{readun, constants().tab, constants().ctrlz, isrec};
    while (true) {
        zqcpmt(errmes);
        if (read_input_line(r, errmes) == input_read::again) continue;
        // This order counts: the check rewrites the buffer that is echoed, and the echo must come
        // before the comment is cut.
        check_control_characters(r, errmes);
        echo_and_record(r, errmes);
        line.assign(r.buffer.sub(1, static_cast<std::size_t>(r.length)));
        if (cut_comment(line, errmes)) break;
    }
    // Measured after the comment is cut, so a comment does not count towards the 500 characters.
    if (line.size() > static_cast<std::size_t>(accepted_answer_length))
        refuse_long_answer(static_cast<std::int32_t>(line.size()), errmes);
    return true;
}

}  // namespace

bool zqinc2_line(std::int32_t readun, std::string& line, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINC2");
    // This form asks zqrec for the recovery mode; the other takes it from its caller.
    bool isrec = true;
    zqrec(isrec, errmes);
    return read_answer(readun, isrec, line, errmes);
}

bool zqinc2_line(std::int32_t readun, bool isrec, std::string& line, ftext& errmes)
{
    zq_callinfo::scope guard("ZQINC2");
    return read_answer(readun, isrec, line, errmes);
}

void zqinc2(std::int32_t readun, ftext& chstr, bool& doneok, ftext& errmes)
{
    std::string line;
    doneok = zqinc2_line(readun, line, errmes);
    // After a failed read chstr keeps its old value, so callers must look at doneok first.
    if (doneok) chstr = line;
}
