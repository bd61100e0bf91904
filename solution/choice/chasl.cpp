/*
 * Works through an input line and turns its words into choices of variable components. run fetches
 * a word with next_word, sorts it by the place of its opening parenthesis, and the branch taken
 * ends in chsvs for a list of sets or, by way of pick, in chai1v. The steps share pos_, the
 * 1-based position where the next word is looked for, and isrec_, which run must set before any
 * refusal because it decides between carrying on and stopping the run.
 */
#include "solution/choice/chasl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/text_fields.h"
#include "runctl/zqrcon.h"
#include "solution/choice/chai1v.h"
#include "solution/choice/chgcn.h"
#include "solution/choice/choice_support.h"
#include "solution/choice/chsvs.h"
#include "hartext/clas.h"
#include "solution/choice/clcmpa.h"

namespace {

using platform::ftext;

constexpr std::string_view name = "CHASL";
constexpr std::int32_t most_arguments = 15;

void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// The spans and references lead to the caller's storage, so this must not outlive the call of
// chasl. Writes through order and errmes reach the caller directly.
struct chasl_args {
    std::string_view line;
    std::int32_t startp;
    choice_support::pick_tables t;
    choice_support::pick_marks marks;
    sized_table<std::int32_t> comps;
    std::int32_t skcomp;
    std::int32_t llinew;
    const choice_support::set_tables& sets;
    sized_table<std::int32_t> arg;
    choice_support::choice_order& order;
    ftext& errmes;
};

class choice_line {
public:
    explicit choice_line(const chasl_args& a) : a_(a), arge_(most_arguments, ftext(12)) {}
    void run();

private:
    // After refused, run goes on with the next word; after rest_ignored it leaves the line.
    enum class parsed { accepted, rest_ignored, refused };

    bool next_word();
    // Each returns false when the rest of the line is ignored.
    bool set_list();
    bool name_with_arguments(std::size_t paren);
    void plain_name();
    parsed arguments(std::int32_t from, bool argeok);
    void not_available(std::string_view what);
    void refused_in_batch();
    bool pick(std::string_view typed, std::string_view which, std::int32_t number, std::int32_t& vnum,
              std::int32_t& notnew);
    void remember(std::int32_t v) { choice_support::remember(name, v, a_.order, a_.errmes); }

