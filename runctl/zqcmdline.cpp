/*
 * Rebuilds the command line as one text and sorts its words into keys, input and output files and
 * other words, leaving the results in the shared variables of zqbas1_variables. The arguments must
 * be handed over first; zqpcml then has zqcml join them and calls parse_word until the line is
 * used up. The limits on files and other words are 0 after a reset, so a program has to set them
 * before the parse, or such words are refused. An error in the line ends the run, and silent mode
 * is applied once the whole line has been accepted.
 */
#include "runctl/zqcmdline.h"

#include <string>
#include <utility>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "runctl/runctl_services.h"
#include "runctl/zqrcon.h"

namespace v = zqbas1_variables;
using platform::ftext;

namespace {

std::vector<std::string> process_arguments;

constexpr std::size_t joined_length = 1024;
constexpr std::size_t argument_length = 512;
const std::string quote = "\"";

void write_t(std::string_view text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// An empty explanation writes nothing (the word scanner has explained).
[[noreturn]] void refuse(std::string_view explanation, std::string_view text, ftext& errmes)
{
    if (!explanation.empty()) write_t(explanation);
    errmes = text;
    termination::error_stop("ZQPCML", errmes.full(), termination::et_message);
    // The error stop returns only for input errors in recovery mode, which
    // this kind never is.
    termination::zqstop(errmes);
}

// One word of the line: 1-based start and end.
struct word_span {
    bool found = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// The next word from position pos; a double quote that opens a group without
// a partner stops the run (the scanner has shown where it stands).
word_span next_word(std::string_view line, std::int32_t pos, ftext& errmes)
{
    word_span w;
    zqgnw3(line, pos, false, " ", true, w.found, w.start, w.end, errmes);
    // No word although text is left means an open quote; no word with a blank rest is simply the
    // end of the line.
    if (!w.found && pos >= 1 && static_cast<std::size_t>(pos) <= line.size() &&
        !ftext::trim_right(line.substr(static_cast<std::size_t>(pos) - 1)).empty())
        refuse("", "E-No matching quote on command line", errmes);
    return w;
}

std::string unquoted(std::string_view text, ftext& errmes)
{
    ftext t(joined_length, text);
    zqomq(t, errmes);
    return t.str();
}

// The word being parsed: its text in lower case for the keys, as typed for
// names and other words, and its length as noted.
struct current_word {
    std::string word;
    std::string origword;
    std::int32_t length = 0;
};

std::string lower(std::string_view text, ftext& errmes)
{
    // The text is sized to its input and returned in full, so a position found in the lower-case
    // word is the same position in the word as typed, which take_quoted_value relies on.
    ftext t(text.size(), text);
    krtrcs(t, "LOWER", errmes);
    return std::string(t.full());
}

// The text without the characters at the two 0-based positions.
std::string without_two(std::string_view text, std::size_t a, std::size_t b)
{
    std::string result(text);
    // b must lie after a: erasing the later character first leaves the earlier position valid.
    result.erase(b, 1);
    result.erase(a, 1);
    return result;
}

// A word "-key=..." whose value is in double quotes: the quotes go, the case
// stays as typed, and a value that holds blanks runs to its closing quote
// further along the line.
void take_quoted_value(std::string_view line, word_span& w, current_word& cw, ftext& errmes)
{
    const std::size_t opening = cw.word.find("=\"");
    if (cw.word.empty() || cw.word[0] != '-' || opening == std::string::npos) return;
    // A value closed within the word: -in="ab" has its '=' at 3 and the second quote at 7, so the
    // characters at 4 and 7 go, leaving -in=ab, and the length falls from 8 to 6.
    const std::size_t inside = cw.origword.find('"', opening + 2);
    if (inside != std::string::npos) {
        cw.origword = without_two(cw.origword, opening + 1, inside);
        cw.word = cw.origword;
        cw.length -= 2;
        return;
    }
    // w.end is 1-based, so as a 0-based index it starts the search just behind the word. For
    // -in="a b" at the start of the line, cut at the blank, w.end is 6 and the closing quote is at
    // index 8; the result is -in=a b with length 7, and w.end becomes 9.
    const std::size_t closing = line.find('"', static_cast<std::size_t>(w.end));
    if (closing == std::string_view::npos) {
        refuse("\\\\n %% Processing command line. Did not find matching " + quote + " after " + cw.word + ".",
               "E-Did not find matching " + quote + " after " + cw.word, errmes);
    }
    const std::size_t first = static_cast<std::size_t>(w.start) - 1;
    cw.origword = without_two(line.substr(first, closing + 1 - first), opening + 1, closing - first);
    cw.word = cw.origword;
    cw.length = static_cast<std::int32_t>(cw.origword.size());
    w.end = static_cast<std::int32_t>(closing + 1);
    zq_output::zq_to_out_3("t", 0, "LenThisWord for word '" + cw.word + "' is ", std::to_string(cw.length), " [2]");
}

// ---- the keys -------------------------------------------------------------

using key = zqcmdline::library_key;

// The library's key of a lower-cased word (a word ending in '=' matches the
// start), or null; "--trace=" words never reach the parse.
const zqcmdline::library_word* key_of(std::string_view word)
{
    for (const zqcmdline::library_word& w : zqcmdline::library_words()) {
        if (w.key == key::trace) continue;
        // Table words ending in '=' carry their value in the same word, so -in=a.har matches
        // "-in="; the others must match in full, and -logs is no key.
        if (w.word.ends_with('=') ? word.starts_with(w.word) : word == w.word) return &w;
    }
    return nullptr;
}

[[noreturn]] void repeated_key(std::string_view letters, ftext& errmes)
{
    refuse("\\\\n %% " + quote + "-" + std::string(letters) + quote + " appears twice on the command line.",
           "E-Repeated key on command line", errmes);
}

[[noreturn]] void both_keys(std::string_view a, std::string_view b, ftext& errmes)
{
    refuse("\\\\n %% Both " + quote + "-" + std::string(a) + quote + " and " + quote + "-" + std::string(b) + quote +
               " appear on the command line.",
           "E-" + std::string(a) + " and " + std::string(b) + " both on command line", errmes);
}

// -in= and -out=: the name after the key, up to the program's limit.
template <std::size_t N>
void take_file_key(const current_word& cw, std::size_t key_length, std::array<ftext, N>& files, std::int32_t& count,
                   std::int32_t limit, std::string_view what, ftext& errmes)
{
    const std::string name = unquoted(std::string_view(cw.word).substr(key_length), errmes);
    // Counted before the test, so with a limit of 2 the third name is refused. A limit of 0 has
    // its own message, since then no such key is allowed at all.
    ++count;
    if (count > limit) {
        refuse(" %% Found " + cw.origword + " on the Command line",
               limit == 0 ? "E-No -" + std::string(what) + "=<filename> allowed on the Command line here"
                          : "E-Too many -" + std::string(what) + "=<filename> on the Command line",
               errmes);
    }
    // The count is 1-based; the test against N keeps the write inside the array if a program sets
    // a limit above its size.
    if (static_cast<std::size_t>(count) <= N) files[static_cast<std::size_t>(count) - 1] = name;
}

// "%sti" or "#sti..." (and the -cmf forms) as the log file name.
void resolve_log_name(std::string_view name, ftext& errmes)
{
    const std::string_view head = name.substr(0, 4);
    struct form {
        const char* text;
        bool percent;
        bool& given;
        ftext& file;
        const char* key;
    };
    const form forms[] = {{"%sti", true, v::sticml, v::stifil, "sti"}, {"#sti", false, v::sticml, v::stifil, "sti"},
                          {"%cmf", true, v::cmfcml, v::cmdfil, "cmf"}, {"#cmf", false, v::cmfcml, v::cmdfil, "cmf"}};
    for (const form& f : forms) {
        bool same = false;
        iccheq(head, f.text, same, errmes);
        if (!same) continue;
        // given refers to the flag set while the line is parsed, so -sti or -cmf has to stand to
        // the left of the log key that uses its name.
        if (!f.given) {
            const std::string dashed = quote + "-" + f.key + quote;
            refuse("\\\\n %% " + quote + "-log " + std::string(name) + quote + " can only appear after " + dashed +
                       " part of the command line.",
                   "E-Need " + dashed + " first", errmes);
        }
        // %sti gives the suffix .log and ignores what follows its four characters; #sti_b.log
        // gives the suffix _b.log. zqcfe then gets this suffix with the name of the Stored-input
        // or Command file and fills in the log name.
        const std::string suffix = f.percent ? ".log" : std::string(name.substr(4, 508));
        runctl_services::zqcfe(f.file.full(), suffix, v::logfil, errmes);
        return;
    }
}

void take_named_key(key k, const std::string& name, ftext& errmes)
{
    switch (k) {
    case key::sti:
        if (v::sticml) repeated_key("sti", errmes);
        // -sti and -cmf exclude each other; take_command_file makes the matching test, so their
        // order on the line does not matter.
        if (v::cmfcml) both_keys("sti", "cmf", errmes);
        v::sticml = true;
        zqsrec(false, errmes);
        v::stifil = name;
        return;
    case key::log:
        if (v::logcml) repeated_key("log", errmes);
        if (v::loncml) both_keys("log", "lon", errmes);
        v::logcml = true;
        break;
    case key::lon:
        if (v::logcml) both_keys("log", "lon", errmes);
        // -los has the same key in the table, so -lon together with -los also lands here and is
        // reported as a repeated lon.
        if (v::loncml) repeated_key("lon", errmes);
        v::loncml = true;
        break;
    default:
        return;
    }
    v::logfil = name;
    resolve_log_name(name, errmes);
}

void take_command_file(std::string_view prname, const std::string& name, ftext& errmes)
{
    if (v::cmfcml) repeated_key("cmf", errmes);
    if (v::sticml) both_keys("sti", "cmf", errmes);
    const std::string_view kind = ftext::trim_right(prname);
    // -cmf is accepted for three programs only. Trailing blanks in the program name do not count,
    // but its case does.
    if (kind != "QUORAL" && kind != "VESKA" && kind != "RODUDU") {
        const std::string cmf = quote + "-cmf" + quote;
        refuse("\\\\n %% " + cmf + " cannot appear on the command line with this program.",
               "E-" + cmf + " not allowed here on command line", errmes);
    }
    v::cmfcml = true;
    zqsrec(false, errmes);
    v::cmdfil = name;
}

// A key followed by a file name; the scan goes on after the name.
void take_key_with_name(std::string_view line, std::string_view prname, key k, const current_word& cw,
                        std::int32_t& pos, ftext& errmes)
{
    const word_span name_span = next_word(line, pos, errmes);
    if (!name_span.found) {
        refuse("\\\\n %% Expected a file name to follow '" + cw.origword + "' on the command line.",
               "E-File name missing on command line", errmes);
    }
    pos = name_span.end + 1;
    const std::size_t first = static_cast<std::size_t>(name_span.start) - 1;
    const std::string name =
        unquoted(line.substr(first, static_cast<std::size_t>(name_span.end) - first), errmes);
    if (k == key::cmf) take_command_file(prname, name, errmes);
    else take_named_key(k, name, errmes);
}

void take_other_word(const current_word& cw, ftext& errmes)
{
    const std::string stored = unquoted(cw.origword, errmes);
    std::int32_t length = cw.length;
    // The noted length leaves out enclosing quotes: "a b" is noted as 3 and not 5.
    if (cw.origword.size() >= 2 && cw.origword.front() == '"' && cw.origword.back() == '"') length -= 2;
    // The word is stored when n fits both the program's limit and the array; otherwise the run is
    // refused, with a separate message for a limit of 0.
    const std::int32_t n = ++v::pgnumotherwordscommandline;
    if (n <= v::pgmaxotherwordscommandline && n <= static_cast<std::int32_t>(v::pgotherwordscommandline.size())) {
        v::pgotherwordscommandline[static_cast<std::size_t>(n) - 1] = stored;
        v::lenpgotherwordscmdline[static_cast<std::size_t>(n) - 1] = length;
        return;
    }
    if (v::pgmaxotherwordscommandline == 0)
        refuse(" %% Found unexpected word " + stored + " on the Command line.",
               "E-No extra words allowed on the Command line", errmes);
    refuse(" %% Found " + stored + " on the Command line", "E-Too many extra words on the Command line", errmes);
}

// Parses one word at pos and moves pos past it (and past a key's file name);
// false when there is no further word.
bool parse_word(std::string_view line, std::string_view prname, std::int32_t& pos, bool& silent, ftext& errmes)
{
    word_span w = next_word(line, pos, errmes);
    if (!w.found) return false;
    current_word cw;
    const std::size_t first = static_cast<std::size_t>(w.start) - 1;
    cw.origword = std::string(line.substr(first, static_cast<std::size_t>(w.end) - first));
    cw.length = w.end - w.start + 1;
    cw.word = lower(cw.origword, errmes);
    // This may move w.end on to a closing quote further along the line, so pos has to be set after
    // it and not before.
    take_quoted_value(line, w, cw, errmes);
    pos = w.end + 1;
    // Lowered again, because a quoted value puts the word back as typed: -IN="A" must still match
    // "-in=".
    const zqcmdline::library_word* k = key_of(lower(cw.word, errmes));
    // The table gives -los the key of -lon, so this test alone tells them apart. The flag is just
    // noted here and takes effect at the end of the line.
    if (lower(cw.word, errmes) == "-los") silent = true;
    if (!k) {
        take_other_word(cw, errmes);
    } else if (k->key == key::in) {
        take_file_key(cw, k->word.size(), v::pginfiles, v::pgnuminfiles, v::pgmaxallowedinfiles, "in", errmes);
    } else if (k->key == key::out) {
        take_file_key(cw, k->word.size(), v::pgoutfiles, v::pgnumoutfiles, v::pgmaxallowedoutfiles, "out", errmes);
    } else {
        take_key_with_name(line, prname, k->key, cw, pos, errmes);
    }
    return true;
}

// -los: the temporary log, on channel "b" since the start-up, becomes the
// only destination of the terminal output.
void apply_silent(bool silent, ftext& errmes)
{
    if (silent) {
        ftext logch(1);
        std::int32_t logun = 0;
        // The switch to "l" reuses the unit that zqlog reports, so a log on channel "b" has to be
        // in place by now; another channel is an internal error.
        zqlog(logch, logun, errmes);
        if (logch.first() != 'b') {
            errmes = "E-Unexpected TLOGCH";
            termination::error_stop("ZQPCML", errmes.full(), termination::et_internal);
            return;
        }
        zqslog(true, logun, "l", errmes);
    }
    zqssil(silent, errmes);
}

}  // namespace

namespace zqcmdline {

std::span<const library_word> library_words()
{
    static constexpr library_word words[] = {
        {"-sti", "FILE", key::sti, true, "take the answers from a Stored-input file (batch)"},
        {"-log", "FILE", key::log, true, "copy the terminal output into a log file"},
        {"-lon", "FILE", key::lon, true, "write the output into a log file only"},
        {"-los", "FILE", key::lon, true, "as -lon, and nothing on the terminal at all"},
        {"-cmf", "FILE", key::cmf, false, "take the run's commands from a Command file"},
        {"-in=", "FILE", key::in, false, "an input file, for programs that take them"},
        {"-out=", "FILE", key::out, false, "an output file, for programs that take them"},
        {"--trace=", "LEVEL", key::trace, true, "trace the routines' calls and CPU times"},
    };
    return words;
}

void set_process_arguments(int argc, const char* const* argv)
{
    process_arguments.clear();
    for (int k = 1; k < argc; ++k) process_arguments.emplace_back(argv[k]);
}

void set_process_arguments(const std::vector<std::string>& arguments) { process_arguments = arguments; }

void reset()
{
    v::zqcommandline.blank();
    v::donozqparsecommandline = false;
    v::logcml = v::loncml = v::sticml = v::cmfcml = false;
    v::logfil.blank();
    v::stifil.blank();
    v::cmdfil.blank();
    for (auto& f : v::pginfiles) f.blank();
    for (auto& f : v::pgoutfiles) f.blank();
    for (auto& f : v::pgotherwordscommandline) f.blank();
    v::lenpgotherwordscmdline.fill(0);
    // zqpcml clears neither these counts nor the stored names, so a second parse without a reset
    // goes on counting from where the first one ended.
    v::pgnuminfiles = v::pgnumoutfiles = v::pgnumotherwordscommandline = 0;
    v::pgmaxallowedinfiles = v::pgmaxallowedoutfiles = v::pgmaxotherwordscommandline = 0;
}

}  // namespace zqcmdline

void zqcml(ftext& cmdlin, ftext&)
{
    std::string joined = " ";
    for (const std::string& argument : process_arguments) {
        const std::string text = argument.substr(0, argument_length);
        if (text.starts_with("--trace")) continue;
        std::string piece(ftext::trim_right(text));
        // An empty argument becomes a quoted blank, so it still takes up a place on the line. An
        // argument with a blank inside is quoted as well: -log and my run.log are joined as -log
        // "my run.log".
        if (piece.empty()) piece = " ";
        if (piece.find(' ') != std::string::npos) joined += " " + quote + piece + quote;
        else joined += " " + piece;
        if (joined.size() >= joined_length) break;
    }
    // The last argument added can carry the text past the limit; the cut brings it back to 1024
    // characters.
    cmdlin = std::string_view(joined).substr(0, joined_length);
}

void zqpcml(std::string_view prname, ftext& errmes)
{
    zq_callinfo::scope guard("ZQPCML");
    v::logcml = v::loncml = v::sticml = v::cmfcml = false;
    v::logfil.blank();
    v::stifil.blank();
    v::cmdfil.blank();
    // Not silent until the end of the line: a refusal on the way ends the run
    // with the flag readable.
    bool silent = false;
    zqssil(false, errmes);
    ftext line(joined_length);
    zqcml(line, errmes);
    // Kept before the next test, so a program that turns the parse off still finds the whole line
    // here. In that case the keys stay cleared and silent mode stays off.
    v::zqcommandline = line.full();
    if (v::donozqparsecommandline) return;
    std::int32_t pos = 1;
    if (!line.is_blank())
        while (parse_word(line.full(), prname, pos, silent, errmes)) {
        }
    apply_silent(silent, errmes);
}
