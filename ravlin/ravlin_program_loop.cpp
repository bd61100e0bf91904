// The conversion loop of header-array output: each variable's values for
// the chosen columns gathered into one array, its header, dimensions, sets
// and long name, the header written, its summary row and its line of a new
// header mapping file.
#include "ravlin/ravlin_program.h"
#include "ravlin/ravlin_loop.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <span>
#include <string_view>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_checks.h"
#include "core/zq_conversion.h"
#include "har/putheaders.h"
#include "hartext/zqcxsz.h"
#include "platform/units.h"
#include "ravlin/zqmain1.h"
#include "solution/lists/component_lists.h"

namespace ravlin_program {

namespace {

using termination::et_internal;
using termination::et_message;
auto& em = zqmain1::errmes;

// Appends value right-aligned in a field of width characters, asterisks
// where it does not fit: digits made on the stack, the row's own room reused.
void append_right(std::string& row, std::int64_t value, std::size_t width)
{
    std::array<char, 24> digits{};
    const auto made = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const auto size = static_cast<std::size_t>(made.ptr - digits.data());
    if (size > width) {
        row.append(width, '*');
        return;
    }
    row.append(width - size, ' ').append(digits.data(), size);
}

}  // namespace

std::int32_t columns(const choice& c) { return c.colend - c.colsta + 1; }

namespace {

bool several_columns(const program& p, const choice& c) { return !p.opt.shsep && columns(c) >= 2; }

}  // namespace

void append_solutions_set(const program& p, sl4_model::model& t, const choice& c, solutions_set& s)
{
    s.used = false;
    if (!(several_columns(p, c) && t.stav)) return;
    const std::int32_t ncols = columns(c);
    incpar(t.numst + 1, t.mmnst, "MMNST", em);
    stop_on_error();
    incpar(t.tpstel + ncols, t.mmel, "MMEL", em);
    stop_on_error();
    s.used = true;
    s.number = t.numst + 1;
    const auto n = static_cast<std::size_t>(s.number - 1);
    t.stnam[n] = t.arelev ? "Lin+Lev" : "SOLUTIONS";
    t.stelst[n] = 'k';
    t.ssz[n] = ncols;
    t.elad[n] = t.tpstel + 1;
    std::vector<std::string> elements;
    if (t.arelev) {
        if (t.shalev) elements = {"Linear", "PreLevel", "PostLevel", "Changes"};
    } else {
        for (std::int32_t i = 1; i <= c.indvrq; ++i) {
            ftext number(12);
            std::int32_t len = 0;
            zqpitc(t.colint[at(i)], number, len, em);
            stop_on_error();
            std::string base(t.colnam[at(i)].trimmed());
            const std::size_t room = 12 - std::min<std::size_t>(12, static_cast<std::size_t>(len));
            if (base.size() > room) base.resize(room);
            elements.push_back(base + std::string(number.trimmed()));
        }
        for (std::int32_t k = 1; k <= c.subtrq; ++k) {
            const std::string digits = std::to_string(k);
            if (digits.size() >= 7) stop("E-LINTCH too large", et_internal);
            elements.push_back("SubTot" + digits);
        }
        if (c.indvrq + c.subtrq == ncols - 1) elements.push_back("Cumulative");
    }
    if (static_cast<std::int32_t>(elements.size()) != ncols) stop("E-NSOLPR problem", et_internal);
    for (std::size_t k = 0; k < elements.size(); ++k) t.stel[static_cast<std::size_t>(t.tpstel) + k] = elements[k];
}

float& cell(sl4_model::model& t, std::int32_t column, std::int32_t ncompv, std::int32_t comp)
{
    return t.vctor[at(std::int64_t{column - 1} * ncompv + comp)];
}

namespace {

// The entries of a table of names by name, in one table of slots with
// linear probing (no allocation per name): each slot holds the first entry
// of its name, next the entry after each of the same name (-1 at the end).
class name_index {
public:
    explicit name_index(std::span<const ftext> names) : names_(names), next_(names.size(), -1)
    {
        std::size_t size = 16;
        while (size < 2 * names.size()) size *= 2;
        slots_.assign(size, -1);
        std::vector<std::int32_t> last(names.size(), -1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto entry = static_cast<std::int32_t>(i);
            std::int32_t& slot = slot_of(names[i].full());
            if (slot < 0) {
                slot = entry;
                last[i] = entry;
                continue;
            }
            const auto head = static_cast<std::size_t>(slot);
            next_[static_cast<std::size_t>(last[head])] = entry;
            last[head] = entry;
        }
    }

