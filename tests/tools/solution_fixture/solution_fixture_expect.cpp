/*
 * Works out, from a model description and the write options, the tables and solution columns that
 * reading the written solution should give. expect fills the tables: describe_variables stores the
 * component counts in vectle and describe_results reads them later, so that order must stay.
 * expect_columns turns a column choice into keep flags and appends the kept values to allsol,
 * individual columns first, then subtotals or levels, then the cumulative column. Set and
 * component numbers are 1-based, and a member list may be shorter than the variable list, its
 * absent entries reading as empty.
 */
#include "tools/solution_fixture/solution_fixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace solution_fixture {

namespace {

std::int32_t count_of(const members& list, std::size_t v) { return v < list.size() ? static_cast<std::int32_t>(list[v].size()) : 0; }

// The components of variable v in the list, in list order (all of them, 1 to
// vectle, for a variable the list covers whole).
std::vector<std::int32_t> components_of(const members& list, std::size_t v) { return v < list.size() ? list[v] : std::vector<std::int32_t>{}; }

std::int32_t total_count(const members& list)
{
    std::int32_t n = 0;
    for (const auto& l : list) n += static_cast<std::int32_t>(l.size());
    return n;
}

// The number of components of a variable: the product of its argument set sizes. A variable
// without arguments keeps the starting 1, so a scalar has one component; sets of sizes 2 and 3
// give 6. A set number out of range or a negative size makes the product 0.
std::int32_t product_of_sizes(const model& m, const variable_desc& var)
{
    std::int64_t n = 1;
    for (const std::int32_t s : var.args) {
        const bool known = s >= 1 && static_cast<std::size_t>(s) <= m.sets.size();
        n *= known ? std::max(m.sets[static_cast<std::size_t>(s) - 1].size, 0) : 0;
    }
    return static_cast<std::int32_t>(n);
}

// Per component of every variable: 'x' exogenous and not shocked, 'n'
// endogenous, 's' shocked, 'N' cumulatively retained endogenous; a later
// list replaces an earlier one's mark.
std::string component_types(const model& m, const std::vector<std::int32_t>& vectle)
{
    // Running start of each variable in the flat component order, with the total at the end:
    // counts 6, 2, 1 give 0, 6, 8, 9, so component 1 of the third variable is at index 8.
    std::vector<std::size_t> first(vectle.size() + 1, 0);
    for (std::size_t v = 0; v < vectle.size(); ++v) first[v + 1] = first[v] + static_cast<std::size_t>(vectle[v]);
    std::string types(first.back(), 'x');
    const auto mark = [&](const members& list, char c) {
        for (std::size_t v = 0; v < vectle.size(); ++v)
            for (const std::int32_t k : components_of(list, v))
                if (k >= 1 && k <= vectle[v]) types[first[v] + static_cast<std::size_t>(k) - 1] = c;
    };
    // The order matters: CMND comes after ORND, so a retained endogenous component ends as 'N' and
    // one that was not retained stays 'n'.
    mark(m.ornd, 'n');
    mark(m.shck, 's');
    mark(m.cmnd, 'N');
    return types;
}

// Merges shocks and cumulative results into one value per component. Both sources are packed
// without gaps, so each has its own cursor that moves when its mark is met. For marks NxNNNNssN
// the second cumulative value lands at index 2 and the first shock at index 6. Exogenous
// components without a shock stay 0, endogenous ones that were not retained get undefined_value.
std::vector<float> linear_column(const model& m, const std::vector<std::int32_t>& vectle)
{
    const std::string types = component_types(m, vectle);
    std::vector<float> out(types.size(), 0.0f);
    std::size_t shock = 0;
    std::size_t cum = 0;
    for (std::size_t k = 0; k < types.size(); ++k) {
        if (types[k] == 's') out[k] = shock < m.shocks.size() ? m.shocks[shock++] : undefined_value;
        if (types[k] == 'N') out[k] = cum < m.cums.size() ? m.cums[cum++] : undefined_value;
        if (types[k] == 'n') out[k] = undefined_value;
    }
    return out;
}

void describe_sets(const model& m, const options& o, expected_tables& t)
{
    // 1-based position in stel of the next named element. With five sets of which the third has 4
    // names and the fifth 2, elad becomes 0, 0, 1, 0, 5.
    std::int32_t next = 1;
    for (const set_desc& s : m.sets) {
        t.stnam.push_back(fixed(s.name, 12));
        t.stlb.push_back(fixed(s.label, 80));
        t.ssz.push_back(s.size);
        t.stelst.push_back(s.status);
        t.sttp.push_back(s.type);
        t.elad.push_back(s.status == 'k' ? next : 0);
        if (s.status != 'k' || s.size < 0) continue;
        next += s.size;
        // Goes by the size and not by the names given: missing names become blanks, so the
        // positions in elad of later sets still hold.
        for (std::int32_t e = 0; e < s.size; ++e)
            t.stel.push_back(fixed(static_cast<std::size_t>(e) < s.elements.size() ? s.elements[static_cast<std::size_t>(e)] : "", 12));
    }
    t.numst = static_cast<std::int32_t>(m.sets.size());
    t.sizestel = static_cast<std::int32_t>(t.stel.size());
    t.eladfound = o.elad && written(o, "ELAD");
    t.stav = written(o, "STNM");
    t.stelav = written(o, "ELST");
    t.numstel = t.stav && t.stelav ? t.sizestel : 0;
    std::int32_t start = 1;
    for (const subset_desc& r : m.subsets) {
        t.ssltsn.push_back(r.small);
        t.ssbgsn.push_back(r.big);
        t.ssios.push_back(r.offset);
        // The maps lie end to end in ssmp and this is the 1-based start of each: maps of lengths 2
        // and 1 start at 1 and 3.
        t.ssmpst.push_back(start);
        start += static_cast<std::int32_t>(r.map.size());
        t.ssmp.insert(t.ssmp.end(), r.map.begin(), r.map.end());
    }
    const bool records = written(o, o.form == "4b" ? "SSI1" : "SSLS");
    // -1 says that the subset records are not on the file, which differs from 0, records present
    // but no subsets. The map length below is then 0 as well.
    t.numss = records ? static_cast<std::int32_t>(m.subsets.size()) : -1;
    t.ssinav = records && written(o, "SSMP");
    t.nssmp = t.ssinav ? static_cast<std::int32_t>(t.ssmp.size()) : 0;
}

void describe_variables(const model& m, const options& o, expected_tables& t)
{
    t.vectle = vectles(m);
    std::int32_t next = 1;
    for (const variable_desc& v : m.variables) {
        t.var.push_back(fixed(v.name, 15));
        t.vcnind.push_back(static_cast<std::int32_t>(v.args.size()));
        // Start of the variable's argument sets in vcstn, 1-based. Argument counts 2, 1, 0 give 1,
        // 3, 4; a scalar gets the position where the next variable's arguments would begin.
        t.vcstnp.push_back(next);
        next += static_cast<std::int32_t>(v.args.size());
        t.vcstn.insert(t.vcstn.end(), v.args.begin(), v.args.end());
        t.vclb.push_back(fixed(v.label, 80));
        t.vcstat.push_back(v.status);
        t.vctp.push_back(v.change_type);
        t.vpqt.push_back(v.vpqt);
        t.vclvc1.push_back(v.levels);
    }
    t.nvar = static_cast<std::int32_t>(m.variables.size());
    t.nvarstn = static_cast<std::int32_t>(t.vcstn.size());
    // max_element returns the end iterator on an empty range, which must not be dereferenced,
    // hence the case for a model without variables.
    t.maxncp = t.vectle.empty() ? 0 : *std::max_element(t.vectle.begin(), t.vectle.end());
    t.ncol = std::accumulate(t.vectle.begin(), t.vectle.end(), 0);
    t.vcalav = written(o, "VCAR") && written(o, "VCLB");
}

// Derives the result flags and counts from the two letters of cina, the levels settings and the
// headers left out. A missing letter counts as a blank and switches its results off. Needs
// t.vectle to be filled.
void describe_results(const model& m, const options& o, expected_tables& t)
{
    const char first = m.cina.size() > 0 ? m.cina[0] : ' ';
    const char second = m.cina.size() > 1 ? m.cina[1] : ' ';
    t.ind = second == 'y';
    t.cum = first == 'y' || first == 'b';
    t.sub = first == 'b' || first == 's';
    t.arelev = m.levels && written(o, "LVOK");
    t.lv61 = t.arelev && m.lv61 && written(o, "LV61");
    if (t.lv61) t.lvhead = "STLV";
    t.nsubto_on_file = static_cast<std::int32_t>(stls_blocks(m).size());
    // Levels without the LV61 form clear the subtotal flag before nsubto and totcumretendog are
    // derived from it. An older-form model with cina "bn" thus has nsubto_on_file 3,
    // nlevelssolutions 3 and nsubto 0.
    if (t.arelev && !t.lv61) t.sub = false;
    t.nlevelssolutions = t.arelev ? 3 : 0;
    t.nsubto = t.sub ? t.nsubto_on_file : 0;
    t.tcre = total_count(m.cmnd);
    t.tire = total_count(m.innd);
    t.nind = total_count(m.inex);
    t.totcumretendog = t.cum ? static_cast<std::int32_t>(m.cums.size()) : (t.sub ? t.tcre : 0);
    for (std::size_t v = 0; v < m.variables.size(); ++v)
        if (m.levels && m.variables[v].levels == 'y') t.tlval += t.vectle[v];
    t.linear = linear_column(m, t.vectle);
}

// The 0/1 keep flags of sbset: per variable with components in the big
// list, in component order, 1 for those of the sub list.
std::vector<int> keep_flags(const members& big, const members& sub, const std::vector<std::int32_t>& vectle)
{
    // work holds 0 for a component outside the big list, -1 for one in it and 1 for one also in
    // the sub list. With 5 components, big {1, 3, 4} and sub {3} it is -1, 0, 1, -1, 0, giving
    // flags 0, 1, 0. The numbers index work directly, so they must lie in 1 to vectle[v], and sub
    // must be part of big for the flags to match a column's rows.
    std::vector<int> flags;
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        if (count_of(big, v) == 0) continue;
        std::vector<int> work(static_cast<std::size_t>(std::max(vectle[v], 0)), 0);
        for (const std::int32_t k : components_of(big, v)) work[static_cast<std::size_t>(k) - 1] = -1;
        for (const std::int32_t k : components_of(sub, v)) work[static_cast<std::size_t>(k) - 1] = 1;
        for (const int w : work)
            if (w != 0) flags.push_back(w == 1 ? 1 : 0);
    }
    return flags;
}

