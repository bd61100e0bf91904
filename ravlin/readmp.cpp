// The header mapping file reader: the line reader with its control-character
// rules, and the count, check and lookup passes.
#include "ravlin/readmp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "files/zq_constants.h"
#include "manref/zqmanref.h"
#include "platform/units.h"
#include "ravlin/input_notes.h"
#include "runctl/zqinput.h"

namespace {

using platform::ftext;
using termination::et_internal;
using termination::et_message;

using zq_output::say;

// Header names RAVLIN writes into every header-array file itself.
constexpr std::string_view reserved_headers[] = {"XXWT", "XXCR", "XXCD", "XXCP", "XXTD", "XXTT"};

// The reader of one file during one call.
struct reader {
    std::int32_t unit;
    ftext& errmes;
    bool lookup;              // mode 2: the read-error text names no line
    // Counts the records read since the reader was built or rewound, comment and blank lines
    // included.
    std::int32_t line_no = 0;
    // The Control-Z that ended an earlier line; every later line must be blank.
    bool ctrlz_seen = false;
    // Position (1-based), line and byte value of the last control character found. They outlive
    // the line, so that text after a Control-Z is reported at the place of the Control-Z itself.
    std::int32_t cc_pos = 0, cc_line = 0;
    int cc_code = 0;

    // The line being parsed (comment removed) and its last non-blank position.
    std::string text;
    std::int32_t last = 0;
    // The last word taken and its end (1-based), for the "?" marker.
    std::string word;
    std::int32_t word_end = 0;
    // Where next_word() starts to look, 1-based; one past the end of the last word taken.
    std::int32_t next_pos = 1;

    // The constructor leaves the file position alone: the check pass rewinds before it builds a
    // reader, while a lookup goes on from where the unit stands.
    reader(std::int32_t u, ftext& e, bool l) : unit(u), errmes(e), lookup(l) {}

