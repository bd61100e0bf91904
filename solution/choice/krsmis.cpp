/*
 * Decides whether one set lies inside another by walking chains of subset records upward from the
 * smaller set. krsmis first scans for a single record joining the two sets, and only then calls
 * krsmns repeatedly, each call giving the next chain in depth-first order until one ends at the
 * wanted set. The search keeps no state of its own between calls: curlev and the record numbers in
 * the caller's ssdecn are the whole position, so neither these nor the subset tables may change
 * between two steps. Record, set and chain positions are 1-based throughout.
 */
#include "solution/choice/krsmis.h"

#include <algorithm>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zqbas1_variables.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "modelgen/krkxcom1.h"

namespace {

using platform::ftext;

// The subset tables of one call, checked against their capacity.
struct subset_tables {
    std::int32_t numss;
    std::span<const std::int32_t> ssltsn;
    std::span<const std::int32_t> ssbgsn;
    std::int32_t smaller(std::int32_t k) const { return ssltsn[static_cast<std::size_t>(k - 1)]; }
    std::int32_t bigger(std::int32_t k) const { return ssbgsn[static_cast<std::size_t>(k - 1)]; }
};

// False after a stop: numss records must fit in mmnss and in the tables.
bool tables_ok(std::string_view caller, std::int32_t mmnss, const subset_tables& t, ftext& errmes)
{
    // A negative numss is clamped to 0 before the unsigned conversion; otherwise it would turn
    // into a huge count and fail the length test.
    incpar(t.numss, mmnss, "MMNSS", errmes);
    const auto n = static_cast<std::size_t>(std::max(t.numss, 0));
    if (n <= t.ssltsn.size() && n <= t.ssbgsn.size()) return true;
    termination::stop_with_text(caller, "E-Subset tables shorter than NUMSS", termination::et_internal, errmes);
    return false;
}

// The caller's chain table: positions ssdcsk+1 .. within dssdc and the table.
struct chain_table {
    std::int32_t dssdc;
    std::string_view dname;
    std::int32_t ssdcsk;
    std::span<std::int32_t> ssdecn;
    std::int32_t room() const
    {
        // The minimum is taken in 64 bits so that a long table is not truncated before the
        // comparison; the result cannot exceed dssdc, so it fits 32 bits again.
        return static_cast<std::int32_t>(std::min<std::int64_t>(dssdc, static_cast<std::int64_t>(ssdecn.size())));
    }
    // Does no range check, so callers must test ssdcsk and p against room() first. With ssdcsk 4,
    // position 1 is index 4 of ssdecn.
    std::int32_t& at(std::int32_t p) { return ssdecn[static_cast<std::size_t>(ssdcsk + p - 1)]; }
};

// Makes the marker table cover the numss records, new records 'n'.
void cover_markers(std::int32_t numss)
{
    auto& markers = krkxcom1::sspostsim;
    // The table only grows, so marks already held are kept, also when a later call has fewer
    // records.
    if (static_cast<std::int32_t>(markers.size()) < numss) markers.resize(static_cast<std::size_t>(numss), 'n');
}

// Needs cover_markers to have run for at least k records; krsmns sees to that before the search
// starts.
bool post_simulation(std::int32_t k) { return krkxcom1::sspostsim[static_cast<std::size_t>(k - 1)] == 'y'; }

// Whether record i may stand at position p of the chain from setno.
bool candidate(const subset_tables& t, chain_table& chain, std::int32_t setno, bool ignorepostsimss,
               std::int32_t i, std::int32_t p)
{
    if (ignorepostsimss && post_simulation(i)) return false;
    const std::int32_t b = t.bigger(i);
    // A record of a set in itself would put that set on the chain twice.
    if (b == 0 || b == setno || b == t.smaller(i)) return false;
    // The sets already on the chain are the smaller sets of its records, so these are compared
    // with b. Only positions before p count, because the record at p and those after it are being
    // replaced.
    for (std::int32_t q = 1; q < p; ++q)
        if (t.smaller(chain.at(q)) == b) return false;
    return true;
}

// The chain's record at position p, which must be a record number.
bool chain_ok(std::string_view caller, const subset_tables& t, chain_table& chain, std::int32_t curlev, ftext& errmes)
{
    // An empty chain (curlev 0) passes as long as ssdcsk itself lies within the table.
    if (chain.ssdcsk < 0 || chain.ssdcsk + curlev > chain.room())
        return termination::stop_with_text(caller, "E-Chain outside its table", termination::et_internal, errmes), false;
    // The numbers come from the caller's table and are used as indexes into ssltsn and ssbgsn
    // later, so each is checked before the search reads through it.
    for (std::int32_t p = 1; p <= curlev; ++p)
        if (chain.at(p) < 1 || chain.at(p) > t.numss)
            return termination::stop_with_text(caller, "E-Bad subset record in chain", termination::et_internal, errmes), false;
    return true;
}

// Extends the chain by one record, or else replaces its last records by the
// next ones in table order; returns found.
bool next_chain(const subset_tables& t, chain_table& chain, std::int32_t setno, bool ignorepostsimss,
                std::int32_t& curlev, ftext& errmes)
{
    // The chain grows from the bigger set of its last record, or from setno while it is empty.
    // With records 1: A in B, 2: B in C, 3: A in D, successive calls from A give the chains 1,
    // then 1 2, then 3, then none.
    const std::int32_t top = curlev == 0 ? setno : t.bigger(chain.at(curlev));
    for (std::int32_t i = 1; i <= t.numss; ++i) {
        if (t.smaller(i) != top || !candidate(t, chain, setno, ignorepostsimss, i, curlev + 1)) continue;
        curlev += 1;
        // Room is checked before the write, as at() would otherwise reach past the table.
        incpar(chain.ssdcsk + curlev, chain.room(), chain.dname, errmes);
        chain.at(curlev) = i;
        return true;
    }
    // No extension is left, so the deepest position that still has an alternative is changed
    // first; this makes the order depth-first.
    for (std::int32_t p = curlev; p >= 1; --p) {
        const std::int32_t c = chain.at(p);
        // Starting after c avoids repeating chains, since lower record numbers were tried at this
        // position earlier. The replacement must start from the same smaller set, or the link to
        // the record below would break.
        for (std::int32_t i = c + 1; i <= t.numss; ++i) {
            if (t.smaller(i) != t.smaller(c) || !candidate(t, chain, setno, ignorepostsimss, i, p)) continue;
            chain.at(p) = i;
            // Shortening to p drops the records above, which belonged to the replaced branch.
            curlev = p;
            return true;
        }
    }
    curlev = 0;
    return false;
}

// A number outside the name table gives an empty pair of quotes instead of an invalid read.
std::string quoted_set_name(std::int32_t setno)
{
    const auto& names = krkxcom1::stnam;
    const bool held = setno >= 1 && static_cast<std::size_t>(setno) <= names.size();
    return "\"" + (held ? names[static_cast<std::size_t>(setno - 1)].str() : std::string()) + "\"";
}

}  // namespace

