// Start-up of the run and the program's own command-line words.
#include "ravlin/ravlin_program.h"

#include <array>
#include <cstddef>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "files/zq_constants.h"
#include "files/zq_file_names.h"
#include "files/zq_unit_table.h"
#include "platform/units.h"
#include "ravlin/zqmain1.h"
#include "runctl/zqcmdline.h"
#include "runctl/zqrcon.h"
#include "runctl/zqstrt.h"

namespace ravlin_program {

namespace {

namespace v = zqbas1_variables;
using termination::et_internal;
using termination::et_message;

// The refusal message in refuse_long spells out 512, so the two must change together.
constexpr std::size_t field_length = 512;
// Handed to zqstrt as the limit on program words and compared again once it returns.
constexpr int word_capacity = 5;

// One program word from the command line. A key has a leading "-" and a "=" somewhere, so
// "-map=a.har" is a key while "a=b.sl4" is not.
struct word {
    std::string text;  // as typed
    bool is_key = false;
};

std::string lower(std::string_view text)
{
    ftext lowered(text.size(), text);
    krtrcs(lowered, "lower", zqmain1::errmes);
    stop_on_error();
    return std::string(lowered.full());
}

// Counts the text as given, trailing blanks included; a caller that wants them ignored trims
// first. Exactly 512 characters still pass.
void refuse_long(std::string_view text)
{
    if (text.size() > field_length)
        stop("E-File name on command line longer than 512 characters", et_message);
}

// -subt=: an optional "-" and digits within the 4-byte range.
std::int32_t subtotal_number(std::string_view value)
{
    // Only one "-" is taken off, so "-" alone leaves no digits and is refused, as are "+5" and
    // "--5".
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    bool whole = !digits.empty();
    std::int64_t magnitude = 0;
    for (char c : digits) {
        // The size test comes before the digit is added, so magnitude stays below about 2.2e10 and
        // cannot overflow 64 bits however many digits follow.
        if (c < '0' || c > '9' || magnitude > 2147483648LL) {
            whole = false;
            break;
        }
        magnitude = magnitude * 10 + (c - '0');
    }
    const std::int64_t number = value.starts_with('-') ? -magnitude : magnitude;
    // The sign decides the last case: "-2147483648" passes, while "2147483648" gets through the
    // loop and is refused here.
    if (!whole || number > 2147483647LL || number < -2147483648LL)
        stop("E-Value of -subt= is not a whole number", et_message);
    return static_cast<std::int32_t>(number);
}

void take_map(command_line& c, std::string_view value)
{
    refuse_long(value);
    c.mapfileset = true;
    c.mapfile = ftext::trim_right(value);
}

// A later -subt= replaces the number of an earlier one.
void take_subtotal(command_line& c, std::string_view value)
{
    c.subtset = true;
    c.subtnumber = subtotal_number(ftext::trim_right(value));
}

// The match is exact, so the caller must pass lower case. The pointer refers to the static table
// and stays valid.
const command_word* find_word(std::string_view lowered)
{
    for (const command_word& w : command_words())
        if (w.word == lowered) return &w;
    return nullptr;
}

// Needs a text with a leading "-" and a "=", which is_key guarantees. "-MAP=Agg.har" splits into
// the key "map", looked up as "-map=", and the value "Agg.har", whose letter case is kept. Only
// the first "=" splits, so a value may contain others.
void take_key(program& p, std::string_view text)
{
    const std::size_t eq = text.find('=');
    const std::string key = lower(text.substr(1, eq - 1));
    const command_word* w = find_word("-" + key + "=");
    if (!w || !w->take_value) stop("E-Unexpected option on command line: " + key, et_message);
    w->take_value(p.cml, text.substr(eq + 1));
}

// An option word, or false for a file name.
bool take_option(program& p, std::string_view text)
{
    const command_word* w = find_word(lower(text));
    // A word that is not in the table is not an error here: "-xyz" goes back to the caller as a
    // file name. Table words that need a value have no flag and are treated the same way when
    // typed without "=".
    if (!w || !w->flag) return false;
    p.cml.*(w->flag) = true;
    if (!w->notice.empty()) say(w->notice);
    return true;
}

// Position of ".sl4" in the last path component of name, after its first
// character, or npos.
std::size_t suffix_position(std::string_view name)
{
    // Searching past the last slash keeps a directory such as "old.sl4/run" from being cut.
    // Starting one character further leaves a file called just ".sl4" whole, so the stem never
    // becomes empty.
    const std::size_t slash = name.find_last_of('/');
    const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t at = name.find(".sl4", from + 1);
    return at;
}

std::string_view base_name(std::string_view name)
{
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Expects one or two names, which analyse_command_line has checked, and all option words already
// stored in p.cml, because they shape the default output name.
void name_files(program& p, const std::vector<std::string>& names)
{
    std::string_view first = ftext::trim_right(names[0]);
    refuse_long(first);
    const std::size_t at = suffix_position(first);
    const std::string stem(at == std::string_view::npos ? first : first.substr(0, at));
    p.solfil = ftext::trim_right(stem);
    // Checked again because a stem that fits by itself can pass the limit once the suffix is
    // added.
    refuse_long(std::string(ftext::trim_right(stem)) + std::string(p.slnsuf.trimmed()));
    p.slnnam = std::string(ftext::trim_right(stem)) + std::string(p.slnsuf.trimmed());
    // A second name is used exactly as typed: no suffix is added and outsuf is left alone.
    if (names.size() == 2) {
        refuse_long(names[1]);
        p.outnam = names[1];
        return;
    }
    const command_line& c = p.cml;
    p.outsuf = (c.ssset || c.sssset || c.sseset || c.shortsseset) ? ".csv" : ".sol";
    std::string out(ftext::trim_right(stem));
    // The mapping file's name without directory and last extension becomes part of the output
    // name, so results through different mappings do not overwrite each other: run.sl4 with
    // -map=maps/agg.har and -ss gives run-agg.csv.
    if (c.mapfileset) {
        const std::string_view map = base_name(c.mapfile.trimmed());
        const std::size_t dot = map.find_last_of('.');
        out += "-";
        out += dot == std::string_view::npos ? map : map.substr(0, dot);
    }
    out += p.outsuf.full().substr(0, 4);
    refuse_long(ftext::trim_right(out));
    p.outnam = out;
}

// One usage line: the word in a column of its own, then its description.
std::string usage_line(std::string_view shown, std::string_view description)
{
    constexpr std::size_t column = 18;
    std::string line = "  " + std::string(shown);
    // "-pc" with its indent takes 5 characters and gets 13 blanks. A word that reaches column 18
    // still gets one blank before its description.
    line.append(line.size() < column ? column - line.size() : 1, ' ');
    return line + std::string(description) + "\n";
}

}  // namespace

// The one table behind both parsing and the usage text, so a new row appears in both. A row has
// either a flag or a take_value function; words must be in lower case, and those with a value must
// end in "=", or the lookups miss them.
std::span<const command_word> command_words()
{
    static constexpr command_word words[] = {
        {"-pc", "", &command_line::pcset, nullptr,
         " [PC set on command line. Will only output values of %-change variables.]",
         "only the %-change variables (header-array output only)"},
        {"-homo", "", &command_line::homoset, nullptr,
         " [HOMO set on command line. Will only output values which\\\\n  would be meaningful on \"expected\" "
         "homogeneity Sln file.]",
         "only the values meaningful on a homogeneity solution"},
        {"-alltsbt", "", &command_line::alltotsubt, nullptr, "", "all solutions: the subtotals and the totals"},
        {"-subt=", "N", nullptr, take_subtotal, "", "subtotal N only"},
        {"-map=", "FILE", nullptr, take_map, "", "a header or spreadsheet mapping file"},
        {"-ss", "", &command_line::ssset, nullptr, "", "spreadsheet text, solutions in columns (.csv)"},
        {"-sss", "", &command_line::sssset, nullptr, "", "short spreadsheet text (needs -map=)"},
        {"-sse", "", &command_line::sseset, nullptr, "", "spreadsheet text with element labels"},
        {"-ses", "", &command_line::shortsseset, nullptr, "", "short spreadsheet text with element labels"},
    };
    return words;
}

std::span<const std::string_view> help_words()
{
    static constexpr std::string_view words[] = {"-h", "--help", "-?"};
    return words;
}

// Joins "-map=" and "FILE" without a gap, but puts a blank after a word that does not end in "=".
std::string shown_word(std::string_view word, std::string_view value)
{
    if (value.empty()) return std::string(word);
    return std::string(word) + (word.ends_with('=') ? "" : " ") + std::string(value);
}

std::string usage_text()
{
    std::string text =
        "Usage: ravlin SOLUTION[.sl4] [OUTPUT] [WORD...]\n"
        "       ravlin [-sti FILE] [-log FILE | -lon FILE | -los FILE]\n"
        "       ravlin -h | --help | -?\n"
        "\n"
        "Converts the solution file SOLUTION.sl4 into header-array results\n"
        "(OUTPUT, by default SOLUTION.sol) or spreadsheet text (by default\n"
        "SOLUTION.csv). An existing output file is replaced. With no file name\n"
        "and no word of the program the option dialogue asks what to write.\n"
        "\n"
        "Words of the program (in any order and letter case):\n";
    for (const command_word& w : command_words()) text += usage_line(shown_word(w.word, w.value), w.description);
    std::string help;
    for (const std::string_view w : help_words()) help += (help.empty() ? "" : ", ") + std::string(w);
    text += usage_line(help, "this text (as the only word)");
    text += "Words of the library:\n";
    for (const zqcmdline::library_word& w : zqcmdline::library_words())
        if (w.every_program) text += usage_line(shown_word(w.word, w.value), w.description);
    text +=
        "Any other word is a file name.\n"
        "\n"
        "Exit codes: 0 success, 1 error, 2 error whose message begins \"E2\",\n"
        "4 internal error. The README's \"Using ravlin\" describes the dialogue.\n";
    return text;
}

// Help counts only as the sole argument and in the exact letter case; beside other words "-h" is
// handled like any other word.
bool is_help_request(int argc, const char* const* argv)
{
    if (argc != 2) return false;
    const std::string_view only = argv[1];
    for (const std::string_view w : help_words())
        if (only == w) return true;
    return false;
}

// The result is the exit code. The flush is tested as well as the write, since buffered output may
// fail only when it is flushed.
int print_usage()
{
    namespace u = platform::units;
    const int written = u::write_text(u::stdout_unit, usage_text());
    const int flushed = u::flush(u::stdout_unit);
    if (written == 0 && flushed == 0) return 0;
    u::write_line(u::stderr_unit, "ravlin: cannot write the usage text");
    u::flush(u::stderr_unit);
    return 1;
}

// Must run before analyse_command_line, which reads the words that zqstrt collects and the
// solution suffix fetched here.
void start_up(program& p, int argc, char** argv)
{
    zq_callinfo::set_command_arguments(argc, argv);
    zqcmdline::set_process_arguments(argc, argv);
    zq_callinfo::init_callinfo(0.1F, false, 5);
    static const std::string program_name = "RAVLIN";
    zq_callinfo::callinfo_push(program_name);
    p.oldope = p.newope = p.mapope = false;
    p.ifmap = 'n';
    // Set before zqstrt so that the limit holds while the words are read; the test at the end
    // stops the run if the limit has been raised since.
    v::pgmaxotherwordscommandline = word_capacity;
    zqstrt(version_text, false, "RAVLIN", 56000, zqmain1::errmes);
    stop_on_error();
    std::int32_t suffix_length = 0;
    zqsuf("sln", p.slnsuf, suffix_length, zqmain1::errmes);
    stop_on_error();
    if (v::pgmaxotherwordscommandline > word_capacity) stop("E-LocalDimOtherWords too small", et_internal);
}

// With no program words p.cml keeps its defaults and no file is named here; the units are obtained
// either way.
void analyse_command_line(program& p)
{
    p.cml = command_line{};
    const std::int32_t n = v::pgnumotherwordscommandline;
    if (n > 0) {
        if (v::sticml) stop("E-Is STI file so cannot have file names on command line", et_message);
        std::vector<word> words;
        for (std::int32_t k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const auto len = static_cast<std::size_t>(v::lenpgotherwordscmdline[i]);
            const std::string_view full = v::pgotherwordscommandline[i].full();
            word w;
            // A word longer than its field is kept at its field's length; the
            // refusal of long names below needs its true length.
            w.text = std::string(full.substr(0, len < full.size() ? len : full.size()));
            if (len > full.size()) w.text.append(len - full.size(), 'x');
            w.is_key = w.text.starts_with('-') && w.text.find('=') != std::string::npos;
            words.push_back(std::move(w));
        }
        // Keys go first and flags second, so name_files sees every option wherever it was typed,
        // and a bad key is reported before a wrong number of names.
        for (const word& w : words)
            if (w.is_key) take_key(p, w.text);
        std::vector<std::string> names;
        for (const word& w : words)
            if (!w.is_key && !take_option(p, w.text)) names.push_back(w.text);
        if (names.size() > 2) stop("E-Expect at most two file names on command line - found more", et_message);
        // Options alone are refused: once any program word is given, a solution file must be among
        // them.
        if (names.empty()) stop("E-Expect at least one file name on command line - found none", et_message);
        p.cml.numnonoptions = static_cast<std::int32_t>(names.size());
        name_files(p, names);
        // This also keeps mapping_line from writing lines to a new header mapping file.
        p.cml.alluserinput = true;
        zqsrec(false, zqmain1::errmes);
        stop_on_error();
    }
    zqunit("new", p.slnuni, zqmain1::errmes);
    stop_on_error();
    zqunit("new", p.mapuni, zqmain1::errmes);
    stop_on_error();
    zqunit("new", p.luout, zqmain1::errmes);
    stop_on_error();
    std::int32_t mmrlr = 0;
    zqbnf1("mmrlr", mmrlr, zqmain1::errmes);
    stop_on_error();
}

// Without a spreadsheet word p.opt stays as it was. The dftopt set here sends conversion_loop to
// text output instead of header arrays.
void apply_command_line_options(program& p)
{
    const command_line& c = p.cml;
    options& o = p.opt;
    // The forms with element labels win when words are combined: -sss with -sse gives "sse" and
    // leaves sss unset.
    if (c.sseset || c.shortsseset) {
        o.dftopt = "sse";
        if (c.shortsseset) o.shortsse = true;
        o.datsep = ',';
    } else if (c.ssset || c.sssset) {
        o.dftopt = "sso";
        if (c.sssset) o.sss = true;
        o.datsep = ',';
    }
}

}  // namespace ravlin_program
