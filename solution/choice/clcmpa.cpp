/*
 * Turns the arguments given for a variable into component numbers. clcmpa looks the variable up,
 * compares the argument count and checks the arguments in ascending order, which matters because
 * their subset chains are packed one after another in a shared array. Only when they have all
 * passed are the set positions carried into the required sets by clcma1 and the tuples written by
 * generate. Mistakes in the typed text go through explain and refuse, while inconsistent tables
 * and exceeded limits go through internal_stop. Set, argument and element numbers count from 1,
 * and at turns them into subscripts.
 */
#include "solution/choice/clcmpa.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "core/zq_words.h"
#include "hartext/text_fields.h"
#include "runctl/zqrcon.h"
#include "solution/choice/krsmis.h"
#include "solution/lists/zqparg.h"

namespace {

using platform::ftext;

constexpr std::string_view routine = "CLCMPA";
// Room for arguments, and for the subset chains of all arguments of a call.
constexpr std::int32_t xmmarg = 15;
// One limit for the chains of all arguments together, not for each: krsmis gets it with the name
// below.
constexpr std::int32_t dsmap = 200;
constexpr std::string_view dsmap_name = "DSMAP declared in subroutine CLCMPA";
// Arguments beyond these are fixed at position 1.
constexpr std::int32_t loop_arguments = 7;

void internal_stop(std::string_view caller, std::string_view message, ftext& errmes)
{
    text_fields::stop_with(caller, message, termination::et_internal, errmes);
}

// k must be 1 or more: 0 gives -1, which converts to the largest std::size_t.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Position k (1-based) lies in every one of the tables.
template <class... T>
bool within(std::int64_t k, const std::span<T>&... tables)
{
    // The test k >= 1 comes first, so the cast to unsigned never sees a negative number. With
    // tables of 5 and 3 entries, k = 3 passes and k = 4 does not.
    return k >= 1 && ((static_cast<std::uint64_t>(k) <= tables.size()) && ...);
}

// The model tables of one call.
struct model {
    const choice_support::set_tables& sets;
    std::int32_t numst;
    std::span<const ftext> stnam;
    std::span<const std::int32_t> ssz;
    std::span<const char> stelst;
    std::span<const char> sttp;
    std::span<const std::int32_t> elad;
    std::int32_t mmel;
    std::span<const ftext> stel;
    std::int32_t mmnss, numss;
    std::span<const std::int32_t> ssltsn, ssbgsn, ssios, ssmpst;
    std::int32_t dssmp, nssmp;
    std::span<const std::int32_t> ssmp;