    std::int32_t first(std::string_view name) { return slot_of(name); }
    std::int32_t next(std::int32_t entry) const { return next_[static_cast<std::size_t>(entry)]; }

private:
    std::int32_t& slot_of(std::string_view name)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t h = std::hash<std::string_view>{}(name) & mask;; h = (h + 1) & mask) {
            std::int32_t& slot = slots_[h];
            if (slot < 0 || names_[static_cast<std::size_t>(slot)].full() == name) return slot;
        }
    }

    std::span<const ftext> names_;
    std::vector<std::int32_t> next_;
    std::vector<std::int32_t> slots_;
};

// Names are matched whole, as the variables' own names: a name that two
// variables share groups the entries of both under each.
name_groups group_names(const sl4_model::model& t, std::span<const ftext> names)
{
    name_groups g;
    const auto nvar = static_cast<std::size_t>(std::max(t.nvar, 0));
    if (names.empty()) {
        g.start.assign(nvar + 1, 0);
        return g;
    }
    name_index index(names);
    g.start.reserve(nvar + 1);
    g.start.push_back(0);
    g.entry.reserve(names.size());
    for (std::size_t k = 0; k < nvar; ++k) {
        for (std::int32_t j = index.first(t.var[k].full()); j >= 0; j = index.next(j)) g.entry.push_back(j);
        g.start.push_back(static_cast<std::int32_t>(g.entry.size()));
    }
    return g;
}

std::span<const std::int32_t> group_of(const name_groups& g, std::int32_t kvar)
{
    const auto k = static_cast<std::size_t>(kvar);
    if (k >= g.start.size()) return {};
    return std::span<const std::int32_t>(g.entry).subspan(static_cast<std::size_t>(g.start[k - 1]),
                                                          static_cast<std::size_t>(g.start[k] - g.start[k - 1]));
}

// Whether listed[i..] holds first + i.. in blocks of b entries while a
// block fits before m; i moves past the blocks checked.
template <std::int32_t b>
bool in_run(const std::int32_t* listed, std::int32_t first, std::int32_t m, std::int32_t& i)
{
    for (; i + b <= m; i += b) {
        int off = 0;
        for (std::int32_t j = 0; j < b; ++j) off |= listed[i + j] != first + i + j ? 1 : 0;
        if (off != 0) return false;
    }
    return true;
}

kept_places places_of(std::int32_t n, std::int32_t m, const raw_table<std::int32_t>& kept, std::int64_t skip)
{
    if (m == n) return {};
    const std::int32_t* const listed = &kept[at(skip + 1)];
    const std::int32_t first = listed[0];
    if (first < 1 || std::int64_t{first} + m - 1 > n) return {listed, 0};
    // In blocks without a branch per entry, so that the scan vectorises;
    // the rest in short blocks, then as one more short block that ends with
    // the list (its first entries, checked already, pass again), or one by
    // one in a list shorter than a block.
    std::int32_t i = 1;
    bool run = in_run<64>(listed, first, m, i) && in_run<8>(listed, first, m, i);
    if (run && i < m) {
        if (m > 8) i = m - 8;
        run = m > 8 ? in_run<8>(listed, first, m, i) : in_run<1>(listed, first, m, i);
    }
    return {listed, run ? first : 0};
}

// The places of the m kept values, found once per variable: the marks of
// undefined values and the gathering both take them.
const kept_places& places(std::optional<kept_places>& known, std::int32_t n, std::int32_t m,
                          const raw_table<std::int32_t>& kept, std::int64_t skip)
{
    if (!known) known = places_of(n, m, kept, skip);
    return *known;
}

// The m kept values of one column of a variable of n components, from
// values on, into that column of vctor, at their places.
void gather_kept(sl4_model::model& t, std::int32_t column, std::int32_t n, std::int32_t m, const float* values,
                 const kept_places& places)
{
    float* const to = &cell(t, column, n, 1);
    if (places.from > 0) {
        std::copy_n(values, m, to + (places.from - 1));
        return;
    }
    for (std::int32_t i = 0; i < m; ++i) to[places.listed[i] - 1] = values[i];
}

}  // namespace

