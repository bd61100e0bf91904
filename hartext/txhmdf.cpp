/*
 * Reads one "how much data" statement from a text unit and returns its sizes, type, order, names
 * and coefficient through the caller's references. txhmdf2 checks the table lengths and sets the
 * defaults, then runs a statement_reader. Its loop fetches cleaned lines, cuts them into words and
 * passes each to take, which either stores a value or sets a flag saying what the next word must
 * be. The loop ends when a ";" is accepted, when something is refused, or when the lines run out.
 * txhmdf is the entry for callers that want no coefficient check.
 */
#include "hartext/txhmdf.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "files/zq_constants.h"
#include "hartext/text_fields.h"
#include "hartext/text_format.h"
#include "hartext/zqcdt2.h"
#include "manref/zqmanref.h"
#include "platform/units.h"
#include "runctl/zqinput.h"
#include "runctl/zqrcon.h"
#include "hartext/clas.h"

namespace {

using platform::ftext;
namespace tf = text_format;

constexpr std::string_view routine = "TXHMDF2";
// The least length of dimsz, arg and arge, checked in txhmdf2. It exceeds max_sizes (12), so
// storing a size cannot run past dimsz.
constexpr std::size_t argument_room = 15;

using zq_output::say;

// Changes the letters A to Z only, so the result does not depend on the locale.
std::string lower(std::string_view word)
{
    std::string s(word);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The caller's arguments.
struct results {
    std::int32_t actun;
    std::span<std::int32_t> dimsz;
    // Counts the sizes as they are read. The references here write straight to the caller, so what
    // was stored before a refusal stays there.
    std::int32_t& numdim;
    // When true, dattp is input: the type in the statement must agree with it. When false, dattp
    // is filled from the statement.
    bool knowtp;
    ftext& dattp;
    ftext& dftopt;
    // Starts as true and is cleared by the first word found; end_of_lines uses it to tell an input
    // that has ended from a broken statement.
    bool& imeof;
    bool& isok;
    std::int32_t& lengthstrings;
    bool& hdfnd;
    ftext& header;
    bool& lnfnd;
    ftext& lname;
    bool cfchk;
    bool& cffnd;
    // The declared capacity of the set table and the number of sets in use.
    std::int32_t mdstnm, ndstnm;
    std::span<const ftext> dsstnm;
    std::span<const std::int64_t> dssetsize;
    ftext& csname;
    bool& argfound;
    bool& argok;
    std::int32_t& narg;
    std::span<std::int32_t> arg;
    std::span<ftext> arge;
    ftext& argstring;
    ftext& errmes;
};

// What a word leads to.
enum class next { word, accepted, refused };

// Keeps the place in the input between words, so a statement may run over several lines. The flags
// are not set back for a new statement; use one object for each.
class statement_reader {
public:
    explicit statement_reader(results& r) : r_(r) {}
    void run();

private:
    int read_line();
    void end_of_lines(int ios);
    next take(std::string_view word, std::int32_t tend);
    next quoted_text(std::int32_t tstart);
    next string_length(std::string_view word);
    next end_of_statement();
    next check_coefficient_sizes();
    next type_word(std::string_view type);
    next argument_list(std::string_view word, std::int32_t tstart);
    next refuse_with_help(const std::string& mes);
    next refuse();
    bool type_accepted(std::string_view type);
    std::string_view special() const;

    results& r_;
    std::string line_;           // the current line, tabs replaced and comment cut
    // Counted from 1, as the word search counts; an index into line_ is one less.
    std::size_t pos_ = 1;        // where the next word is looked for
    bool have_line_ = false;
    // strings_seen_ is true only from the keyword until the string length has been read. The other
    // three stay true once set and serve to refuse repeats and to fill in defaults.
    bool type_given_ = false, order_given_ = false, strings_seen_ = false, length_seen_ = false;
    // Set by a keyword and cleared when the word it asks for is taken.
    bool header_next_ = false, longname_next_ = false, coefficient_next_ = false;
};

// The characters to treat as special in the next word search. It changes with the state: after the
// keyword "coefficient" an opening bracket has to end the name, and after the name both brackets
// count.
std::string_view statement_reader::special() const
{
    if (coefficient_next_) return "(;";
    return r_.cffnd ? "();" : ";,";
}

// Reads and cleans the next line; the status of the read.
int statement_reader::read_line()
{
    std::string record;
    const int ios = platform::units::read_line(r_.actun, record);
    // A failed read leaves line_ as it was, so refuse can still show the last line read.
    if (ios != platform::units::ios_ok) return ios;
    // An empty record is given one blank to work on here; line_ is emptied again below.
    ftext line(std::max<std::size_t>(record.size(), 1), record);
    std::int32_t tab = 9;
    zqbnf1("tab", tab, r_.errmes);
    // Needed before any column is looked at: end_of_statement skips blanks only, so a tab after
    // the ";" would count as further text.
    zqrcst(line, std::string(1, static_cast<char>(tab)), " ", r_.errmes);
    std::int32_t usable = 0;
    zqisex(line, usable, r_.errmes);
    // The comment goes before control characters are counted, so those inside a comment raise no
    // warning.
    line_.assign(line.full().substr(0, static_cast<std::size_t>(std::max(usable, 0))));
    if (record.empty()) line_.clear();
    bool anycc = false;
    std::int32_t first = 0, count = 0;
    ftext unused(1);
    zqrmcc2(line_, "", "", ' ', false, unused, anycc, first, count, r_.errmes);
    // A warning only: the line is still used and the statement goes on.
    if (anycc) {
        say("\\\\n ?? The \"how much data\" line contains " + std::to_string(count) +
            " control characters.\\\\n %%WARNING. Is this really a text file (or perhaps a binary file)?\\\\n");
        termination::zqwrn("in", 1);
        r_.errmes = "W-Is this really a text file?";
    }
    pos_ = 1;
    have_line_ = true;
    return ios;
}

// The end of the file before any word is the quiet end of the input; any
// other end of the lines, or a failed read, refuses the statement.
void statement_reader::end_of_lines(int ios)
{
    if (ios == platform::units::ios_end_of_file) {
        // isok is still true here, so the caller knows this case by imeof.
        if (r_.imeof) return;
        say("\\\\n  End of file reached unexpectedly while reading data from a text file.");
    } else {
        say("\\\\n  There was an error reading data from a text file.");
    }
    refuse();
}

// Compares the first character of the caller's dattp with the type found. It is asked only when
// knowtp is true.
bool statement_reader::type_accepted(std::string_view type)
{
    bool dtok = true;
    zqcdt(r_.dattp.full().substr(0, 1), type, dtok, r_.errmes);
    return dtok;
}

// Takes the text from line_ and not from the word found, since it may hold blanks. Only the
// current line is searched, so both quotes must stand on it.
next statement_reader::quoted_text(std::int32_t tstart)
{
    const bool for_header = header_next_;
    header_next_ = longname_next_ = false;
    const auto open = static_cast<std::size_t>(tstart - 1);
    if (line_[open] != tf::quote_char) return refuse_with_help("was expecting \"");
    const std::size_t close = open + 1 < line_.size() ? line_.find(tf::quote_char, open + 1) : std::string::npos;
    if (close == std::string::npos) return refuse_with_help("was expecting closing \"");
    if (close == open + 1) return refuse_with_help("did not expect two adjacent \"");
    const std::string_view text = std::string_view(line_).substr(open + 1, close - open - 1);
    if (for_header) {
        // Trailing blanks count here, unlike in the long name below.
        if (text.size() > r_.header.len())
            return refuse_with_help("found header name with more than " + std::to_string(r_.header.len()) +
                                    " characters");
        r_.header = text;
        r_.hdfnd = true;
    } else {
        // Trailing blanks are not counted: 75 characters ending in 10 blanks use 65 and pass for a
        // long name of 70. A text of blanks counts as one character.
        const std::size_t used = std::max<std::size_t>(ftext::trim_right(text).size(), 1);
        if (used > r_.lname.len())
            return refuse_with_help("found a long name with more than " + std::to_string(r_.lname.len()) +
                                    " characters");
        r_.lname = text;
        r_.lnfnd = true;
    }
    // The column after the closing quote. With "HEAD" opening in column 10, open is 9, close is 14
    // and the search goes on from column 16.
    pos_ = close + 2;
    return next::word;
}

// Called for the two words after "strings": the first must be "length", the second an integer. For
// "10 strings length 12 ;" the 10 is already in dimsz and lengthstrings becomes 12. Clearing
// strings_seen_ then sends later words through the rest of take.
next statement_reader::string_length(std::string_view word)
{
    if (!length_seen_) {
        if (lower(word) != tf::kw_length) return refuse_with_help("expecting 'length'");
        length_seen_ = true;
        return next::word;
    }
    bool isint = false;
    std::int32_t value = 0;
    zqctip(word, isint, value, r_.errmes);
    if (!isint) return refuse_with_help("expecting integer to indicate length of each string");
    r_.lengthstrings = value;
    strings_seen_ = false;
    return next::word;
}

next statement_reader::check_coefficient_sizes()
{
    if (r_.narg != r_.numdim) {
        say("Error. Found " + std::to_string(r_.narg) + " arguments and " + std::to_string(r_.numdim) +
            " dimensions. Number of dimensions and of arguments should be the same.");
        return refuse();
    }
    // A positive entry of arg is a set number counted from 1, a negative one stands for a single
    // element. With sizes 2 and 3 and sets of 2 and 4 elements, the first argument passes and the
    // second stops with 3 against 4. These mismatches go to the error stop directly, without
    // asking for recovery mode as refuse does.
    for (std::int32_t i = 1; i <= r_.numdim; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::int32_t a = r_.arg[k];
        const std::string intro = "\\\\n %% Argument number " + std::to_string(i) + ". Size given as " +
                                  std::to_string(r_.dimsz[k]) + " but";
        if (a > 0) {
            const auto s = static_cast<std::size_t>(a - 1);
            if (r_.dimsz[k] == r_.dssetsize[s]) continue;
            say(intro);
            say("  set for this argument \"" + text_fields::marker_safe(r_.dsstnm[s].full()) +
                "\" has different size " + std::to_string(r_.dssetsize[s]) + ".");
            r_.errmes = "E-Dimension and set size mismatch";
            termination::error_stop(routine, r_.errmes.full(), termination::et_message);
            return next::refused;
        }
        if (a < 0 && r_.dimsz[k] != 1) {
            say(intro + "\\\\n    this argument is shown as an element (so size 1).");
            r_.errmes = "E-set size mismatch for element argument";
            termination::error_stop(routine, r_.errmes.full(), termination::et_message);
            return next::refused;
        }
    }
    return next::accepted;
}

next statement_reader::end_of_statement()
{
    // Without a type word the data are real, which a caller that knows its type must still accept;
    // without an order word they are in row order.
    if (!type_given_) {
        if (r_.knowtp && !type_accepted("r")) return refuse();
        if (!r_.knowtp) r_.dattp = "r";
    }
    if (!order_given_) r_.dftopt = tf::order_row;
    if (r_.numdim == 0) return refuse_with_help("no sizes were specified");
    // take looks at ";" before it looks for a name, so a statement ending right after the keyword
    // "coefficient" is caught here.
    if (coefficient_next_) return refuse_with_help("no coefficient name was specified");
    // Text after the end of a statement is not part of any: a spreadsheet
    // written with ";" as its separator would otherwise be misread.
    if (line_.find_first_not_of(' ', pos_ - 1) != std::string::npos)
        return refuse_with_help("found more text after the ';' that ends the statement");
    if (!r_.cfchk || !r_.argok) return next::accepted;
    return check_coefficient_sizes();
}

next statement_reader::type_word(std::string_view type)
{
    // "strings" also sets type_given_, so "real" after it is refused as a second type.
    if (type_given_) return refuse_with_help("type was specified twice");
    if (r_.knowtp && !type_accepted(type)) return refuse();
    if (!r_.knowtp) r_.dattp = type;
    type_given_ = true;
    return next::word;
}

// A word after the coefficient name: its argument list in brackets, checked
// against the set table with cfchk.
next statement_reader::argument_list(std::string_view word, std::int32_t tstart)
{
    if (word == "(") {
        const auto open = static_cast<std::size_t>(tstart - 1);
        const std::size_t close = line_.find(')', open + 1);
        if (close == std::string::npos) return say(" Expecting closing )"), refuse();
        if (close == open + 1) return say(" Did not expect adjacent brackets ()"), refuse();
        // argstring keeps both brackets, and clas gets it in that form. The list has to close on
        // the line where it opens.
        r_.argstring = std::string_view(line_).substr(open, close - open + 1);
        // Moves past the closing bracket, so that the names inside are not read as words of the
        // statement.
        pos_ = close + 2;
        r_.argfound = true;
        say("\\\\n Coefficient = " + text_fields::marker_safe(r_.csname.trimmed()) + " " +
            text_fields::marker_safe(r_.argstring.trimmed()) + ". ");
    }
    if (!r_.cfchk) return next::word;
    bool syntok = false, fndend = false;
    std::int32_t endpos = 0;
    clas("w", r_.argstring.full(), {r_.dsstnm, r_.mdstnm, "MDSTNM"}, r_.ndstnm, true, r_.narg,
         {r_.arg, static_cast<std::int32_t>(argument_room), "MMARG"}, r_.arge, {syntok, r_.argok, fndend, endpos}, true,
         r_.errmes);
    // A wrong set name alone does not refuse the statement: reading goes on and the caller sees
    // argok as false. Only a list whose end was not found is refused, and syntok then merely picks
    // the message.
    if (!r_.argok) say(" Error in set names for coefficient information");
    if (!fndend) {
        say(syntok ? " Error in finding closing bracket" : " Error in syntax for coefficient information");
        return refuse();
    }
    if (r_.ndstnm == 0) {
        say(" No sets defined for coefficients.");
        // With no sets to check against, the coefficient is reported as not found.
        r_.cffnd = false;
    }
    return next::word;
}

// The order of the tests matters. Quoted text and string lengths come first, so the word after
// "header" is never matched against keywords. Integers and keywords come before the coefficient
// name, and so are not taken as one.
next statement_reader::take(std::string_view word, std::int32_t tstart)
{
    const std::string w = lower(word);
    bool isint = false;
    std::int32_t value = 0;
    if (header_next_ || longname_next_) return quoted_text(tstart);
    if (strings_seen_) return string_length(word);
    if (w == tf::end_word) return end_of_statement();
    if (w == tf::kw_strings || w == tf::kw_string) {
        if (type_given_) return refuse_with_help("Type already specified in character case");
        if (r_.knowtp && !type_accepted("c")) return refuse();
        if (!r_.knowtp) r_.dattp = "c";
        // The number of strings has to come before the keyword, as in "10 strings length 12".
        if (r_.numdim == 0) return refuse_with_help("no sizes were specified");
        type_given_ = strings_seen_ = true;
        return next::word;
    }
    zqctip(word, isint, value, r_.errmes);
    if (isint) {
        // Sizes must lead the statement; once a type, an order or a quoted name has been read, a
        // number is refused.
        if (type_given_ || order_given_ || r_.hdfnd || r_.lnfnd)
            return refuse_with_help("found an integer after one of order, type etc was specified");
        r_.numdim += 1;
        // Tested before the store: a thirteenth size leaves numdim at 13 but does not touch dimsz.
        if (r_.numdim > tf::max_sizes) return refuse_with_help("found more than 12 sizes");
        r_.dimsz[static_cast<std::size_t>(r_.numdim - 1)] = value;
        return next::word;
    }
    if (w == tf::kw_real) return type_word("r");
    if (w == tf::kw_integer) return type_word("i");
    // order_of_keyword compares with lower-case keywords, hence w. The keyword "spreadsheet" gives
    // "sso"; "sse" does not come from here.
    if (const std::string_view order = tf::order_of_keyword(w); !order.empty()) {
        if (order_given_) return refuse_with_help("order found specified twice");
        r_.dftopt = order;
        order_given_ = true;
        return next::word;
    }
    if (w == tf::kw_header) return header_next_ = true, next::word;
    if (w == tf::kw_longname) return longname_next_ = true, next::word;
    if (w == tf::kw_coefficient) return coefficient_next_ = true, next::word;
    if (coefficient_next_) {
        // Stored as written in the file, not in lower case.
        r_.csname = word;
        r_.cffnd = true;
        // From here on cffnd routes words that match nothing above to argument_list.
        coefficient_next_ = false;
        return next::word;
    }
    if (r_.cffnd) return argument_list(word, tstart);
    return refuse_with_help("encountered unexpected word '" + std::string(word) + "'");
}

// The help follows the type in dattp: "c" leaves out the part on real and integer data, "r" or "i"
// leaves out the part on strings, and another value shows both.
next statement_reader::refuse_with_help(const std::string& mes)
{
    const char type = r_.dattp.first();
    const bool character = type == 'c';
    const bool numeric = type == 'r' || type == 'i';
    if (!character) {
        say(" For real or integer data, the expected format is\\\\n   <sizes>  <type>  <order>  <header>  <longname> ; "
            "\\\\n  where <sizes> is a list of 1 to 7 positive integers,");
        say("        <type> is either 'real' or 'integer', and\\\\n        <order> is either 'row_order', 'col_order' "
            "or 'spreadsheet'.");
    }
    if (!numeric) {
        say(" For character string data, the expected format is\\\\n   <n1>  strings length <n2>  <header> <longname> ; "
            "\\\\n       where <n1> and <n2> are positive integers specifying respectively");
        say("     the number of strings and the length of each string.");
    }
    say("  <header> and <longname> are optional.\\\\n They take the form HEADER \"....\" and LONGNAME \".....\" "
        "respectively.");
    say(" In all cases a semicolon ';' is required at the end.");
    say(" The documentation has syntax details and examples.");
    zqmanref::manreftt("zqd4.6", "See chapter 6 of MODLARK document ZQD-4.", r_.errmes);
    // mes can quote a word from the file, so its backslashes are made to show as they stand.
    say("\\\\n  When reading \"amount of data\" information from a text file,\\\\n  " +
        text_fields::marker_safe(ftext::trim_right(mes)) + ".");
    return refuse();
}

// Shows the current line and marks the results as unusable: isok false, and an order that equals
// none of the order values. dattp is overwritten only when the caller did not supply it. In
// recovery mode control returns to the caller, which has to look at isok; otherwise the run is
// stopped.
next statement_reader::refuse()
{
    say("Line: " + text_fields::marker_safe(ftext::trim_right(line_)) + " \\\\n");
    r_.isok = false;
    if (!r_.knowtp) r_.dattp = "x";
    r_.dftopt = "xxx";
    bool isrec = false;
    zqrec(isrec, r_.errmes);
    if (!isrec) {
        r_.errmes = "E-Unexpected input in non-recovery mode";
        termination::error_stop(routine, r_.errmes.full(), termination::et_message);
    }
    return next::refused;
}

void statement_reader::run()
{
    for (;;) {
        bool found = false;
        std::int32_t tstart = 0, tend = 0;
        // special() is asked again for each word, because the word just taken may have changed the
        // state. On the first pass there is no line yet, so one is read.
        if (have_line_) zqgnw2(line_, static_cast<std::int32_t>(pos_), true, special(), found, tstart, tend, r_.errmes);
        if (!found) {
            if (const int ios = read_line(); ios != platform::units::ios_ok) return end_of_lines(ios);
            const std::size_t last = line_.find_last_not_of(' ');
            // last counts from 0: text ending in column 500 gives 499 and passes, column 501 gives
            // 500 and is refused. A blank line gives npos and is simply passed over.
            if (last != std::string::npos && last >= tf::last_statement_column) {
                say("\\\\n " + text_fields::marker_safe(ftext::trim_right(line_)));
                say("\\\\n %% Unable to read the file since the \\\\n above line from the file has more than 500 "
                    "characters.\\\\n  Please modify the file to break this line into shorter lines.");
                refuse();
                return;
            }
            continue;
        }
        // Set before take, because quoted_text and argument_list move it further and
        // end_of_statement searches from it.
        pos_ = static_cast<std::size_t>(tend) + 1;
        r_.imeof = false;
        // A view into line_, good only until the next read_line; take stores what it needs before
        // that.
        const std::string_view word = std::string_view(line_).substr(static_cast<std::size_t>(tstart - 1),
                                                                     static_cast<std::size_t>(tend - tstart + 1));
        // A comma standing as a word of its own is only a separator.
        if (word == ",") continue;
        const next n = take(word, tstart);
        if (n != next::word) return;
    }
}

}  // namespace

void txhmdf2(std::int32_t actun, bool knowtp, const hmd_statement& found, const hmd_sets& sets,
             const hmd_arguments& args, ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    if (actun == 0) return text_fields::stop_with(routine, "E-Unexpected ACTUN", termination::et_internal, errmes);
    const auto nsets = static_cast<std::size_t>(std::max(sets.ndstnm, 0));
    // The reader indexes these spans without further checks, so short ones must stop here, before
    // anything is cleared. The set sizes are read only with cfchk, so their length matters only
    // then.
    if (found.dimsz.size() < argument_room || args.arg.size() < argument_room || args.arge.size() < argument_room ||
        sets.ndstnm > sets.dsstnm.capacity() || nsets > sets.dsstnm.values().size() ||
        (sets.cfchk && nsets > sets.dssetsize.size()))
        return text_fields::stop_with(routine, "E-Argument tables shorter than declared", termination::et_internal,
                                      errmes);
    found.lengthstrings = 0;
    // Sizes not given count as 1: after "2 3 real ;" dimsz holds 2, 3, 1, 1 and so on, with numdim
    // 2.
    std::fill_n(found.dimsz.begin(), argument_room, 1);
    std::fill_n(args.arg.begin(), argument_room, 0);
    for (std::size_t k = 0; k < argument_room; ++k) args.arge[k].blank();
    found.numdim = 0;
    args.argfound = false;
    args.argok = true;
    args.argstring.blank();
    args.narg = 0;
    found.imeof = true;
    found.isok = true;
    found.header.blank();
    found.lname.blank();
    // csname is not blanked, so it means something only when cffnd is true.
    found.hdfnd = found.lnfnd = found.cffnd = false;
    // Filled by position: the order must follow the members of results, where neighbours of the
    // same type could be swapped unnoticed.
    results r{actun,       found.dimsz, found.numdim, knowtp,      found.dattp,  found.dftopt,
              found.imeof, found.isok,  found.lengthstrings,       found.hdfnd,  found.header,
              found.lnfnd, found.lname, sets.cfchk,   found.cffnd, sets.dsstnm.capacity(),
              sets.ndstnm, sets.dsstnm.values(),      sets.dssetsize,            found.csname,
              args.argfound, args.argok, args.narg,   args.arg,    args.arge,    args.argstring,
              errmes};
    statement_reader(r).run();
}

// Supplies local places for the argument results, which are dropped on return; arg and arge remain
// the caller's and must have the lengths txhmdf2 asks for.
void txhmdf(std::int32_t actun, bool knowtp, const hmd_statement& found, const hmd_sets& sets,
            std::span<std::int32_t> arg, std::span<ftext> arge, ftext& errmes)
{
    static constexpr std::string_view name = "TXHMDF";
    const zq_callinfo::scope trace(name);
    if (sets.cfchk)
        return text_fields::stop_with(name, "E-Expect to call TXHMDF2 directly when CFCHK is true",
                                      termination::et_internal, errmes);
    // Fills the place of the set sizes only: with cfchk false, as passed below, they are not
    // looked at.
    const std::vector<std::int64_t> sizes(static_cast<std::size_t>(std::max(sets.dsstnm.capacity(), 0)), 0);
    bool argfound = false;
    bool argok = true;
    std::int32_t narg = 0;
    ftext argstring(256);
    txhmdf2(actun, knowtp, found, {false, sets.dsstnm, sets.ndstnm, sizes},
            {argfound, argok, narg, arg, arge, argstring}, errmes);
}