    // Tests both the declared count and the real length of the five tables, so once a set number
    // has passed, set_name and the reads of ssz, stelst and elad need no test of their own.
    bool set_ok(std::int32_t s) const { return s <= numst && within(s, stnam, ssz, stelst, sttp, elad); }
    std::string_view set_name(std::int32_t s) const { return stnam[at(s)].trimmed(); }
};

// What one argument contributes to the loops.
struct argument {
    std::int32_t required = 0;              // the set the variable requires
    std::int32_t size = 1;                  // its size
    std::int32_t level = 0;                 // length of the subset chain
    std::int32_t count = 1;                 // positions run through
    // Read only while carried is empty. An element argument keeps count at 1, so it does not
    // multiply the tuples.
    std::int32_t fixed = 1;                 // the position of an element argument
    std::vector<std::int32_t> carried;      // set argument: position in the required set of each position
};

// Ends a failed call after its explanation: false in recovery mode, a stop
// as unexpected batch input otherwise.
void refuse(ftext& errmes)
{
    bool isrec = false;
    zqrec(isrec, errmes);
    // Recovery mode just returns: clcmpa has already set argok to false, and its callers of refuse
    // return at once.
    if (isrec) return;
    errmes = "E-Unexpected input in non-recovery mode";
    termination::error_stop(routine, errmes.full(), termination::et_batch_input);
}

void explain(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

std::string quoted_name(std::string_view vname) { return "'" + text_fields::marker_safe(ftext::trim_right(vname)) + "'"; }

// The variable's number, 0 when it is unknown. A name longer than the names
// held cannot be one of them.
std::int32_t variable_number(std::string_view vname, std::int32_t numvc, std::span<const ftext> names, ftext& errmes)
{
    const std::string_view name = ftext::trim_right(vname);
    // The emptiness test must precede names[0], whose length is taken as the width of all the
    // names.
    if (numvc < 1 || names.empty() || name.size() > names[0].len()) return 0;
    bool found = false;
    std::int32_t pos = 0;
    gicfd(name, numvc, names, 1, numvc, found, pos, errmes);
    return found ? pos : 0;
}

// The position of element name in set r (status "k" only), 0 when absent.
std::int32_t element_position(const model& m, std::int32_t r, std::string_view name, ftext& errmes)
{
    const std::int32_t size = m.ssz[at(r)];
    // A set with any other status gives 0, so an element name typed for it is reported as not
    // being an element.
    if (m.stelst[at(r)] != 'k' || size < 1) return 0;
    // Worked out in 64 bits so that first + size - 1 cannot overflow. With elad 11 and size 4 the
    // names are STEL(11) to STEL(14), and e = 3 reads subscript 12, which is STEL(13).
    const std::int64_t first = m.elad[at(r)];
    const std::int64_t last = first + size - 1;
    if (first < 1 || last > m.mmel || !within(last, m.stel)) {
        internal_stop(routine, "E-Element position outside STEL", errmes);
        return 0;
    }
    for (std::int32_t e = 1; e <= size; ++e) {
        bool equal = false;
        icceq2(name, m.stel[static_cast<std::size_t>(first - 1 + e - 1)].full(), equal, errmes);
        if (equal) return e;
    }
    return 0;
}

struct call_text {
    std::string_view vname;
    std::span<const std::int32_t> arg;
    std::span<const ftext> arge;
};

// The text ends inside an open quote; both messages in check_argument add the argument and close
// it.
std::string argument_intro(const call_text& t, std::int32_t k)
{
    return "\\\\n Argument number " + std::to_string(k) + " of variable " + quoted_name(t.vname) + " is '";
}

// The chains of the set arguments, one after another.
struct chains {
    // One entry more than there are arguments, so that the last chain has an end too. Entry 1
    // stays 0 and each later one adds a level: levels 2, 0, 1 give 0, 2, 2, 3.
    std::array<std::int32_t, xmmarg + 1> smapsk{};
    std::array<std::int32_t, dsmap> ssmaps{};
};

// Checks argument k against its required set r; false after an explanation.
bool check_argument(const model& m, const call_text& t, std::int32_t k, std::int32_t r, argument& a, chains& ch,
                    ftext& errmes)
{
    a.required = r;
    a.size = m.ssz[at(r)];
    // 0 means that an element was named and its text stands in arge; a positive value is the
    // number of a set; a negative one is not accepted here, although clcma1 handles it.
    const std::int32_t given = t.arg[at(k)];
    if (given == 0) {
        a.fixed = element_position(m, r, t.arge[at(k)].full(), errmes);
        if (a.fixed != 0) return true;
        explain(argument_intro(t, k) + "\"" + text_fields::marker_safe(t.arge[at(k)].trimmed()) + "\"'.\\\\n " +
                " This is not an element of the required set '" + std::string(m.set_name(r)) + "'.");
        return false;
    }
    // Must come before krsmis and the message below, since set_name reads stnam without a test.
    if (given < 0 || !m.set_ok(given)) return internal_stop(routine, "E-Unexpected ARG value", errmes), false;
    bool answer = false;
    // smapsk(k) must already hold the number of chain entries used by the earlier arguments; the
    // loop in clcmpa sets it after each check. The level returned here then fixes where the next
    // chain begins.
    krsmis(given, r, true, m.mmnss, m.numss, m.ssltsn, m.ssbgsn, answer, a.level, dsmap, dsmap_name,
           ch.smapsk[at(k)], ch.ssmaps, errmes);
    if (answer) return true;
    explain(argument_intro(t, k) + std::string(m.set_name(given)) + "'.\\\\n " +
            " This is not a subset of the required set '" + std::string(m.set_name(r)) + "'.");
    return false;
}

// The positions in the required set of every position of set argument k;
// a subset map that leads outside the required set stops the run.
void carry_positions(const model& m, const call_text& t, std::int32_t k, std::int32_t narg, argument& a,
                     const chains& ch, ftext& errmes)
{
    // A negative size counts as an empty set, which would otherwise become a huge length in the
    // resize.
    a.count = std::max(m.ssz[at(t.arg[at(k)])], 0);
    a.carried.resize(static_cast<std::size_t>(a.count));
    // Starts from the positions in the given set itself, 1, 2, 3 for a set of three. With no chain
    // to follow these are already the positions in the required set.
    std::iota(a.carried.begin(), a.carried.end(), 1);
    if (a.level == 0) return;
    // Only fills the parameter: clcma1 reads xarg for negative arguments, and check_argument has
    // refused those.
    const std::array<std::int32_t, xmmarg> xarg{};
    for (std::int32_t& p : a.carried) {
        std::int32_t xelt = 0;
        // smapsk(narg+1) is the total length of all chains, which clcma1 uses as the end of the
        // last one.
        clcma1(p, k, m.sets, {t.arg, xmmarg, "XMMARG"}, narg, xarg,
               {ch.smapsk, {ch.ssmaps, dsmap, dsmap_name}, ch.smapsk[at(narg + 1)]}, xelt, errmes);
        if (xelt < 1 || xelt > a.size) {
            errmes = "E-The subset map of argument " + std::to_string(k) + " of variable " +
                     std::string(ftext::trim_right(t.vname)) + " leads outside the required set " +
                     std::string(m.set_name(a.required));
            termination::error_stop(routine, errmes.full(), termination::et_message);
            return;
        }
        p = xelt;
    }
}

// The component numbers of every tuple, first argument fastest.
void generate(std::int32_t narg, const std::array<argument, xmmarg>& args, std::int32_t mmcomp,
              std::string_view dname, std::int32_t skcomp, std::span<std::int32_t> comps, std::int32_t& ncmp,
              ftext& errmes)
{
    ncmp = 0;
    std::array<std::int32_t, xmmarg> argsz{};
    std::array<std::int32_t, xmmarg> index{};
    std::array<std::int32_t, xmmarg> positions{};
    for (std::int32_t k = 1; k <= narg; ++k) {
        // The size of the required set, not of the given subset, because the carried positions
        // refer to the required set.
        argsz[at(k)] = args[at(k)].size;
        // An empty set leaves no tuples. ncmp is already 0, so the call still succeeds with
        // nothing written.
        if (args[at(k)].count == 0) return;
    }
    const auto room = static_cast<std::int32_t>(std::min<std::size_t>(comps.size(), 0x7fffffff));
    // The body runs before the end is tested, so a variable without arguments yields exactly one
    // number: no position is set, and k = 1 already exceeds narg = 0.
    for (;;) {
        for (std::int32_t k = 1; k <= narg; ++k) {
            const argument& a = args[at(k)];
            positions[at(k)] = a.carried.empty() ? a.fixed : a.carried[static_cast<std::size_t>(index[at(k)])];
        }
        const std::int32_t number = zqparg("f", xmmarg, narg, argsz, positions, errmes);
        ncmp += 1;
        // Both limits are tested before the store: ncmp against the declared room after the skip,
        // then skcomp + ncmp against the real length of the span. With skcomp 10 the third number
        // goes to comps(13).
        incpar(ncmp, mmcomp, dname, errmes);
        incpar(skcomp + ncmp, room, dname, errmes);
        comps[static_cast<std::size_t>(skcomp + ncmp - 1)] = number;
        // Steps the indexes like an odometer: an index that reaches its count returns to 0 and the
        // next one advances. Counts 2 and 3 give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2), after
        // which k passes narg and the loop ends.
        std::int32_t k = 1;
        while (k <= narg && ++index[at(k)] >= args[at(k)].count) index[at(k++)] = 0;
        if (k > narg) return;
    }
}

}  // namespace

void clcma1(std::int32_t indval, std::int32_t indno, const choice_support::set_tables& sets,
            sized_table<const std::int32_t> arg_table, std::int32_t narg, std::span<const std::int32_t> xarg,
            const subset_chains& chains, std::int32_t& xelt, ftext& errmes)
{
    static constexpr std::string_view name = "CLCMA1";
    const std::int32_t numst = sets.numst;
    const std::span<const std::int32_t> ssmpst = sets.ssmpst;
    const std::span<const char> sttp = sets.sttp;
    const std::int32_t numss = sets.numss;
    const std::span<const std::int32_t> ssios = sets.ssios;
    const std::int32_t mmarg = arg_table.capacity();
    const std::span<const std::int32_t> arg = arg_table.values();
    const std::int32_t dssmp = sets.ssmp.capacity();
    const std::int32_t nssmp = sets.nssmp;
    const std::span<const std::int32_t> ssmp = sets.ssmp.values();
    const std::span<const std::int32_t> smapsk = chains.smapsk;
    const std::int32_t dsmap_room = chains.ssmaps.capacity();
    const std::int32_t nsmap = chains.nsmap;
    const std::span<const std::int32_t> ssmaps = chains.ssmaps.values();
    if (indno > narg) {
        xelt = 1;
        return;
    }
    if (indno > mmarg || !within(indno, arg, smapsk)) return internal_stop(name, "E-Bad INDNO", errmes);
    const std::int32_t given = arg[at(indno)];
    if (given < 0) {
        if (!within(indno, xarg)) return internal_stop(name, "E-Bad INDNO", errmes);
        xelt = xarg[at(indno)];
        return;
    }
    const std::int32_t from = smapsk[at(indno)];
    // With smapsk 0, 2, 2, 3 argument 1 has entries 1 and 2, while argument 2 has from = to = 2
    // and returns indval unchanged.
    const std::int32_t to = indno == narg || !within(indno + 1, smapsk) ? nsmap : smapsk[at(indno + 1)];
    // These bounds are what allow the loop below to read ssmaps(from+1 .. to) without further
    // tests.
    if (to < from || from < 0 || to > dsmap_room || static_cast<std::size_t>(to) > ssmaps.size())
        return internal_stop(name, "E-Bad LEVEL", errmes);
    xelt = indval;
    if (to == from) return;
    if (given > numst || !within(given, sttp)) return internal_stop(name, "E-Unexpected ARG value", errmes);
    // The type of the given set decides for the whole chain; the sets in between are not
    // consulted.
    const bool offsets = sttp[at(given)] == 'i';
    // Each record works on the result of the one before, so the order of the chain matters for the
    // maps.
    for (std::int32_t c = from + 1; c <= to; ++c) {
        const std::int32_t j = ssmaps[at(c)];
        if (offsets) {
            if (j > numss || !within(j, ssios)) return internal_stop(name, "E-Bad SSIOS POS", errmes);
            // Position 2 with offsets 3 and 1 becomes 2 + 3 + 1 = 6.
            xelt += ssios[at(j)];
            continue;
        }
        if (j > numss || !within(j, ssmpst)) return internal_stop(name, "E-Bad POS1", errmes);
        // The map of record j starts at ssmpst(j): with start 21 and position 2, ssmp(22) is the
        // next position. The sum is 64 bits wide so that it is tested before it can overflow.
        const std::int64_t q = static_cast<std::int64_t>(ssmpst[at(j)]) + xelt - 1;
        if (q > nssmp || nssmp > dssmp || !within(q, ssmp)) return internal_stop(name, "E-Bad SSMP POS", errmes);
        xelt = ssmp[static_cast<std::size_t>(q - 1)];
    }
}

// After a refusal in recovery mode only argok has been written; ncmp and isinc keep the caller's
// values.
void clcmpa(std::string_view vname, const typed_arguments& typed, const choice_support::set_tables& sets,
            const variable_names& names, sized_table<std::int32_t> comps_table, std::int32_t skcomp,
            const clcmpa_outcome& outcome, ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    const std::int32_t mmarg = typed.arg.capacity();
    const std::int32_t narg = typed.narg;
    const std::span<const std::int32_t> arg = typed.arg.values();
    const std::span<const ftext> arge = typed.arge;
    const std::int32_t numvc = names.numvc;
    const std::span<const std::int32_t> vcnind = sets.vcnind.values();
    const std::span<const std::int32_t> vcstn = sets.vcstn.values();
    const std::span<std::int32_t> comps = comps_table.values();
    bool& argok = outcome.argok;
    // The local arrays hold xmmarg entries and are indexed by argument number, so this must
    // precede their use.
    if (narg > xmmarg) return internal_stop(routine, "E-XMMARG too small", errmes);
    if (mmarg > xmmarg) return internal_stop(routine, "E-XMMARG too small [2]", errmes);
    argok = false;
    if (narg < 0 || skcomp < 0 || (narg > 0 && !within(narg, arg, arge)) ||
        numvc > static_cast<std::int64_t>(vcnind.size()))
        return internal_stop(routine, "E-Argument tables shorter than declared", errmes);
    // The values are matched to the members by position, and many neighbours share a type, so a
    // swapped pair would still compile.
    const model m{sets,        sets.numst,  sets.stnam.values(), sets.ssz,    sets.stelst, sets.sttp,
                  sets.elad,   sets.stel.capacity(), sets.stel.values(), sets.mmnss, sets.numss, sets.ssltsn,
                  sets.ssbgsn, sets.ssios, sets.ssmpst, sets.ssmp.capacity(), sets.nssmp, sets.ssmp.values()};
    const call_text t{vname, arg, arge};
    std::int32_t v = variable_number(vname, numvc, names.vcnam, errmes);
    if (v == 0 && names.levok) {
        // cvclvn may hold fewer names than numvc, so the second search is cut to the names
        // present.
        const auto held = static_cast<std::int32_t>(std::min<std::size_t>(names.cvclvn.size(), 0x7fffffff));
        v = variable_number(vname, std::min(numvc, held), names.cvclvn, errmes);
    }
    if (v == 0) return explain("\\\\n Unknown variable " + quoted_name(vname) + "."), refuse(errmes);
    if (vcnind[at(v)] != narg) {
        explain("\\\\n Expected " + std::to_string(vcnind[at(v)]) + " arguments for variable " + quoted_name(vname) +
                ", but found " + std::to_string(narg) + ".");
        return refuse(errmes);
    }
    // Skips the sets of the variables before v. With counts 2, 0, 3 and v = 3, first is 2 and the
    // sets are vcstn(3) to vcstn(5).
    const std::int64_t first = std::accumulate(vcnind.begin(), vcnind.begin() + (v - 1), std::int64_t{0});
    if (first < 0 || first + narg > static_cast<std::int64_t>(vcstn.size()))
        return internal_stop(routine, "E-VCSTN shorter than the arguments", errmes);
    std::array<argument, xmmarg> args{};
    chains ch;
    for (std::int32_t k = 1; k <= narg; ++k) {
        const std::int32_t r = vcstn[static_cast<std::size_t>(first + k - 1)];
        if (!m.set_ok(r)) return internal_stop(routine, "E-Bad set number in VCSTN", errmes);
        if (!check_argument(m, t, k, r, args[at(k)], ch, errmes)) return refuse(errmes);
        ch.smapsk[at(k + 1)] = ch.smapsk[at(k)] + args[at(k)].level;
    }
    // Placed after the argument checks, so a mistake in the arguments is explained before this
    // limit is tested.
    if (narg > loop_arguments) return internal_stop(routine, "E-NARG too large", errmes);
    // A second loop, because smapsk(narg+1) is final only after the first has finished. Element
    // arguments are skipped and keep their fixed position.
    for (std::int32_t k = 1; k <= narg; ++k)
        if (arg[at(k)] > 0) carry_positions(m, t, k, narg, args[at(k)], ch, errmes);
    generate(narg, args, comps_table.capacity(), comps_table.name(), skcomp, comps, outcome.ncmp, errmes);
    argok = true;
    const auto done = comps.subspan(static_cast<std::size_t>(skcomp), static_cast<std::size_t>(outcome.ncmp));
    // Looks for a neighbour pair that does not rise: 3 5 5 gives false because of the repeat,
    // while no numbers or a single one give true.
    outcome.isinc = std::adjacent_find(done.begin(), done.end(), std::greater_equal<>()) == done.end();
}