void group_by_variable(const sl4_model::model& t, loop_state& s)
{
    const auto first = [](const std::vector<ftext>& names, std::int32_t count) {
        return std::span<const ftext>(names).first(static_cast<std::size_t>(std::max(count, 0)));
    };
    s.shocks_of = group_names(t, first(t.shknam, t.tshkd2));
    s.columns_of = group_names(t, first(t.colnam, t.tiexke));
}

bool shocked_variables_share_a_name(const sl4_model::model& t)
{
    const auto nvar = std::min(static_cast<std::size_t>(std::max(t.nvar, 0)), t.var.size());
    const auto shocked = [&](std::size_t k) { return k < t.shck.count.size() && t.shck.count[k] > 0; };
    std::size_t count = 0;
    for (std::size_t k = 0; k < nvar; ++k) count += shocked(k) ? 1 : 0;
    if (count < 2) return false;
    name_index index(std::span<const ftext>(t.var).first(nvar));
    for (std::size_t k = 0; k < nvar; ++k) {
        if (!shocked(k)) continue;
        for (std::int32_t j = index.first(t.var[k].full()); j >= 0; j = index.next(j))
            if (static_cast<std::size_t>(j) != k && shocked(static_cast<std::size_t>(j))) return true;
    }
    return false;
}

// Ordinary results: exogenous zeros, individual and cumulative results and
// their shocks.
void gather_ordinary(sl4_model::model& t, const choice& c, loop_state& s, item& v)
{
    loop_offsets& o = s.offsets;
    const auto k = at(v.kvar);
    const std::int32_t n = v.ncompv;
    const std::int32_t e = t.orex.count[k];
    if (e == n) {
        for (std::int32_t col = c.colsta; col <= c.colend; ++col)
            for (std::int32_t i = 1; i <= n; ++i) cell(t, col, n, i) = 0.0F;
    } else if (e > 0) {
        for (std::int32_t col = c.colsta; col <= c.colend; ++col)
            for (std::int32_t i = 1; i <= e; ++i) cell(t, col, n, t.orex.list[at(o.norgex + i)]) = 0.0F;
        o.norgex += e;
    }
    const char itbans = c.itbans.first();
    const bool shocked = t.shck.count[k] > 0;
    if (itbans == 'i' || itbans == 'b') {
        const std::int32_t m = t.indkp.count[k];
        const raw_table<std::int32_t>& kept = kept_list(t.indkp, t.innd);
        if (m > 0) {
            const kept_places& at_places = places(v.individual_places, n, m, kept, o.q2lstu);
            for (std::int32_t j = 1; j <= t.tiexke; ++j)
                gather_kept(t, j, n, m, &t.allsol[at(std::int64_t{j - 1} * t.tindke + o.q2usd + 1)], at_places);
            if (m < n) o.q2lstu += m;
            o.q2usd += m;
        }
        if (shocked)
            for (const std::int32_t j : group_of(s.columns_of, v.kvar)) {
                const auto i = static_cast<std::size_t>(j);
                cell(t, j + 1, n, t.colint[i]) = t.colrea[i];
            }
    }
    if (itbans == 't' || itbans == 'b') {
        const std::int32_t m = t.cndkp.count[k];
        const raw_table<std::int32_t>& kept = kept_list(t.cndkp, t.cmnd);
        // Without cumulative totals on the file (CINA 's') the last column
        // holds no stored values.
        const std::int32_t stored = t.nsubto + (t.cumans.first() == 's' ? 0 : 1);
        if (m > 0) {
            const kept_places& at_places = places(v.cumulative_places, n, m, kept, o.ncenkp);
            for (std::int32_t s = 1; s <= stored; ++s)
                gather_kept(t, t.tiexke + s, n, m,
                            &t.allsol[at(std::int64_t{t.tiexke} * t.tindke + std::int64_t{s - 1} * t.tcndke +
                                         o.cumptr + 1)],
                            at_places);
            if (m < n) o.ncenkp += m;
            o.cumptr += m;
        }
        if (shocked && t.tshock >= 1)
            for (const std::int32_t shocked_at : group_of(s.shocks_of, v.kvar)) {
                const auto i = static_cast<std::size_t>(shocked_at);
                const std::int32_t comp = t.shcomp[i];
                for (std::int32_t sub = 1; sub <= t.nsubto; ++sub)
                    if (t.sbtset[at(std::int64_t{sub - 1} * t.ncol + o.absvar + comp)] == 'y')
                        cell(t, t.tiexke + sub, n, comp) = t.shock[i];
                cell(t, t.tiexke + t.nsubto + 1, n, comp) = t.shock[i];
            }
        o.absvar += n;
    }
}

