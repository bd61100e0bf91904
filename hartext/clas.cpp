/*
 * Parses a typed argument list word by word with a small state machine. clas checks the call,
 * resets the results unless the action is "c", then cuts the line into words and hands each to
 * take_word, which picks the handler for the current state. The handlers store a result, move the
 * state on and explain mistakes to the user. The state lives at file level, so one list at a time
 * can be in progress, and its "s" call must come before its "c" calls.
 */
#include "hartext/clas.h"

#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/text_fields.h"

namespace {

using platform::ftext;

constexpr std::string_view routine = "CLAS";
constexpr std::size_t element_name_length = 12;

enum parse_state : std::int32_t { want_open = 1, want_item = 2, want_separator = 3, want_colon = 4 };

// Kept from one call to the next: "c" goes on where the last line ended.
parse_state state = want_open;
// True between an element's colon and the set name that completes it. It is kept across calls
// because a line may end right after the colon.
bool after_colon = false;

// The call's arguments and results.
struct list_call {
    std::string_view line;
    std::int32_t numst;
    std::span<const ftext> stnam;
    bool argeok;
    std::int32_t mmarg;
    // Also counts arguments refused by argument_error, so it can pass mmarg; argument i is stored
    // at index i - 1.
    std::int32_t& narg;
    std::span<std::int32_t> arg;
    std::span<ftext> arge;
    bool& syntok;
    bool& argok;
    bool cfchk;
    ftext& errmes;
};

// The three lines of an explanation; the marker line is as wide as needed to
// put "?" under position at (1-based), tabs of the line kept in place.
void explain(std::string_view line, std::size_t at, std::string_view reason)
{
    text_fields::write_verbatim_t(ftext::trim_right(line));
    std::string marker(at, ' ');
    // The position may lie one past the trimmed line, hence the second bound. For at = 4 and a
    // line starting with a tab, the marker becomes tab, two blanks, "?".
    for (std::size_t i = 0; i + 1 < at && i < line.size(); ++i)
        if (line[i] == '\t') marker[i] = '\t';
    marker[at - 1] = '?';
    zq_output::zq_to_out_1("t", 0, m_str::str(marker));
    zq_output::zq_to_out_1("t", 0, m_str::str(reason));
}

void syntax_error(list_call& c, std::size_t at, std::string_view reason)
{
    c.syntok = false;
    explain(c.line, at, reason);
}

void argument_error(list_call& c, std::size_t at, std::string_view reason)
{
    c.argok = false;
    explain(c.line, at, reason);
}

std::string too_many(std::int32_t mmarg)
{
    return "Too many arguments. At most " + std::to_string(mmarg) + " are allowed.";
}

// An element word such as "food"; false after a syntax error.
bool element_argument(list_call& c, std::string_view word, std::size_t at)
{
    // Three characters is the least that can hold a name, so a bare pair of quotes is refused. The
    // parse then ends with both flags false and narg not raised.
    if (word.size() < 3 || word.back() != '"') {
        c.argok = false;
        syntax_error(c, at, "Element name must begin and end with \" and contain no spaces.");
        return false;
    }
    c.narg += 1;
    const std::string_view name = word.substr(1, word.size() - 2);
    // Each refusal leaves arg and arge unwritten for this argument, yet the state still moves on
    // so that later mistakes are reported too. With mmarg 2, a third element makes narg 3 and
    // stores nothing.
    if (!c.argeok) argument_error(c, at, "Element names not allowed here");
    else if (name.size() > element_name_length) argument_error(c, at, "Element names are restricted to 12 characters.");
    else if (c.narg > c.mmarg) argument_error(c, at, too_many(c.mmarg));
    else {
        const auto k = static_cast<std::size_t>(c.narg - 1);
        c.arg[k] = 0;
        c.arge[k] = name;
    }
    state = c.cfchk ? want_colon : want_separator;
    return true;
}

// The number of the set named word, 0 when there is none. A word longer than
// the names held cannot name a set.
std::int32_t set_number(const list_call& c, std::string_view word)
{
    if (c.numst < 1 || c.stnam.empty() || word.size() > c.stnam[0].len()) return 0;
    bool found = false;
    std::int32_t pos = 0;
    gicfd(word, c.numst, c.stnam, 1, c.numst, found, pos, c.errmes);
    return found ? pos : 0;
}

void set_argument(list_call& c, std::string_view word, std::size_t at)
{
    state = want_separator;
    const bool completes_element = after_colon;
    after_colon = false;
    // A set name after a colon belongs to the argument its element already counted, so narg stays
    // and the name in arge is kept. For ("food":COM) with COM as set 3, arg(1) goes from 0 to -3.
    if (!completes_element) c.narg += 1;
    const std::int32_t s = set_number(c, word);
    if (s == 0) return argument_error(c, at, "Unknown set name '" + std::string(word) + "'.");
    if (c.narg > c.mmarg) return argument_error(c, at, too_many(c.mmarg));
    const auto k = static_cast<std::size_t>(c.narg - 1);
    c.arg[k] = completes_element ? -s : s;
    if (!completes_element) c.arge[k].blank();
}

// Acts on one word; false when the parse ends here.
bool take_word(list_call& c, std::string_view word, std::size_t at, bool& fndend, std::int32_t& endpos)
{
    bool is_letter = false;
    switch (state) {
    case want_open:
        if (word == "(") return state = want_item, true;
        return syntax_error(c, at, "Expecting '('."), false;
    case want_item:
        // A quoted word right after a colon skips this branch and fails the letter test below,
        // since only a set name may follow. A ")" fails there as well, so "()" and "(REG,)" are
        // syntax errors.
        if (word.front() == '"' && !after_colon) return element_argument(c, word, at);
        zqislt(word.front(), is_letter, c.errmes);
        if (is_letter) return set_argument(c, word, at), true;
        return syntax_error(c, at, "Expecting a set name"), false;
    case want_separator:
        if (word == ",") return state = want_item, true;
        if (word == ")") {
            fndend = true;
            // The position counts within the current line, not the whole list. endpos is written
            // nowhere else, so it has meaning only when fndend is true.
            endpos = static_cast<std::int32_t>(at);
            return false;
        }
        return syntax_error(c, at, "Expected ',' or ')'."), false;
    case want_colon:
        if (word == ":") return state = want_item, after_colon = true, true;
        return syntax_error(c, at, "Expected ':' and setname."), false;
    }
    c.errmes = "E-Unexpected state";
    termination::error_stop(routine, c.errmes.full(), termination::et_internal);
    return false;
}

// The reason for a list that ends with the line (action "w").
std::string_view unfinished(bool argeok)
{
    switch (state) {
    case want_item:
        return argeok ? "Expecting set/element followed by ')' to end arguments"
                      : "Expecting set followed by ')' to end arguments";
    case want_separator: return "Expecting ')' to end arguments";
    case want_open: return "Expecting '('.";
    case want_colon: return "Expected ':' and setname.";
    }
    return {};
}

}  // namespace