    chasl_args a_;
    std::vector<ftext> arge_;
    bool isrec_ = true;
    std::int32_t pos_ = 1;
    std::int32_t tstart_ = 0;
    std::int32_t tend_ = 0;
    std::string word_;
    std::int32_t narg_ = 0;
};

void choice_line::run()
{
    // arge_ has a fixed 15 elements beside the entries of arg, so a 16th argument would have no
    // text there.
    if (a_.arg.capacity() > most_arguments)
        return text_fields::stop_with(name, "E-XMMARG too small", termination::et_internal, a_.errmes);
    zqrec(isrec_, a_.errmes);
    pos_ = a_.startp;
    const bool all_forms = ftext::trim_right(a_.marks.which) == "a";
    // Finding no word is a refusal only on the first pass; later it is the normal end of the line.
    for (bool first = true;; first = false) {
        if (!next_word()) {
            if (!first) return;
            write_t("\\\\n No variables specified. (No change made.)");
            return refused_in_batch();
        }
        const std::size_t paren = word_.find('(');
        // A word starting with "(" gives paren 0 and is a set list, while "x(REG" gives 1 and is a
        // name with arguments. With another which, parentheses have no special role and the whole
        // word goes to plain_name.
        if (all_forms && paren == 0) {
            if (!set_list()) return;
        } else if (all_forms && paren != std::string::npos) {
            if (!name_with_arguments(paren)) return;
        } else {
            plain_name();
        }
    }
}

bool choice_line::next_word()
{
    bool found = false;
    zqgnwl(a_.line, pos_, found, tstart_, tend_, a_.errmes);
    if (!found) return false;
    // tstart_ and tend_ are 1-based and inclusive: 3 and 5 give substr(2, 3), and the search
    // resumes at 6.
    word_ = std::string(a_.line.substr(static_cast<std::size_t>(tstart_ - 1), static_cast<std::size_t>(tend_ - tstart_ + 1)));
    pos_ = tend_ + 1;
    return true;
}

// Returns without effect in recovery mode, so code after a call must still handle the refused word
// itself.
void choice_line::refused_in_batch()
{
    if (isrec_) return;
    a_.errmes = "E-Variable choice refused";
    termination::error_stop(name, a_.errmes.full(), termination::et_batch_input);
}

// The notice that information a form needs is missing.
void choice_line::not_available(std::string_view what)
{
    zq_output::zq_to_out_2("t", 0, "Cannot process '" + word_ + "'.\\\\n ", what);
    refused_in_batch();
}

// Parses the argument list that begins at position from of the line; the
// next word is looked for after its closing parenthesis.
choice_line::parsed choice_line::arguments(std::int32_t from, bool argeok)
{
    // rest begins at the parenthesis, so the end position that clas reports counts from there and
    // not from the start of the line.
    const std::string_view rest = a_.line.substr(static_cast<std::size_t>(from - 1));
    bool syntok = false, argok = false, fndend = false;
    std::int32_t endpos = 0;
    clas("w", rest, a_.sets.stnam, a_.sets.numst, argeok, narg_, a_.arg,
         std::span<ftext>(arge_).first(static_cast<std::size_t>(std::clamp(a_.arg.capacity(), 0, most_arguments))),
         {syntok, argok, fndend, endpos}, false, a_.errmes);
    // For x(REG,"AGR") at the start of the line, from is 2 and endpos 11, so pos_ becomes 13, just
    // past the parenthesis at 12. Doing this before the tests below lets a refused word be skipped
    // together with its arguments.
    if (fndend) pos_ = from + endpos;
    if (!syntok) {
        refused_in_batch();
        write_t("\\\\n Ignoring the rest of this input line.");
        return parsed::rest_ignored;
    }
    if (!argok) {
        refused_in_batch();
        return parsed::refused;
    }
    if (!fndend) text_fields::stop_with(name, "E-FNDEND should be TRUE", termination::et_internal, a_.errmes);
    return parsed::accepted;
}

bool choice_line::set_list()
{
    if (!a_.sets.stvaav) not_available("Set name and/or variable argument info is not available.");
    const parsed p = arguments(tstart_, false);
    // A refused list returns true, so the line continues; only a syntax error returns false and
    // ends it.
    if (p != parsed::accepted) return p == parsed::refused;
    std::int32_t nfound = 0;
    // chsvs is handed the order of choice itself, so remember is not called here. If it finds no
    // variable, the word counts as refused.
    chsvs(a_.t, a_.marks, a_.llinew, a_.sets, a_.arg, narg_, nfound, a_.order, a_.errmes);
    if (nfound == 0) refused_in_batch();
    return true;
}

bool choice_line::name_with_arguments(std::size_t paren)
{
    if (!a_.sets.stvaav || !a_.sets.ssinav) not_available("Set,subset and/or variable argument info is not available.");
    const std::string typed = word_.substr(0, paren);
    // The word's start plus the offset of the parenthesis: a word at 5 with paren 1 gives 6.
    const parsed p = arguments(tstart_ + static_cast<std::int32_t>(paren), true);
    if (p != parsed::accepted) return p == parsed::refused;
    std::int32_t ncmp = 0;
    bool argok = false, isinc = false;
    // The first skcomp entries of comps are in use by the caller, so the capacity passed on is
    // reduced: 100 with skcomp 20 leaves 80.
    const sized_table<std::int32_t> room{a_.comps.values(), a_.comps.capacity() - a_.skcomp, a_.comps.name()};
    clcmpa(typed, {a_.arg, narg_, arge_}, a_.sets, {a_.t.nvar, a_.t.vnam, false, a_.t.vnam}, room, a_.skcomp,
           {ncmp, argok, isinc}, a_.errmes);
    if (!argok) {
        if (!isrec_) text_fields::stop_with(name, "E-CLCMPA error", termination::et_internal, a_.errmes);
        return true;
    }
    std::int32_t vnum = 0, notnew = 0;
    // clcmpa has turned the arguments into ncmp component numbers, so the pick uses "s" although
    // the line's own which is "a".
    if (!pick(typed, "s", ncmp, vnum, notnew)) {
        if (!isrec_) text_fields::stop_with(name, "E-CHAI1V error", termination::et_internal, a_.errmes);
        return true;
    }
    // Repeated components are only reported in recovery mode, and the variable is still recorded;
    // in batch mode the run stops before remember.
    if (notnew > 0) {
        write_t("\\\\n Some components of '" + std::string(a_.t.vnam[static_cast<std::size_t>(vnum - 1)].trimmed()) +
                "' have been specified more than once.");
        refused_in_batch();
    }
    remember(vnum);
    return true;
}

// With which "a" the word goes straight to pick with no component list. Otherwise a known name
// first gets the chgcn dialogue, which fills comps and number; an unknown one skips it and reaches
// pick with number still 0.
void choice_line::plain_name()
{
    std::int32_t number = 0;
    const bool all = ftext::trim_right(a_.marks.which) == "a";
    std::int32_t v = 0;
    if (!all && choice_support::find_name(word_, a_.t.nvar, a_.t.vnam, v, a_.errmes)) {
        const auto at = static_cast<std::size_t>(v - 1);
        // The upper limit for the dialogue: with chkbig only the components in the big set count,
        // otherwise all of the variable's.
        const std::int32_t available = a_.marks.chkbig ? a_.marks.bgcomp[at] : a_.t.ncomp[at];
        bool doneok = false;
        chgcn(word_, available, a_.t.ssdesc, a_.comps, a_.skcomp, a_.llinew, number, doneok,
              a_.errmes);
        if (!doneok) {
            write_t(" (No change made to the variable '" + word_ + "'.)");
            return refused_in_batch();
        }
    }
    std::int32_t vnum = 0, notnew = 0;
    if (pick(word_, all ? "a" : "s", number, vnum, notnew)) remember(vnum);
}

bool choice_line::pick(std::string_view typed, std::string_view which, std::int32_t number, std::int32_t& vnum,
                       std::int32_t& notnew)
{
    // Works on a copy so that which can be replaced for this pick alone; run and plain_name keep
    // testing the original value.
    choice_support::pick_marks marks = a_.marks;
    marks.which = which;
    pick_result r;
    chai1v(a_.t, typed, marks, {a_.comps, a_.skcomp, number}, a_.llinew, r, a_.errmes);
    vnum = r.vnum;
    notnew = r.notnew;
    return r.doneok;
}

}  // namespace

void chasl(std::string_view line, std::int32_t startp, const choice_support::pick_tables& t,
           const choice_support::pick_marks& marks, sized_table<std::int32_t> comps, std::int32_t skcomp,
           std::int32_t llinew, const choice_support::set_tables& sets, sized_table<std::int32_t> arg,
           choice_support::choice_order& order, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    choice_line({line, startp, t, marks, comps, skcomp, llinew, sets, arg, order, errmes}).run();
}
