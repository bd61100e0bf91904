/*
 * Carries out one pick in a fixed order: find the variable, check table positions, look for
 * grounds to refuse, then mark and report. The refusal tests come before the first write to the
 * subset, which lets a refused pick leave it unchanged. Marking takes two passes: mark puts
 * temporary characters on the chosen entries and updates the counts, and report uses those
 * characters to list the components and replaces them with the final values.
 */
#include "solution/choice/chai1v.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "runctl/zqcm.h"
#include "runctl/zqrcon.h"
#include "solution/choice/choice_support.h"
#include "solution/choice/cmsep.h"
#include "solution/lists/table_checks.h"
#include "solution/choice/zqcta2.h"
#include "solution/lists/zqlstc.h"

namespace {

using platform::ftext;
using m_str::str_from_int;

constexpr std::string_view name = "CAI1V2";

// An empty value counts as a blank, so marks can be compared as single characters without testing
// the length first.
char letter(std::string_view value) { return value.empty() ? ' ' : value[0]; }
std::string trimmed(std::string_view text) { return std::string(ftext::trim_right(text)); }
void write_t(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

void stop(std::string_view message, ftext& errmes)
{
    text_fields::stop_with(name, message, termination::et_internal, errmes);
}

// The reference members write straight to the caller's result and errmes. cai1v2 fills the members
// by position, so a change of order here needs the same change there.
struct pick_args {
    choice_support::pick_tables t;
    std::string_view vname;
    std::string_view which;
    std::string_view newval;
    std::string_view tmpval;
    std::int32_t& vnum;
    std::int32_t mmcomp;
    std::int32_t skcomp;
    std::int32_t number;
    std::span<const std::int32_t> comps;
    bool chkbig;
    std::string_view bigval;
    std::span<const std::int32_t> bgcomp;
    std::span<std::int32_t> sscomp;
    std::int32_t llinew;
    std::int32_t& nadd;
    std::int32_t& notnew;
    bool levok;
    std::span<const ftext> cvclvn;
    bool knowseteltinfo;
    bool knowcmdpos;
    std::int32_t cmdnum;
    std::int32_t cmdpos;
    bool& doneok;
    ftext& errmes;
    const choice_support::set_tables& sets;
};

// Serves a single run: v_, n_, c_ and name_ have no usable values until find_variable and
// check_tables have set them.
class pick {
public:
    explicit pick(const pick_args& a) : a_(a) {}
    void run();

private:
    bool find_variable();
    void check_tables();
    bool nothing_available();
    bool some_refused();
    void refuse_component(std::int32_t k);
    void show_statement();
    void mark();
    void report();
    void finish_entry(char& e);
    void refuse(bool no_change_line);

    // Component k is 1-based while the span is 0-based: with skbset 0, c_ 4 and k 2 the index is
    // 5. k must already lie in 1..n_.
    bool is_big(std::int32_t k) const
    {
        return a_.t.bigset[static_cast<std::size_t>(a_.t.skbset + c_ + k - 1)] == letter(a_.bigval);
    }
    char& entry(std::int32_t k) { return a_.t.subset[static_cast<std::size_t>(a_.t.sksset + c_ + k - 1)]; }
    std::int32_t listed(std::int32_t i) const { return a_.comps[static_cast<std::size_t>(a_.skcomp + i - 1)]; }
    std::string only_has() const
    {
        return " Variable '" + name_ + "' only has " + std::to_string(n_) + " components.";
    }

    pick_args a_;
    bool all_ = false;
    bool shock_ = false;
    char mark_ = ' ';  // the upper-case mark of the shock variant
    std::string desc_;
    bool iscmdf_ = false;
    std::int32_t v_ = 0;
    std::int32_t n_ = 0;
    std::int32_t c_ = 0;
    std::string name_;
    // Entries marked by this pick, including those that already had the new value.
    std::int32_t nchg_ = 0;
};

void pick::run()
{
    const std::string_view which = ftext::trim_right(a_.which);
    if (which != "a" && which != "s") return stop("E-Unexpected WHICH", a_.errmes);
    all_ = which == "a";
    // Stays false on each way out except the end of report.
    a_.doneok = false;
    zqcmdf(iscmdf_, a_.errmes);
    if (a_.llinew > 80) return stop("E-LINE not long enough", a_.errmes);
    const std::string ssdesc = trimmed(a_.t.ssdesc);
    // All three conditions are needed: a pick with newval "t" but another description keeps the
    // plain marking.
    shock_ = ssdesc == "shocked" && letter(a_.tmpval) == '?' && (letter(a_.newval) == 'a' || letter(a_.newval) == 't');
    mark_ = letter(a_.newval) == 'a' ? 'A' : 'T';
    if (ssdesc.size() > 80) return stop("E-SSDSC2 not long enough", a_.errmes);
    desc_ = shock_ ? std::string("\"") + (letter(a_.newval) == 'a' ? "ashocked" : "tshocked") + "\"" : ssdesc;
    // name_ is still empty here, so the refusal leaves out the line that would quote it.
    if (!find_variable()) {
        write_t(" '" + trimmed(a_.vname) + "' is not one of the variables.");
        return refuse(false);
    }
    check_tables();
    if (nothing_available() || some_refused()) return refuse(true);
    mark();
    report();
}

bool pick::find_variable()
{
    const auto variables = std::min(a_.t.vnam.size(), static_cast<std::size_t>(std::max(a_.t.nvar, 0)));
    // The second table is tried only when the first search fails, so a match in vnam wins.
    if (choice_support::find_name(a_.vname, static_cast<std::int32_t>(variables), a_.t.vnam, a_.vnum, a_.errmes) ||
        (a_.levok && choice_support::find_name(a_.vname, static_cast<std::int32_t>(std::min(variables, a_.cvclvn.size())), a_.cvclvn,
                               a_.vnum, a_.errmes))) {
        v_ = a_.vnum;
        return true;
    }
    return false;
}

// Every position this pick computes lies inside the caller's tables.
void pick::check_tables()
{
    using table_checks::position_in;
    using table_checks::room;
    const auto has = [&](std::size_t size, std::string_view table) {
        return position_in(v_, static_cast<std::int64_t>(size), name, table, a_.errmes);
    };
    if (!has(a_.t.ncomp.size(), "NCOMP") || !has(a_.t.colbf.size(), "COLBF") || !has(a_.sscomp.size(), "SSCOMP") ||
        (a_.chkbig && !has(a_.bgcomp.size(), "BGCOMP")))
        return;
    const auto at = static_cast<std::size_t>(v_ - 1);
    n_ = a_.t.ncomp[at];
    c_ = a_.t.colbf[at];
    name_ = trimmed(ftext(15, a_.t.vnam[at].full()).full());
    if (n_ > 0) {
        // A variable's entries are contiguous, so testing the first and last positions covers
        // those between. The sums are 64-bit to avoid overflow.
        position_in(std::int64_t{a_.t.sksset} + c_ + 1, room(a_.t.dsset, a_.t.subset), name, "SUBSET", a_.errmes);
        position_in(std::int64_t{a_.t.sksset} + c_ + n_, room(a_.t.dsset, a_.t.subset), name, "SUBSET", a_.errmes);
        if (a_.chkbig) {
            position_in(std::int64_t{a_.t.skbset} + c_ + 1, room(a_.t.dbset, a_.t.bigset), name, "BIGSET", a_.errmes);
            position_in(std::int64_t{a_.t.skbset} + c_ + n_, room(a_.t.dbset, a_.t.bigset), name, "BIGSET", a_.errmes);
        }
    }
    if (!all_ && a_.number > 0) {
        position_in(std::int64_t{a_.skcomp} + 1, room(a_.mmcomp, a_.comps), name, "COMPS", a_.errmes);
        position_in(std::int64_t{a_.skcomp} + a_.number, room(a_.mmcomp, a_.comps), name, "COMPS", a_.errmes);
    }
}

bool pick::nothing_available()
{
    if (!a_.chkbig || a_.bgcomp[static_cast<std::size_t>(v_ - 1)] != 0) return false;
    // Having nothing available is no refusal when nothing was asked for: an "s" pick of zero
    // numbers, an "a" pick of a variable without components, or an "a" pick for "summed over" goes
    // on and ends with no component marked.
    const bool asked = all_ ? n_ > 0 && trimmed(a_.t.ssdesc) != "summed over" : a_.number > 0;
    if (!asked) return false;
    show_statement();
    write_t("\\\\n No components of '" + name_ + "' are " + trimmed(a_.t.bsdesc) + ".");
    write_t(" Hence none can be chosen to be " + trimmed(a_.t.ssdesc) + ".");
    return true;
}

bool pick::some_refused()
{
    if (all_) return false;
    if (a_.number > n_) {
        show_statement();
        zq_output::zq_to_out_3("t", 0, "\\\\n The number of components nominated (", str_from_int(a_.number),
                               ") is out of range.");
        write_t(only_has());
        return true;
    }
    for (std::int32_t i = 1; i <= a_.number; ++i) {
        const std::int32_t k = listed(i);
        // The range test comes first, because is_big would read outside the variable's entries for
        // a bad k.
        if (k < 1 || k > n_) {
            show_statement();
            zq_output::zq_to_out_3("t", 0, "\\\\n Component number ", str_from_int(k), " chosen is out of range.");
            write_t(only_has());
            return true;
        }
        if (a_.chkbig && !is_big(k)) {
            show_statement();
            refuse_component(k);
            return true;
        }
    }
    return false;
}

// The lines for component k outside the big set.
void pick::refuse_component(std::int32_t k)
{
    const std::string bsdesc = trimmed(a_.t.bsdesc);
    if (a_.knowseteltinfo) {
        ftext label(200);
        std::int32_t lchar = 0;
        zqcta2(v_, k, a_.t.nvar, a_.t.nvar, a_.t.vnam, a_.sets, ",", true, label, lchar, a_.errmes);
        write_t("\\\\n " + std::string(label.sub(1, static_cast<std::size_t>(lchar))) +
                " [this is component number " + std::to_string(k) + "] is not\\\\b " + bsdesc);
    } else {
        write_t("\\\\n Component number " + std::to_string(k) + " of variable '" + name_ + "' is not\\\\b " + bsdesc);
    }
    write_t("  and so it cannot be chosen to be " + trimmed(a_.t.ssdesc) + ".");
}

// The Command-file statement of the pick, with a marker at its position.
void pick::show_statement()
{
    if (!iscmdf_ || !a_.knowcmdpos) return;
    if (!zqcm::cmst || !zqcm::cmen || !zqcm::cmch) return stop("E-Command-file statements not stored", a_.errmes);
    if (a_.cmdnum < 1 || static_cast<std::size_t>(a_.cmdnum) > zqcm::cmst->size())
        return stop("E-Position outside CMST", a_.errmes);
    // The stored start may be negative; its absolute value is the position to which cmdpos is
    // added.
    const std::int32_t start = std::abs((*zqcm::cmst)[static_cast<std::size_t>(a_.cmdnum - 1)]);
    cmsep("sm", zqcm::mmcm, a_.cmdnum, *zqcm::cmst, *zqcm::cmen, zqcm::mmcmch, start + a_.cmdpos, *zqcm::cmch,
          a_.errmes);
}

// Listed numbers must be distinct: a plain pick of 2, 2 from a longer variable counts two entries,
// while the scan in report meets one.
void pick::mark()
{
    const char newval = letter(a_.newval);
    const char tmpval = letter(a_.tmpval);
    std::int32_t nonew = 0;
    nchg_ = 0;
    a_.notnew = 0;
    const std::int32_t count = all_ ? n_ : a_.number;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int32_t k = all_ ? i : listed(i);
        if (a_.chkbig && !is_big(k)) continue;
        char& e = entry(k);
        // The old value has to be compared before it is overwritten below.
        if (e == newval) ++a_.notnew;
        if (!shock_) {
            e = tmpval;
        } else {
            if (newval == 't' && e == 'a') ++a_.notnew;
            // With newval "t" and old entries n, a, t, y the marks become ?, +, +, +; notnew is
            // then 2 (a and t) and nonew 1.
            if (e == 'n') {
                e = '?';
                ++nonew;
            } else if (e == 'a' || e == 't' || e == 'y') {
                e = '+';
            } else {
                return stop("E-Unexpected SUBSET case 0", a_.errmes);
            }
        }
        ++nchg_;
    }
    // The shock variant adds the former n entries alone, 1 in the example above. A plain pick of
    // all of "ynny" with newval "y" marks four, finds two already y, and adds 2.
    a_.sscomp[static_cast<std::size_t>(v_ - 1)] += shock_ ? nonew : nchg_ - a_.notnew;
    // When all available components were asked for, the number marked must agree with the count
    // the caller keeps in bgcomp.
    if (all_ && a_.chkbig && nchg_ != a_.bgcomp[static_cast<std::size_t>(v_ - 1)])
        stop("E-BGCOMP,BIGSET,BIGVAL problem", a_.errmes);
}

// A marked entry gets its final value.
void pick::finish_entry(char& e)
{
    if (!shock_) {
        e = letter(a_.newval);
    } else if (e == '?') {
        e = 'N';
    } else if (e == '+') {
        e = mark_;
    } else {
        stop("E-Unexpected SUBSET case 1", a_.errmes);
    }
}

void pick::report()
{
    const std::string chosen = " components of '" + name_ + "' have been chosen to be\\\\b " + desc_;
    // With every component marked no list is needed. A variable without components also comes
    // here, since both counts are 0.
    if (nchg_ == n_) {
        write_t(" (All components of '" + name_ + "' chosen to be\\\\b " + desc_ + ".)");
        for (std::int32_t i = 1; i <= n_; ++i) finish_entry(entry(i));
    } else {
        ftext line(80);
        bool islast = false;
        std::int32_t last = 0, rngst = 0, curend = 0, found = 0;
        const char tmpval = letter(a_.tmpval);
        for (std::int32_t i = 1; i <= n_; ++i) {
            char& e = entry(i);
            // The test relies on tmpval not occurring elsewhere in the subset. In the shock
            // variant tmpval is "?", so the "+" entries need a test of their own.
            if (e != tmpval && !(shock_ && e == '+')) continue;
            if (found++ == 0) write_t(" (The following" + chosen + " :");
            zqlstc(0, a_.llinew, line, true, i, islast, last, rngst, curend, a_.errmes);
            finish_entry(e);
        }
        tsteqi(found, nchg_, "E 1 320", a_.errmes);
        // The closing call, with false and component 0, comes once after the last number and is
        // left out when no list was begun.
        if (nchg_ > 0) zqlstc(0, a_.llinew, line, false, 0, islast, last, rngst, curend, a_.errmes);
        if (nchg_ == 0) write_t(" (Zero" + chosen + ".)");
    }
    if (a_.notnew > 0)
        zq_output::zq_to_out_3("t", 0, "\\\\n (", str_from_int(a_.notnew), " of these components were already " +
                                                                                 desc_ + ".)");
    // In the shock variant this can differ from the growth of sscomp: old entries n, a, t, y with
    // newval "t" give 4 - 2 = 2 here and 1 there.
    a_.nadd = nchg_ - a_.notnew;
    a_.doneok = true;
}

// In recovery mode this returns with doneok still false, so the caller can ask again; otherwise
// the run stops with the batch-input code.
void pick::refuse(bool no_change_line)
{
    if (no_change_line) write_t(" (No change made to components of '" + name_ + "'.)");
    bool isrec = true;
    zqrec(isrec, a_.errmes);
    if (isrec) return;
    a_.errmes = "E-Pick refused in batch mode";
    termination::error_stop(name, a_.errmes.full(), termination::et_batch_input);
}

}  // namespace

void cai1v2(const choice_support::pick_tables& t, std::string_view vname, const choice_support::pick_marks& marks,
            const pick_numbers& numbers, std::int32_t llinew, const pick_labels& labels, const command_position& cmd,
            pick_result& r, platform::ftext& errmes)
{
    const zq_callinfo::scope trace(name);
    const choice_support::set_tables& s = labels.sets;
    // The temporary pick lives to the end of this statement, which covers run(); vnum, nadd,
    // notnew and doneok are written through references into r.
    pick({t,
          vname,
          marks.which,
          marks.newval,
          marks.tmpval,
          r.vnum,
          numbers.comps.capacity(),
          numbers.skip,
          numbers.number,
          numbers.comps.values(),
          marks.chkbig,
          marks.bigval,
          marks.bgcomp,
          marks.sscomp,
          llinew,
          r.nadd,
          r.notnew,
          labels.levok,
          labels.cvclvn,
          labels.knowseteltinfo,
          cmd.knowcmdpos,
          cmd.cmdnum,
          cmd.cmdpos,
          r.doneok,
          errmes,
          s})
        .run();
}