// The answer depends on neither the record number nor the marker table; the chain search reads the
// markers directly instead.
void krsssp(std::int32_t, ftext& psimch, ftext&) { psimch = "n"; }

void krsmns(std::int32_t setno, std::int32_t& curlev, bool ignorepostsimss, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, std::int32_t dssdc,
            std::string_view dname, std::int32_t ssdcsk, std::span<std::int32_t> ssdecn, bool& found,
            ftext& errmes)
{
    static constexpr std::string_view name = "KRSMNS";
    const zq_callinfo::scope trace(name);
    found = false;
    const subset_tables t{numss, ssltsn, ssbgsn};
    if (!tables_ok(name, mmnss, t, errmes)) return;
    // Must come before next_chain, which looks up markers by record number without a bounds check.
    cover_markers(numss);
    if (numss <= 0) return;
    if (curlev < 0) return termination::stop_with_text(name, "E-CURLEV must not be negative", termination::et_message, errmes);
    chain_table chain{dssdc, dname, ssdcsk, ssdecn};
    if (!chain_ok(name, t, chain, curlev, errmes)) return;
    found = next_chain(t, chain, setno, ignorepostsimss, curlev, errmes);
}

void krsmis(std::int32_t setno1, std::int32_t setno2, bool ignorepostsimss, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn, bool& answer,
            std::int32_t& level, std::int32_t dssdc, std::string_view dname, std::int32_t ssdcsk,
            std::span<std::int32_t> ssdecn, ftext& errmes)
{
    static constexpr std::string_view name = "KRSMIS";
    const zq_callinfo::scope trace(name);
    answer = false;
    level = 0;
    // Answered before the tables are checked, so equal sets give level 0 even with unusable
    // tables, and ssdecn is left alone.
    if (setno1 == setno2) {
        answer = true;
        return;
    }
    const subset_tables t{numss, ssltsn, ssbgsn};
    if (!tables_ok(name, mmnss, t, errmes)) return;
    chain_table chain{dssdc, dname, ssdcsk, ssdecn};
    ftext psimch(1);
    // A direct record wins even when a longer chain comes first in table order. With 1: A in B, 2:
    // B in C, 3: A in C, the question A in C gives record 3 at level 1, where the depth-first
    // search would first reach C through 1 and 2.
    for (std::int32_t k = 1; k <= numss && !answer; ++k) {
        if (ignorepostsimss) {
            krsssp(k, psimch, errmes);
            if (psimch.first() == 'y') continue;
        }
        if (t.smaller(k) != setno1 || t.bigger(k) != setno2) continue;
        if (chain.ssdcsk < 0) return termination::stop_with_text(name, "E-Chain outside its table", termination::et_internal, errmes);
        incpar(ssdcsk + 1, chain.room(), dname, errmes);
        chain.at(1) = k;
        answer = true;
        level = 1;
    }
    std::int32_t curlev = 0;
    bool found = !answer;
    // The loop ends because no set repeats on a chain and no chain comes twice, so the chains run
    // out and found turns false.
    while (!answer && found) {
        krsmns(setno1, curlev, ignorepostsimss, mmnss, numss, ssltsn, ssbgsn, dssdc, dname, ssdcsk, ssdecn, found,
               errmes);
        // found implies curlev is at least 1, so reading the last record is valid.
        if (found && t.bigger(chain.at(curlev)) == setno2) {
            answer = true;
            level = curlev;
        }
    }
    // Only indirect answers are echoed; levels 0 and 1 stay silent.
    if (zqbas1_variables::echokrsmislevel && level > 1)
        zq_output::zq_to_out_5("t", 0, "KRSMIS. LEVEL=", m_str::str_from_int(level), ", sets ",
                               quoted_set_name(setno1), " " + quoted_set_name(setno2));
}