void append_kept(std::vector<float>& out, const std::vector<float>& column, const std::vector<int>& flags)
{
    for (std::size_t k = 0; k < flags.size() && k < column.size(); ++k)
        if (flags[k] == 1) out.push_back(column[k]);
}

std::int32_t ones(const std::vector<int>& flags) { return static_cast<std::int32_t>(std::count(flags.begin(), flags.end(), 1)); }

// One letter per component of the whole model, 'y' for those listed, so the strings of several
// subtotals can be joined and still be cut at equal lengths. Counts 2 and 3 with lists {2} and {1,
// 3} give "nyyny".
std::string selection(const model& m, const members& list)
{
    const std::vector<std::int32_t> vectle = vectles(m);
    std::string out;
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        std::string part(static_cast<std::size_t>(std::max(vectle[v], 0)), 'n');
        for (const std::int32_t k : components_of(list, v))
            if (k >= 1 && k <= vectle[v]) part[static_cast<std::size_t>(k) - 1] = 'y';
        out += part;
    }
    return out;
}

// The three levels columns as the "ha" reader builds them from LEVB and LEVA.
std::vector<std::vector<float>> levels_columns_ha(const model& m, bool chrespcifchvar)
{
    const std::vector<std::int32_t> vectle = vectles(m);
    std::vector<std::vector<float>> cols(3);
    // Counts the components of levels variables passed so far. pre and post hold values for those
    // variables alone, but for all their components, retained or not, so a variable without levels
    // adds undefined rows and leaves the offset as it is.
    std::size_t offset = 0;
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        const std::vector<std::int32_t> comps = components_of(m.cmnd, v);
        if (m.variables[v].levels != 'y') {
            for (auto& c : cols) c.insert(c.end(), comps.size(), undefined_value);
            continue;
        }
        for (const std::int32_t j : comps) {
            const std::size_t at = offset + static_cast<std::size_t>(j) - 1;
            const float pre = at < m.pre.size() ? m.pre[at] : undefined_value;
            const float post = at < m.post.size() ? m.post[at] : undefined_value;
            cols[0].push_back(pre);
            cols[1].push_back(post);
            const bool percent = chrespcifchvar && m.variables[v].change_type == 'c';
            cols[2].push_back(percent ? percent_change(pre, post) : post - pre);
        }
        offset += static_cast<std::size_t>(vectle[v]);
    }
    return cols;
}