void gather_levels(sl4_model::model& t, const choice& ch, const item& v, const running& r)
{
    const auto k = at(v.kvar);
    const std::int32_t n = v.ncompv;
    std::vector<char> mask(static_cast<std::size_t>(n), 'y');
    const std::int32_t o = t.ornd.count[k];
    if (o == n) std::fill(mask.begin(), mask.end(), 'n');
    else
        for (std::int32_t i = 1; i <= o; ++i) mask[at(t.ornd.list[at(r.orend + i)])] = 'n';
    const std::int32_t cm = t.cmnd.count[k];
    if (cm == n) std::fill(mask.begin(), mask.end(), 'y');
    else
        for (std::int32_t i = 1; i <= cm; ++i) mask[at(t.cmnd.list[at(r.cmnd + i)])] = 'y';
    const bool has_levels = t.vclvc1[k] == 'y';
    auto linear = [&](std::int32_t col) {
        for (std::int32_t c = 1; c <= n; ++c)
            if (mask[at(c)] == 'y') cell(t, col, n, c) = t.allsol[at(r.nrskip + c)];
    };
    if (t.shalev) {
        linear(1);
        if (has_levels)
            for (std::int32_t j = 2; j <= 4; ++j)
                for (std::int32_t c = 1; c <= n; ++c)
                    cell(t, j, n, c) = t.allsol[at(t.ncol + r.levskip + std::int64_t{j - 2} * t.tlval + c)];
    } else if (ch.whichl == "L") {
        linear(1);
    } else if (has_levels) {
        for (std::int32_t c = 1; c <= n; ++c) cell(t, 1, n, c) = t.allsol[at(r.levskip + c)];
    }
}

void advance(const sl4_model::model& t, const item& v, running& r)
{
    const auto k = at(v.kvar);
    const std::int32_t n = v.ncompv;
    r.nrskip += n;
    if (t.vclvc1[k] == 'y') r.levskip += n;
    if (t.ornd.count[k] < n) r.orend += t.ornd.count[k];
    if (t.cmnd.count[k] < n) r.cmnd += t.cmnd.count[k];
    r.nargs += t.vcnind[k];
}

namespace {

bool filtered_out(const program& p, const sl4_model::model& t, std::int32_t kvar)
{
    const auto k = at(kvar);
    if (p.cml.pcset && t.vctp[k] != 'p') return true;
    if (p.cml.homoset) {
        if (t.bvcvpqtype[k] == 'u') return true;
        const bool keep = t.vctp[k] == 'p' || (t.vctp[k] == 'c' && t.vclvc1[k] == 'y');
        if (!keep) return true;
    }
    return false;
}

// The fill and the count below go in blocks of a fixed length: -O2
// vectorises a loop only when its trip count is known, and the columns of
// the whole model pass through both. The rest of a column goes in short
// blocks, then one by one: a model of many small variables has a rest in
// every column.

// The undefined and the non-zero values, in one pass over the values.
struct value_counts {
    std::int64_t undefined = 0;
    std::int64_t nonzero = 0;
};

// Counts values[i..] in blocks of b while a block fits; i moves past them.
template <std::size_t b>
void count_blocks(std::span<const float> values, std::size_t& i, value_counts& n)
{
    for (; i + b <= values.size(); i += b) {
        std::int32_t undefined = 0;
        std::int32_t nonzero = 0;
        for (std::size_t j = 0; j < b; ++j) {
            undefined += values[i + j] == undefined_value ? 1 : 0;
            nonzero += values[i + j] != 0.0f ? 1 : 0;
        }
        n.undefined += undefined;
        n.nonzero += nonzero;
    }
}

value_counts count_values(std::span<const float> values)
{
    value_counts n;
    std::size_t i = 0;
    count_blocks<64>(values, i, n);
    count_blocks<8>(values, i, n);
    count_blocks<1>(values, i, n);
    return n;
}

// Sets cells[i..last) to the undefined value in blocks of b while a block
// fits; i moves past them.
template <std::size_t b>
void fill_blocks(float* cells, std::size_t& i, std::size_t last)
{
    for (; i + b <= last; i += b)
        for (std::size_t j = 0; j < b; ++j) cells[i + j] = undefined_value;
}

}  // namespace

