/*
 * Checks one block line of a mapping file against the model and fills the caller's variables
 * through the references in out. The line is parsed left to right: the first variable, an optional
 * bracketed argument list, then further variables joined by ":", each of which must accept the
 * same arguments. This pass works on a copy without "%" marks; a line that has them is then walked
 * again as given, to get the set layout. A mistake in the line is reported and ends the parse with
 * mplnok false, while fail ends the run.
 */
#include "ravlin/rvlnpl.h"

#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/clas.h"
#include "solution/choice/krsmis.h"

namespace {

using platform::ftext;
constexpr std::string_view routine = "RVLNPL";
// Equal to ss_mapping::line_length, the mapping reader's limit; if that grew alone, lines the
// reader accepts would stop the run here.
constexpr std::size_t line_room = 1024;

void report(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str_from_line_char(text)); }

[[noreturn]] void fail(ftext& errmes, std::string_view text)
{
    errmes = text;
    termination::error_stop(routine, errmes.full(), termination::et_internal);
    termination::zqstop(errmes);
}

// The number must be at least 1, since 0 would wrap to a huge index.
std::size_t at(std::int32_t one_based) { return static_cast<std::size_t>(one_based - 1); }

// The tables of the model the checks read.
struct model {
    const choice_support::variables& vars;
    std::int32_t mmtvec;
    std::span<const std::int32_t> vcstnp;
    const choice_support::set_tables& sets;
    const input_notes::mapping_origin& origin;

    // Both k and i count from 1: if the sets of variable k start at entry 5, its second argument
    // has entry 5 + 2 - 1 = 6.
    std::int32_t argument_set(std::int32_t k, std::int32_t i) const { return sets.vcstn(vcstnp[at(k)] + i - 1); }
    std::int32_t arguments(std::int32_t k) const { return sets.vcnind(k); }
    std::string set_name(std::int32_t s) const { return std::string(sets.stnam(s).trimmed()); }
    std::string var_name(std::int32_t k) const { return std::string(vars.var[at(k)].trimmed()); }
};

struct word {
    bool found = false;
    std::int32_t start = 0, end = 0;
    std::string_view text;
};

word next_word(std::string_view line, std::int32_t from, std::string_view special, ftext& errmes)
{
    word w;
    // A word that ended on the last character leaves from one past the end (11 for a line of 10),
    // which means no more words.
    if (from > static_cast<std::int32_t>(line.size())) return w;
    zqgnw2(line, from, true, special, w.found, w.start, w.end, errmes);
    // Both ends are inclusive, so 3 to 5 gives three characters from index 2. The text is a view
    // into line, which must outlive the word and stay unchanged.
    if (w.found) w.text = line.substr(at(w.start), static_cast<std::size_t>(w.end - w.start + 1));
    return w;
}

std::int32_t find_variable(const model& m, std::string_view name, ftext& errmes)
{
    bool found = false;
    std::int32_t pos = 0;
    gicfd(name, m.mmtvec, m.vars.var, 1, m.vars.nvar, found, pos, errmes);
    if (found) return pos;
    if (const std::string note = input_notes::unknown_variable(m.origin, name); !note.empty()) report(note);
    report("\\\\n '" + std::string(name) + "' on SS Mapping file is not one of the variables.");
    return 0;
}

bool is_subset(const model& m, std::int32_t smaller, std::int32_t bigger, ftext& errmes)
{
    bool answer = false;
    std::int32_t level = 0;
    // The extra entry keeps this work space from being empty when numss is 0. Only answer is used
    // afterwards.
    std::vector<std::int32_t> chain(static_cast<std::size_t>(m.sets.numss) + 1, 0);
    krsmis(smaller, bigger, true, m.sets.mmnss, m.sets.numss, m.sets.ssltsn, m.sets.ssbgsn, answer, level,
           static_cast<std::int32_t>(chain.size()), "SSDECN", 0, chain, errmes);
    return answer;
}

// An argument given for a variable's argument set s: a set that is s or a
// subset of it, or an element of s.
bool argument_fits(const model& m, std::int32_t given, const ftext& element, std::int32_t s, ftext& errmes)
{
    // A positive number is a set and element is then not looked at; otherwise the argument is the
    // named element. A set equal to s has no test of its own here, so is_subset has to accept it.
    if (given > 0) {
        if (is_subset(m, given, s, errmes)) return true;
        report("\\\\n Problem with arguments specified. Set '" + m.set_name(given) + "' is not\\\\n  a subset of '" +
               m.set_name(s) + "'.");
        return false;
    }
    // This test comes before the lookup, which relies on the element names of s being there.
    if (m.sets.stelst[at(s)] != 'k') {
        report("\\\\n The elements of set '" + m.set_name(s) + "' are not specified.");
        return false;
    }
    bool found = false;
    std::int32_t pos = 0;
    // The search begins at the set's own first entry and covers its size, so an element that is
    // only in another set is not accepted.
    gicfd(element.trimmed(), m.sets.stel.capacity(), m.sets.stel.values(), m.sets.elad[at(s)], m.sets.ssz[at(s)],
          found, pos, errmes);
    if (found) return true;
    report("\\\\n Element '" + element.str() + "' is not in set '" + m.set_name(s) + "'.");
    return false;
}

