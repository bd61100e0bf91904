// The named models, the seeded random models and the results drawn for them.
#include "tools/solution_fixture/solution_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

namespace solution_fixture {

namespace {

using rng = std::mt19937;

// Both ends are included and lo must not exceed hi. Each call advances the generator, so adding,
// dropping or moving a draw changes everything drawn after it. The distribution's algorithm is
// left to the standard library, so a seed can give other models with another library.
std::int32_t draw(rng& r, std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(r); }

// A value with few significant digits, so that printed results stay short.
float value(rng& r) { return static_cast<float>(draw(r, -4000, 4000)) / 8.0f; }

std::vector<float> values(rng& r, std::size_t n)
{
    std::vector<float> out(n);
    for (float& v : out) v = value(r);
    return out;
}

std::size_t total(const members& list)
{
    std::size_t n = 0;
    for (const auto& l : list) n += l.size();
    return n;
}

// The numbers 1 to n in order, a complete component list or identity map; 3 gives 1, 2, 3, and
// zero or less gives an empty list.
std::vector<std::int32_t> all_of(std::int32_t n)
{
    std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<std::int32_t>(k) + 1;
    return out;
}

// A set whose elements have names. The size is taken from the names, so the two agree as problems
// demands.
set_desc known(std::string name, std::vector<std::string> elements, std::string label)
{
    const auto n = static_cast<std::int32_t>(elements.size());
    return {std::move(name), n, std::move(label), 'k', 'n', std::move(elements)};
}

// A set known by size alone: status 'u' and no element names, so it adds nothing to the element
// table.
set_desc unknown(std::string name, std::int32_t size, std::string label)
{
    return {std::move(name), size, std::move(label), 'u', 'n', {}};
}

// Closure and lists from a per-component choice: exogenous components go to
// OREX (shocked when shock says so), the others to ORND and CMND.
void close_model(model& m, const std::function<bool(std::size_t v, std::int32_t c)>& exogenous,
                 const std::function<bool(std::size_t v, std::int32_t c)>& shocked)
{
    // The counts come from the sets and variables, so both must be in place before the model is
    // closed.
    const std::vector<std::int32_t> vectle = vectles(m);
    m.orex.assign(vectle.size(), {});
    m.ornd.assign(vectle.size(), {});
    m.shck.assign(vectle.size(), {});
    m.cmnd.assign(vectle.size(), {});
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        // Going upwards makes each list increasing, the order problems checks for. exogenous is
        // asked once per component and shocked just for the exogenous ones, which matters when
        // they draw random numbers.
        for (std::int32_t c = 1; c <= vectle[v]; ++c) {
            if (exogenous(v, c)) {
                m.orex[v].push_back(c);
                if (shocked(v, c)) m.shck[v].push_back(c);
            } else {
                m.ornd[v].push_back(c);
                m.cmnd[v].push_back(c);
            }
        }
        // A variable over an empty set has 0 exogenous components out of 0 and so gets 'x'.
        // Otherwise 'n' means none exogenous and 'm' a mixture, such as 1 of 6.
        const bool all_exo = m.orex[v].size() == static_cast<std::size_t>(vectle[v]);
        m.variables[v].status = all_exo ? 'x' : (m.orex[v].empty() ? 'n' : 'm');
    }
}

// Leaves the results empty so that the levels models can change the variables first; whoever uses
// it must call fill_results afterwards. The variables have 6, 2 and 1 components.
model tiny()
{
    model m;
    m.sets = {known("COM", {"food", "manuf"}, "Commodities"), unknown("REG", 3, "Regions")};
    m.variables = {{"p", {1, 2}, "Prices", 'n', 'p', 'p', 'n'},
                   {"x", {1}, "Quantities", 'n', 'p', 'q', 'n'},
                   {"u", {}, "Utility", 'n', 'c', 'p', 'n'}};
    // Component 2 of p is exogenous but not shocked, both of x are shocked, and the rest is
    // endogenous. That gives statuses 'm', 'x', 'n' and covers the three kinds of component.
    close_model(m, [](std::size_t v, std::int32_t c) { return v == 1 || (v == 0 && c == 2); },
                [](std::size_t v, std::int32_t) { return v == 1; });
    m.description = {"A tiny model for the tests"};
    return m;
}

model sets35()
{
    model m;
    m.sets = {unknown("S1", 2, "Set 1"), unknown("S2", 3, "Set 2"), known("S3", {"a", "b", "c", "d"}, "Set 3"),
              unknown("S4", 1, "Set 4"), known("S5", {"e1", "e2"}, "Set 5")};
    m.variables = {{"v3", {3}, "Over set 3", 'n', 'p', 'p', 'n'},
                   {"v35", {3, 5}, "Over sets 3 and 5", 'n', 'p', 'p', 'n'},
                   {"v1", {1, 2}, "Over sets 1 and 2", 'n', 'c', 'p', 'n'}};
    // Of the 6 components of v1, numbers 1, 3 and 5 are exogenous and just the first is shocked.
    // The other two variables, with 4 and 8 components, are wholly endogenous, so 15 components
    // are retained.
    close_model(m, [](std::size_t v, std::int32_t c) { return v == 2 && c % 2 == 1; },
                [](std::size_t, std::int32_t c) { return c == 1; });
    return m;
}

model sim()
{
    model m;
    m.sets = {known("COM", {"agric", "manuf", "services"}, "Commodities"),
              known("REG", {"north", "south"}, "Regions"),
              known("TRAD", {"agric", "manuf"}, "Traded commodities"),
              unknown("SRC", 2, "Sources: domestic, imported")};
    m.sets[2].type = 'i';
    m.subsets = {{3, 1, 0, {1, 2}}};
    m.variables = {{"p", {1, 2}, "Basic prices", 'n', 'p', 'p', 'n'},
                   {"x", {1, 4, 2}, "Demands by source", 'n', 'p', 'q', 'n'},
                   {"exp", {3, 2}, "Exports", 'n', 'p', 'q', 'n'},
                   {"tax", {1}, "Power of the sales tax", 'x', 'p', 't', 'n'},
                   {"gdp", {2}, "Real gross product", 'n', 'p', 'q', 'n'},
                   {"delB", {}, "Change in the trade balance", 'n', 'c', 'v', 'n'}};
    // The tax variable is exogenous and shocked in components 1 and 3; component 4 of exp is
    // exogenous without a shock. This gives two shocks and 24 retained components.
    close_model(m, [](std::size_t v, std::int32_t c) { return v == 3 || (v == 2 && c == 4); },
                [](std::size_t v, std::int32_t c) { return v == 3 && c != 2; });
    m.cina = "bn";
    m.model_name = "SIMMODEL";
    m.model_version = 3;
    m.model_id = "A small model of two regions";
    m.description = {"Sales tax cut on agriculture and services", "Exports of manufactures held at base"};
    // Each subtotal takes one of the two shocks, through the entry of the fourth variable. The
    // values stay empty here and are drawn by fill_results.
    m.subtotals = {{"Tax on agriculture", {{}, {}, {}, {1}, {}, {}}, {}}, {"Tax on services", {{}, {}, {}, {3}, {}, {}}, {}}};
    fill_results(m, 2024);
    // The two shocks are the whole experiment: the totals are the sums of the subtotals.
    m.shocks = {-10.0f, -5.0f};
    // Has to come after fill_results, which sizes cums and the subtotal values alike and would
    // overwrite these sums.
    for (std::size_t k = 0; k < m.cums.size(); ++k) m.cums[k] = m.subtotals[0].values[k] + m.subtotals[1].values[k];
    return m;
}

model levels()
{
    model m = tiny();
    // The levels marks and m.levels must be set before fill_results, which sizes pre and post from
    // them: 6 components of p and 1 of u make 7 values each.
    m.variables[0].levels = 'y';
    m.variables[2].levels = 'y';
    m.variables[2].change_type = 'c';
    m.levels = true;
    m.cina = "yn";
    fill_results(m, 7);
    return m;
}

// Levels in the older form: the three subtotals of STLS, no LV61.
model levels_old()
{
    model m = tiny();
    for (auto& v : m.variables) v.levels = 'y';
    m.levels = true;
    m.lv61 = false;
    // With lv61 off, problems accepts no other cina than "bn" and no subtotals. All three
    // variables carry levels here, so pre and post have 9 values.
    m.cina = "bn";
    fill_results(m, 8);
    return m;
}

model subsets()
{
    model m;
    m.sets = {known("ALL", {"a", "b", "c", "d"}, "All"), known("SOME", {"b", "c"}, "Some"),
              known("ONE", {"d"}, "One"), unknown("EMPTY", 0, "An empty set")};
    m.sets[1].type = 'i';
    // The maps give the position in the big set of each small element: b and c are 2 and 3 in ALL,
    // d is 4.
    m.subsets = {{2, 1, 1, {2, 3}}, {3, 1, 0, {4}}};
    // The second variable has no components at all, the third 4*4*2*1*2*1*4 = 256. With those
    // above 8 exogenous, it has 8 endogenous ones and 248 exogenous ones.
    m.variables = {{"all", {1}, "Over all", 'n', 'p', 'p', 'n'},
                   {"none", {4}, "Over the empty set", 'n', 'p', 'p', 'n'},
                   {"s7", {1, 1, 2, 3, 2, 3, 1}, "Seven arguments", 'n', 'p', 'p', 'n'}};
    // Each individual column is the result of one shock: the seven
    // individually retained exogenous components are the shocked ones.
    close_model(m, [](std::size_t v, std::int32_t c) { return v == 2 && c > 8; },
                [](std::size_t, std::int32_t c) { return c >= 9 && c <= 15; });
    m.cina = "yy";
    m.inex = {{}, {}, {9, 10, 11, 12, 13, 14, 15}};
    // Two components of the first variable and the 8 endogenous ones of the third make 10 rows in
    // each of the 7 individual columns.
    m.innd = {{2, 4}, {}, all_of(8)};
    m.ncvr = {"abc", "", "de"};
    fill_results(m, 11);
    return m;
}

const std::map<std::string, std::function<model()>>& named()
{
    // Built once, on the first call, and holds makers rather than models, so each lookup gives a
    // fresh model. The first two are wrapped because their functions do not fill in results; the
    // others do so themselves.
    static const std::map<std::string, std::function<model()>> table{
        {"tiny", [] { model m = tiny(); fill_results(m, 1); return m; }},
        {"sets35", [] { model m = sets35(); fill_results(m, 35); return m; }},
        {"sim", sim},
        {"levels", levels},
        {"levels_old", levels_old},
        {"subsets", subsets},
    };
    return table;
}

// Picks for each variable nothing, all of its list in within, or each component with an even
// chance. This makes empty and complete lists common, which chance alone would rarely give for
// long ones. The order is kept, so an increasing list stays increasing. within needs an entry for
// each variable.
members random_members(rng& r, const std::vector<std::int32_t>& vectle, const members& within)
{
    members out(vectle.size());
    for (std::size_t v = 0; v < vectle.size(); ++v) {
        const auto& from = within[v];
        const int how = draw(r, 0, 2);
        if (how == 0) continue;
        if (how == 1) {
            out[v] = from;
            continue;
        }
        for (const std::int32_t c : from)
            if (draw(r, 0, 1) == 0) out[v].push_back(c);
    }
    return out;
}

std::string letters_name(rng& r, std::string_view stem)
{
    return std::string(stem) + std::to_string(draw(r, 0, 99));
}

}  // namespace