// An empty choice means everything on file. A list that has entries, even if each of them is
// empty, is a real choice and keeps nothing.
members or_whole(const members& kept, const members& on_file) { return kept.empty() ? on_file : kept; }

void expect_individual(const model& m, const column_choice& c, const std::vector<std::int32_t>& vectle,
                       expected_columns& e)
{
    const members kept_inex = or_whole(c.kept_inex, m.inex);
    const std::vector<int> flags = keep_flags(m.innd, or_whole(c.kept_innd, m.innd), vectle);
    e.tindke = ones(flags);
    std::size_t column = 0;
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        const std::vector<std::int32_t> file = components_of(m.inex, v);
        for (const std::int32_t k : components_of(kept_inex, v)) {
            const auto at = std::find(file.begin(), file.end(), k) - file.begin();
            // Position of the column among all those on file: the INEX counts of the earlier
            // variables plus the place within this one. If only the third variable has a list, 9
            // to 15, component 11 is column 2, counted from 0.
            std::size_t s = 0;
            for (std::size_t w = 0; w < v; ++w) s += static_cast<std::size_t>(count_of(m.inex, w));
            s += static_cast<std::size_t>(at);
            if (s < m.individual.size()) append_kept(e.allsol, m.individual[s], flags);
            ++column;
        }
    }
    e.tiexke = static_cast<std::int32_t>(column);
}