void clas(std::string_view action, std::string_view line, sized_table<const ftext> stnam_table, std::int32_t numst,
          bool argeok, std::int32_t& narg, sized_table<std::int32_t> arg_table, std::span<ftext> arge,
          const clas_outcome& outcome, bool cfchk, ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    const std::int32_t mmnst = stnam_table.capacity();
    const std::span<const ftext> stnam = stnam_table.values();
    const std::int32_t mmarg = arg_table.capacity();
    const std::span<std::int32_t> arg = arg_table.values();
    bool& syntok = outcome.syntok;
    bool& argok = outcome.argok;
    bool& fndend = outcome.fndend;
    std::int32_t& endpos = outcome.endpos;
    const char a = action.empty() ? ' ' : action[0];
    if (a != 's' && a != 'c' && a != 'w')
        return text_fields::stop_with(routine, "E-Unexpected ACTION", termination::et_internal, errmes);
    // These tests make the later indexing by narg - 1 valid whenever narg lies between 1 and
    // mmarg. A negative capacity counts as no room.
    const auto room = static_cast<std::size_t>(mmarg < 0 ? 0 : mmarg);
    if (room > arg.size() || room > arge.size() || numst > mmnst || static_cast<std::size_t>(std::max(numst, 0)) > stnam.size())
        return text_fields::stop_with(routine, "E-Argument tables shorter than declared", termination::et_internal,
                                      errmes);
    // For "c" these values are left alone, so the caller must pass the same narg, flags and tables
    // it had after the previous line.
    if (a != 'c') {
        state = want_open;
        after_colon = false;
        narg = 0;
        syntok = argok = true;
        fndend = false;
        for (std::size_t k = 0; k < room; ++k) arge[k].blank();
    }
    list_call c{line, numst, stnam, argeok, mmarg, narg, arg, arge, syntok, argok, cfchk, errmes};
    const std::string_view special = cfchk ? "(),:" : "(),";
    std::int32_t startp = 1;
    for (;;) {
        bool found = false;
        std::int32_t tstart = 0;
        std::int32_t tend = 0;
        zqgnw2(line, startp, true, special, found, tstart, tend, errmes);
        if (!found) break;
        const auto at = static_cast<std::size_t>(tstart);
        const std::string_view word = line.substr(at - 1, static_cast<std::size_t>(tend - tstart + 1));
        if (!take_word(c, word, at, fndend, endpos)) return;
        startp = tend + 1;
    }
    // The words ran out before a closing ")" or a syntax error. For "(REG" the "?" goes to column
    // 5, one past the text. With "s" or "c" no mistake is reported and the list stays open.
    if (a == 'w') syntax_error(c, ftext::trim_right(line).size() + 1, unfinished(argeok));
}