bool add_variable(std::int32_t k, sized_table<std::int32_t> vcnoln, std::int32_t& nvcln)
{
    // Both the declared capacity and the real storage bound the count: with room for 3, a fourth
    // variable is refused and nvcln stays 3.
    if (nvcln >= vcnoln.capacity() || nvcln >= static_cast<std::int32_t>(vcnoln.values().size())) {
        report("\\\\n Too many variables on line of SS Mapping file (at most " + std::to_string(vcnoln.capacity()) +
               ").");
        return false;
    }
    vcnoln(++nvcln) = k;
    return true;
}

// The %set layout of the line as given: the plain sets of its argument list
// and the texts that stand before each of them and before the ")".
bool set_layout(const model& m, std::string_view line, std::int32_t& tbnarg, std::span<std::int32_t> tbarsn,
                std::span<ftext> tbstr, ftext& errmes)
{
    tbnarg = 0;
    tbstr[0].blank();
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return true;
    // look is the one-based position where the text before the next plain set begins, or -1
    // between a set name and the comma after it. As find counts from 0, the character after "(" is
    // at open + 2.
    std::int32_t look = static_cast<std::int32_t>(open) + 2;  // first position after "(": a look is open
    std::int32_t from = look;
    // The first search starts on the "(" itself, later ones just past the previous word.
    for (word w = next_word(line, from - 1, "(,)", errmes); w.found; w = next_word(line, from, "(,)", errmes)) {
        from = w.end + 1;
        const std::string_view text = w.text;
        const auto between = [&](std::int32_t stop) {
            return look > 0 ? line.substr(at(look), static_cast<std::size_t>(stop - look)) : std::string_view();
        };
        if (text == ")") {
            tbstr[static_cast<std::size_t>(tbnarg)] = between(w.start);
            break;
        }
        if (text == "(") continue;
        if (text == ",") {
            // Only the comma after a plain set opens a new text. A comma after a "%" word finds
            // look already open and stays in the text: "x(%IND%,REG)" gives "%IND%," before REG,
            // and "x(COM,%IND%)" gives "%IND%" before the ")".
            if (look < 0) look = w.end + 1;
            continue;
        }
        if (text.starts_with('%') || text.starts_with('"')) continue;
        // Seven sets at most are stored, so with the text before the ")" tbstr needs eight
        // entries.
        if (tbnarg >= 7) break;
        tbstr[static_cast<std::size_t>(tbnarg)] = between(w.start);
        bool found = false;
        std::int32_t pos = 0;
        gicfd(text, m.sets.stnam.capacity(), m.sets.stnam.values(), 1, m.sets.numst, found, pos, errmes);
        tbarsn[static_cast<std::size_t>(tbnarg)] = pos;
        ++tbnarg;
        tbstr[static_cast<std::size_t>(tbnarg)].blank();
        look = -1;
        // found is tested first because pos can serve as an index only after a hit.
        if (!found || m.sets.stelst[at(pos)] != 'k') {
            report(std::string(ftext::trim_right(line)) + "\\\\n The elements of set '" + std::string(text) +
                   "' are not specified.");
            return false;
        }
    }
    return true;
}

// The argument list of the line, from "(" at position open: parsed and
// checked against the first variable k.
bool argument_list(const model& m, std::string_view parsed, std::int32_t open, std::int32_t k, std::int32_t& cmnarg,
                   std::span<std::int32_t> cmpstn, std::span<ftext> cmpelt, std::int32_t& after, ftext& errmes)
{
    const std::size_t close = parsed.find(')', at(open));
    if (close == std::string_view::npos) {
        report(std::string(ftext::trim_right(parsed)) +
               "\\\\n No ')' to match opening '(' in line of ss Mapping file.");
        return false;
    }
    bool syntok = false, argok = false, fndend = false;
    std::int32_t endpos = 0;
    // For "p(COM,REG):q", open is 2 and close is 9, so clas receives the nine characters
    // "(COM,REG)".
    clas("w", parsed.substr(at(open), close - at(open) + 1), m.sets.stnam, m.sets.numst, true, cmnarg,
         {cmpstn, 7, "MMARG"}, cmpelt, {syntok, argok, fndend, endpos}, false, errmes);
    if (!syntok || !argok || !fndend) {
        report("\\\\n Error reading arguments in line of SS Mapping file");
        return false;
    }
    // The counts must agree before the loop, or argument_set would be asked for arguments that k
    // does not have.
    if (cmnarg != m.arguments(k)) {
        report("\\\\n Expected " + std::to_string(m.arguments(k)) + " arguments for variable '" + m.var_name(k) +
               "' but found " + std::to_string(cmnarg) + ".");
        return false;
    }
    for (std::int32_t i = 1; i <= cmnarg; ++i) {
        if (!argument_fits(m, cmpstn[at(i)], cmpelt[at(i)], m.argument_set(k, i), errmes)) return false;
        if (cmpstn[at(i)] > 0) cmpelt[at(i)].blank();
    }
    // close counts from 0, so adding 2 gives the one-based position after the bracket: 11 in
    // "p(COM,REG):q", where the ":" stands.
    after = static_cast<std::int32_t>(close) + 2;
    return true;
}

}  // namespace