    enum class got { line, end };
    got next();
    // Back to the top of the file: a new walk through it.
    void rewind()
    {
        platform::units::rewind(unit);
        line_no = 0;
        // Without this the second walk would take its first non-blank line for text after the
        // Control-Z that ended the file.
        ctrlz_seen = false;
    }
    // Takes the next word of text into word and moves next_pos past it. When it returns false,
    // word and word_end still describe the previous word, which is where an error about a missing
    // word puts its marker.
    bool next_word();
    [[noreturn]] void control_character_report();
};

// A line that begins with a single "!".
bool is_comment_line(std::string_view raw) { return !raw.empty() && raw[0] == '!' && (raw.size() < 2 || raw[1] != '!'); }

// The next record whole; false at the end of the file. A failed read stops
// the run, naming the line in the count and check passes.
bool read_record(std::int32_t unit, std::string& raw, std::int32_t line_no, bool lookup, ftext& errmes)
{
    const int ios = platform::units::read_line(unit, raw);
    if (ios == platform::units::ios_end_of_file) return false;
    if (ios == 0) return true;
    // The failed record is not yet counted in line_no, hence the + 1.
    say(lookup ? "\\\\n Error reading HA Mapping file."
               : "\\\\n Error reading HA Mapping file at line " + std::to_string(line_no + 1) + ".");
    errmes = "E-Error reading mapping file";
    termination::error_stop("READMP", errmes.full(), et_message);
    termination::zqstop(errmes);
}

// 1-based, so it also serves as a length: "ab  " gives 2, and an empty or blank string gives 0.
// Just the space counts as blank here.
std::int32_t last_non_blank(std::string_view s)
{
    const std::size_t p = s.find_last_not_of(' ');
    return p == std::string_view::npos ? 0 : static_cast<std::int32_t>(p + 1);
}

std::int32_t system_constant(std::string_view key, ftext& errmes)
{
    std::int32_t value = 0;
    zqbnf1(key, value, errmes);
    return value;
}

// Needs cc_pos, cc_line and cc_code set by next(). A note from input_notes, when there is one, is
// printed ahead of the general message.
void reader::control_character_report()
{
    if (const std::string note = input_notes::binary_mapping_file(platform::units::file_name(unit), cc_line, cc_pos,
                                                                  static_cast<char>(cc_code));
        !note.empty())
        say(note);
    const std::string where = "\\\\n %% Found a " +
                              std::string(cc_code == system_constant("ctrlz", errmes) ? "Control-Z character"
                                                                                      : "Control Character") +
                              " in the Mapping file\\\\n   at character position " + std::to_string(cc_pos) +
                              " of line number " + std::to_string(cc_line) +
                              ".\\\\n   Please remove this character and try again.\\\\n";
    say(where);
    if (cc_code == system_constant("ctrlz", errmes))
        say(" [Having such a character before the end of the file will  confuse some compilers and editors.]\\\\n");
    else
        say("   [The offending character has ICHAR value " + std::to_string(cc_code) + ".]\\\\n");
    termination::error_stop("READMP", "E-Control character in Mapping file", et_message);
    termination::zqstop(errmes);
}

// The next line with words: its control characters checked, its comment
// removed, its first word taken.
reader::got reader::next()
{
    const char tab = static_cast<char>(system_constant("tab", errmes));
    const int ctrlz = system_constant("ctrlz", errmes);
    for (;;) {
        std::string raw;
        if (!read_record(unit, raw, line_no, lookup, errmes)) return got::end;
        ++line_no;
        // The control character is itself non-blank, so length is at least its position; a larger
        // length means that something non-blank follows it.
        const std::int32_t length = std::max(last_non_blank(raw), 1);
        // Tested before comment lines are skipped, so even a comment after the Control-Z is
        // refused. The cc_ fields still hold the Control-Z found earlier.
        if (ctrlz_seen && last_non_blank(raw) > 0) control_character_report();
        ftext cleaned(raw.size());
        bool anycc = false;
        std::int32_t fstpos = 0;
        zqrmcc(raw, std::string(1, tab), " ", cleaned, anycc, fstpos, errmes);
        if (anycc) {
            cc_pos = fstpos;
            cc_line = line_no;
            // Going through unsigned char keeps bytes above 127 from turning negative in the
            // comparison and in the printed value.
            cc_code = static_cast<unsigned char>(raw[static_cast<std::size_t>(fstpos - 1)]);
            // A Control-Z passes when it is the last non-blank character. With one at position 7
            // followed by spaces, length is 7 and the line is accepted; with a letter at position
            // 9, length is 9 and the run stops.
            if (fstpos < length || cc_code != ctrlz) control_character_report();
            ctrlz_seen = true;
        }
        // Comes after the control-character test, so a comment line may not hide such a character.
        if (is_comment_line(raw)) continue;
        std::int32_t newlen = 0;
        zqisex(cleaned, newlen, errmes);
        text = std::string(cleaned.full());
        last = last_non_blank(text);
        next_pos = 1;
        // A line left without words is passed over but stays counted in line_no.
        if (next_word()) return got::line;
    }
}

bool reader::next_word()
{
    bool found = false;
    std::int32_t tstart = 0, tend = 0;
    // A word that ends in the last column leaves next_pos one past the text; stop here instead of
    // searching from there.
    if (next_pos > static_cast<std::int32_t>(text.size())) return false;
    zqgnwl(text, next_pos, found, tstart, tend, errmes);
    if (!found) return false;
    word = text.substr(static_cast<std::size_t>(tstart - 1), static_cast<std::size_t>(tend - tstart + 1));
    word_end = tend;
    next_pos = tend + 1;
    return true;
}

// Right-justifies a number: 42 in width 5 becomes three blanks and "42", while 123456 becomes five
// asterisks.
std::string right(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// The check pass: every line's errors listed, one stop at the end.
struct checker {
    reader& r;
    bool any_error = false;

    void report(std::string_view message)
    {
        // The heading goes out once, before the first error, so a good file prints nothing.
        if (!any_error) {
            say("\\\\n Header Mapping File has the following syntax errors:\\\\n\\\\n  Line  ! ");
            say("--------! ---------------------------------------------------------");
        }
        any_error = true;
        say("  " + right(r.line_no, 5) + " ! " + r.text.substr(0, static_cast<std::size_t>(r.last)));
        // The prefix is ten characters wide, like the one with the line number above, so the "?"
        // falls under the last character of the word taken last. For a word ending in column 3,
        // two blanks precede it.
        say("        ! " + std::string(static_cast<std::size_t>(std::max(r.word_end - 1, 0)), ' ') + "?");
        say(" " + std::string(ftext::trim_right(message)));
    }

    // The number of dimensions and the sizes, from the word after the variable.
    void dimensions(std::int32_t maxdim)
    {
        // Dimensions are optional; a line that ends after the variable name is accepted.
        if (!r.next_word()) return;
        bool isint = false;
        std::int32_t nd = 0;
        zqctip(r.word, isint, nd, r.errmes);
        if (!isint) {
            report("Value for number of dimensions is invalid");
            // Carry on as if one dimension had been given, so that a size that follows is still
            // checked and a missing one adds no second error.
            nd = 1;
        } else if (nd > maxdim) {
            report("Sorry, this program cannot process variables with more than " + std::to_string(maxdim) +
                   " dimensions");
        }
        for (std::int32_t i = 1; i <= nd; ++i) {
            const std::string digit = i > 9 ? "*" : std::to_string(i);
            if (!r.next_word()) {
                // One dimension without its size is accepted, and the lookup then reports no
                // dimensions. "ABCD VAR 3 10" fails at i = 2 and is told that sizes 2 and above
                // are missing.
                if (nd >= 2) report("Sizes of dimensions " + digit + " and above are missing");
                return;
            }
            std::int32_t size = 0;
            zqctip(r.word, isint, size, r.errmes);
            if (!isint) return report("Size of dimension " + digit + " is invalid");
            if (size == 0) return report("Size of dimension " + digit + " must be positive");
        }
    }

    // Expects next() to have just taken the header as the first word. An error that returns early
    // ends the checks of this line, while the pass goes on with the next one.
    void line(std::span<ftext> head, std::int32_t& count, std::int32_t mmhead, std::string_view name1,
              std::span<const ftext> var, std::int32_t nvar, std::int32_t maxdim)
    {
        // Room for one more header is checked before head is written below.
        incpar(count + 1, mmhead, name1, r.errmes);
        // Headers are compared and stored cut to four characters, so "TEMP1" and "TEMP2" both
        // become "TEMP" and the second is reported as a duplicate.
        ftext name(4, r.word);
        for (std::string_view reserved : reserved_headers) {
            bool same = false;
            iccheq(name.full(), reserved, same, r.errmes);
            if (same) return report("Header name is used by RAVLIN itself");
        }
        bool found = false;
        std::int32_t pos = 0;
        gicfd(name.full(), static_cast<std::int32_t>(head.size()), head, 1, count, found, pos, r.errmes);
        if (found) return report("Duplicate header (after possible truncation to 4)");
        // The first count entries are filled, so the zero-based index count is the next free one.
        // Reserved and duplicate headers return earlier and take no entry.
        head[static_cast<std::size_t>(count)] = name.full();
        ++count;
        if (!r.next_word()) return report("No variable name or dimensioning information present");
        if (r.word.size() > 15) {
            // No return here: the dimensions are still checked after an overlong name.
            report("Variable name longer than 15 characters");
        } else {
            gicfd(r.word, static_cast<std::int32_t>(var.size()), var, 1, nvar, found, pos, r.errmes);
            if (!found) return report("Map variable not found  " + r.word);
        }
        dimensions(maxdim);
    }
};

void count_pass(std::int32_t mapuni, std::int32_t& mmhead, ftext& errmes)
{
    platform::units::rewind(mapuni);
    std::int32_t count = 0, lines = 0;
    for (;;) {
        std::string raw;
        if (!read_record(mapuni, raw, lines, false, errmes)) break;
        ++lines;
        if (!is_comment_line(raw)) ++count;
    }
    // Blank lines are counted too, so this is an upper estimate of the headers plus five spare:
    // three mapping lines, one blank line and two comment lines give 4 + 5 = 9.
    mmhead = count + 5;
}

void check_pass(std::int32_t mapuni, std::span<ftext> head, std::int32_t mmhead, std::string_view name1,
                std::span<const ftext> var, std::int32_t nvar, std::int32_t maxdim, ftext& errmes)
{
    platform::units::rewind(mapuni);
    reader r{mapuni, errmes, false};
    checker c{r};
    std::int32_t count = 0;
    while (r.next() == reader::got::line) c.line(head, count, mmhead, name1, var, nvar, maxdim);
    if (c.any_error) {
        say("\\\\n %% Each line of a Header Mapping File must have the following format:");
        say("<Header> <Variable Name> [<No of Dims> <Dims>]\\\\n");
        zqmanref::manreftt("zqd4.8.6.1", "Header mapping file", errmes);
        say("");
        termination::error_stop("READMP", "E-Syntax error(s) in Mapping file", et_message);
        return;
    }
    // The first lookup starts from the current position, so it must find the file at its top.
    platform::units::rewind(mapuni);
}

// Stops a lookup on dimension data that the check pass would have reported as a syntax error.
[[noreturn]] void surprise(ftext& errmes)
{
    termination::error_stop("READMP", "E-Surprise invalid dimension size", et_message);
    termination::zqstop(errmes);
}

// The dimensions of the line found; none for a line without them, and for
// one dimension without its size (the form of a file written without set
// information).
void line_dimensions(reader& r, std::int32_t& nodims, std::span<std::int32_t> dims, std::int32_t maxdim)
{
    // Set first, so that both early returns below mean "no dimensions".
    nodims = -1;
    if (!r.next_word()) return;
    bool isint = false;
    std::int32_t nd = 0;
    zqctip(r.word, isint, nd, r.errmes);
    // The bound on nd must hold before the loop, which writes dims up to index nd - 1.
    if (!isint || nd > maxdim || nd > static_cast<std::int32_t>(dims.size())) surprise(r.errmes);
    for (std::int32_t i = 1; i <= nd; ++i) {
        if (!r.next_word()) {
            if (nd == 1) return;
            surprise(r.errmes);
        }
        std::int32_t size = 0;
        zqctip(r.word, isint, size, r.errmes);
        if (!isint) surprise(r.errmes);
        dims[static_cast<std::size_t>(i - 1)] = size;
    }
    // Set after the last size is read: "ABCD VAR 2 10 20" gives nodims 2 and dims 10, 20.
    nodims = nd;
}

void lookup_pass(std::int32_t mapuni, ftext& header, std::string_view nxtvar, std::int32_t lenvar,
                 std::int32_t& nodims, std::span<std::int32_t> dims, std::int32_t maxdim, bool& vfound,
                 ftext& errmes)
{
    // A negative lenvar counts as 0, and the length is then cut to that of nxtvar.
    const std::size_t n = static_cast<std::size_t>(std::max(lenvar, 0));
    const std::string_view wanted = nxtvar.substr(0, std::min(n, nxtvar.size()));
    reader r{mapuni, errmes, true};
    // The first walk runs from the current position to the end, the second over the whole file.
    // With variables A, B, C in that order, a lookup of A after one of B reads C, meets the end,
    // rewinds and finds A on the first line. Lookups in file order therefore need no rewind.
    for (int pass = 1; pass <= 2; ++pass) {
        while (r.next() == reader::got::line) {
            // Written for every line passed, so header is meaningful just when vfound comes back
            // true.
            header = r.word;
            if (!r.next_word()) {
                termination::error_stop("READMP", "E-No variable name", et_internal);
                termination::zqstop(errmes);
            }
            bool same = false;
            iccheq(r.word, wanted, same, errmes);
            if (!same) continue;
            vfound = true;
            line_dimensions(r, nodims, dims, maxdim);
            return;
        }
        // Also runs after the second walk, so a failed lookup leaves the file at its top for the
        // next one.
        r.rewind();
    }
    vfound = false;
}

}  // namespace

void readmp(std::int32_t mapuni, std::int32_t mode, std::string_view nxtvar, std::int32_t lenvar,
            const mapping_entry& found, std::span<platform::ftext> head, std::int32_t& mmhead,
            std::string_view name1, std::span<const platform::ftext> var, std::int32_t nvar,
            platform::ftext& errmes)
{
    const std::int32_t maxdim = found.dims.capacity();
    switch (mode) {
    case 0: count_pass(mapuni, mmhead, errmes); break;
    case 1: check_pass(mapuni, head, mmhead, name1, var, nvar, maxdim, errmes); break;
    case 2:
        // found is const, but its reference members still let the lookup write to the caller's
        // variables.
        lookup_pass(mapuni, found.header, nxtvar, lenvar, found.nodims, found.dims.values(), maxdim, found.vfound,
                    errmes);
        break;
    default: break;
    }
}