namespace {

// Whether the m kept values of variable k (n components, its kept list
// from entry skip + 1 of kept) and its exogenous zeros (from entry
// o.norgex + 1 of orex) write every cell of a column: all kept, or the kept
// ones one run of consecutive components and the exogenous ones, in order,
// all the others.
bool kept_or_zero(const sl4_model::model& t, const loop_offsets& o, std::size_t k, std::int32_t n, std::int32_t m,
                  const raw_table<std::int32_t>& kept, std::int64_t skip, std::optional<kept_places>& known)
{
    if (m == n) return true;
    const std::int32_t e = t.orex.count[k];
    if (m <= 0 || e <= 0 || std::int64_t{e} + m != n) return false;
    const std::int32_t from = places(known, n, m, kept, skip).from;
    if (from == 0) return false;
    const std::int32_t* const zeros = &t.orex.list[at(o.norgex + 1)];
    if (!component_lists::increasing_within(zeros, static_cast<std::size_t>(e), n)) return false;
    return std::none_of(zeros, zeros + e, [&](std::int32_t z) { return z >= from && z - from < m; });
}

// Which columns of variable v gather_ordinary, from the offsets o, writes
// whole: all of them where they are all zeros (the variable wholly
// exogenous), else the individual ones and the stored cumulative ones where
// kept values and zeros cover them.
struct whole_columns {
    bool all = false;
    bool individual = false;
    bool cumulative = false;
    std::int32_t last_stored = 0;  // the last column of stored cumulative values

    bool of(const sl4_model::model& t, std::int32_t column) const
    {
        if (all) return true;
        if (column <= t.tiexke) return individual;
        return column <= last_stored && cumulative;
    }
};

whole_columns gathered_whole(const sl4_model::model& t, const choice& c, const loop_offsets& o, item& v)
{
    whole_columns w;
    if (t.arelev) return w;
    const auto k = at(v.kvar);
    const std::int32_t n = v.ncompv;
    w.all = t.orex.count[k] == n;
    if (w.all) return w;
    const char itbans = c.itbans.first();
    w.individual = (itbans == 'i' || itbans == 'b') &&
                   kept_or_zero(t, o, k, n, t.indkp.count[k], kept_list(t.indkp, t.innd), o.q2lstu,
                                v.individual_places);
    w.cumulative = (itbans == 't' || itbans == 'b') &&
                   kept_or_zero(t, o, k, n, t.cndkp.count[k], kept_list(t.cndkp, t.cmnd), o.ncenkp,
                                v.cumulative_places);
    w.last_stored = t.tiexke + t.nsubto + (t.cumans.first() == 's' ? 0 : 1);
    return w;
}

}  // namespace

void mark_undefined(sl4_model::model& t, const choice& c, const loop_state& s, item& v)
{
    // The first step of each variable: an item that served the variable
    // before finds the places of this one afresh.
    v.individual_places.reset();
    v.cumulative_places.reset();
    float* const cells = t.vctor.data();
    const whole_columns whole = gathered_whole(t, c, s.offsets, v);
    for (std::int32_t column = c.colsta; column <= c.colend; ++column) {
        if (whole.of(t, column)) continue;
        const auto first = static_cast<std::size_t>(std::int64_t{column - 1} * v.ncompv);
        const auto last = first + static_cast<std::size_t>(std::max(v.ncompv, 0));
        std::size_t i = first;
        fill_blocks<64>(cells, i, last);
        fill_blocks<8>(cells, i, last);
        fill_blocks<1>(cells, i, last);
    }
}

bool count_undefined(const program& p, const sl4_model::model& t, const choice& c, item& v)
{
    v.nbigv = 0;
    if (!(p.ifmap == 'n' || (t.sh4lev && c.n4do >= 2))) return true;
    if (v.ncompv < 1) return true;
    // The chosen columns stand one after another: one run of the buffer.
    const auto first = static_cast<std::size_t>(std::int64_t{c.colsta - 1} * v.ncompv);
    const auto size = static_cast<std::ptrdiff_t>(std::int64_t{c.colend - c.colsta + 1} * v.ncompv);
    if (size <= 0) return false;
    const value_counts n = count_values(std::span<const float>(t.vctor).subspan(first, static_cast<std::size_t>(size)));
    v.nbigv = static_cast<std::int32_t>(n.undefined);
    v.nonzero = n.nonzero;
    v.counted_first = first;
    v.counted_size = static_cast<std::size_t>(size);
    return n.undefined < size;
}