void rvlnpl(std::string_view line, const choice_support::variables& vars, std::int32_t mmtvec,
            std::span<const std::int32_t> vcstnp, const choice_support::set_tables& sets,
            sized_table<std::int32_t> vcnoln, const mapping_line& out, const input_notes::mapping_origin& origin,
            ftext& errmes)
{
    const model m{vars, mmtvec, vcstnp, sets, origin};
    std::int32_t& nvcln = out.nvcln;
    std::int32_t& cmnarg = out.cmnarg;
    bool& mplnok = out.mplnok;
    bool& fndcmp = out.fndcmp;
    bool& samarg = out.samarg;
    bool& tabsp = out.tabsp;
    const std::span<std::int32_t> cmpstn = out.cmpstn;
    const std::span<ftext> cmpelt = out.cmpelt;
    // Each early return below leaves this false, which is how the caller learns of a refused line.
    mplnok = false;
    fndcmp = false;
    samarg = true;
    const std::string_view given = ftext::trim_right(line);
    if (given.size() > line_room) fail(errmes, "E-ModLine too short");
    const std::size_t p1 = given.find('%');
    tabsp = p1 != std::string_view::npos;
    std::string parsed(given);
    if (tabsp) {
        if (p1 == 0) {
            report(std::string(given) + "\\\\n '%' not allowed at start of line of ss Mapping file.");
            return;
        }
        const std::size_t p2 = given.find('%', p1 + 1);
        if (p2 != std::string_view::npos && given.find('%', p2 + 1) != std::string_view::npos) {
            report(std::string(given) + "\\\\n No more than 2 '%' allowed in line of ss Mapping file.");
            return;
        }
        // This shifts the characters, so positions found in parsed do not hold for given.
        std::erase(parsed, '%');
    }
    const word first = next_word(parsed, 1, ":(", errmes);
    if (!first.found) fail(errmes, "E-No first string found");
    const std::int32_t k = find_variable(m, first.text, errmes);
    if (k == 0) return;
    nvcln = 0;
    if (!add_variable(k, vcnoln, nvcln)) return;
    cmnarg = m.arguments(k);
    // Without a list the arguments are the full sets of the first variable; argument_list
    // overwrites them when a list is given.
    for (std::int32_t i = 1; i <= cmnarg && i <= 7; ++i) {
        cmpstn[at(i)] = m.argument_set(k, i);
        cmpelt[at(i)].blank();
    }
    std::int32_t from = first.end + 1;
    const word second = next_word(parsed, from, "(:", errmes);
    // If the second word is ":" it is not consumed: from still points just past the first name and
    // the loop below reads it again.
    if (second.found && second.text == "(") {
        fndcmp = true;
        if (!argument_list(m, parsed, second.start, k, cmnarg, cmpstn, cmpelt, from, errmes)) return;
    }
    // Each turn takes a ":" and a name. For "a:b:c" from goes 2, 4, 6, and the search from 6 finds
    // nothing.
    for (word w = next_word(parsed, from, ":", errmes); w.found; w = next_word(parsed, from, ":", errmes)) {
        if (w.text != ":") {
            report("\\\\n Expected ':' between variable names.");
            return;
        }
        const word name = next_word(parsed, w.end + 1, ":", errmes);
        if (!name.found) {
            report("\\\\n Expected variable name after last ':'.");
            return;
        }
        from = name.end + 1;
        const std::int32_t kk = find_variable(m, name.text, errmes);
        if (kk == 0 || !add_variable(kk, vcnoln, nvcln)) return;
        if (m.arguments(kk) != cmnarg) {
            report("\\\\n Expected " + std::to_string(cmnarg) + " arguments for variable '" + m.var_name(kk) +
                   "' but it has " + std::to_string(m.arguments(kk)) + ".");
            return;
        }
        // The arguments must fit each further variable. If COM is a subset of ALL, a variable over
        // COM followed by one over ALL passes with samarg false, while the opposite order is
        // refused.
        for (std::int32_t i = 1; i <= cmnarg; ++i) {
            const std::int32_t s = m.argument_set(kk, i);
            if (cmpstn[at(i)] > 0 && cmpstn[at(i)] != s) samarg = false;
            if (!argument_fits(m, cmpstn[at(i)], cmpelt[at(i)], s, errmes)) return;
        }
    }
    // A given list clears samarg even when it names the variables' own sets.
    if (fndcmp) samarg = false;
    mplnok = true;
    // A line without marks leaves tbnarg, tbarsn and tbstr as the caller had them.
    if (tabsp && !set_layout(m, given, out.tbnarg, out.tbarsn, out.tbstr, errmes)) mplnok = false;
}