// Returns a newly built model, the same on each call because the seeds are fixed. An unknown name
// throws std::invalid_argument.
model named_model(std::string_view name)
{
    const auto found = named().find(std::string(name));
    if (found == named().end()) throw std::invalid_argument("no model named \"" + std::string(name) + "\"");
    return found->second();
}

// The names come in sorted order, as the std::map keeps them, not in the order of the table.
std::vector<std::string> model_names()
{
    std::vector<std::string> out;
    for (const auto& [name, make] : named()) out.push_back(name);
    return out;
}

// Builds a model from the seed in dependent steps: sets, variables over them, closure, lists
// chosen from the closure, and last the results, whose sizes follow from the lists.
model random_model(std::uint32_t seed, const random_limits& limits)
{
    rng r(seed);
    model m;
    const std::int32_t nsets = draw(r, 1, std::max(limits.max_sets, 1));
    for (std::int32_t s = 1; s <= nsets; ++s) {
        // A size of 0 is possible, and each variable over such a set then has no components.
        const std::int32_t size = draw(r, 0, limits.max_set_size);
        const std::string name = "S" + std::to_string(s);
        if (draw(r, 0, 1) == 0) {
            m.sets.push_back(unknown(name, size, "Set " + std::to_string(s) + " by position"));
            continue;
        }
        std::vector<std::string> elements;
        for (std::int32_t e = 1; e <= size; ++e) elements.push_back(name + "e" + std::to_string(e));
        m.sets.push_back(known(name, elements, "Set " + std::to_string(s) + " with names"));
    }
    const std::int32_t nvar = draw(r, 1, std::max(limits.max_variables, 1));
    for (std::int32_t v = 1; v <= nvar; ++v) {
        variable_desc var;
        var.name = letters_name(r, "v" + std::to_string(v) + "_");
        var.label = "Variable " + std::to_string(v);
        // The start value draws the number of arguments once, at most 7, the largest number
        // problems accepts; each round then draws one set, so a set can occur twice.
        for (std::int32_t a = draw(r, 0, std::min(limits.max_args, 7)); a > 0; --a) var.args.push_back(draw(r, 1, nsets));
        var.change_type = draw(r, 0, 3) == 0 ? 'c' : 'p';
        var.levels = draw(r, 0, 1) == 0 ? 'y' : 'n';
        m.variables.push_back(var);
    }
    for (std::int32_t s = 2; s <= nsets; ++s) {
        const set_desc& small = m.sets[static_cast<std::size_t>(s) - 1];
        const set_desc& big = m.sets[0];
        // The size test comes first: a set larger than the first one cannot be mapped into it, and
        // no number is drawn for it.
        if (small.size > big.size || draw(r, 0, 1) == 0) continue;
        m.subsets.push_back({s, 1, 0, all_of(small.size)});
    }
    close_model(m, [&](std::size_t, std::int32_t) { return draw(r, 0, 2) == 0; },
                [&](std::size_t, std::int32_t) { return draw(r, 0, 1) == 0; });
    const std::vector<std::int32_t> vectle = vectles(m);
    const char firsts[] = {'y', 'b', 's'};
    m.cina = std::string(1, firsts[draw(r, 0, 2)]) + (draw(r, 0, 1) == 0 ? "y" : "n");
    // Replaces the complete list made by close_model, so that some endogenous components may not
    // be retained. Choosing from ORND keeps exogenous ones out.
    m.cmnd = random_members(r, vectle, m.ornd);
    // An individual column is the result of one shock: drawn from the
    // exogenous components, the retained ones are those that are shocked.
    m.inex = random_members(r, vectle, m.orex);
    for (std::size_t v = 0; v < m.inex.size(); ++v)
        std::erase_if(m.inex[v], [&](std::int32_t c) {
            return std::find(m.shck[v].begin(), m.shck[v].end(), c) == m.shck[v].end();
        });
    m.innd = random_members(r, vectle, m.ornd);
    // Subtotals go with a first letter 'b' or 's'. Their lists come from the shocked components; a
    // list with nothing chosen still has an entry per variable, so fill_results does not take it
    // as unset.
    if (m.cina[0] != 'y') {
        m.subtotals.resize(static_cast<std::size_t>(draw(r, 0, limits.max_subtotals)));
        for (std::size_t k = 0; k < m.subtotals.size(); ++k) {
            m.subtotals[k].description = "Subtotal " + std::to_string(k + 1);
            m.subtotals[k].components = random_members(r, vectle, m.shck);
        }
    }
    // "bn" always has levels, a first letter 's' has none, and the remaining cases are drawn. The
    // older form is possible with "bn" alone, and its own subtotals are then dropped, as problems
    // requires.
    m.levels = m.cina == "bn" || (m.cina[0] != 's' && draw(r, 0, 1) == 0);
    m.lv61 = m.cina != "bn" || draw(r, 0, 1) == 0;
    if (m.levels && !m.lv61) m.subtotals.clear();
    m.description = {"Random model of seed " + std::to_string(seed)};
    fill_results(m, seed);
    return m;
}