void dimensions(const program& p, const sl4_model::model& t, const choice& c, item& v)
{
    const auto k = at(v.kvar);
    v.dims.fill(1);
    const std::int64_t solution_dim = p.opt.shsep ? 1 : columns(c);
    if (t.stav) {
        v.nodims = t.vcnind[k];
        std::int64_t totels = 1;
        for (std::int32_t i = 0; i < v.nodims; ++i) {
            const std::int32_t set = t.vcstn[at(t.vcstnp[k] + i)];
            v.dims[static_cast<std::size_t>(i)] = t.ssz[at(set)];
            totels *= t.ssz[at(set)];
        }
        if (v.nodims == 0) v.nodims = 1;
        if (totels != v.ncompv) {
            say("\\\\nFATAL ERROR: Variable '" + std::string(t.var[k].trimmed()) + "' has " +
                std::to_string(t.vectle[k]) + " components\\\\n but Solution file shows it to have " +
                std::to_string(totels) + " components.");
            stop("E-Discrepency in array size", et_message);
        }
    } else {
        v.nodims = 1;
        v.dims[0] = v.ncompv;
    }
    if (v.nodims < 7) v.dims[static_cast<std::size_t>(v.nodims)] = solution_dim;
    v.wrdims = v.nodims;
    v.wdims = v.dims;
    if (p.opt.vaiiho) {
        std::int64_t product = 1;
        for (std::int32_t i = 0; i < v.nodims; ++i) product *= v.dims[static_cast<std::size_t>(i)];
        v.dims.fill(1);
        v.dims[0] = product;
        v.dims[1] = solution_dim;
    }
}

namespace {

// The header of the mapping file, or default header names: four digits,
// "****" past 9999 for one variable only. False for a variable the mapping
// file does not list.
bool header_name(const program& p, const sl4_model::model& t, const choice& c, loop_state& s, item& v)
{
    if (p.ifmap == 'y') return mapped_variable(p, t, c, v.kvar, v.header, v.nodims, v.dims, v.wrdims, v.wdims);
    if (v.kvar <= 9999) {
        // Written into the item's four characters, without a copy.
        std::int32_t n = std::max(v.kvar, 0);
        for (std::size_t i = 4; i-- > 0; n /= 10) v.header[i] = static_cast<char>('0' + n % 10);
        return true;
    }
    if (s.starred >= 1) {
        say("\\\\n %% Variable " + std::string(t.var[at(v.kvar)].trimmed()) + " is number " +
            std::to_string(v.kvar) +
            ": without a header mapping file only one variable past 9999 can be written (as \"****\").");
        stop("E-Variables past number 9999 need a header mapping file", et_message);
    }
    ++s.starred;
    v.header = "****";
    return true;
}

struct argument_info {
    std::int32_t acdim = 0;
    std::vector<ftext> stnm = texts(7, 12);
    std::string elst = std::string(7, ' ');
    std::vector<std::int32_t> elno = std::vector<std::int32_t>(7, 0);
    std::vector<std::int32_t> elad = std::vector<std::int32_t>(7, 0);
};

// The argument tables of one variable, in the loop's one copy of them:
// entries past the variable's arguments stay blank and zero, as new tables.
// Only the entries the variable before set past this one's are cleared:
// the others are written over.
void set_argument(const sl4_model::model& t, std::size_t s, std::size_t set, argument_info& a)
{
    a.stnm[s] = t.stnam[set].full();
    a.elst[s] = t.stelst[set];
    a.elad[s] = t.elad[set];
    a.elno[s] = 0;
}

void clear_arguments_from(std::size_t from, argument_info& a)
{
    for (std::size_t i = from; i < static_cast<std::size_t>(a.acdim); ++i) {
        a.stnm[i] = std::string_view();
        a.elst[i] = ' ';
        a.elno[i] = 0;
        a.elad[i] = 0;
    }
}

void arguments(const sl4_model::model& t, const choice& c, item& v, const solutions_set& sol, argument_info& a)
{
    const auto k = at(v.kvar);
    if (!(t.vcarav && t.stav)) {
        clear_arguments_from(0, a);
        a.acdim = 0;
        return;
    }
    const std::int32_t nargs = t.vcnind[k];
    for (std::int32_t i = 0; i < nargs; ++i)
        set_argument(t, static_cast<std::size_t>(i), at(t.vcstn[at(t.vcstnp[k] + i)]), a);
    clear_arguments_from(static_cast<std::size_t>(nargs), a);
    a.acdim = nargs;
    if (!sol.used) return;
    check_argument_room(t, v.kvar, sol);
    set_argument(t, static_cast<std::size_t>(nargs), at(sol.number), a);
    ++a.acdim;
    if (nargs == 0) {
        if (v.dims[0] != 1 || v.dims[1] != columns(c)) stop("E-Unexpected DIMS(1,2)", et_internal);
        v.dims[0] = columns(c);
        v.dims[1] = 1;
    }
}

}  // namespace