void expect_totals(const model& m, const options& o, const column_choice& c, const std::vector<std::int32_t>& vectle,
                   expected_columns& e)
{
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    const members kept_cmnd = or_whole(c.kept_cmnd, m.cmnd);
    const std::vector<int> flags = keep_flags(m.cmnd, kept_cmnd, vectle);
    e.tcndke = ones(flags);
    // Levels, when asked for, take the place of the subtotals. The "ha" form computes its columns
    // anew because it may give percent changes; the other forms take the ready blocks, whose third
    // column is a plain difference.
    if (c.getlev || first == 'b' || first == 's') {
        std::vector<subtotal_desc> blocks;
        if (c.getlev && o.form == "ha") {
            const auto cols = levels_columns_ha(m, c.chrespcifchvar);
            for (const auto& col : cols) blocks.push_back({"", kept_cmnd, col});
        } else {
            blocks = c.getlev ? levels_blocks(m) : stls_blocks(m);
        }
        for (const subtotal_desc& b : blocks) {
            append_kept(e.allsol, b.values, flags);
            e.sbtset += selection(m, b.components);
            e.sbtdes.push_back(fixed(b.description, 77));
            e.last_subtotal = to_component_list(m, b.components);
        }
        e.nsubtoread = static_cast<std::int32_t>(blocks.size());
        if (c.getlev && o.form == "ha") e.sbtdes.clear();
    }
    // The cumulative column follows the blocks in allsol, also when those blocks are levels.
    if (first == 'b' || first == 'y') append_kept(e.allsol, m.cums, flags);
}

}  // namespace