void fill_results(model& m, std::uint32_t seed)
{
    // The changed seed gives the results another number sequence than the one random_model used
    // for the structure with the same seed.
    rng r(seed ^ 0x5eedu);
    const std::vector<std::int32_t> vectle = vectles(m);
    m.shocks = values(r, total(m.shck));
    m.cums = values(r, total(m.cmnd));
    for (auto& s : m.subtotals) {
        // A subtotal without any list stands for all shocks.
        if (s.components.empty()) s.components = m.shck;
        // The size is taken from cums, so cums has to be drawn first; both have one value per
        // retained component.
        s.values = values(r, m.cums.size());
    }
    m.individual.assign(total(m.inex), {});
    for (auto& col : m.individual) col = values(r, total(m.innd));
    // pre and post cover every component of the levels variables, not just the retained ones;
    // levels_columns_ha relies on this layout.
    std::size_t tlval = 0;
    for (std::size_t v = 0; v < vectle.size(); ++v)
        if (m.levels && m.variables[v].levels == 'y') tlval += static_cast<std::size_t>(vectle[v]);
    m.pre = values(r, tlval);
    m.post = values(r, tlval);
}

// Checks that lists, counts and results of a model fit together and returns one message per
// finding, an empty vector when there is none. It goes on after a finding, so a single mistake may
// show up in several messages.
std::vector<std::string> problems(const model& m)
{
    std::vector<std::string> out;
    const auto numst = static_cast<std::int32_t>(m.sets.size());
    for (std::size_t s = 0; s < m.sets.size(); ++s) {
        const set_desc& set = m.sets[s];
        if (set.size < 0) out.push_back("set " + std::to_string(s + 1) + " has a negative size");
        if (set.status == 'k' && set.size >= 0 && set.elements.size() != static_cast<std::size_t>(set.size))
            out.push_back("set " + std::to_string(s + 1) + " has not as many element names as its size");
        if (set.status != 'k' && set.status != 'u') out.push_back("set " + std::to_string(s + 1) + " has an unknown status");
    }
    for (const subset_desc& r : m.subsets)
        if (r.small < 1 || r.small > numst || r.big < 1 || r.big > numst) out.push_back("a subset names a set out of range");
    // Can be computed even after set numbers out of range were found, since those count as size 0.
    const std::vector<std::int32_t> vectle = vectles(m);
    for (std::size_t v = 0; v < m.variables.size(); ++v) {
        const variable_desc& var = m.variables[v];
        if (var.args.size() > 7) out.push_back("variable " + var.name + " has more than 7 arguments");
        for (const std::int32_t a : var.args)
            if (a < 1 || a > numst) out.push_back("variable " + var.name + " has an argument set out of range");
    }
    const auto check_list = [&](const members& list, std::string_view name) {
        if (list.size() > vectle.size()) out.push_back(std::string(name) + " has more entries than variables");
        for (std::size_t v = 0; v < list.size() && v < vectle.size(); ++v) {
            for (std::size_t k = 0; k < list[v].size(); ++k) {
                const std::int32_t c = list[v][k];
                // Each number must be in range and greater than the one before, which also rules
                // out duplicates: {1, 3, 3} is reported at its third entry.
                if (c < 1 || c > vectle[v] || (k > 0 && c <= list[v][k - 1]))
                    out.push_back(std::string(name) + " of variable " + std::to_string(v + 1) +
                                  " is not an increasing list of its components");
            }
        }
    };
    check_list(m.orex, "OREX");
    check_list(m.ornd, "ORND");
    check_list(m.shck, "SHCK");
    check_list(m.cmnd, "CMND");
    check_list(m.inex, "INEX");
    check_list(m.innd, "INND");
    if (m.shocks.size() != total(m.shck)) out.push_back("shocks differ from the SHCK count");
    const char first = m.cina.empty() ? ' ' : m.cina[0];
    // The cumulative values are checked only when the first letter says that they are present;
    // with 's' their number does not matter here.
    if ((first == 'y' || first == 'b') && m.cums.size() != total(m.cmnd)) out.push_back("CUMS differs from the CMND count");
    for (const auto& s : m.subtotals) {
        check_list(s.components, "a subtotal's list");
        if (s.values.size() != total(m.cmnd)) out.push_back("a subtotal's values differ from the CMND count");
    }
    const bool ind = m.cina.size() > 1 && m.cina[1] == 'y';
    if (ind && m.individual.size() != total(m.inex)) out.push_back("individual columns differ from the INEX count");
    for (const auto& col : m.individual)
        if (ind && col.size() != total(m.innd)) out.push_back("an individual column differs from the INND count");
    if (m.levels) {
        std::size_t tlval = 0;
        for (std::size_t v = 0; v < vectle.size(); ++v)
            if (m.variables[v].levels == 'y') tlval += static_cast<std::size_t>(vectle[v]);
        if (m.pre.size() != tlval || m.post.size() != tlval) out.push_back("levels values differ from the levels components");
        if (!m.lv61 && (m.cina != "bn" || !m.subtotals.empty()))
            out.push_back("the older levels form needs CINA \"bn\" and no subtotals of its own");
    }
    return out;
}

}  // namespace solution_fixture