void check_argument_room(const sl4_model::model& t, std::int32_t kvar, const solutions_set& sol)
{
    if (!(t.vcarav && t.stav && sol.used) || t.vcnind[at(kvar)] < 7) return;
    say("\\\\n %% Sorry. Variable " + std::string(t.var[at(kvar)].trimmed()) + " has 7 arguments.\\\\n  With the program "
        "options you have chosen, this   program can only process variables with up to 6 arguments.");
    stop("E-No more than 6 arguments allowed here", et_message);
}

namespace {

// The long name written with the header: "NAME #LABEL #" where the file
// has labels, cut to its first 67 characters and " .." past 70. Built into
// text, the loop's one buffer for it, each piece copied once.
using long_name_text = std::array<char, 70>;

std::string_view long_name(const sl4_model::model& t, std::int32_t kvar, long_name_text& text)
{
    const std::string_view name = t.var[at(kvar)].trimmed();
    if (!t.vcarav) return name;
    const std::string_view label = t.vclb[at(kvar)].trimmed();
    std::size_t n = 0;
    const auto put = [&](std::string_view piece) {
        const std::size_t k = std::min(piece.size(), text.size() - n);
        std::copy_n(piece.data(), k, text.data() + n);
        n += k;
    };
    put(name);
    put(" #");
    put(label);
    put(" #");
    if (name.size() + label.size() + 4 <= text.size()) return std::string_view(text.data(), n);
    std::copy_n(" ..", 3, text.data() + text.size() - 3);
    return std::string_view(text.data(), text.size());
}

}  // namespace

std::string summary_size(const item& v)
{
    std::int32_t acdim = -1;
    ftext szch(20);
    std::int32_t len = 0;
    const auto d = [&](std::size_t i) { return static_cast<std::int32_t>(v.dims[i]); };
    zqcxsz2(acdim, d(0), d(1), d(2), d(3), d(4), d(5), d(6), szch, len, em);
    stop_on_error();
    return std::string(szch.full());
}

std::string_view summary_sizes::of(const item& v)
{
    if (zq_callinfo::tracing() || !known_ || dims_ != v.dims) {
        text_ = summary_size(v);
        dims_ = v.dims;
        known_ = true;
    }
    return text_;
}

std::string_view coefficient_name(const sl4_model::model& t, std::int32_t kvar, std::string& text)
{
    const std::string_view name = t.var[at(kvar)].trimmed();
    if (name.size() <= 12) return name;
    text.assign(name.substr(0, 10)).append("..");
    return text;
}

std::string coefficient_name(const sl4_model::model& t, std::int32_t kvar)
{
    std::string text;
    return std::string(coefficient_name(t, kvar, text));
}