std::string fixed(std::string_view text, std::size_t n)
{
    std::string out(text.substr(0, std::min(n, text.size())));
    out.resize(n, ' ');
    return out;
}

bool written(const options& o, std::string_view header)
{
    return std::find(o.omit.begin(), o.omit.end(), header) == o.omit.end();
}

std::vector<std::int32_t> vectles(const model& m)
{
    std::vector<std::int32_t> out;
    for (const variable_desc& v : m.variables) out.push_back(product_of_sizes(m, v));
    return out;
}

// A variable's numbers are listed only when some but not all of its components are in; for none or
// all the count says enough. Counts 6, 2, 1 with lists {1, 3, 4, 5, 6}, {}, {1} give numcom 5, 0,
// 1 and just the first list, so totlis is 5.
component_list to_component_list(const model& m, const members& list)
{
    const std::vector<std::int32_t> vectle = vectles(m);
    component_list out;
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        const std::int32_t n = count_of(list, v);
        out.numcom.push_back(n);
        if (n > 0 && n < vectle[v]) out.list.insert(out.list.end(), list[v].begin(), list[v].end());
    }
    out.totlis = static_cast<std::int32_t>(out.list.size());
    return out;
}

std::vector<subtotal_desc> levels_blocks(const model& m)
{
    const auto cols = levels_columns_ha(m, false);
    return {{"Pre-simulation levels", m.cmnd, cols[0]},
            {"Post-simulation levels", m.cmnd, cols[1]},
            {"Changes in levels", m.cmnd, cols[2]}};
}

std::vector<subtotal_desc> stls_blocks(const model& m)
{
    // The older levels form wins over the model's own subtotals: its three levels columns are the
    // blocks.
    if (m.levels && !m.lv61) return levels_blocks(m);
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    return first == 'b' || first == 's' ? m.subtotals : std::vector<subtotal_desc>{};
}

expected_tables expect(const model& m, const options& o)
{
    expected_tables t;
    describe_variables(m, o, t);
    describe_sets(m, o, t);
    t.orex = to_component_list(m, m.orex);
    t.ornd = to_component_list(m, m.ornd);
    t.shck = to_component_list(m, m.shck);
    t.cmnd = to_component_list(m, m.cmnd);
    t.inex = to_component_list(m, m.inex);
    t.innd = to_component_list(m, m.innd);
    t.tshock = total_count(m.shck);
    describe_results(m, o, t);
    return t;
}

expected_columns expect_columns(const model& m, const options& o, const column_choice& c)
{
    const std::vector<std::int32_t> vectle = vectles(m);
    expected_columns e;
    if (c.individual) expect_individual(m, c, vectle, e);
    if (c.totals) expect_totals(m, o, c, vectle, e);
    return e;
}

// Percent change from pre to post, with undefined_value where the result has no float value. From
// 50 to 60 the step is 0.5 and the difference 10, which gives 20.
float percent_change(float pre, float post)
{
    if (pre == 0.0f) return post == 0.0f ? 0.0f : undefined_value;
    // Catches ratios too large before dividing. As pre is below 1 in size here, the product with
    // 1.0E30f cannot overflow.
    if (std::fabs(pre) < 1.0f && std::fabs(post) >= std::fabs(pre) * 1.0E30f) return undefined_value;
    const float step = pre / 100.0f;
    const float diff = post - pre;
    if (!std::isfinite(diff)) return undefined_value;
    // For a very small pre the division by 100 can underflow to 0, so the factor is moved to the
    // difference to avoid dividing by zero.
    const float result = step == 0.0f ? (diff * 100.0f) / pre : diff / step;
    return std::isfinite(result) && std::fabs(result) <= 3.4028235E38f ? result : undefined_value;
}

}  // namespace solution_fixture