namespace {

// What the loop builds for every variable, kept from one to the next so
// that a variable allocates none of it anew.
struct reused {
    argument_info arguments;
    long_name_text long_name;
    std::string coefficient;
    std::string row;
};

void write_header(const program& p, sl4_model::model& t, const choice& c, const item& v, reused& r)
{
    const argument_info& a = r.arguments;
    const std::int32_t first = p.opt.shsep && !t.arelev ? (p.nxtsbt > 0 ? p.nxtsbt : c.colend) : c.colsta;
    const auto offset = static_cast<std::size_t>(std::int64_t{first - 1} * v.ncompv);
    std::int64_t size = 1;
    for (std::int64_t d : v.dims) size *= d;
    if (offset + static_cast<std::size_t>(size) > t.vctor.size()) stop("E-VCTOR size problem", et_internal);
    std::span<float> values(t.vctor.data() + offset, static_cast<std::size_t>(size));
    const std::array<std::int64_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    const std::string_view coefficient = coefficient_name(t, v.kvar, r.coefficient);
    putheaders::classic_arguments args;
    args.writse = t.vcarav && t.stav && !p.opt.neltx && !p.opt.vaiiho;
    args.acdmkn = t.vcarav;
    args.acdim = a.acdim;
    args.csname = coefficient;
    args.stknow = t.stav && t.vcarav;
    args.ddset = 7;
    args.stname = a.stnm;
    args.stelst = a.elst;
    args.elno = a.elno;
    args.elad = a.elad;
    args.mmel = t.mmel;
    args.stel = t.stel;
    if (v.nonzero && v.counted_first == offset && v.counted_size == values.size()) args.nonzero = v.nonzero;
    const std::string_view lname = long_name(t, v.kvar, r.long_name);
    putheaders::put7re(p.luout, v.header.full(), values, v.dims, ones, v.dims, args, lname, false, em);
    if (em.is_error()) termination::error_stop("RAVLIN", em.full(), termination::et_write, 0, p.luout);
}

void summary_row(const sl4_model::model& t, loop_state& s, const item& v, std::string& row)
{
    // Built in one string: the row is written once for every variable.
    const std::string_view name = t.var[at(v.kvar)].full();
    const std::string_view header = v.header.full();
    const std::string_view size = s.sizes.of(v);
    row.clear();
    row.append("  ").append(name).append(" ! ").append(header).append("  ! ").append(size).append(" ! ");
    append_right(row, v.nbigv, 6);
    say(ftext::trim_right(row));
}

void mapping_line(const program& p, const sl4_model::model& t, const choice& c, const item& v)
{
    // Only the first file of SEP writes the lines: the file lists each
    // variable once, so that its own check pass accepts it.
    const bool first_sep_file = !p.opt.shsep || p.nsepdn == 0;
    if (!(p.ifmap == 'n' && p.mapope && c.n4do <= 1 && first_sep_file && !p.cml.alluserinput)) return;
    std::string line = std::string(v.header.full()) + " " + std::string(t.var[at(v.kvar)].full());
    if (t.stav) {
        // A size wider than its field is written in full (asterisks would
        // make a line the mapping file's own check refuses).
        const auto field = [](std::int64_t value) {
            const std::string digits = std::to_string(value);
            return std::string(digits.size() < 6 ? 6 - digits.size() : 0, ' ') + digits;
        };
        line += " " + field(v.wrdims);
        for (std::int32_t i = 0; i < v.wrdims && i < 9; ++i) line += " " + field(v.wdims[static_cast<std::size_t>(i)]);
    } else {
        line += " 1";
    }
    const int ios = platform::units::write_line(p.mapuni, line);
    if (ios != 0)
        termination::error_stop("RAVLIN", "E-Write error on the new header mapping file", termination::et_write, ios,
                                p.mapuni);
}

void convert_variable(const program& p, sl4_model::model& t, const choice& c, loop_state& s, std::int32_t kvar,
                      running& r, const solutions_set& sol, reused& scratch)
{
    item v;
    v.kvar = kvar;
    v.ncompv = t.vectle[at(kvar)];
    if (std::int64_t{v.ncompv} * c.colend > std::int64_t{t.nicv} * t.mmaxle) stop("E-VCTOR size problem", et_internal);
    mark_undefined(t, c, s, v);
    if (t.arelev) gather_levels(t, c, v, r);
    else gather_ordinary(t, c, s, v);
    advance(t, v, r);
    if (filtered_out(p, t, kvar)) return;
    if (!count_undefined(p, t, c, v)) return;
    dimensions(p, t, c, v);
    if (!header_name(p, t, c, s, v)) return;
    arguments(t, c, v, sol, scratch.arguments);
    write_header(p, t, c, v, scratch);
    summary_row(t, s, v, scratch.row);
    mapping_line(p, t, c, v);
}

}  // namespace

loop_offsets conversion_loop(const program& p, sl4_model::model& t, const choice& c)
{
    // The walk starts before the first variable: every offset 0.
    loop_state s;
    group_by_variable(t, s);
    if (p.opt.dftopt != "har") {
        text_conversion_loop(p, t, c, s);
        return s.offsets;
    }
    solutions_set sol;
    append_solutions_set(p, t, c, sol);
    running r;
    reused scratch;
    for (std::int32_t kvar = 1; kvar <= t.nvar; ++kvar) convert_variable(p, t, c, s, kvar, r, sol, scratch);
    return s.offsets;
}

}  // namespace ravlin_program
